// The painter on its bytes: what it writes to bring a terminal from one frame to the next.
#include "term/term_painter.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"
#include "term/term_caps.h"
#include "support/table_cases.h"

namespace zant {
namespace {

// An xterm-like terminal: ANSI SGR and cursor moves, 16 colours, bce, the DEC line set.
TermCaps ansi_caps() {
  TermCaps c;
  c.smcup = "\x1b[?1049h";
  c.rmcup = "\x1b[?1049l";
  c.civis = "\x1b[?25l";
  c.cnorm = "\x1b[?25h";
  c.sgr0 = "\x1b[m";
  c.bold = "\x1b[1m";
  c.rev = "\x1b[7m";
  c.clear = "\x1b[H\x1b[2J";
  c.el = "\x1b[K";
  c.cup = "\x1b[%i%p1%d;%p2%dH";
  c.smacs = "\x1b(0";
  c.rmacs = "\x1b(B";
  c.acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  for (int i = 0; i < 8; ++i) {
    c.fg_param[static_cast<std::size_t>(i)] = std::to_string(30 + i);
    c.bg_param[static_cast<std::size_t>(i)] = std::to_string(40 + i);
    c.fg_param[static_cast<std::size_t>(i + 8)] = std::to_string(90 + i);
    c.bg_param[static_cast<std::size_t>(i + 8)] = std::to_string(100 + i);
  }
  c.ansi_sgr = c.ansi_cursor = c.ansi_hpa = true;
  c.bce = c.am = c.xenl = true;
  c.colors = 256;
  return c;
}

ScreenImage blank_screen(Attr attr = 0x07) {
  ScreenImage s;
  for (Cell& c : s.cells) c = Cell{' ', attr};
  return s;
}

void put(ScreenImage& s, int row, int col, std::string_view text, Attr attr = 0x07) {
  for (std::size_t i = 0; i < text.size(); ++i)
    s.at(row, col + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(text[i]), attr};
}

CursorState hidden() {
  CursorState c;
  c.visible = false;
  return c;
}

// A painter that has shown `before` on an 80x25 terminal (or the geometry given).
struct Painted {
  explicit Painted(const ScreenImage& before, TermCaps caps = ansi_caps(), bool utf8 = true)
      : painter(std::move(caps), ColorDepth::Sixteen, utf8) {
    painter.set_geometry(25, 80, 0, 25, 0, 0);
    painter.paint(before, hidden(), first);
  }
  std::string next(const ScreenImage& after) {
    std::string out;
    painter.paint(after, hidden(), out);
    return out;
  }
  TermPainter painter;
  std::string first;
};

std::string shown(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1b) out += "\\e";
    else if (c < 0x20 || c >= 0x7f) out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
    else out += static_cast<char>(c);
  }
  return out;
}

