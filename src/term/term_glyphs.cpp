#include "term/term_glyphs.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "base/cp437.h"
#include "base/locale_text.h"

namespace zant {
namespace {

// Characters whose DEC special graphics form is the same glyph: (code page 437, DEC byte).
constexpr std::pair<std::uint8_t, char> DEC_SAME_GLYPH[] = {
    {177, 'a'}, {248, 'f'}, {241, 'g'}, {217, 'j'}, {191, 'k'}, {218, 'l'}, {192, 'm'},
    {197, 'n'}, {196, 'q'}, {195, 't'}, {180, 'u'}, {193, 'v'}, {194, 'w'}, {179, 'x'},
    {243, 'y'}, {242, 'z'}, {227, '{'}, {156, '}'}, {250, '~'},
};

// Without UTF-8, double and mixed lines become single ones and the shades the
// checkerboard: (code page 437, DEC byte).
constexpr std::pair<std::uint8_t, char> DEC_NEAREST_GLYPH[] = {
    {181, 'u'}, {182, 'u'}, {183, 'k'}, {184, 'k'}, {185, 'u'}, {186, 'x'}, {187, 'k'},
    {188, 'j'}, {189, 'j'}, {190, 'j'}, {198, 't'}, {199, 't'}, {200, 'm'}, {201, 'l'},
    {202, 'v'}, {203, 'w'}, {204, 't'}, {205, 'q'}, {206, 'n'}, {207, 'v'}, {208, 'v'},
    {209, 'w'}, {210, 'w'}, {211, 'm'}, {212, 'm'}, {213, 'l'}, {214, 'l'}, {215, 'n'},
    {216, 'n'}, {176, 'a'}, {178, 'a'},
};

// Plain ASCII for every code page 437 byte, for terminals that are not UTF-8.
constexpr std::string_view ASCII_STAND_IN =
    " oo****.ooomfdd*><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--24!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#_||-"
    "aBgpSsutFTOd8fen=+><()/~o..Vn2o ";
static_assert(ASCII_STAND_IN.size() == 256);

// The byte of a one-byte locale for a character above ASCII; 0 when it has none.
char locale_byte_for(char32_t cp) {
  if (cp < 0x80 || locale_is_utf8()) return 0;
  const auto& high = locale_high_bytes();
  for (std::size_t i = 0; i < high.size(); ++i)
    if (high[i] == cp) return static_cast<char>(0x80 + i);
  return 0;
}

}  // namespace

bool no_utf8_acs_from_env(const char* value) {
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

GlyphTable build_glyph_table(const TermCaps& caps, bool utf8, bool no_utf8_acs, CodePage page) {
  GlyphTable t;
  const bool has_line_set = !caps.acsc.empty() && !caps.smacs.empty() && !caps.rmacs.empty();
  const bool dec_shift = caps.smacs == "\x1b(0" && caps.rmacs == "\x1b(B";
  if (has_line_set) {
    // The DEC line-drawing set is shifted in with SO after designating it as G1: one
    // byte per switch. xterm's entry designates G0 instead (ESC ( 0), which works the
    // same but costs three bytes each way.
    if (dec_shift) {
      t.shift_in = "\x0e";
      t.shift_out = "\x0f";
      t.designate = "\x1b)0";
    } else {
      t.shift_in = caps.smacs;
      t.shift_out = caps.rmacs;
      t.designate = caps.enacs;
    }
    t.ascii_in_line_set = dec_shift || caps.smacs == "\x0e" || caps.smacs == "\x1b(0";
  }
  auto acs_byte = [&](char name) -> std::optional<char> {
    for (std::size_t i = 0; i + 1 < caps.acsc.size(); i += 2)
      if (caps.acsc[i] == name) return caps.acsc[i + 1];
    return std::nullopt;
  };
  // In UTF-8 the line-drawing set only saves bytes; terminals that garble it in UTF-8
  // mode say so with U8 (the Linux console) or the user sets NCURSES_NO_UTF8_ACS. The
  // descriptions of tmux and screen set U8 too, yet both show the set in UTF-8 mode: seen
  // from inside them (caps.multiplexer) the shade and the single lines are one byte each.
  const bool line_set_in_utf8 = has_line_set && (!caps.u8 || caps.multiplexer) && !no_utf8_acs;
  for (int c = 0; c < 256; ++c) {
    Glyph& g = t.glyph[static_cast<std::size_t>(c)];
    const auto byte = static_cast<std::uint8_t>(c);
    const char32_t shown = codepage_to_unicode(page, byte);
    if (utf8) {
      g.bytes = c == 0 ? std::string(" ") : codepage_glyph_utf8(page, byte);
    } else if (const char in_locale = locale_byte_for(shown); in_locale != 0) {
      g.bytes = std::string(1, in_locale);
    } else if (shown == cp437_to_unicode(byte)) {
      g.bytes = std::string(1, ASCII_STAND_IN[static_cast<std::size_t>(c)]);
    } else {
      g.bytes = "?";
    }
    g.blank = c == 0 || c == ' ' || c == 0xFF;
    if (g.blank) g.bytes = " ";
  }
  auto use_line_set = [&](std::uint8_t c, char name) {
    // The tables below are the PC's lines at their CP437 codes: a code page that has a
    // letter there keeps it.
    if (codepage_to_unicode(page, c) != cp437_to_unicode(c)) return;
    const auto b = acs_byte(name);
    if (!b) return;
    // Under UTF-8 only a set reached with 7-bit bytes (the DEC one) fits: the PC-font
    // entries (ansi, pcansi) map to raw code page 437 bytes, which a UTF-8 terminal takes
    // for broken characters.
    if (utf8 && static_cast<unsigned char>(*b) >= 0x80) return;
    t.glyph[c].bytes = std::string(1, *b);
    t.glyph[c].line_set = true;
  };
  if (utf8 ? line_set_in_utf8 : has_line_set)
    for (const auto& [c, name] : DEC_SAME_GLYPH) use_line_set(c, name);
  if (!utf8 && has_line_set)
    for (const auto& [c, name] : DEC_NEAREST_GLYPH) use_line_set(c, name);
  return t;
}

}  // namespace zant
