/*
 * Holds the CP437 conversions against a literal chart of 16 rows by 16 glyphs, first from code to
 * character, then from character back to code.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"

namespace zant {
namespace {

// What the PC shows for each code, sixteen codes a row; code 0 is a blank and 0xFF the
// no-break space.
constexpr const char32_t* PC_GLYPHS[16] = {
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼",
    U" !\"#$%&'()*+,-./",
    U"0123456789:;<=>?",
    U"@ABCDEFGHIJKLMNO",
    U"PQRSTUVWXYZ[\\]^_",
    U"`abcdefghijklmno",
    U"pqrstuvwxyz{|}~⌂",
    U"ÇüéâäàåçêëèïîìÄÅ",
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",
    U"áíóúñÑªº¿⌐¬½¼¡«»",
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧",
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",
    U"αßΓπΣσµτΦΘΩδ∞φε∩",
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
};

TEST(TerminalGlyphs, EveryCodeShowsItsPcGlyph) {
  for (int row = 0; row < 16; ++row) {
    const std::u32string glyphs(PC_GLYPHS[row]);
    ASSERT_EQ(glyphs.size(), 16u) << "row " << row;
    for (int col = 0; col < 16; ++col) {
      const int code = row * 16 + col;
      SCOPED_TRACE(code);
      EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(code)), glyphs[static_cast<std::size_t>(col)]);
    }
  }
}

TEST(TerminalGlyphs, TypedCharactersComeBackAsTheirCode) {
  // Codes 0 and 32 both show U+0020 in the chart, so the way back can give only one of them, and
  // both are left out. 0xFF stays in, since its no-break space is a character of its own.
  for (int code = 1; code < 256; ++code) {
    if (code == ' ') continue;
    SCOPED_TRACE(code);
    const auto back = unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(code)));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, code);
  }
}

}  // namespace
}  // namespace zant
