/*
 * Converts text between the single-byte code pages CP437, CP850 and CP866 and Unicode or UTF-8.
 * Bytes go to code points through the tables, and code points go back by binary search in sorted
 * reverse tables built from the same data. Most functions are told the page, but text_to_cells,
 * cells_to_text and encoding_name use the node's code page, a shared setting that should be chosen
 * before text is converted, because text already converted is not redone when it changes.
 * Conversion to a code page can lose characters, which is reported through the optional exact
 * flag.
 */
#include "base/codepage.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/cp437.h"

namespace zant {
namespace {

// The upper halves (0x80-0xFF) of CP850 and CP866; the lower half is CP437's.
constexpr std::array<char32_t, 128> CP850_HIGH = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
constexpr std::array<char32_t, 128> CP866_HIGH = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// (code point, byte) sorted by code point, for the reverse direction. Code 0 is left out
// (its glyph is the blank of 0x20).
std::array<std::pair<char32_t, std::uint8_t>, 255> make_reverse(CodePage page) {
  // Byte i lands in slot i - 1, which gives 255 entries without code 0. Pairs sort by code point
  // and then by byte, so where two bytes share a code point the lower byte comes first.
  std::array<std::pair<char32_t, std::uint8_t>, 255> entries{};
  for (int i = 1; i < 256; ++i)
    entries[static_cast<std::size_t>(i - 1)] = {codepage_to_unicode(page, static_cast<std::uint8_t>(i)),
                                                 static_cast<std::uint8_t>(i)};
  std::sort(entries.begin(), entries.end());
  return entries;
}

const std::array<std::pair<char32_t, std::uint8_t>, 255>& reverse_table(CodePage page) {
  // Built once, on first use. The index is the enum's numeric value, so the entries must stand in
  // the order of the CodePage values, and a new page needs its entry at the matching place.
  static const std::array<std::pair<char32_t, std::uint8_t>, 255> TABLES[] = {
      make_reverse(CodePage::Cp437), make_reverse(CodePage::Cp850), make_reverse(CodePage::Cp866)};
  return TABLES[static_cast<int>(page)];
}

CodePage g_node_codepage = CodePage::Cp437;

}  // namespace

CodePage node_codepage() { return g_node_codepage; }
void set_node_codepage(CodePage page) { g_node_codepage = page; }

std::optional<CodePage> codepage_from_name(std::string_view name) {
  // Drops a leading "cp" in either case, so "CP866", "cp866" and "866" are the same. The bare text
  // "cp" is left whole and then matches nothing.
  if (name.size() > 2 && (name[0] == 'c' || name[0] == 'C') && (name[1] == 'p' || name[1] == 'P')) name.remove_prefix(2);
  if (name == "437") return CodePage::Cp437;
  if (name == "850") return CodePage::Cp850;
  if (name == "866") return CodePage::Cp866;
  return std::nullopt;
}

const char* codepage_name(CodePage page) {
  switch (page) {
    case CodePage::Cp850: return "CP850";
    case CodePage::Cp866: return "CP866";
    case CodePage::Cp437: break;
  }
  return "CP437";
}

// Skips the two letters "CP" and points into the same string literal, so each name must keep a
// two-character prefix.
const char* codepage_number(CodePage page) { return codepage_name(page) + 2; }

char32_t codepage_to_unicode(CodePage page, std::uint8_t ch) {
  if (ch < 0x80 || page == CodePage::Cp437) return cp437_to_unicode(ch);
  // The tables start at byte 0x80: in CP866 byte 0x80 is index 0, U+0410, and in CP850 byte 0x81
  // is index 1, U+00FC.
  return (page == CodePage::Cp850 ? CP850_HIGH : CP866_HIGH)[ch - 0x80U];
}

std::optional<std::uint8_t> unicode_to_codepage(CodePage page, char32_t cp) {
  // Control codes map to themselves and skip the tables, which hold the pictures drawn for those
  // bytes.
  if (cp < 0x20 || cp == 0x7F) return static_cast<std::uint8_t>(cp);
  const auto& entries = reverse_table(page);
  // Byte 0 is in no entry, so searching with it finds the first entry for cp. For U+00A7 in CP850
  // that is 0x15, and the loop below goes on to 0xF5.
  auto it = std::lower_bound(entries.begin(), entries.end(), std::pair<char32_t, std::uint8_t>{cp, 0});
  if (it == entries.end() || it->first != cp) return std::nullopt;
  // CP850 has the pictures of 0x14 and 0x15 (the pilcrow and the section sign) in its
  // upper half too: the printable byte is the one text means.
  for (auto next = it; next != entries.end() && next->first == cp; ++next)
    if (next->second >= 0x20) return next->second;
  // Reached when the one match is the picture of a control code, so the result can be below 0x20
  // for a cp that is no control code. utf8_to_codepage filters these out.
  return it->second;
}

// Each byte after the first carries six bits. U+0410 takes two bytes: 0xC0 | 0x10 = 0xD0, then
// 0x80 | 0x10 = 0x90. The value is not checked, so cp must be a valid code point.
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

// For drawing a cell: byte 0x0D gives its picture ♪ here, while codepage_to_utf8 keeps it as a
// carriage return.
std::string codepage_glyph_utf8(CodePage page, std::uint8_t ch) {
  std::string out;
  append_utf8(out, codepage_to_unicode(page, ch));
  return out;
}

std::string codepage_to_utf8(CodePage page, std::string_view bytes) {
  std::string out;
  // A starting size only, since bytes from 0x80 up grow to two or three bytes each.
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    // Control characters stand for themselves, as unicode_to_codepage takes them back.
    append_utf8(out, b < 0x20 || b == 0x7F ? char32_t{b} : codepage_to_unicode(page, b));
  }
  return out;
}

