# Tests of the screen kit core.
add_executable(zant_screen_kit_tests
  tests/screen/cp437_test.cpp
  tests/screen/exit_test.cpp
  tests/screen/keys_test.cpp
  tests/screen/kit_error_test.cpp
  tests/screen/packed_image_test.cpp
  tests/screen/screen_test.cpp
  tests/screen/script_backend_test.cpp
  tests/screen/text_test.cpp
  tests/screen/window_test.cpp
)
target_link_libraries(zant_screen_kit_tests PRIVATE zant_screen GTest::gtest_main)
target_include_directories(zant_screen_kit_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(zant_screen_kit_tests)
