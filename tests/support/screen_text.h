#pragma once
// Screens as text for assertions: rows of glyphs and rows of attributes.
#include <string>
#include <vector>

#include "kit/cell.h"
#include "base/cp437.h"

namespace zant::test {

// Every row as UTF-8 (CP437 glyphs, code 0 as a blank), trailing blanks kept.
inline std::vector<std::string> screen_rows(const ScreenImage& screen) {
  std::vector<std::string> rows;
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    std::string line;
    for (int c = 0; c < SCREEN_COLS; ++c) line += cp437_glyph_utf8(screen.at(r, c).ch);
    rows.push_back(std::move(line));
  }
  return rows;
}

// Every row as 80 attributes of two upper-case hex digits.
inline std::vector<std::string> attr_rows(const ScreenImage& screen) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::vector<std::string> rows;
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    std::string line;
    for (int c = 0; c < SCREEN_COLS; ++c) {
      line += HEX[screen.at(r, c).attr >> 4];
      line += HEX[screen.at(r, c).attr & 0x0F];
    }
    rows.push_back(std::move(line));
  }
  return rows;
}

// len characters of a row from col on, as raw CP437 bytes (clipped to the row).
inline std::string row_text(const ScreenImage& screen, int row, int col, int len) {
  std::string out;
  for (int c = col; c < col + len && c < SCREEN_COLS; ++c) out += static_cast<char>(screen.at(row, c).ch);
  return out;
}

// The same part of a row as UTF-8 glyphs.
inline std::string row_glyphs(const ScreenImage& screen, int row, int col, int len) {
  return cp437_to_utf8(row_text(screen, row, col, len));
}

// len attributes of a row from col on, two hex digits each.
inline std::string row_attrs(const ScreenImage& screen, int row, int col, int len) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (int c = col; c < col + len && c < SCREEN_COLS; ++c) {
    out += HEX[screen.at(row, c).attr >> 4];
    out += HEX[screen.at(row, c).attr & 0x0F];
  }
  return out;
}

}  // namespace zant::test
