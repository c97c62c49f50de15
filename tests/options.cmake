# The options editor: menu, forms, value editors and pickers on the queue backend.
zant_require("the options tests" zant_options)
add_executable(options_tests
  tests/options/editors_test.cpp
  tests/options/help_keys_test.cpp
  tests/options/lists_paths_colors_test.cpp
  tests/options/menu_and_forms_test.cpp
)
target_include_directories(options_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(options_tests PRIVATE zant_options zant_app zant_help_compiler GTest::gtest_main)
gtest_discover_tests(options_tests)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME e2e/options-editor
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/options_e2e.py
          $<TARGET_FILE:zant> ${CMAKE_BINARY_DIR}/ZANT.HLP)
set_tests_properties(e2e/options-editor PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux)
add_test(NAME e2e/options-file-changed-by-another-program
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/options_stale_e2e.py
          $<TARGET_FILE:zant> ${CMAKE_BINARY_DIR}/ZANT.HLP)
set_tests_properties(e2e/options-file-changed-by-another-program PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux)
add_test(NAME e2e/options-lists-and-paths
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/options_lists_paths_e2e.py
          $<TARGET_FILE:zant> ${CMAKE_BINARY_DIR}/ZANT.HLP)
set_tests_properties(e2e/options-lists-and-paths PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux)
