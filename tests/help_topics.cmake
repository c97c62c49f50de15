# The built help file against the topics the program's tables ask for.
zant_require("the help topic tests" zant_config zant_options zant)
add_executable(zant_help_topic_tests tests/help/topics_test.cpp)
target_link_libraries(zant_help_topic_tests PRIVATE zant_options zant_config zant_help GTest::gtest_main)
target_include_directories(zant_help_topic_tests PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(zant_help_topic_tests PRIVATE ZANT_HLP_PATH="${CMAKE_BINARY_DIR}/ZANT.HLP")
add_dependencies(zant_help_topic_tests zant_help_file)
gtest_discover_tests(zant_help_topic_tests)

# Installing into a scratch prefix and running the installed zant from a node's folder.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME e2e/installed-zant-finds-its-help
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/install_e2e.py
          ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/demo)
set_tests_properties(e2e/installed-zant-finds-its-help PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux)

# The help cases again with no ZANT.HLP in the working folder: zant, started there, finds
# the help file the build put beside the program, and every screen's F1 shows the same.
file(GLOB help_case_keys RELATIVE ${CMAKE_SOURCE_DIR}/tests/cases ${CMAKE_SOURCE_DIR}/tests/cases/help/*/keys)
list(SORT help_case_keys)
foreach(keys ${help_case_keys})
  get_filename_component(case_dir ${keys} DIRECTORY)
  add_test(NAME case-help-elsewhere/${case_dir}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/cases/run_case.py
            $<TARGET_FILE:zant> ${CMAKE_SOURCE_DIR}/tests/cases/${case_dir})
endforeach()