TEST(TermPainter, ChangesTakeTheShortestMovesAndTheSmallestAttributeChanges) {
  struct Case {
    const char* name;
    void (*change)(ScreenImage&);
    const char* bytes;
  };
  static const Case CASES[] = {
      // From the home position after the clear: CUP is shorter than CUD plus CHA. The
      // clear left the pen in the background colour alone, so the text adds its own.
      {"one cell", [](ScreenImage& s) { put(s, 5, 10, "A"); }, "\\e[6;11H\\e[37mA"},
      // A one-cell gap is written again (1 byte) rather than moved over (\e[C).
      {"gap written again", [](ScreenImage& s) { put(s, 5, 10, "A B"); }, "\\e[6;11H\\e[37mA B"},
      // A longer gap is moved over.
      {"gap moved over", [](ScreenImage& s) { put(s, 5, 10, "A"), put(s, 5, 30, "B"); },
       "\\e[6;11H\\e[37mA\\e[31GB"},
      // Down: line feeds (no output processing) and a carriage return.
      {"row below", [](ScreenImage& s) { put(s, 5, 10, "A"), put(s, 6, 0, "B"); },
       "\\e[6;11H\\e[37mA\\x0a\\x0dB"},
      // Colour: only the parameter that changes, and back.
      {"bright text", [](ScreenImage& s) { put(s, 2, 0, "ab", 0x0F), put(s, 2, 2, "c"); },
       "\\x0a\\x0a\\e[97mab\\e[37mc"},
      {"background", [](ScreenImage& s) { put(s, 2, 0, "a", 0x17); }, "\\x0a\\x0a\\e[37;44ma"},
      // The line-drawing set: shifted in for a run of lines, out for a letter it lacks.
      {"line set", [](ScreenImage& s) { put(s, 1, 0, "\xc4\xc4x"); }, "\\x0a\\e[37m\\x0eqq\\x0fx"},
      // Capitals and blanks look the same in it; a digit 0 or a dash would show as a block
      // or an arrow on the Linux console and in tmux.
      {"letters stay in the line set", [](ScreenImage& s) { put(s, 1, 0, "\xc4" "A 1\xc4"); },
       "\\x0a\\e[37m\\x0eqA 1q"},
      {"0 and - leave it", [](ScreenImage& s) { put(s, 1, 0, "\xc4" "0\xc4-"); },
       "\\x0a\\e[37m\\x0eq\\x0f0\\x0eq\\x0f-"},
  };
  test::for_each_case(CASES, [&](const auto& c) {
    const ScreenImage before = blank_screen();
    Painted p(before);
    ScreenImage after = before;
    c.change(after);
    EXPECT_EQ(shown(p.next(after)), c.bytes);
    EXPECT_EQ(p.next(after), "");  // nothing changed: nothing written
  });
}

// A run of one cell goes out as the character and REP; a character of several UTF-8 bytes
// only where the terminal is known to repeat those too.
TEST(TermPainter, RunsOfOneCellAreRepeated) {
  struct Case {
    const char* name;
    std::uint8_t ch;
    bool rep_multibyte;
    const char* bytes;
  };
  static const Case CASES[] = {
      {"single byte", 'x', false, "\\x0a\\x0a\\e[37mx\\e[19b"},
      {"double line, no multi-byte repeat", 0xCD, false,
       "\\x0a\\x0a\\e[37m\\xe2\\x95\\x90\\xe2\\x95\\x90\\xe2\\x95\\x90\\xe2\\x95\\x90"},
      {"double line, multi-byte repeat", 0xCD, true, "\\x0a\\x0a\\e[37m\\xe2\\x95\\x90\\e[19b"},
  };
  test::for_each_case(CASES, [&](const auto& c) {
    TermCaps caps = ansi_caps();
    caps.ansi_rep = true;
    caps.rep_multibyte = c.rep_multibyte;
    const ScreenImage before = blank_screen();
    Painted p(before, caps);
    ScreenImage after = before;
    const int cells = c.rep_multibyte || c.ch == 'x' ? 20 : 4;
    for (int k = 0; k < cells; ++k) after.at(2, k) = Cell{c.ch, 0x07};
    EXPECT_EQ(shown(p.next(after)), c.bytes);
  });
  // Only xterm itself: not through tmux or screen started in it, nor an unknown terminal.
  EXPECT_TRUE(rep_multibyte_from_env("XTerm(379)", nullptr, nullptr));
  EXPECT_TRUE(rep_multibyte_from_env("XTerm(379)", "", ""));
  EXPECT_FALSE(rep_multibyte_from_env(nullptr, nullptr, nullptr));
  EXPECT_FALSE(rep_multibyte_from_env("", nullptr, nullptr));
  EXPECT_FALSE(rep_multibyte_from_env("XTerm(379)", "/tmp/tmux-0/default,123,0", nullptr));
  EXPECT_FALSE(rep_multibyte_from_env("XTerm(379)", nullptr, "4242.pts-0.host"));
}

