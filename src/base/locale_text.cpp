/*
 * Converts text between the node's code page, in which cells are held, and the locale's character
 * set, going through Unicode code points. The conversions consult one shared record: a UTF-8 flag
 * and, for one-byte locales, a table of the upper 128 characters. init_locale_charset and
 * set_locale_charset replace that record whole, so text converted before such a call follows the
 * old set. Outgoing text that cannot be converted is returned unchanged, while incoming bytes get
 * a replacement character.
 */
#include "base/locale_text.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <cwchar>
#include <optional>

#include "base/cp437.h"

namespace zant {
namespace {

struct LocaleCharset {
  bool utf8 = true;
  std::array<char32_t, 128> high{};
};

LocaleCharset& charset() {
  static LocaleCharset set;
  return set;
}

std::optional<char> unicode_to_locale_byte(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  const auto& high = charset().high;
  // Unassigned bytes hold 0 in the table, but code point 0 has already returned above, so a gap
  // cannot match.
  for (std::size_t i = 0; i < high.size(); ++i)
    if (high[i] == cp) return static_cast<char>(0x80 + i);
  return std::nullopt;
}

// Unicode text in the locale's set; nullopt when a character has no byte there.
std::optional<std::string> unicode_to_locale(const std::u32string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t cp : text) {
    if (charset().utf8) {
      append_utf8(out, cp);
      continue;
    }
    const auto b = unicode_to_locale_byte(cp);
    // One missing character rejects the whole text, so callers fall back to the original bytes and
    // not to a half-converted name.
    if (!b) return std::nullopt;
    out += *b;
  }
  return out;
}

// Cells as code points: control characters stand for themselves.
std::u32string cells_to_unicode(std::string_view cells) {
  std::u32string out;
  out.reserve(cells.size());
  for (const char c : cells) {
    const auto b = static_cast<std::uint8_t>(c);
    out += b < 0x20 || b == 0x7F ? char32_t{b} : codepage_to_unicode(node_codepage(), b);
  }
  return out;
}

}  // namespace

void init_locale_charset() {
  // Only the character set is read; LC_ALL would load a dozen more locale files.
  std::setlocale(LC_CTYPE, "");
  // This call and mbrtowc below both follow LC_CTYPE, so setlocale has to come first.
  const char* codeset = ::nl_langinfo(CODESET);
  LocaleCharset set;
  set.utf8 = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  if (!set.utf8) {
    for (int b = 0x80; b < 0x100; ++b) {
      const char byte = static_cast<char>(b);
      // A fresh state for each byte keeps an incomplete sequence from spilling into the next. Only
      // a result of 1 is a character; other bytes keep 0.
      std::mbstate_t state{};
      wchar_t wc = 0;
      if (std::mbrtowc(&wc, &byte, 1, &state) == 1) set.high[static_cast<std::size_t>(b - 0x80)] = static_cast<char32_t>(wc);
    }
  }
  charset() = set;
}

bool locale_is_utf8() { return charset().utf8; }

const std::array<char32_t, 128>& locale_high_bytes() { return charset().high; }

void set_locale_charset(bool utf8, const std::array<char32_t, 128>& high) { charset() = LocaleCharset{utf8, high}; }

char32_t locale_byte_to_unicode(unsigned char byte) {
  if (byte < 0x80) return byte;
  // Byte 0xE9 reads entry 0x69, as the table starts at 0x80.
  return charset().high[byte - 0x80U];
}

std::string cells_to_locale(std::string_view cells) {
  const auto text = unicode_to_locale(cells_to_unicode(cells));
  return text ? *text : std::string(cells);
}

std::string locale_to_cells(std::string_view bytes, bool* exact) {
  if (charset().utf8) return utf8_to_codepage(node_codepage(), bytes, exact);
  if (exact) *exact = true;
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const char32_t cp = locale_byte_to_unicode(static_cast<unsigned char>(c));
    // A NUL byte also maps to 0, so it becomes '?' too and clears exact.
    const auto cell = cp == 0 ? std::nullopt : unicode_to_codepage(node_codepage(), cp);
    if (!cell && exact) *exact = false;
    out += cell ? static_cast<char>(*cell) : '?';
  }
  return out;
}

std::string text_to_locale(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::CodePage) return cells_to_locale(text);
  if (charset().utf8) return std::string(text);
  std::u32string points;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t length = utf8_decode(text, i, &cp);
    if (length == 0) return std::string(text);
    points += cp;
    i += length;
  }
  const auto converted = unicode_to_locale(points);
  return converted ? *converted : std::string(text);
}

std::string locale_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp = 0;
    std::size_t length = 1;
    if (charset().utf8) {
      length = utf8_decode(bytes, i, &cp);
      // A bad byte is passed over alone, so decoding resumes at the very next one and the loop
      // still advances.
      if (length == 0) length = 1, cp = 0xFFFD;
    } else {
      cp = locale_byte_to_unicode(static_cast<unsigned char>(bytes[i]));
      // A real NUL is kept; 0 for another byte means it is unassigned.
      if (cp == 0 && bytes[i] != '\0') cp = 0xFFFD;
    }
    append_utf8(out, cp);
    i += length;
  }
  return out;
}

}  // namespace zant
