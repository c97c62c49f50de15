#pragma once
// Code page 437, both directions: the PC glyphs for every code, 0x01-0x1F and 0x7F
// included (they are pictures on the PC screen, not control characters).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zant {

// The Unicode code point of the glyph the PC shows for a CP437 byte (0 is shown as a blank).
char32_t cp437_to_unicode(std::uint8_t ch);
// The CP437 byte for a Unicode code point, when CP437 has it.
std::optional<std::uint8_t> unicode_to_cp437(char32_t cp);
// UTF-8 text of one glyph, and of a whole CP437 string.
std::string cp437_glyph_utf8(std::uint8_t ch);
std::string cp437_to_utf8(const std::string& bytes);
// The UTF-8 sequence at text[pos]: returns its length and puts its code point in *cp.
// Returns 0 where the bytes are no well-formed sequence (a stray continuation byte, a bad
// lead, an overlong form, a missing continuation); when the text merely ends inside a
// sequence that is good so far, *incomplete (if given) is set as well.
std::size_t utf8_decode(std::string_view text, std::size_t pos, char32_t* cp, bool* incomplete = nullptr);
// Decodes UTF-8 into CP437 bytes; code points CP437 lacks become '?'.
std::string utf8_to_cp437(const std::string& utf8);

}  // namespace zant