// A run that goes on past the last column: REP wraps like text in xterm, on a terminal as
// wide as the screen; the pen is where the run ended, and the rows after it are painted on
// from there. tmux stops REP at the margin: one REP a row there.
TEST(TermPainter, RunsWrapIntoTheRowsBelow) {
  struct Case {
    const char* name;
    bool rep_wraps;
    int term_cols, left;
    int from_row, from_col, to_row, to_col;  // the run of x, both ends included
    const char* bytes;
  };
  static const Case CASES[] = {
      // 10 cells of row 2 and 11 of row 3 in one REP; the y after them is one column on.
      {"into the next row", true, 80, 0, 2, 70, 3, 10, "\\e[3;71H\\e[37mx\\e[20b\\e[Cy"},
      // Over a whole row, ending at the last column of the next: the pen waits to wrap.
      {"to a row's end", true, 80, 0, 2, 70, 4, 79, "\\e[3;71H\\e[37mx\\e[169b\\x0d\\x0a\\e[Cy"},
      // Centred on a wider terminal the rows are not the terminal's: one REP per row.
      {"centred", true, 100, 10, 2, 70, 3, 10, "\\e[3;81H\\e[37mx\\e[9b\\x0a\\e[11Gx\\e[10b y"},
      {"REP stops at the margin", false, 80, 0, 2, 70, 3, 10, "\\e[3;71H\\e[37mx\\e[9bx\\e[10b y"},
  };
  test::for_each_case(CASES, [&](const auto& c) {
    TermCaps caps = ansi_caps();
    caps.ansi_rep = true;
    caps.rep_wraps = c.rep_wraps;
    TermPainter painter(caps, ColorDepth::Sixteen, true);
    painter.set_geometry(25, c.term_cols, 0, 25, 0, c.left);
    std::string first;
    painter.paint(blank_screen(), hidden(), first);
    ScreenImage after = blank_screen();
    for (int i = c.from_row * 80 + c.from_col; i <= c.to_row * 80 + c.to_col; ++i)
      after.cells[static_cast<std::size_t>(i)] = Cell{'x', 0x07};
    after.cells[static_cast<std::size_t>(c.to_row * 80 + c.to_col + 2)] = Cell{'y', 0x07};
    std::string out;
    painter.paint(after, hidden(), out);
    EXPECT_EQ(shown(out), c.bytes);
    out.clear();
    painter.paint(after, hidden(), out);
    EXPECT_EQ(out, "");
  });
}

TEST(TermPainter, WithoutChaTheMovesUseOnlyWhatTheTerminalHas) {
  // A VT220: CUP and the relative moves, no CHA.
  TermCaps vt220 = ansi_caps();
  vt220.ansi_hpa = false;
  const ScreenImage before = blank_screen();
  ScreenImage after = before;
  put(after, 5, 10, "A");
  put(after, 5, 30, "B");
  put(after, 6, 3, "C");
  put(after, 6, 1, "D");
  Painted p(before, vt220);
  EXPECT_EQ(shown(p.next(after)), "\\e[6;11H\\e[37mA\\e[19CB\\x0a\\x0d\\e[CD C");
}

TEST(TermPainter, ARowThatBecomesBlankIsErasedToItsEnd) {
  ScreenImage before = blank_screen();
  put(before, 3, 20, "some text that is long enough to be worth an erase");
  Painted p(before);
  const std::string bytes = p.next(blank_screen());
  EXPECT_EQ(shown(bytes), "\\e[21G\\e[K");  // the pen was left on that row
  // Erasing in a colour needs bce; without it the blanks are written.
  TermCaps no_bce = ansi_caps();
  no_bce.bce = false;
  ScreenImage blue = blank_screen(0x17);
  put(blue, 3, 76, "abcd", 0x17);
  Painted q(blue, no_bce);
  EXPECT_EQ(shown(q.next(blank_screen(0x17))), "\\e[4;77H    ");
}

TEST(TermPainter, TheFirstPaintClearsToTheCommonestBlankAndWritesTheRest) {
  ScreenImage screen = blank_screen(0x10);
  put(screen, 0, 0, "TITLE", 0x30);
  Painted p(screen);
  // Blue is the commonest blank: the clear paints it, then only the title is written.
  EXPECT_EQ(shown(p.first), "\\e)0\\e[m\\e[44m\\e[H\\e[J\\e[30;46mTITLE\\e[?25l");
}

