// Real terminfo entries through the painter: no padding text (vt100, vt220), no raw code
// page bytes among UTF-8 (ansi, pcansi), and the way out on terminals without an
// alternate screen.
#include "term/term_caps.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "base/codepage.h"
#include "base/cp437.h"
#include "term/term_painter.h"
#include "support/table_cases.h"

namespace zant {
namespace {

TEST(TermCaps, PaddingIsStrippedAndOnlyPadding) {
  static const struct {
    const char* cap;
    const char* stripped;
  } CASES[] = {
      {"\x1b[K$<3>", "\x1b[K"},
      {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
      {"\x1b[7m$<2>x$<5*>y$<2.5*/>z$<1/>", "\x1b[7mxyz"},
      {"\x1b(0$<2>", "\x1b(0"},
      // Not padding: kept as it is.
      {"$<>", "$<>"},
      {"$<x>", "$<x>"},
      {"a$<5", "a$<5"},
      {"$5>", "$5>"},
      {"", ""},
  };
  test::for_each_case(CASES, [](const auto& c) { return c.cap; }, [&](const auto& c) {
    EXPECT_EQ(strip_padding(c.cap), c.stripped);
  });
  EXPECT_EQ(cap_param("\x1b[%i%p1%d;%p2%dH$<5>", 3, 7), "\x1b[4;8H");
}

// The busy screen: the shaded desktop, a double frame with a title, single lines, text
// with accents.
ScreenImage busy_screen() {
  ScreenImage s;
  for (Cell& c : s.cells) c = Cell{177, 0x10};
  auto put = [&](int row, int col, std::string_view text, Attr attr) {
    for (std::size_t i = 0; i < text.size(); ++i)
      s.at(row, col + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(text[i]), attr};
  };
  put(0, 0, std::string(80, ' '), 0x30);
  put(0, 2, "ZANT title", 0x30);
  put(4, 9, "\xc9\xcd\xcd Keys \xcd\xcd\xbb", 0x1F);
  put(5, 9, "\xba \x82\x9a\xe1 \xb0\xb1\xb2 \xba", 0x1F);
  put(6, 9, "\xc8\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbc", 0x1F);
  put(8, 9, "\xda\xc4\xc4\xc4\xbf \xb3x\xb3 \xc0\xc4\xc4\xc4\xd9", 0x71);
  put(24, 0, " press F1 for help", 0x30);
  return s;
}

std::string paint_all(const TermCaps& caps, bool utf8, ColorDepth depth) {
  TermPainter painter(caps, depth, utf8);
  painter.set_geometry(25, 80, 0, 25, 0, 0);
  std::string out;
  CursorState cursor;
  cursor.visible = false;
  painter.paint(busy_screen(), cursor, out);
  ScreenImage changed = busy_screen();
  changed.at(5, 11) = Cell{'!', 0x1E};
  painter.paint(changed, cursor, out);
  painter.notice("zant needs a terminal of at least 80x24 (this one is 60x20)", 60, out);
  painter.reset_pen(out);
  out += terminal_restore_bytes(caps, painter.line_set_off(), 25);
  return out;
}

// Every byte from 0x80 up belongs to a whole UTF-8 character, and no REP follows one.
void expect_clean_utf8(const std::string& out) {
  for (std::size_t i = 0; i < out.size();) {
    if (static_cast<unsigned char>(out[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp = 0;
    const std::size_t n = utf8_decode(out, i, &cp);
    ASSERT_GT(n, 0u) << "a raw byte " << static_cast<int>(static_cast<unsigned char>(out[i])) << " at " << i;
    i += n;
    if (out.compare(i, 2, "\x1b[") == 0) {
      std::size_t j = i + 2;
      while (j < out.size() && out[j] >= '0' && out[j] <= '9') ++j;
      EXPECT_FALSE(j < out.size() && out[j] == 'b') << "REP after a UTF-8 character at " << i;
    }
  }
}

std::optional<TermCaps> caps_of(const char* term) {
  std::string error;
  return load_term_caps(term, -1, &error);
}

TEST(TermCaps, NoPaddingIsWrittenAsText) {
  for (const char* term : {"vt100", "vt220", "vt102", "xterm-256color", "linux", "ansi"}) {
    SCOPED_TRACE(term);
    const auto caps = caps_of(term);
    if (!caps) GTEST_SKIP() << "no terminfo entry for " << term;
    for (bool utf8 : {true, false}) {
      const std::string out = paint_all(*caps, utf8, ColorDepth::Mono);
      EXPECT_EQ(out.find("$<"), std::string::npos) << out;
    }
  }
}

TEST(TermCaps, PcFontTerminalsUnderUtf8GetUtf8Only) {
  for (const char* term : {"ansi", "pcansi"}) {
    SCOPED_TRACE(term);
    const auto caps = caps_of(term);
    if (!caps) GTEST_SKIP() << "no terminfo entry for " << term;
    const std::string out = paint_all(*caps, true, ColorDepth::Eight);
    expect_clean_utf8(out);
    // The shade and the double frame as their UTF-8 glyphs, the PC font never selected.
    EXPECT_NE(out.find(cp437_glyph_utf8(177)), std::string::npos);
    EXPECT_NE(out.find(cp437_glyph_utf8(201)), std::string::npos);
    EXPECT_EQ(out.find(caps->smacs), std::string::npos);
    // Without UTF-8 the PC font is the terminal's own encoding and is used.
    const std::string raw = paint_all(*caps, false, ColorDepth::Eight);
    EXPECT_NE(raw.find(caps->smacs + "\xb1"), std::string::npos);
  }
}

TEST(TermCaps, UnderUtf8TheLineSetIsUsedOnlyWithSevenBitBytes) {
  for (const char* term : {"xterm", "vt220", "linux", "ansi", "pcansi", "screen", "tmux-256color"}) {
    SCOPED_TRACE(term);
    const auto caps = caps_of(term);
    if (!caps) continue;
    const GlyphTable t = build_glyph_table(*caps, true, false);
    for (int c = 0; c < 256; ++c) {
      const Glyph& g = t.glyph[static_cast<std::size_t>(c)];
      if (g.line_set) {
        EXPECT_LT(static_cast<unsigned char>(g.bytes[0]), 0x80) << "code " << c;
      }
    }
    expect_clean_utf8(paint_all(*caps, true, ColorDepth::Sixteen));
  }
}

// Each cell is shown through the node's code page: CP866's Cyrillic and CP850's letters
// as themselves, the lines a code page keeps at the PC's codes through the line-drawing
// set, and a letter standing where CP437 has a line never as a line.
TEST(TermCaps, CellsShownThroughTheNodesCodePage) {
  const auto caps = caps_of("vt220");
  if (!caps) GTEST_SKIP() << "no terminfo entry for vt220";
  struct Case {
    CodePage page;
    std::uint8_t code;
    const char* utf8;       // shown in a UTF-8 locale
    bool line_set_without;  // without UTF-8: through the line-drawing set
  };
  const Case CASES[] = {
      {CodePage::Cp866, 0x80, "А", false}, {CodePage::Cp866, 0xE0, "р", false}, {CodePage::Cp866, 0xD3, "╙", true},
      {CodePage::Cp866, 0xC9, "╔", true},  {CodePage::Cp866, 0xB1, "▒", true},  {CodePage::Cp850, 0xD3, "Ë", false},
      {CodePage::Cp850, 0xB7, "À", false}, {CodePage::Cp850, 0xC9, "╔", true},  {CodePage::Cp850, 0xB0, "░", true},
      {CodePage::Cp437, 0xD3, "╙", true},
  };
  test::for_each_case(CASES, [](const auto& c) { return std::string(codepage_name(c.page)) + " " + std::to_string(c.code); }, [&](const auto& c) {
    const GlyphTable utf8 = build_glyph_table(*caps, true, true, c.page);
    EXPECT_EQ(utf8.glyph[c.code].bytes, c.utf8);
    const GlyphTable plain = build_glyph_table(*caps, false, false, c.page);
    EXPECT_EQ(plain.glyph[c.code].line_set, c.line_set_without);
  });
  // Without UTF-8 (the C locale) a letter no ASCII stand-in fits is a question mark.
  EXPECT_EQ(build_glyph_table(*caps, false, false, CodePage::Cp866).glyph[0x80].bytes, "?");
}

// tmux and screen set U8 in their descriptions, yet seen from inside them they show the
// line-drawing set in UTF-8 mode: the shade and the single lines go out as one byte each
// there, and as UTF-8 where the description is the only word (ssh from inside them, the
// Linux console) or NCURSES_NO_UTF8_ACS is set.
TEST(TermCaps, InsideTmuxAndScreenTheShadeIsOneByte) {
  struct Case {
    const char* term;
    bool multiplexer;
    bool no_utf8_acs;
    bool line_set;
  };
  const Case cases[] = {
      {"tmux-256color", true, false, true},  {"screen", true, false, true},
      {"screen-256color", true, false, true}, {"tmux-256color", false, false, false},
      {"screen", false, false, false},        {"screen", true, true, false},
      {"linux", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + (c.multiplexer ? " inside" : "") + (c.no_utf8_acs ? " NCURSES_NO_UTF8_ACS" : ""));
    auto caps = caps_of(c.term);
    if (!caps) continue;
    caps->multiplexer = c.multiplexer;
    const GlyphTable t = build_glyph_table(*caps, true, c.no_utf8_acs);
    for (const auto& [code, dec] : {std::pair{177, "a"}, std::pair{196, "q"}, std::pair{218, "l"}}) {
      const Glyph& g = t.glyph[static_cast<std::size_t>(code)];
      EXPECT_EQ(g.line_set, c.line_set) << "code " << code;
      EXPECT_EQ(g.bytes, c.line_set ? std::string(dec) : cp437_glyph_utf8(static_cast<std::uint8_t>(code)));
    }
    // The double lines have no place in the line-drawing set.
    EXPECT_FALSE(t.glyph[205].line_set);
    expect_clean_utf8(paint_all(*caps, true, ColorDepth::Sixteen));
  }
  EXPECT_TRUE(multiplexer_from_env("tmux-256color", "/tmp/tmux-0/default,123,0", nullptr));
  EXPECT_TRUE(multiplexer_from_env("screen", nullptr, "4242.pts-0.host"));
  EXPECT_TRUE(multiplexer_from_env("screen.xterm-256color", nullptr, "4242.pts-0.host"));
  EXPECT_FALSE(multiplexer_from_env("tmux-256color", nullptr, nullptr));  // ssh from inside it
  EXPECT_FALSE(multiplexer_from_env("tmux-256color", "", ""));
  EXPECT_FALSE(multiplexer_from_env("xterm-256color", "/tmp/tmux-0/default,123,0", nullptr));
  EXPECT_FALSE(multiplexer_from_env("linux", nullptr, "4242.pts-0.host"));
  EXPECT_FALSE(multiplexer_from_env(nullptr, "/tmp/tmux-0/default,123,0", nullptr));
}

TEST(TermCaps, WithoutAnAlternateScreenTheWayOutClearsAndEndsOnTheLastLine) {
  for (const char* term : {"vt100", "linux"}) {
    SCOPED_TRACE(term);
    const auto caps = caps_of(term);
    if (!caps) continue;
    ASSERT_TRUE(caps->smcup.empty());
    const std::string out = terminal_restore_bytes(*caps, "\x0f", 30);
    EXPECT_NE(out.find("\x1b[H\x1b[J\x1b[30;1H"), std::string::npos) << out;
  }
  const auto xterm = caps_of("xterm-256color");
  if (!xterm) GTEST_SKIP();
  const std::string out = terminal_restore_bytes(*xterm, "", 25);
  EXPECT_EQ(out.find("\x1b[J"), std::string::npos);  // the main screen comes back as it was
  EXPECT_NE(out.find(xterm->rmcup), std::string::npos);
}

}  // namespace
}  // namespace zant
