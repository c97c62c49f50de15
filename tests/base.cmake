# The base layer: the line reader and the in-memory disk it is tested on, the signal
# ways out of the exit layer.
add_executable(base_tests
  tests/base/codepage_test.cpp
  tests/base/exit_signal_test.cpp
  tests/base/disk_test.cpp
  tests/base/line_reader_test.cpp
  tests/base/path_test.cpp
  tests/base/save_file_test.cpp
)
target_link_libraries(base_tests PRIVATE zant_base GTest::gtest_main)
target_include_directories(base_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(base_tests)