TEST(TermPainter, EightyByTwentyFourAndLargerTerminalsPlaceTheScreen) {
  struct Case {
    const char* name;
    int term_rows, term_cols, first_row, shown_rows, top, left;
    const char* bytes;
  };
  static const Case CASES[] = {
      // 80x24 without the title line: screen row 1 is terminal row 0, row 0 is not drawn.
      {"80x24, title left out", 24, 80, 1, 24, 0, 0, "\\e[6G\\e[37mb\\e[24;80Hc"},
      // 80x24 without the status line: row 24 is not drawn.
      {"80x24, status left out", 24, 80, 0, 24, 0, 0, "\\e[37ma\\x0a\\e[6Gb"},
      // 100x31: centred, 10 columns in and 3 rows down.
      {"centred", 31, 100, 0, 25, 3, 10, "\\e[4;11H\\e[37ma\\x0a\\e[4Cb\\e[28;90Hc"},
  };
  test::for_each_case(CASES, [&](const auto& c) {
    TermPainter painter(ansi_caps(), ColorDepth::Sixteen, true);
    painter.set_geometry(c.term_rows, c.term_cols, c.first_row, c.shown_rows, c.top, c.left);
    std::string first;
    painter.paint(blank_screen(), hidden(), first);
    ScreenImage after = blank_screen();
    put(after, 0, 0, "a");
    put(after, 1, 5, "b");
    put(after, 24, 79, "c");
    std::string out;
    painter.paint(after, hidden(), out);
    EXPECT_EQ(shown(out), c.bytes);
  });
}

// A menu bar moving over three items, with a status line below: the frames name the item
// and bar colours (the kit does so whenever it draws a bar).
TEST(TermPainter, AMovingBarCostsOneColourChange) {
  auto menu = [](int bar_row) {
    ScreenImage s = blank_screen();
    for (int r = 3; r <= 5; ++r) put(s, r, 0, "AB", r == bar_row ? 0x70 : 0x17);
    put(s, 24, 0, "S", 0x30);
    return s;
  };
  TermPainter painter(ansi_caps(), ColorDepth::Sixteen, true);
  painter.set_geometry(25, 80, 0, 25, 0, 0);
  painter.set_pen_hint(PenHint{true, 0x17, 0x70});
  std::string first;
  painter.paint(menu(3), hidden(), first);
  // The status line is written last; the pen is then put in the item colours.
  EXPECT_TRUE(shown(first).ends_with("S\\e[37;44m\\e[?25l")) << shown(first);
  struct Step {
    int bar_row;
    const char* bytes;
  };
  static const Step STEPS[] = {
      // The item the bar leaves is already in the pen's colours; the bar needs one change.
      {4, "\\e[4HAB\\x0a\\x0d\\e[30;47mAB"},
      // Now the pen holds the bar colours: the new bar row goes first, then the old one.
      {5, "\\x0a\\x0dAB\\e[5H\\e[37;44mAB"},
      // Back up: the row the bar leaves is in the pen's colours again and goes first.
      {4, "\\x0a\\x0dAB\\e[5H\\e[30;47mAB"},
  };
  for (const Step& step : STEPS) {
    SCOPED_TRACE(step.bar_row);
    std::string out;
    painter.set_pen_hint(PenHint{true, 0x17, 0x70});
    painter.paint(menu(step.bar_row), hidden(), out);
    EXPECT_EQ(shown(out), step.bytes);
    out.clear();
    painter.paint(menu(step.bar_row), hidden(), out);
    EXPECT_EQ(out, "");  // what the terminal shows is known exactly after either order
  }
}

TEST(TermPainter, WithoutAHintThePenStaysWhereTheFrameLeftIt) {
  ScreenImage s = blank_screen();
  put(s, 3, 0, "AB", 0x70);
  put(s, 24, 0, "S", 0x30);
  Painted p(s);
  EXPECT_TRUE(shown(p.first).ends_with("mS\\e[?25l")) << shown(p.first);
}

TEST(TermPainter, TheCursorIsPlacedAndShownOnlyWhenItChanges) {
  Painted p(blank_screen());
  CursorState cursor;
  cursor.row = 7;
  cursor.col = 15;
  cursor.visible = true;
  std::string out;
  p.painter.paint(blank_screen(), cursor, out);
  EXPECT_EQ(shown(out), "\\e[8;16H\\e[?25h");
  out.clear();
  p.painter.paint(blank_screen(), cursor, out);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace zant
