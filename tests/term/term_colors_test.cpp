#include <gtest/gtest.h>

#include "term/term_colors.h"
#include "support/table_cases.h"

namespace zant {
namespace {

TEST(TerminalColors, PcColoursTakeTheirAnsiNumbers) {
  // black blue green cyan red magenta brown grey, then the bright ones
  constexpr int ANSI[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) {
    SCOPED_TRACE(pc);
    EXPECT_EQ(pc_to_ansi(pc), ANSI[pc]);
  }
}

struct StyleCase {
  Attr attr;
  TermStyle expected;
};

void check(ColorDepth depth, const StyleCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const StyleCase& c = cases[i];
    SCOPED_TRACE(testing::Message() << "attr 0x" << std::hex << int{c.attr});
    const TermStyle s = term_style_for(c.attr, depth);
    EXPECT_EQ(s.fg, c.expected.fg);
    EXPECT_EQ(s.bg, c.expected.bg);
    EXPECT_EQ(s.bold, c.expected.bold);
    EXPECT_EQ(s.reverse, c.expected.reverse);
    EXPECT_EQ(s.hide_text, c.expected.hide_text);
  }
}

//                fg  bg  bold   reverse hide
TEST(TerminalColors, SixteenColoursKeepBrightForegroundsAndBackgrounds) {
  static const StyleCase CASES[] = {
      {0x10, {0, 4, false, false, false}},    // shade: black on blue
      {0x17, {7, 4, false, false, false}},    // light grey on blue
      {0x71, {4, 7, false, false, false}},    // blue on light grey
      {0x30, {0, 6, false, false, false}},    // title line: black on cyan
      {0x67, {7, 3, false, false, false}},    // light grey on brown
      {0x4E, {11, 1, false, false, false}},   // yellow on red
      {0xF9, {12, 15, false, false, false}},  // light blue on white: no blink
      {0x8A, {10, 8, false, false, false}},   // light green on dark grey
      {0x00, {0, 0, false, false, false}},    // shadow: black on black stays invisible
  };
  check(ColorDepth::Sixteen, CASES, std::size(CASES));
}

TEST(TerminalColors, EightColoursShowBrightForegroundAsBoldAndDropBrightBackgrounds) {
  static const StyleCase CASES[] = {
      {0x17, {7, 4, false, false, false}},
      {0x1F, {7, 4, true, false, false}},    // white on blue: bold light grey
      {0x4E, {3, 1, true, false, false}},    // yellow: bold brown
      {0xF0, {0, 7, false, false, false}},   // black on white: on light grey
      {0x80, {0, 0, true, false, false}},    // black on dark grey: bold keeps it readable
      {0x91, {4, 4, true, false, false}},    // blue on light blue
      {0x00, {0, 0, false, false, false}},
  };
  check(ColorDepth::Eight, CASES, std::size(CASES));
}

TEST(TerminalColors, MonochromeReversesLightBackgroundsAndBoldsBrightText) {
  static const StyleCase CASES[] = {
      {0x07, {-1, -1, false, false, false}},  // normal
      {0x10, {-1, -1, false, false, false}},  // the shaded desktop: black on blue
      {0x20, {-1, -1, false, true, false}},   // black on green
      {0x4E, {-1, -1, true, false, false}},   // yellow on red
      {0x0F, {-1, -1, true, false, false}},   // bright
      {0x70, {-1, -1, false, true, false}},   // reverse
      {0x30, {-1, -1, false, true, false}},   // title line: black on cyan
      {0x71, {-1, -1, false, true, false}},   // blue on light grey
      {0x17, {-1, -1, false, false, false}},  // light grey on blue
      {0x1F, {-1, -1, true, false, false}},   // white on blue
      {0x67, {-1, -1, false, false, false}},  // light grey on brown
      {0x76, {-1, -1, false, true, false}},   // brown on light grey
      {0x4F, {-1, -1, true, false, false}},   // white on red
      {0x00, {-1, -1, false, false, true}},   // black on black: nothing shows
      {0x77, {-1, -1, false, true, true}},    // a light bar of blanks stays a bar
  };
  check(ColorDepth::Mono, CASES, std::size(CASES));
}

TEST(TerminalColors, DepthFollowsColourCountAndNoColor) {
  struct Case {
    int colors;
    bool strings;
    bool no_color;
    ColorDepth expected;
  };
  static const Case CASES[] = {
      {256, true, false, ColorDepth::Sixteen}, {16, true, false, ColorDepth::Sixteen},
      {8, true, false, ColorDepth::Eight},     {2, true, false, ColorDepth::Mono},
      {0, false, false, ColorDepth::Mono},     {256, true, true, ColorDepth::Mono},
      {256, false, false, ColorDepth::Mono},
  };
  test::for_each_case(CASES, [](const auto& c) { return testing::Message() << c.colors << " colours, NO_COLOR " << c.no_color; }, [&](const auto& c) {
    EXPECT_EQ(choose_color_depth(c.colors, c.strings, c.no_color), c.expected);
  });
}

}  // namespace
}  // namespace zant
