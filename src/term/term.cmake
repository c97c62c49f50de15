# The terminal backend: the only code that talks to a real terminal. term_caps reads the
# terminfo entry (the only file that includes ncursesw's headers), term_restore holds what the
# signal handlers need, and the pure units beside them are tested without a terminal: the
# painter (capabilities and frames to bytes), the glyph table, the key decoder and the colour
# mapping.
set(CURSES_NEED_WIDE TRUE)
set(CURSES_NEED_NCURSES TRUE)
find_package(Curses REQUIRED)

add_library(zant_term STATIC
  src/term/terminal_backend.cpp
  src/term/term_caps.cpp
  src/term/term_colors.cpp
  src/term/term_glyphs.cpp
  src/term/term_input.cpp
  src/term/term_painter.cpp
  src/term/term_restore.cpp
)
zant_export_headers(zant_term term src/)
target_include_directories(zant_term PRIVATE ${CURSES_INCLUDE_DIRS})
target_compile_options(zant_term PRIVATE ${CURSES_CFLAGS})
# Only the terminfo functions are used (setupterm, tigetstr, tparm): libtinfo by name, so a
# static zant (src/app/app.cmake) takes its archive and every other program the shared one.
find_library(ZANT_TINFO_LIBRARY NAMES tinfo)
if(ZANT_TINFO_LIBRARY)
  target_link_libraries(zant_term PUBLIC zant_kit PRIVATE tinfo)
else()
  target_link_libraries(zant_term PUBLIC zant_kit PRIVATE ${CURSES_LIBRARIES})
endif()

# The benchmark's paint driver (bench/README.md); built with or without the tests.
add_executable(zant_paint_bench bench/paint_bench.cpp)
target_link_libraries(zant_paint_bench PRIVATE zant_term zant_kit)
