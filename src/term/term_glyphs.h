#pragma once
// How each cell's byte (in the node's code page) is written to a terminal: UTF-8 or plain ASCII for the
// locale's character set, and the terminal's line-drawing set where it has one that
// speaks the same encoding.
#include <array>
#include <cstdint>
#include <string>

#include "base/codepage.h"
#include "term/term_caps.h"

namespace zant {

struct Glyph {
  std::string bytes;      // in the locale's character set (or the line-drawing set)
  bool line_set = false;  // a character of the line-drawing set (shifted in)
  bool blank = false;     // shows nothing but its background
};

struct GlyphTable {
  std::array<Glyph, 256> glyph;
  // What enters and leaves the line-drawing set, and what designates it once after a
  // clear; all empty when the set is not used.
  std::string shift_in, shift_out, designate;
  // Bytes 0x20-0x5E, but for + , - . 0, look the same inside the line-drawing set (the
  // DEC set, not a PC font selected by SGR), so a run of them needs no shift out.
  bool ascii_in_line_set = false;
};

// utf8: the locale's character set is UTF-8. no_utf8_acs: NCURSES_NO_UTF8_ACS is set, the
// terminal garbles the line-drawing set in UTF-8 mode (as its U8 capability says too).
// page: what the cells' bytes mean. Without UTF-8 a character the locale's one-byte set
// has is written as that byte, the PC's lines and signs as the line-drawing set or plain
// ASCII, and anything else as '?'.
GlyphTable build_glyph_table(const TermCaps& caps, bool utf8, bool no_utf8_acs, CodePage page = node_codepage());

// NCURSES_NO_UTF8_ACS as ncurses reads it: set and not "0".
bool no_utf8_acs_from_env(const char* value);

}  // namespace zant
