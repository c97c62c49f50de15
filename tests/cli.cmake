if(NOT TARGET zant_cli)
  return()
endif()
# The script commands: the command line's plan and the output forms.
add_executable(zant_cli_tests
  tests/cli/script_plan_test.cpp
)
target_include_directories(zant_cli_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(zant_cli_tests PRIVATE zant_cli zant_app GTest::gtest_main)
gtest_discover_tests(zant_cli_tests)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
# --list --json against the files on disk; --check on the demo node; --poll from a script
# while the screen shows the same outbound.
add_test(NAME cli/list-json-matches-the-disk
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/cli/list_json_test.py $<TARGET_FILE:zant>)
add_test(NAME cli/check-clean-demo-prints-nothing
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/cli/check_demo_test.py $<TARGET_FILE:zant>
          ${CMAKE_SOURCE_DIR}/demo)
add_test(NAME e2e/cli-poll-while-screen-shows-outbound
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/cli/cli_poll_e2e.py
          $<TARGET_FILE:zant> ${CMAKE_SOURCE_DIR}/demo ${CMAKE_BINARY_DIR}/ZANT.HLP)
set_tests_properties(e2e/cli-poll-while-screen-shows-outbound PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux)
# A FIFO named like a flow file: refused at once, by the script and by the screen.
add_test(NAME e2e/cli-fifo-flow-file-refused
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/cli/fifo_flow_file_e2e.py
          $<TARGET_FILE:zant> ${CMAKE_SOURCE_DIR}/demo ${CMAKE_BINARY_DIR}/ZANT.HLP)
set_tests_properties(e2e/cli-fifo-flow-file-refused PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux)
# Two binkd nodes on the loopback interface (a point and a node of another zone): what zant
# queues there the mailer delivers. Skipped when binkd (the Debian package) is missing.
add_test(NAME e2e/binkd-delivers-to-a-point-and-another-zone
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/cli/binkd_points_zones_e2e.py $<TARGET_FILE:zant>)
set_tests_properties(e2e/binkd-delivers-to-a-point-and-another-zone PROPERTIES TIMEOUT 60 SKIP_RETURN_CODE 77)