// Writes one byte per code point, so the result fits screen columns. Whatever the page lacks
// becomes '?' and clears exact; "é" does so in CP866. exact may be null.
std::string utf8_to_codepage(CodePage page, std::string_view utf8, bool* exact) {
  if (exact) *exact = true;
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    const std::size_t length = utf8_decode(utf8, i, &cp);
    if (length == 0) {
      // A broken sequence costs one byte, so the text after it is still read.
      out += '?';
      if (exact) *exact = false;
      ++i;
      continue;
    }
    i += length;
    // A real line feed gives byte 0x0A equal to cp and is kept. The character ◙ gives the same
    // byte from a different cp, so the test below drops it.
    auto byte = unicode_to_codepage(page, cp);
    // The pictures of the control codes (♪ is 0x0D, ◙ 0x0A) are no text: as bytes they
    // would end a line or vanish from it.
    if (byte && (*byte < 0x20 || *byte == 0x7F) && cp != *byte) byte.reset();
    if (!byte && exact) *exact = false;
    out += byte ? static_cast<char>(*byte) : '?';
  }
  return out;
}

// Empty text is valid.
bool valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t length = utf8_decode(text, i, &cp);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// Pure ASCII gives false, because it reads the same in either encoding and proves nothing.
bool utf8_with_non_ascii(std::string_view text) {
  const bool non_ascii = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return non_ascii && valid_utf8(text);
}

// Takes a CP437 frame byte and returns the one to draw on the given page. CP866 has the same frame
// characters at the same bytes, so it needs no change. In CP850 the mixed ones are other
// characters: 0xB5 would show as Á.
std::uint8_t nearest_frame_char(CodePage page, std::uint8_t ch) {
  if (page != CodePage::Cp850) return ch;
  // CP850 keeps the all-single and all-double lines; a mixed one takes the weight of its
  // horizontal line, the long line of a window's frame.
  switch (ch) {
    case 0xB5: return 0xB9;  // ╡ -> ╣
    case 0xB6: return 0xB4;  // ╢ -> ┤
    case 0xB7: return 0xBF;  // ╖ -> ┐
    case 0xB8: return 0xBB;  // ╕ -> ╗
    case 0xBD: return 0xD9;  // ╜ -> ┘
    case 0xBE: return 0xBC;  // ╛ -> ╝
    case 0xC6: return 0xCC;  // ╞ -> ╠
    case 0xC7: return 0xC3;  // ╟ -> ├
    case 0xCF: return 0xCA;  // ╧ -> ╩
    case 0xD0: return 0xC1;  // ╨ -> ┴
    case 0xD1: return 0xCB;  // ╤ -> ╦
    case 0xD2: return 0xC2;  // ╥ -> ┬
    case 0xD3: return 0xC0;  // ╙ -> └
    case 0xD4: return 0xC8;  // ╘ -> ╚
    case 0xD5: return 0xC9;  // ╒ -> ╔
    case 0xD6: return 0xDA;  // ╓ -> ┌
    case 0xD7: return 0xC5;  // ╫ -> ┼
    case 0xD8: return 0xCE;  // ╪ -> ╬
    // CP850 has no left or right half block, so both become the full block.
    case 0xDD:               // ▌ -> █
    case 0xDE: return 0xDB;  // ▐ -> █
    default: return ch;
  }
}

// The first page that holds every character wins, so the order matters: ASCII text and "é" give
// CP437, and Cyrillic text gets as far as CP866. Empty text gives CP437.
std::optional<CodePage> codepage_for_utf8(std::string_view utf8) {
  for (const CodePage page : {CodePage::Cp437, CodePage::Cp850, CodePage::Cp866}) {
    bool exact = false;
    (void)utf8_to_codepage(page, utf8, &exact);
    if (exact) return page;
  }
  return std::nullopt;
}

// Judged by content alone. ASCII text is reported as CodePage, and so is text with even one broken
// UTF-8 sequence.
TextEncoding detect_text_encoding(std::string_view bytes) {
  return utf8_with_non_ascii(bytes) ? TextEncoding::Utf8 : TextEncoding::CodePage;
}

// In the CodePage case the bytes are copied unchanged and count as exact, whatever the node's page
// is.
std::string text_to_cells(std::string_view bytes, TextEncoding encoding, bool* exact) {
  if (encoding == TextEncoding::CodePage) {
    if (exact) *exact = true;
    return std::string(bytes);
  }
  return utf8_to_codepage(node_codepage(), bytes, exact);
}

// The reverse of text_to_cells. A character that became '?' there stays '?', so exact tells a
// caller whether writing the text back would change it.
std::string cells_to_text(std::string_view cells, TextEncoding encoding) {
  if (encoding == TextEncoding::CodePage) return std::string(cells);
  return codepage_to_utf8(node_codepage(), cells);
}

// For CodePage the name follows the node's setting at the time of the call.
std::string encoding_name(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 ? "UTF-8" : codepage_name(node_codepage());
}

}  // namespace zant
