#include "term/term_colors.h"

namespace zant {

namespace {

constexpr int PC_TO_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Brightness of the VGA palette entries (0.299 R + 0.587 G + 0.114 B, 0-255), used to
// decide which of the two colours of a cell is the light one in monochrome.
constexpr int PC_LUMINANCE[16] = {0, 19, 100, 119, 51, 70, 101, 170,
                                  85, 114, 185, 204, 136, 155, 235, 255};
// From green (100) up a background counts as light.
constexpr int LIGHT = 100;

}  // namespace

int pc_to_ansi(int pc_color) {
  const int c = pc_color & 0x0F;
  return PC_TO_ANSI[c & 7] + (c & 8);
}

ColorDepth choose_color_depth(int colors, bool has_color_strings, bool no_color) {
  if (no_color || !has_color_strings || colors < 8) return ColorDepth::Mono;
  return colors >= 16 ? ColorDepth::Sixteen : ColorDepth::Eight;
}

TermStyle term_style_for(Attr attr, ColorDepth depth) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x0F;
  TermStyle s;
  switch (depth) {
    case ColorDepth::Sixteen:
      s.fg = static_cast<std::int8_t>(pc_to_ansi(fg));
      s.bg = static_cast<std::int8_t>(pc_to_ansi(bg));
      break;
    case ColorDepth::Eight:
      s.fg = static_cast<std::int8_t>(pc_to_ansi(fg & 7));
      s.bg = static_cast<std::int8_t>(pc_to_ansi(bg & 7));
      // A bright background falls back to its dark version; when that is the text's own
      // colour, bold keeps the text apart from it (bold black shows as dark grey).
      s.bold = (fg & 8) != 0 || (bg != fg && (bg & 7) == fg);
      break;
    case ColorDepth::Mono:
      if (fg == bg) {
        // Invisible on the PC too (shadows, hidden fields): a blank, reversed when the
        // colour is a light one so a light bar stays a bar.
        s.hide_text = true;
        s.reverse = PC_LUMINANCE[bg] >= LIGHT;
      } else if (PC_LUMINANCE[bg] >= LIGHT && PC_LUMINANCE[bg] > PC_LUMINANCE[fg]) {
        // Dark text on a light background: reverse video (title lines, menu bars). Dark
        // backgrounds (the blue desktop, red bars) stay normal whatever the text.
        s.reverse = true;
      } else {
        s.bold = (fg & 8) != 0;
      }
      break;
  }
  return s;
}

}  // namespace zant
