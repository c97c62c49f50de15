#pragma once
// How a PC text attribute looks on a terminal: ANSI colour numbers plus the bold and
// reverse-video flags, for terminals with 16, 8 or no colours. Pure mapping, no terminal.
#include <cstdint>

#include "kit/cell.h"

namespace zant {

enum class ColorDepth : std::uint8_t {
  Mono,     // no colour (or NO_COLOR): bold and reverse video only
  Eight,    // eight colours: bright foreground as bold, no bright background
  Sixteen,  // sixteen foreground and sixteen background colours
};

struct TermStyle {
  std::int8_t fg = -1;  // ANSI colour 0-15, -1 the terminal's default
  std::int8_t bg = -1;
  bool bold = false;
  bool reverse = false;
  // The cell's character is not shown (monochrome rendering of foreground == background).
  bool hide_text = false;
  friend bool operator==(const TermStyle&, const TermStyle&) = default;
};

// The PC colour order (black, blue, green, cyan, red, magenta, brown, light grey, then the
// bright versions) in the ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
int pc_to_ansi(int pc_color);

// Colour depth from the terminal's colour count and the NO_COLOR convention.
ColorDepth choose_color_depth(int colors, bool has_color_strings, bool no_color);

TermStyle term_style_for(Attr attr, ColorDepth depth);

}  // namespace zant
