zant_require("the menu tests" zant_menu)
# Tests of the menus, the item painter and the field editor.
add_executable(zant_menu_tests
  tests/screen/field_editor_test.cpp
  tests/screen/menu_test.cpp
)
target_include_directories(zant_menu_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(zant_menu_tests PRIVATE zant_menu GTest::gtest_main)
gtest_discover_tests(zant_menu_tests)
