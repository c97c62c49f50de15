# Tests of the terminal backend: the key decoder, the colour mapping and the code page
# table as unit tests; the backend itself end to end in tmux.
add_executable(zant_term_tests
  tests/screen/term_colors_test.cpp
  tests/screen/term_cp437_test.cpp
  tests/screen/term_input_test.cpp
)
target_link_libraries(zant_term_tests PRIVATE zant_term zant_screen GTest::gtest_main)
target_include_directories(zant_term_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(zant_term_tests)
