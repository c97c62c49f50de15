# Tests of the terminal backend: the painter on its bytes, the terminfo strings, the key
# decoder, the colour mapping and the code page table as unit tests; the backend itself end to end in tmux.
add_executable(zant_term_tests
  tests/term/term_caps_test.cpp
  tests/term/term_colors_test.cpp
  tests/term/term_cp437_test.cpp
  tests/term/term_input_test.cpp
  tests/term/term_painter_test.cpp
)
target_link_libraries(zant_term_tests PRIVATE zant_term zant_kit GTest::gtest_main)
target_include_directories(zant_term_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(zant_term_tests)

# End to end in tmux, against a small driver of the backend and zant.
zant_require("the terminal tests" zant_base zant)
find_program(ZANT_PYTHON3 python3 REQUIRED)
add_executable(zant_term_driver tests/e2e/term_driver.cpp)
target_link_libraries(zant_term_driver PRIVATE zant_term zant_kit)
set(ZANT_TERM_WAYS_OUT quit SIGTERM SIGHUP SIGINT SIGQUIT SIGUSR1 SIGALRM SIGSEGV SIGBUS SIGABRT SIGFPE diagnostic ctrl-c ctrl-c-off ctrl-z SIGTSTP)
if(TARGET zant_base)
  # The heap wrappers' own diagnostic, through the real terminal.
  target_link_libraries(zant_term_driver PRIVATE zant_base)
  target_compile_definitions(zant_term_driver PRIVATE ZANT_DRIVER_HEAP)
  list(APPEND ZANT_TERM_WAYS_OUT heap-diagnostic)
endif()
function(zant_term_e2e name script)
  add_test(NAME ${name} COMMAND ${ZANT_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/e2e/${script} ${ARGN})
  # One tmux test at a time: each starts its own server, and under a parallel run on a
  # busy machine their waits would otherwise compete for the same cores.
  set_tests_properties(${name} PROPERTIES TIMEOUT 180 RESOURCE_LOCK tmux)
endfunction()
zant_term_e2e(TerminalE2E.ScreenAndKeys80x25 term_e2e_screen.py $<TARGET_FILE:zant_term_driver>)
foreach(way ${ZANT_TERM_WAYS_OUT})
  zant_term_e2e(TerminalE2E.WayOut.${way} term_e2e_ways_out.py $<TARGET_FILE:zant_term_driver> ${way})
endforeach()
foreach(size_case 80x24 80x24-outbound resize)
  zant_term_e2e(TerminalE2E.Size.${size_case} term_e2e_sizes.py $<TARGET_FILE:zant_term_driver> ${size_case})
endforeach()
foreach(color_mode xterm-8 no-color c-locale dumb)
  zant_term_e2e(TerminalE2E.Colors.${color_mode} term_e2e_colors.py $<TARGET_FILE:zant_term_driver> ${color_mode})
endforeach()
if(TARGET zant)
  foreach(old_term vt100 vt220 ansi pcansi linux)
    zant_term_e2e(TerminalE2E.OldTerm.${old_term} term_e2e_old_terms.py $<TARGET_FILE:zant> ${CMAKE_SOURCE_DIR}/demo
                  ${old_term})
  endforeach()
  foreach(zant_case 80x25 80x24 SIGTERM SIGHUP SIGINT SIGQUIT SIGUSR1 SIGUSR2 SIGALRM SIGPIPE no-color xterm-8 ctrl-l)
    zant_term_e2e(TerminalE2E.Zant.${zant_case} term_e2e_zant.py $<TARGET_FILE:zant> ${CMAKE_SOURCE_DIR}/demo
                  ${zant_case})
  endforeach()
endif()
foreach(paint_term xterm-256color tmux-256color tmux-inside screen-inside xterm no-color)
  zant_term_e2e(TerminalE2E.Paint.${paint_term} term_e2e_paint.py $<TARGET_FILE:zant_term_driver> ${paint_term})
endforeach()
