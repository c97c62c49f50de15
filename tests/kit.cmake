# Tests of the screen kit core.
add_executable(zant_screen_kit_tests
  tests/screen/window_test.cpp
)
target_link_libraries(zant_screen_kit_tests PRIVATE zant_screen GTest::gtest_main)
target_include_directories(zant_screen_kit_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(zant_screen_kit_tests)
