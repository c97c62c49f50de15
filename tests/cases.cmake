zant_require("the case folders" zant)
# Each folder tests/cases/<area>/<case>/ is one test, replayed by run_case.py.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# CONFIGURE_DEPENDS: a new case folder is picked up by the next build, without a re-run of
# the configure step.
# A case without a key script runs zant with its args alone (the script commands).
file(GLOB case_keys CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/tests/cases
     ${CMAKE_SOURCE_DIR}/tests/cases/*/*/keys ${CMAKE_SOURCE_DIR}/tests/cases/*/*/args)
set(case_dirs)
foreach(keys ${case_keys})
  get_filename_component(case_dir ${keys} DIRECTORY)
  list(APPEND case_dirs ${case_dir})
endforeach()
list(REMOVE_DUPLICATES case_dirs)
list(SORT case_dirs)
foreach(case_dir ${case_dirs})
  # A case about file rights (a file only its owner may read) means nothing to root: it
  # runs as nobody where the tests can, and is left out with a word where they cannot.
  set(case_runner "")
  list(JOIN ZANT_AS_NOBODY " " nobody_words)
  if(EXISTS ${CMAKE_SOURCE_DIR}/tests/cases/${case_dir}/as_nobody)
    if(zant_uid STREQUAL "0")
      if(NOT ZANT_AS_NOBODY)
        message(STATUS "zant: case ${case_dir} needs the user nobody; left out")
        continue()
      endif()
      set(case_runner --runner "${nobody_words}")
    endif()
  endif()
  add_test(NAME case/${case_dir}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/cases/run_case.py
            $<TARGET_FILE:zant> ${CMAKE_SOURCE_DIR}/tests/cases/${case_dir}
            --help-file ${CMAKE_BINARY_DIR}/ZANT.HLP ${case_runner})
endforeach()
