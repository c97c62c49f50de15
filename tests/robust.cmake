# Robustness: saves and outbound appends on a disk whose every call fails in turn, and
# saves cut short by a signal at every step.
zant_require("the robustness tests" zant_options zant_events zant_outbound)
add_executable(robust_tests
  tests/robust/failing_disk_test.cpp
  tests/robust/signal_during_save_test.cpp
)
target_include_directories(robust_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(robust_tests PRIVATE zant_options zant_events zant_outbound zant_app GTest::gtest_main)
gtest_discover_tests(robust_tests)

# SIGKILL during a run of saves leaves one whole version of the configuration.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME robust/kill-during-save
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/robust/kill_during_save.py $<TARGET_FILE:zant>)
set_tests_properties(robust/kill-during-save PROPERTIES TIMEOUT 120)
# SIGTERM and SIGHUP during a save: one whole version and nothing left behind, from a key
# script and in a real terminal (which is given back).
foreach(sig SIGTERM SIGHUP)
  add_test(NAME robust/signal-during-save-${sig}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/robust/kill_during_save.py $<TARGET_FILE:zant> ${sig})
  set_tests_properties(robust/signal-during-save-${sig} PROPERTIES TIMEOUT 120)
  add_test(NAME robust/signal-during-save-terminal-${sig}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/robust/kill_during_save.py $<TARGET_FILE:zant> ${sig}
            --terminal)
  set_tests_properties(robust/signal-during-save-terminal-${sig} PROPERTIES TIMEOUT 180 RESOURCE_LOCK tmux)
endforeach()
# The terminal closed during a save (as by a closed ssh session).
add_test(NAME robust/terminal-closed-during-save
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/robust/kill_during_save.py $<TARGET_FILE:zant> SIGHUP --hang-up)
set_tests_properties(robust/terminal-closed-during-save PROPERTIES TIMEOUT 180 RESOURCE_LOCK tmux)

# A real full file system (a small tmpfs mounted as root; skipped where none can be).
add_test(NAME robust/full-disk
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/robust/full_disk.py $<TARGET_FILE:zant>)
set_tests_properties(robust/full-disk PROPERTIES TIMEOUT 60 SKIP_REGULAR_EXPRESSION "SKIPPED")

# The options editor in a terminal resized under an open edit window, and at 80x24
# through a whole edit and save.
foreach(size_case resize 80x24)
  add_test(NAME robust/options-terminal-size-${size_case}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/options_sizes_e2e.py $<TARGET_FILE:zant> ${size_case})
  set_tests_properties(robust/options-terminal-size-${size_case} PROPERTIES TIMEOUT 180 RESOURCE_LOCK tmux)
endforeach()
