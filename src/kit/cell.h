#pragma once
// The 80x25 grid of code page 437 cells that every screen draws into.
#include <array>
#include <cstdint>

namespace zant {

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_CELLS = SCREEN_ROWS * SCREEN_COLS;

// A text attribute byte: foreground 0-15 in the low four bits, background 0-15 in the
// high four bits (bright backgrounds, never blink).
using Attr = std::uint8_t;

struct Cell {
  std::uint8_t ch = ' ';
  Attr attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape : std::uint8_t { Underline, Block };

struct CursorState {
  int row = 0;
  int col = 0;
  bool visible = true;
  CursorShape shape = CursorShape::Underline;
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

struct ScreenImage {
  std::array<Cell, SCREEN_CELLS> cells{};
  Cell& at(int row, int col) { return cells[static_cast<std::size_t>(row * SCREEN_COLS + col)]; }
  const Cell& at(int row, int col) const {
    return cells[static_cast<std::size_t>(row * SCREEN_COLS + col)];
  }
  friend bool operator==(const ScreenImage&, const ScreenImage&) = default;
};

// The colours the next change most likely needs, given with a frame: when a menu bar has
// just been drawn, the colour of the item it will leave and the bar's own. A terminal ends
// such a frame with its pen in one of them, so the next move of the bar needs one colour
// change instead of two.
struct PenHint {
  bool set = false;
  Attr item = 0;
  Attr bar = 0;
};

// An attribute from a foreground and a background colour, each -1 to keep that half of base.
constexpr Attr compose_attr(int fg, int bg, Attr base) {
  const int f = fg < 0 ? (base & 0x0F) : (fg & 0x0F);
  const int b = bg < 0 ? (base >> 4) : (bg & 0x0F);
  return static_cast<Attr>(f | (b << 4));
}

// Which 24 rows a terminal of only 24 rows shows: most screens give up row 0 (the title
// line), the outbound list gives up row 24 because its row 0 carries the column titles.
enum class ShortTerminalRows : std::uint8_t { DropTitleRow, DropStatusRow };

}  // namespace zant
