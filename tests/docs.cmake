# The README's commands as written: its shell blocks, the install lines (a dry run), and
# the walkthrough beside binkd run with the zant just built.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME docs.ReadmeCommandsRunAsWritten
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/docs/readme_check.py $<TARGET_FILE:zant> ${CMAKE_SOURCE_DIR})
