# Robustness: saves through the screens and appends to outbound files on a disk whose
# every call fails in turn.
zant_require("the robustness tests" zant_options zant_events zant_outbound)
add_executable(robust_tests
  tests/robust/failing_disk_test.cpp
  tests/robust/signal_during_save_test.cpp
)
target_include_directories(robust_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(robust_tests PRIVATE zant_options zant_events zant_outbound GTest::gtest_main)
gtest_discover_tests(robust_tests)

# SIGKILL during a run of saves leaves one whole version of the configuration.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME robust/kill-during-save
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/robust/kill_during_save.py $<TARGET_FILE:zant>)
set_tests_properties(robust/kill-during-save PROPERTIES TIMEOUT 120)

# A real full file system (a small tmpfs mounted as root; skipped where none can be).
add_test(NAME robust/full-disk
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/robust/full_disk.py $<TARGET_FILE:zant>)
set_tests_properties(robust/full-disk PROPERTIES TIMEOUT 60 SKIP_REGULAR_EXPRESSION "SKIPPED")
