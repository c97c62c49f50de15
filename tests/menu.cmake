zant_require("the menu tests" zant_kit)
# Tests of the menus, the item painter and the field editor.
add_executable(zant_menu_tests
  tests/kit/field_editor_test.cpp
  tests/kit/menu_test.cpp
)
target_include_directories(zant_menu_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(zant_menu_tests PRIVATE zant_kit GTest::gtest_main)
gtest_discover_tests(zant_menu_tests)
