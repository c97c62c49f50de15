/*
 * Converts between single bytes and Unicode through one 256-entry glyph table. On the way out a
 * byte indexes that table and the code point found is encoded as UTF-8; on the way in one UTF-8
 * sequence at a time is decoded and its code point is binary-searched in a reverse table derived
 * from the first. Both tables are constants, so the functions share no changing state and need no
 * order of calls. The directions differ for control codes: byte 0x0A goes out as the picture
 * U+25D9, while both U+25D9 and U+000A come back as 0x0A.
 */
#include "base/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zant {
namespace {

// The glyphs of the PC character generator. Code 0 is drawn as an empty cell, so it maps
// to a blank; 0x01-0x1F and 0x7F are the pictures the PC shows for those codes.
constexpr std::array<char32_t, 256> CP437_GLYPHS = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// (code point, byte) sorted by code point, for the reverse direction. Code 0 is left
// out (its glyph is the blank of 0x20).
struct ReverseTable {
  std::array<std::pair<char32_t, std::uint8_t>, 255> entries{};
  constexpr ReverseTable() {
    // Byte i starts in slot i - 1. With code 0 included, U+0020 would have two entries and the
    // lookup would turn a space into byte 0.
    for (int i = 1; i < 256; ++i) entries[static_cast<std::size_t>(i - 1)] = {CP437_GLYPHS[static_cast<std::size_t>(i)], static_cast<std::uint8_t>(i)};
    // Pairs compare by code point first, which is the order the binary search in unicode_to_cp437
    // relies on.
    std::sort(entries.begin(), entries.end());
  }
};
constexpr ReverseTable REVERSE{};

// Appends the shortest form for cp: U+2588 takes the three-byte branch and becomes E2 96 88.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t ch) { return CP437_GLYPHS[ch]; }

std::optional<std::uint8_t> unicode_to_cp437(char32_t cp) {
  // Control characters stand for themselves, so text with line ends and tabs survives a
  // round trip through UTF-8.
  if (cp < 0x20 || cp == 0x7F) return static_cast<std::uint8_t>(cp);
  // The bytes stored start at 1, so a key with byte 0 sorts just before the entry of the same code
  // point: U+00E9 lands on {0x00E9, 0x82}.
  auto it = std::lower_bound(REVERSE.entries.begin(), REVERSE.entries.end(), std::pair<char32_t, std::uint8_t>{cp, 0});
  // For an absent code point the search stops at the next larger one (U+20AC stops at U+2190) or
  // at the end, hence both tests.
  if (it != REVERSE.entries.end() && it->first == cp) return it->second;
  return std::nullopt;
}

std::string cp437_glyph_utf8(std::uint8_t ch) {
  std::string out;
  append_utf8(out, CP437_GLYPHS[ch]);
  return out;
}

std::string cp437_to_utf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  // Where char is signed, bytes from 0x80 up are negative; without the cast they would index
  // outside the table.
  for (char c : bytes) append_utf8(out, CP437_GLYPHS[static_cast<std::uint8_t>(c)]);
  return out;
}

// pos must be less than text.size(), as the lead byte is read unchecked. *cp is written only on
// success.
std::size_t utf8_decode(std::string_view text, std::size_t pos, char32_t* cp, bool* incomplete) {
  if (incomplete) *incomplete = false;
  const auto b = static_cast<std::uint8_t>(text[pos]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;  // the smallest code point of that length: below it the form is overlong
  // Leads 0xC0 and 0xC1 could only start overlong forms, and those from 0xF5 up only values beyond
  // U+10FFFF, so they fall through to 0 along with stray continuation bytes.
  if (b < 0x80) length = 1, value = b;
  else if (b >= 0xC2 && b <= 0xDF) length = 2, value = b & 0x1F, least = 0x80;
  else if (b >= 0xE0 && b <= 0xEF) length = 3, value = b & 0x0F, least = 0x800;
  else if (b >= 0xF0 && b <= 0xF4) length = 4, value = b & 0x07, least = 0x10000;
  else return 0;
  for (std::size_t k = 1; k < length; ++k) {
    // Tested before each byte is read, so E2 96 at the end of the text is incomplete, while E2 41
    // is simply broken.
    if (pos + k >= text.size()) {
      if (incomplete) *incomplete = true;
      return 0;
    }
    const auto cont = static_cast<std::uint8_t>(text[pos + k]);
    if ((cont & 0xC0) != 0x80) return 0;
    value = (value << 6) | (cont & 0x3F);
  }
  // E0 80 80 gives 0, below 0x800, and F4 90 80 80 gives 0x110000; both are refused here although
  // their bytes have the right shape.
  if (value < least || value > 0x10FFFF) return 0;
  *cp = value;
  return length;
}

std::string utf8_to_cp437(const std::string& utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    const std::size_t length = utf8_decode(utf8, i, &cp);
    if (length == 0) {
      // A broken sequence costs one byte, so the text after it is still read.
      out += '?';
      ++i;
      continue;
    }
    // Skips the whole sequence, so a three-byte character without a CP437 byte leaves a single
    // '?'.
    i += length;
    const auto byte = unicode_to_cp437(cp);
    out += byte ? static_cast<char>(*byte) : '?';
  }
  return out;
}

}  // namespace zant
