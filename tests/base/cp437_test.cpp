/*
 * Checks the CP437 conversions in both directions, for single characters and for whole strings in
 * UTF-8, including characters the code page lacks and broken input.
 */
#include "base/cp437.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

namespace zant {
namespace {

TEST(Cp437, GlyphSpotValues) {
  struct Case {
    std::uint8_t ch;
    char32_t cp;
  };
  static const Case CASES[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x03, U'♥'}, {0x0F, U'☼'}, {0x10, U'►'}, {0x18, U'↑'}, {0x1F, U'▼'},
      {'A', U'A'},  {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x9E, U'₧'}, {0xB0, U'░'}, {0xB1, U'▒'}, {0xB3, U'│'},
      {0xC4, U'─'}, {0xC9, U'╔'}, {0xD5, U'╒'}, {0xDB, U'█'}, {0xE1, U'ß'}, {0xE6, U'µ'}, {0xFB, U'√'},
      {0xFE, U'■'}, {0xFF, 0x00A0},
  };
  test::for_each_case(CASES, [](const auto& c) { return static_cast<int>(c.ch); }, [&](const auto& c) {
    EXPECT_EQ(cp437_to_unicode(c.ch), c.cp);
  });
}

TEST(Cp437, EveryByteExceptZeroMapsBack) {
  // Byte 0 is left out because it shows as a space, and a space maps back to 0x20.
  for (int b = 1; b < 256; ++b) {
    auto back = unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(b)));
    ASSERT_TRUE(back) << b;
    EXPECT_EQ(*back, b);
  }
  EXPECT_EQ(unicode_to_cp437(U'\n'), 0x0A);
  EXPECT_FALSE(unicode_to_cp437(U'€'));
}

TEST(Cp437, Utf8BothWays) {
  EXPECT_EQ(cp437_glyph_utf8(0xC9), "╔");
  EXPECT_EQ(cp437_to_utf8("a\xFB\xB1"), "a√▒");
  EXPECT_EQ(utf8_to_cp437("a√▒╔"), "a\xFB\xB1\xC9");
  EXPECT_EQ(utf8_to_cp437("x€y"), "x?y");
  // Each byte of the broken sequence gives its own "?", so E2 94 becomes two, while the complete
  // three-byte euro sign above becomes one.
  EXPECT_EQ(utf8_to_cp437("x\xE2\x94"), "x??");  // a cut-off sequence
  EXPECT_EQ(utf8_to_cp437("\xC3"), "?");
}

}  // namespace
}  // namespace zant
