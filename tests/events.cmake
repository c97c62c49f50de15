# The event editor: the file model on the in-memory disk, and the screen on a key queue.
zant_require("the event file tests" zant_events_model)
add_executable(events_tests
  tests/events/event_file_test.cpp
)
target_link_libraries(events_tests PRIVATE zant_events_model GTest::gtest_main)
target_include_directories(events_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(events_tests)

zant_require("the event screen tests" zant_events)
add_executable(event_screen_tests
  tests/events/event_screen_test.cpp
)
target_link_libraries(event_screen_tests PRIVATE zant_events zant_app GTest::gtest_main)
target_include_directories(event_screen_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(event_screen_tests)

# The event screen in a real terminal.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME e2e/events
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/events_e2e.py
          $<TARGET_FILE:zant> ${CMAKE_BINARY_DIR}/ZANT.HLP)
set_tests_properties(e2e/events PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux)

# Paging through a long schedule and drawing the screen again, in a real terminal.
add_test(NAME e2e/events-pages
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/events_pages_e2e.py
          $<TARGET_FILE:zant> ${CMAKE_BINARY_DIR}/ZANT.HLP)
set_tests_properties(e2e/events-pages PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux)

# Memory running out under the event screen: the heap diagnostic, the terminal given back.
add_test(NAME e2e/events-memory
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/events_memory_e2e.py $<TARGET_FILE:zant>)
set_tests_properties(e2e/events-memory PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux SKIP_RETURN_CODE 77)
