# Help file reader, viewer and compiler tests. The viewer tests also open the ZANT.HLP
# the build compiles from help/zant.hls.
add_executable(zant_help_tests
  tests/screen/help_compiler_test.cpp
  tests/screen/help_file_test.cpp
  tests/screen/help_viewer_test.cpp
)
target_link_libraries(zant_help_tests PRIVATE zant_help zant_help_compiler GTest::gtest_main)
target_include_directories(zant_help_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(zant_help_tests PRIVATE ZANT_HLP_PATH="${CMAKE_BINARY_DIR}/ZANT.HLP")
add_dependencies(zant_help_tests zant_help_file)
gtest_discover_tests(zant_help_tests)
