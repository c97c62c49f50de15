# Help file reader, viewer and compiler tests. The viewer tests also open the ZANT.HLP
# the build compiles from help/zant.hls.
add_executable(zant_help_tests
  tests/help/help_compiler_test.cpp
  tests/help/help_file_test.cpp
  tests/help/help_viewer_test.cpp
)
target_link_libraries(zant_help_tests PRIVATE zant_help zant_help_compiler GTest::gtest_main)
target_include_directories(zant_help_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(zant_help_tests PRIVATE ZANT_HLP_PATH="${CMAKE_BINARY_DIR}/ZANT.HLP")
add_dependencies(zant_help_tests zant_help_file)
gtest_discover_tests(zant_help_tests)

# The compiler as the build runs it: a mistake names the source line, and --list reads
# back the help file it wrote.
file(WRITE ${CMAKE_BINARY_DIR}/hlpc_bad.hls "=== a\ncolour: red\n---\nx\n")
add_test(NAME hlpc.MistakeNamesItsSourceLine
         COMMAND hlpc ${CMAKE_BINARY_DIR}/hlpc_bad.hls ${CMAKE_BINARY_DIR}/hlpc_bad.hlp)
set_tests_properties(hlpc.MistakeNamesItsSourceLine PROPERTIES
                     PASS_REGULAR_EXPRESSION "hlpc_bad.hls:2: unknown setting 'colour'")
add_test(NAME hlpc.ListShowsTheBuiltTopics COMMAND hlpc --list ${CMAKE_BINARY_DIR}/ZANT.HLP)
set_tests_properties(hlpc.ListShowsTheBuiltTopics PROPERTIES
                     PASS_REGULAR_EXPRESSION "OPENING: .*EDIT LINE: .*MODEM HELP: 55x100 image, 16x70 view")
