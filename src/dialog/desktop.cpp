/*
 * Fills the whole screen with one shade character and writes two fixed text rows over it, so the
 * fill has to come first.
 */
#include "dialog/desktop.h"

#include <cstdint>

#include "kit/screen.h"

namespace zant {
namespace {

constexpr std::uint8_t SHADE = 177;  // the desktop's shaded background
constexpr int STATUS_ROW = 24;
constexpr int TITLE_ROW = 0;
constexpr int BLACK = 0;
constexpr int CYAN = 3;

}  // namespace

void paint_desktop() {
  cursor_move(0, 0);
  screen_put_char(0, 1, SHADE, SCREEN_CELLS);
}

void show_title_and_status() {
  // The text is exactly one row long, leaving no shade visible.
  screen_write(STATUS_ROW, 0, STATUS_ROW, SCREEN_COLS - 1, status_line, 0, BLACK, CYAN, 0);
  screen_write(TITLE_ROW, 0, TITLE_ROW, SCREEN_COLS - 1, title_line, 0, BLACK, CYAN, 0);
}

}  // namespace zant
