# Tests of the screen kit core.
add_executable(zant_screen_kit_tests
  tests/base/cp437_test.cpp
  tests/base/exit_test.cpp
  tests/kit/keys_test.cpp
  tests/kit/kit_error_test.cpp
  tests/kit/packed_image_test.cpp
  tests/kit/screen_test.cpp
  tests/kit/script_backend_test.cpp
  tests/base/text_test.cpp
  tests/kit/window_test.cpp
)
target_link_libraries(zant_screen_kit_tests PRIVATE zant_kit GTest::gtest_main)
target_include_directories(zant_screen_kit_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(zant_screen_kit_tests)
