#pragma once
// Code page 437, both directions: the PC glyphs for every code, 0x01-0x1F and 0x7F
// included (they are pictures on the PC screen, not control characters).
#include <cstdint>
#include <optional>
#include <string>

namespace zant {

// The Unicode code point of the glyph the PC shows for a CP437 byte (0 is shown as a blank).
char32_t cp437_to_unicode(std::uint8_t ch);
// The CP437 byte for a Unicode code point, when CP437 has it.
std::optional<std::uint8_t> unicode_to_cp437(char32_t cp);
// UTF-8 text of one glyph, and of a whole CP437 string.
std::string cp437_glyph_utf8(std::uint8_t ch);
std::string cp437_to_utf8(const std::string& bytes);
// Decodes UTF-8 into CP437 bytes; code points CP437 lacks become '?'.
std::string utf8_to_cp437(const std::string& utf8);

}  // namespace zant
