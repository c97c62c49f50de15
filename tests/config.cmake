# Configuration store: keyword table, reader, writer and the save through the disk seam.
add_executable(config_tests
  tests/config/demo_test.cpp
  tests/config/encoding_test.cpp
  tests/config/keywords_test.cpp
  tests/config/reader_test.cpp
  tests/config/save_test.cpp
  tests/config/writer_test.cpp
)
target_link_libraries(config_tests PRIVATE zant_config GTest::gtest_main)
target_include_directories(config_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/config)
target_compile_definitions(config_tests PRIVATE ZANT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(config_tests)
zant_test_without_rights(config_tests ConfigSave.ReadOnlyDirectoryOnTheRealDiskRewritesInPlace)

if(TARGET zant)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME e2e/config-notice
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/config_notice_e2e.py $<TARGET_FILE:zant>)
  set_tests_properties(e2e/config-notice PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux)
  add_test(NAME e2e/codepage-866
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/codepage_e2e.py $<TARGET_FILE:zant>)
  set_tests_properties(e2e/codepage-866 PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux)
endif()
