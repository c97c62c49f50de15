/*
 * Tests text windows that lie over one another on a shared screen of character and attribute
 * cells. A window has its own buffer; displaying it puts a view of that buffer on the screen with
 * an optional frame, titles and shadow, and removing it brings back what lies beneath. The tests
 * build small stacks of windows and compare screen cells with expected text or with a second way
 * of reaching the same picture. Calls without a handle, such as win_put_text, act on the current
 * window, which a display or win_select sets. The later fixture adds a backend with queued keys
 * for teletype output and line input.
 */
#include "kit/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/screen.h"
#include "support/queue_backend.h"
#include "support/screen_text.h"
#include "support/table_cases.h"

namespace zant {
namespace {

using test::row_attrs;
using test::row_glyphs;
using test::row_text;

// Each test starts on a screen of dots (attribute 0x07) and destroys its windows after.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { clear_screen(); }
  void TearDown() override { destroy_all(); }
  // Screen, cursor and error code are shared by all tests, so each is reset. Tests that call this
  // again between cases destroy their windows first, because it overwrites cells without telling
  // any window.
  static void clear_screen() {
    for (Cell& c : physical_screen().cells) c = Cell{'.', 0x07};
    cursor_move(0, 0);
    kit_set_error(0);
  }
  // Emptying the list lets a test call this between cases and TearDown call it again. Windows that
  // a test destroys itself come straight from win_create and are not in the list.
  void destroy_all() {
    for (Window* w : made_) win_destroy(w);
    made_.clear();
  }
  // A refused creation returns null and is not recorded, so destroy_all sees only real handles.
  Window* make(int rows, int cols, int attr) {
    Window* w = win_create(rows, cols, attr);
    if (w) made_.push_back(w);
    return w;
  }
  // Row and column are those of the data area; a frame lies one cell outside it, so a box at (5,
  // 10) has its corner at (4, 9). The view is as large as the window's buffer.
  static Window* display(Window* w, int row, int col, const BorderRecord& border = {}) {
    WhereRecord where{1, 0, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col)};
    return win_display(w, where, win_rows(w), win_cols(w), 0, 0, border);
  }
  // Returns the result of the display, which is null on failure; the window is still recorded and
  // destroyed later. On success the window is the current one, so writes can follow without
  // win_select.
  Window* show(int rows, int cols, int attr, int row, int col, const BorderRecord& border = {}) {
    return display(make(rows, cols, attr), row, col, border);
  }
  // The type combines several choices. The low bits pick the frame: 0 none, 1 to 16 the line
  // styles, 31 the fill character. Higher bits place titles and the shadow.
  static BorderRecord box(int type, int attr = 0x1F) {
    BorderRecord b;
    b.type = static_cast<std::uint16_t>(type);
    b.attr = static_cast<std::uint16_t>(attr);
    return b;
  }
  static const ScreenImage& scr() { return physical_screen(); }
  std::vector<Window*> made_;
};

TEST_F(WindowTest, DisplayDrawsSingleBoxAroundDataArea) {
  Window* w = show(2, 3, 0x17, 5, 10, box(1));
  ASSERT_NE(w, nullptr);
  // The 2 x 3 data area at (5, 10) puts the frame on rows 4-7 and columns 9-13. Reading from
  // column 8 takes in one untouched dot on each side.
  EXPECT_EQ(row_glyphs(scr(), 4, 8, 7), ".┌───┐.");
  EXPECT_EQ(row_glyphs(scr(), 5, 8, 7), ".│   │.");
  EXPECT_EQ(row_glyphs(scr(), 6, 8, 7), ".│   │.");
  EXPECT_EQ(row_glyphs(scr(), 7, 8, 7), ".└───┘.");
  EXPECT_EQ(row_attrs(scr(), 5, 8, 7), "071F1717171F07");
  EXPECT_EQ(current_window(), w);
  EXPECT_TRUE(win_shown(w));
}

TEST_F(WindowTest, EveryLineStyleDrawsItsEightFrameCharacters) {
  // top-left, top, top-right, left, right, bottom-left, bottom, bottom-right
  // Style bits: 1 left double, 2 top double, 4 right double, 8 bottom double.
  static const std::uint8_t FRAMES[16][8] = {
      {218, 196, 191, 179, 179, 192, 196, 217}, {214, 196, 191, 186, 179, 211, 196, 217},
      {213, 205, 184, 179, 179, 192, 196, 217}, {201, 205, 184, 186, 179, 211, 196, 217},
      {218, 196, 183, 179, 186, 192, 196, 189}, {214, 196, 183, 186, 186, 211, 196, 189},
      {213, 205, 187, 179, 186, 192, 196, 189}, {201, 205, 187, 186, 186, 211, 196, 189},
      {218, 196, 191, 179, 179, 212, 205, 190}, {214, 196, 191, 186, 179, 200, 205, 190},
      {213, 205, 184, 179, 179, 212, 205, 190}, {201, 205, 184, 186, 179, 200, 205, 190},
      {218, 196, 183, 179, 186, 212, 205, 188}, {214, 196, 183, 186, 186, 200, 205, 188},
      {213, 205, 187, 179, 186, 212, 205, 188}, {201, 205, 187, 186, 186, 200, 205, 188},
  };
  // Type 0 means no frame, so style n is asked for as type n + 1, while frame_chars takes the
  // style itself. With style 1 only the left side is double: 214 and 211 at the left corners, 186
  // between them.
  for (int style = 0; style < 16; ++style) {
    SCOPED_TRACE("style " + std::to_string(style));
    clear_screen();
    Window* w = show(1, 2, 0x07, 1, 1, box(style + 1));
    ASSERT_NE(w, nullptr);
    const auto* f = FRAMES[style];
    auto ch = [](int r, int c) { return scr().at(r, c).ch; };
    EXPECT_EQ(ch(0, 0), f[0]);
    EXPECT_EQ(ch(0, 1), f[1]);
    EXPECT_EQ(ch(0, 2), f[1]);
    EXPECT_EQ(ch(0, 3), f[2]);
    EXPECT_EQ(ch(1, 0), f[3]);
    EXPECT_EQ(ch(1, 3), f[4]);
    EXPECT_EQ(ch(2, 0), f[5]);
    EXPECT_EQ(ch(2, 1), f[6]);
    EXPECT_EQ(ch(2, 3), f[7]);
    EXPECT_EQ(frame_chars(style), (FrameChars{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]}));
    destroy_all();
  }
}

TEST_F(WindowTest, FillFrameUsesFillCharacterForEveryBorderCell) {
  BorderRecord b = box(31, 0x4E);
  // 177 is the byte 0xB1 expected below. The two blanks in the middle row are the data area, which
  // the fill leaves alone.
  b.fill = 177;
  show(1, 2, 0x07, 1, 1, b);
  EXPECT_EQ(row_text(scr(), 0, 0, 4), "\xB1\xB1\xB1\xB1");
  EXPECT_EQ(row_text(scr(), 1, 0, 4), "\xB1  \xB1");
  EXPECT_EQ(row_text(scr(), 2, 0, 4), "\xB1\xB1\xB1\xB1");
  EXPECT_EQ(row_attrs(scr(), 2, 0, 4), "4E4E4E4E");
}

TEST_F(WindowTest, TitlesArePlacedOnTopAndBottomLinesAndCutToWidth) {
  struct Case {
    int placement;
    const char* title;
    int row;  // 0 top line, 2 bottom line
    const char* line;
  };
  // The three lower placement bits put a top title left, centred or right, the three higher ones a
  // bottom title. An odd cell left over by centring goes to the right: "abc" in six columns has
  // one line cell before it and two after.
  static const Case CASES[] = {
      {0x20, "ab", 0, "┌ab────┐"}, {0x40, "ab", 0, "┌──ab──┐"}, {0x80, "ab", 0, "┌────ab┐"},
      {0x40, "abc", 0, "┌─abc──┐"}, {0x40, "abcdefghij", 0, "┌abcdef┐"},
      {0x100, "ab", 2, "└ab────┘"}, {0x200, "ab", 2, "└──ab──┘"}, {0x400, "ab", 2, "└────ab┘"},
  };
  test::for_each_case(CASES, [](const auto& c) { return std::to_string(c.placement) + " " + c.title; }, [&](const auto& c) {
    clear_screen();
    BorderRecord b = box(1 | c.placement, 0x1F);
    if (c.row == 0) {
      b.top_title = c.title;
      b.top_title_attr = 0x4F;
    } else {
      b.bottom_title = c.title;
      b.bottom_title_attr = 0x4F;
    }
    show(1, 6, 0x07, 1, 1, b);
    EXPECT_EQ(row_glyphs(scr(), c.row, 0, 8), c.line);
    // Maps 0 to 2 and 2 to 0: the line without the title must stay a plain frame line.
    const int other = 2 - c.row;
    EXPECT_EQ(row_glyphs(scr(), other, 0, 8), other == 0 ? "┌──────┐" : "└──────┘");
    destroy_all();
  });
}

TEST_F(WindowTest, TitleTakesTitleColourAndFrameItsOwn) {
  BorderRecord b = box(0x41, 0x1F);
  b.top_title = "ab";
  b.top_title_attr = 0x4F;
  show(1, 4, 0x07, 1, 1, b);
  // Two title cells centred in four columns leave one frame cell on each side, and the corners
  // make six cells in all.
  EXPECT_EQ(row_attrs(scr(), 0, 0, 6), "1F1F4F4F1F1F");
}

TEST_F(WindowTest, StaleHandleFailsWithItsCode) {
  Window* old = win_create(2, 4, 0x17);
  ASSERT_EQ(win_destroy(old), 0);
  // Made after the destroy, in what may be the old one's place: a handle of its own.
  Window* now = win_create(2, 4, 0x17);
  EXPECT_NE(now, old);
  EXPECT_FALSE(win_valid(old));
  EXPECT_EQ(win_destroy(old), KE_NOT_WINDOW);
  // Clears the code set by the failed destroy, so that the next check sees the one set by
  // win_display.
  kit_set_error(0);
  EXPECT_EQ(win_display(old, WhereRecord{1, 0, 1, 1}, 0, 0, 0, 0, box(1)), nullptr);
  EXPECT_EQ(kit_error(), KE_NOT_WINDOW);
  EXPECT_EQ(win_select(old), nullptr);
  EXPECT_EQ(win_rows(old), 0);
  EXPECT_TRUE(win_valid(now));
  EXPECT_FALSE(win_shown(now));
  EXPECT_EQ(win_destroy(now), 0);
  EXPECT_FALSE(win_valid(reinterpret_cast<Window*>(std::uintptr_t{12345})));  // a made-up handle
}

TEST_F(WindowTest, GrowRowsKeepsTheWindowInItsPlace) {
  Window* low = show(2, 4, 0x17, 1, 1, box(1));
  win_select(low);
  // Eight characters in four columns fill both rows, "abcd" and "efgh", which puts h at row 1,
  // column 3.
  win_put_text(0, 0, 0, "abcdefgh", -1, -1, 0);
  Window* high = show(1, 2, 0x4F, 2, 2, box(0));
  ASSERT_EQ(win_grow_rows(low, 50), low);
  EXPECT_EQ(win_rows(low), 50);
  EXPECT_EQ(win_cell(low, 1, 3).ch, 'h');
  // Added rows are blank and take the attribute the window was created with.
  EXPECT_EQ(win_cell(low, 49, 0), (Cell{' ', 0x17}));
  EXPECT_EQ(current_window(), high);
  // Only the buffer grows; the part shown on the screen keeps its two rows.
  int view_rows = 0;
  win_view(low, &view_rows, nullptr, nullptr, nullptr);
  EXPECT_EQ(view_rows, 2);
  win_select(low);
  // Row 2 lies in the buffer but below the view, so this write must leave the screen as it is.
  win_put_text(2, 0, 0, "new", -1, -1, 0);
  EXPECT_EQ(row_text(scr(), 1, 1, 4), "abcd");
  EXPECT_EQ(row_text(scr(), 2, 1, 4), "e  h");  // the window above still covers it
  // The call only enlarges: asking for fewer rows than the 50 present is refused.
  EXPECT_EQ(win_grow_rows(low, 10), nullptr);
  EXPECT_EQ(kit_error(), KE_RANGE);
}

TEST_F(WindowTest, TopTitleIsTheOneTheWindowIsShownWith) {
  std::string title = "[ Sysop ]";
  BorderRecord b = box(0x41);
  b.top_title = title.c_str();
  Window* w = show(1, 12, 0x07, 1, 1, b);
  // The border record only points at this string, so the window must hold its own copy to still
  // return the first title.
  title = "changed";
  EXPECT_STREQ(win_top_title(w), "[ Sysop ]");
  win_remove(w);
  // The title belongs to one display, not to the window: it is gone after the remove, and the next
  // display without a title does not bring it back.
  EXPECT_STREQ(win_top_title(w), "");
  win_display(w, WhereRecord{1, 0, 1, 1}, 0, 0, 0, 0, box(1));
  EXPECT_STREQ(win_top_title(w), "");
  EXPECT_STREQ(win_top_title(nullptr), "");
}

TEST_F(WindowTest, TitleTextIsCopiedAtDisplay) {
  std::string title = "ab";
  BorderRecord b = box(0x41);
  b.top_title = title.c_str();
  Window* w = show(1, 4, 0x07, 1, 1, b);
  title = "zz";
  // The caller's string now holds zz; a title read again through the old pointer would show that
  // here.
  win_refresh(w);
  EXPECT_EQ(row_text(scr(), 0, 2, 2), "ab");
}

TEST_F(WindowTest, ShadowDarkensCellsBesideTheWindowAndKeepsTheirCharacters) {
  // 2 x 4 window at (5, 10) with a single frame: frame rows 4-7, columns 9-14.
  // The picture covers rows 3-8, columns 7-16: w = window, s = shadow, . = untouched.
  struct Case {
    int type;
    const char* rows[6];
  };
  // 0x2000 asks for a shadow below and to the right, 0x1000 turns it upwards and 0x4000 to the
  // left. The shadow is the frame's rectangle moved by one row and two columns, less the frame
  // itself: 4 x 6 cells from (4, 9) move to (5, 11), so the bottom row is dark from column 11 to
  // 16.
  static const Case CASES[] = {
      {0x2001, {"..........", "..wwwwww..", "..wwwwwwss", "..wwwwwwss", "..wwwwwwss", "....ssssss"}},
      {0x3001, {"....ssssss", "..wwwwwwss", "..wwwwwwss", "..wwwwwwss", "..wwwwww..", ".........."}},
      {0x6001, {"..........", "..wwwwww..", "sswwwwww..", "sswwwwww..", "sswwwwww..", "ssssss...."}},
      {0x7001, {"ssssss....", "sswwwwww..", "sswwwwww..", "sswwwwww..", "..wwwwww..", ".........."}},
  };
  test::for_each_case(CASES, [](const auto& c) { return "type " + std::to_string(c.type); }, [&](const auto& c) {
    clear_screen();
    BorderRecord b = box(c.type, 0x1F);
    b.shadow_cols = 2;
    b.shadow_rows = 1;
    b.shadow_attr = 0x08;
    ASSERT_NE(show(2, 4, 0x17, 5, 10, b), nullptr);
    for (int r = 0; r < 6; ++r) {
      std::string seen;
      for (int col = 7; col <= 16; ++col) {
        const Cell cell = scr().at(r + 3, col);
        if (r + 3 >= 4 && r + 3 <= 7 && col >= 9 && col <= 14)
          seen += 'w';
        else if (cell == Cell{'.', 0x08})
          seen += 's';
        else if (cell == Cell{'.', 0x07})
          seen += '.';
        else
          seen += '?';
      }
      EXPECT_EQ(seen, c.rows[r]) << "row " << r + 3;
    }
    destroy_all();
    EXPECT_EQ(scr().at(8, 16), (Cell{'.', 0x07})) << "shadow restored on remove";
  });
}

TEST_F(WindowTest, ShadowAtScreenEdgeIsClipped) {
  BorderRecord b = box(0x2001);
  b.shadow_cols = 2;
  b.shadow_rows = 1;
  b.shadow_attr = 0x00;
  // Frame rows 19-22, columns 73-78; the shadow would reach column 80.
  Window* w = show(2, 4, 0x17, 20, 74, b);
  ASSERT_NE(w, nullptr);
  // The shadow's lowest row runs from column 75 to 80. Column 74 is untouched, 75-79 are dark, and
  // column 80 must not wrap to the start of the next row.
  EXPECT_EQ(row_attrs(scr(), 23, 74, 6), "070000000000");
  EXPECT_EQ(row_attrs(scr(), 20, 78, 2), "1F00");
  win_remove(w);
  EXPECT_EQ(row_attrs(scr(), 23, 74, 6), "070707070707");
}

TEST_F(WindowTest, DisplayOfShownWindowFailsWithCode8) {
  Window* w = show(1, 1, 0x07, 1, 1);
  // A second display does not move the window, even to another position; it has to be removed
  // first.
  EXPECT_EQ(display(w, 3, 3), nullptr);
  EXPECT_EQ(kit_error(), KE_ALREADY_SHOWN);
}

TEST_F(WindowTest, CreateRefusesWindowsOf32768CellsOrMore) {
  // 128 * 256 is exactly 32768 and refused, while 127 * 256 is 32512 and accepted.
  // win_create_large has no such limit: 5000 * 40 is 200000 cells.
  EXPECT_EQ(win_create(128, 256, 0x07), nullptr);
  EXPECT_EQ(kit_error(), KE_RANGE);
  Window* ok = make(127, 256, 0x07);
  EXPECT_NE(ok, nullptr);
  Window* large = win_create_large(5000, 40, 0x07);
  ASSERT_NE(large, nullptr);
  // Recorded by hand, since make only goes through win_create.
  made_.push_back(large);
  win_set_cell(large, 4999, 39, Cell{'z', 0x07});
  EXPECT_EQ(win_cell(large, 4999, 39).ch, 'z');
}

TEST_F(WindowTest, RemoveRestoresWhatWasUnder) {
  const ScreenImage before = scr();
  Window* w = show(3, 5, 0x17, 2, 2, box(16));
  win_put_text(0, 0, 0, "hi", -1, -1, 0);
  // Makes sure the window changed the screen at all; otherwise the comparison after the remove
  // would prove nothing.
  ASSERT_NE(scr(), before);
  win_remove(w);
  EXPECT_EQ(scr(), before);
  EXPECT_FALSE(win_shown(w));
  // Contents are kept for the next display.
  display(w, 10, 10, box(16));
  EXPECT_EQ(row_text(scr(), 10, 10, 2), "hi");
}

TEST_F(WindowTest, RemovingAMiddleWindowLeavesTheOthersAsIfItNeverWas) {
  // Builds the same bottom and top windows each time, with or without one between them, and
  // returns the middle window or null. The screen without it is the reference for the screen after
  // its removal.
  auto build = [&](bool with_middle) {
    clear_screen();
    show(6, 12, 0x17, 2, 2, box(1));
    win_put_text(0, 0, 0, "bottom window text", -1, -1, 0);
    Window* middle = nullptr;
    if (with_middle) {
      middle = show(6, 12, 0x2F, 4, 8, box(16));
      win_put_text(0, 0, 0, "middle", -1, -1, 0);
    }
    BorderRecord shadowed = box(0x2001, 0x4F);
    shadowed.shadow_cols = 2;
    shadowed.shadow_rows = 1;
    show(4, 10, 0x4F, 7, 14, shadowed);
    win_put_text(0, 0, 0, "top", -1, -1, 0);
    return middle;
  };
  build(false);
  const ScreenImage expected = scr();
  destroy_all();
  Window* middle = build(true);
  ASSERT_NE(scr(), expected);
  // Cells the middle window covered must now come from the bottom window, and the top window's
  // shadow must fall on those instead.
  win_remove(middle);
  EXPECT_EQ(scr(), expected);
  destroy_all();
  for (const Cell& c : scr().cells) ASSERT_EQ(c, (Cell{'.', 0x07}));
}

TEST_F(WindowTest, WritesToACoveredWindowShowWhereVisible) {
  // Writes the same text either before or after the upper window is shown. Both orders must give
  // the same screen, so the first serves as reference for the second.
  auto build = [&](bool write_first) {
    clear_screen();
    Window* under = show(3, 20, 0x17, 5, 5, box(1));
    BorderRecord shadowed = box(0x2001, 0x4F);
    shadowed.shadow_cols = 2;
    shadowed.shadow_rows = 1;
    shadowed.shadow_attr = 0x08;
    auto write = [&] {
      // Selecting only redirects the writes; it does not raise the window, or the pictures would
      // differ.
      win_select(under);
      win_put_text(1, 0, 0, "0123456789abcdefghij", -1, -1, 0);
    };
    if (write_first) write();
    Window* over = show(1, 5, 0x4F, 4, 10, shadowed);
    if (!write_first) write();
    return over;
  };
  build(true);
  const ScreenImage expected = scr();
  destroy_all();
  Window* over = build(false);
  EXPECT_EQ(scr(), expected);
  EXPECT_EQ(row_text(scr(), 6, 5, 4), "0123");    // left of the top window
  // The upper frame covers rows 3-5 and columns 9-15, so its shadow reaches row 6 in columns
  // 11-17. The lower window starts at column 5, which makes columns 16 and 17 its characters 11
  // and 12, b and c.
  EXPECT_EQ(row_attrs(scr(), 6, 16, 2), "0808");  // under its shadow: characters, shadow colour
  EXPECT_EQ(row_text(scr(), 6, 16, 2), "bc");
  win_remove(over);
  EXPECT_EQ(row_text(scr(), 6, 5, 20), "0123456789abcdefghij");
}

TEST_F(WindowTest, RedrawingACoveredWindowLeavesTheWindowAboveIntact) {
  BorderRecord shadowed = box(0x2001, 0x1F);
  shadowed.shadow_cols = 2;
  shadowed.shadow_rows = 1;
  shadowed.shadow_attr = 0x08;
  Window* under = show(3, 6, 0x17, 5, 5, shadowed);
  // The top window covers the lower one's right frame side and its shadow.
  show(4, 6, 0x4F, 5, 11, box(1, 0x4F));
  const ScreenImage before = scr();
  // With the delay on, the text goes to the buffer only, so it reaches the screen through the
  // later calls, each of which must respect the window above.
  win_set_option(under, WO_DELAYED_DISPLAY, 1);
  win_select(under);
  win_put_text(0, 0, 0, "abc", -1, -1, 0);
  win_set_option(under, WO_DELAYED_DISPLAY, 0);
  win_refresh(under);
  // These arrows belong on the right frame side, which is covered, so no cell on the screen may
  // change.
  win_add_arrows(under, 0, 0, -1, 0x8002);
  for (int r = 0; r < SCREEN_ROWS; ++r)
    for (int c = 0; c < SCREEN_COLS; ++c) {
      if (r == 5 && c >= 5 && c <= 7) continue;  // the text written
      ASSERT_EQ(scr().at(r, c), before.at(r, c)) << r << "," << c;
    }
  EXPECT_EQ(row_text(scr(), 5, 5, 3), "abc");
}

TEST_F(WindowTest, HiddenWindowKeepsWritesForItsNextDisplay) {
  Window* w = make(1, 5, 0x07);
  win_select(w);
  win_put_text(0, 0, 0, "hello", -1, -1, 0);
  // A window not yet displayed takes writes into its buffer while the screen keeps its dots.
  EXPECT_EQ(row_text(scr(), 0, 0, 5), ".....");
  display(w, 3, 3);
  EXPECT_EQ(row_text(scr(), 3, 3, 5), "hello");
}

TEST_F(WindowTest, DelayedDisplayChangesOnlyTheBufferUntilSwitchedOff) {
  Window* w = show(1, 5, 0x07, 3, 3);
  win_set_option(w, WO_DELAYED_DISPLAY, 1);
  win_put_text(0, 0, 0, "abc", -1, -1, 0);
  win_set_cell(w, 0, 4, Cell{'z', 0x07});
  // The window itself is on the screen, blank; neither the text nor the single cell has been
  // drawn.
  EXPECT_EQ(row_text(scr(), 3, 3, 5), "     ");
  EXPECT_EQ(win_cell(w, 0, 0).ch, 'a');
  // Switching the delay off draws the waiting changes at once, without a win_refresh. Column 3 was
  // never written and stays blank.
  win_set_option(w, WO_DELAYED_DISPLAY, 0);
  EXPECT_EQ(row_text(scr(), 3, 3, 5), "abc z");
}

TEST_F(WindowTest, DelayedWindowCatchesUpWhenDisplayedAgain) {
  Window* w = show(1, 5, 0x07, 3, 3);
  win_set_option(w, WO_DELAYED_DISPLAY, 1);
  win_put_text(0, 0, 0, "abc", -1, -1, 0);
  win_remove(w);
  // The option is still on, but a display draws the whole view from the buffer, so the waiting
  // text appears.
  display(w, 3, 3);
  EXPECT_EQ(row_text(scr(), 3, 3, 3), "abc");
}

TEST_F(WindowTest, UnknownOptionFailsWithCode12) {
  Window* w = make(1, 1, 0x07);
  EXPECT_EQ(win_set_option(w, 5, 1), nullptr);
  EXPECT_EQ(kit_error(), KE_NO_OPTION);
}

TEST_F(WindowTest, ActivateBringsACoveredWindowBackOnTop) {
  Window* a = show(3, 10, 0x17, 2, 2, box(1));
  win_put_text(0, 0, 0, "aaaaaaaaaa", -1, -1, 0);
  Window* b = show(3, 10, 0x2F, 3, 5, box(1));
  win_put_text(0, 0, 0, "bbbbbbbbbb", -1, -1, 0);
  win_select(a);
  // Selecting has made a the current window without changing the order; this call is what lifts it
  // above b.
  win_activate(a);
  EXPECT_EQ(row_text(scr(), 2, 2, 10), "aaaaaaaaaa");
  EXPECT_EQ(row_text(scr(), 3, 5, 8), "       \xB3");  // a's second row and frame cover b's text
  EXPECT_EQ(current_window(), a);
  // The part of b that a covered has to be drawn again from b's buffer.
  win_remove(a);
  EXPECT_EQ(row_text(scr(), 3, 5, 10), "bbbbbbbbbb");
  win_remove(b);
  for (const Cell& c : scr().cells) ASSERT_EQ(c, (Cell{'.', 0x07}));
}

TEST_F(WindowTest, DestroyingTheCurrentWindowLeavesNoCurrentWindow) {
  // Created directly because the test destroys it. Destroying a shown window also takes it off the
  // screen, and since it was current, later writes have no target and return 0 with an error code.
  Window* w = win_create(1, 1, 0x07);
  display(w, 0, 0);
  EXPECT_EQ(win_destroy(w), 0);
  EXPECT_EQ(current_window(), nullptr);
  EXPECT_EQ(scr().at(0, 0), (Cell{'.', 0x07}));
  EXPECT_FALSE(win_valid(w));
  EXPECT_EQ(win_put_text(0, 0, 0, "x", -1, -1, 0), 0);
  EXPECT_EQ(kit_error(), KE_NOT_WINDOW);
}

TEST_F(WindowTest, CursorMoveOutsideTheWindowFailsWithCode2) {
  show(2, 3, 0x07, 5, 5);
  // Positions count from the data area, so (1, 2) in a window at (5, 5) is (6, 7) on the screen.
  // It is the last cell of a 2 x 3 window; row 2 is already outside.
  EXPECT_NE(win_cursor_move(1, 2), nullptr);
  EXPECT_EQ(physical_cursor().row, 6);
  EXPECT_EQ(physical_cursor().col, 7);
  EXPECT_EQ(win_cursor_move(2, 0), nullptr);
  EXPECT_EQ(kit_error(), KE_RANGE);
}

TEST_F(WindowTest, PutTextContinuesOnNextRowsAndStopsAtLastCell) {
  Window* w = show(2, 4, 0x17, 0, 0);
  // From column 2 there is room for two characters in row 0 and four in row 1, so six of eight are
  // written and counted. Background 4 with foreground -1 changes only the high digit of 0x17,
  // giving 0x47.
  EXPECT_EQ(win_put_text(0, 2, 0, "abcdefgh", -1, 4, 0), 6);
  EXPECT_EQ(row_text(scr(), 0, 0, 5), "  ab.");
  EXPECT_EQ(row_text(scr(), 1, 0, 5), "cdef.");
  EXPECT_EQ(row_attrs(scr(), 0, 1, 2), "1747");
  int row = -1, col = -1;
  win_cursor(w, &row, &col);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 2);
}

TEST_F(WindowTest, PutTextCountLongerThanTheTextStopsAtItsEnd) {
  show(1, 10, 0x07, 0, 0);
  EXPECT_EQ(win_put_text(0, 0, 8, "abc", -1, -1, 0), 3);
  EXPECT_EQ(row_text(scr(), 0, 0, 5), "abc  ");
}

TEST_F(WindowTest, PutTextCursorOptions) {
  struct Case {
    int options;
    int row, col;
  };
  // The text goes to (0, 1) with a count of two. Option 0 leaves the cursor at the start of the
  // text, 1 puts it behind the last character at column 3, and 4 keeps it at (1, 2), where it was
  // before.
  static const Case CASES[] = {{0, 0, 1}, {1, 0, 3}, {4, 1, 2}};
  test::for_each_case(CASES, [](const auto& c) { return c.options; }, [&](const auto& c) {
    Window* w = show(2, 5, 0x07, 0, 0);
    win_cursor_move(1, 2);
    win_put_text(0, 1, 2, "xyz", -1, -1, c.options);
    int row = -1, col = -1;
    win_cursor(w, &row, &col);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(col, c.col);
    destroy_all();
  });
}

TEST_F(WindowTest, PutTextWithCharacterAttributePairs) {
  show(1, 4, 0x07, 0, 0);
  // The literal is split because a hex escape takes every hex digit after it: written as one
  // piece, \x1eb would swallow the b.
  const char pairs[] = "a\x1e" "b\x2f";
  // The count is in cells, not bytes: 2 uses up all four bytes of the pairs.
  EXPECT_EQ(win_put_text(0, 0, 2, pairs, -1, -1, 2), 2);
  EXPECT_EQ(row_text(scr(), 0, 0, 3), "ab ");
  EXPECT_EQ(row_attrs(scr(), 0, 0, 3), "1E2F07");
}

TEST_F(WindowTest, PutCellsAndAttrFill) {
  Window* w = show(2, 3, 0x17, 0, 0);
  // The two corners are inclusive and the text fills the rectangle row by row, ab above cd.
  win_put_cells(w, 0, 0, 1, 1, "abcd", -1, 2, 0);
  EXPECT_EQ(row_text(scr(), 0, 0, 3), "ab ");
  EXPECT_EQ(row_text(scr(), 1, 0, 3), "cd ");
  EXPECT_EQ(row_attrs(scr(), 0, 0, 3), "272717");
  const char pairs[] = "x\x4e" "y\x5f";
  // Option 4 selects character and attribute pairs here, where win_put_text uses 2 for the same
  // thing.
  win_put_cells(w, 1, 1, 1, 2, pairs, -1, -1, 4);
  EXPECT_EQ(row_text(scr(), 1, 0, 3), "cxy");
  EXPECT_EQ(row_attrs(scr(), 1, 0, 3), "274E5F");
  // A background of -1 keeps each cell's own: 27 becomes 2C, 17 becomes 1C, 4E becomes 4C. The
  // characters are not touched.
  win_attr_fill(w, 0, 0, 1, 2, 0x0C, -1, 0);
  EXPECT_EQ(row_attrs(scr(), 0, 0, 3), "2C2C1C");
  EXPECT_EQ(row_attrs(scr(), 1, 0, 3), "2C4C5C");
  EXPECT_EQ(row_text(scr(), 1, 0, 3), "cxy");
  EXPECT_EQ(win_attr_fill(w, 0, 0, 2, 0, 1, 1, 0), nullptr);
  EXPECT_EQ(kit_error(), KE_RANGE);
}

TEST_F(WindowTest, ArrowsMarkTheFrame) {
  Window* w = make(1, 6, 0x17);
  // Arrows added before the window is shown are remembered and drawn with its frame. The colour -1
  // gives attribute 07, not the frame's 1F.
  win_add_arrows(w, 0, 0, -1, 0x8001);
  display(w, 1, 1, box(1));
  EXPECT_EQ(row_glyphs(scr(), 2, 0, 8), "└◄────►┘");
  EXPECT_EQ(row_attrs(scr(), 2, 1, 1), "07");
  Window* v = make(3, 2, 0x17);
  // 0x8002 marks the ends of the right frame side, 0x8001 above those of the bottom line.
  win_add_arrows(v, 3, 2, 0x1E, 0x8002);
  display(v, 10, 10, box(1));
  EXPECT_EQ(row_glyphs(scr(), 10, 12, 1), "▲");
  EXPECT_EQ(row_glyphs(scr(), 11, 12, 1), "│");
  EXPECT_EQ(row_glyphs(scr(), 12, 12, 1), "▼");
  EXPECT_EQ(row_attrs(scr(), 12, 12, 1), "1E");
}

TEST_F(WindowTest, ScrollViewShowsAnotherPartOfTheBuffer) {
  Window* w = make(10, 3, 0x07);
  for (int r = 0; r < 10; ++r) win_set_cell(w, r, 0, Cell{static_cast<std::uint8_t>('0' + r), 0x07});
  // The view is 3 x 3 cells of a 10-row buffer, and the frame fits the view: its bottom line is on
  // row 4.
  win_display(w, WhereRecord{1, 0, 1, 1}, 3, 3, 0, 0, box(1));
  EXPECT_EQ(row_glyphs(scr(), 4, 0, 5), "└───┘");
  EXPECT_EQ(row_text(scr(), 1, 1, 1), "0");
  win_scroll_view(w, 5, 0);
  EXPECT_EQ(row_text(scr(), 1, 1, 1), "5");
  EXPECT_EQ(row_text(scr(), 3, 1, 1), "7");
  // With ten rows and three shown, the last possible first row is 7, which win_view then reports.
  win_scroll_view(w, 50, 0);  // clamped to the last full view
  EXPECT_EQ(row_text(scr(), 1, 1, 1), "7");
  int vr = 0, vc = 0, fr = 0, fc = 0;
  win_view(w, &vr, &vc, &fr, &fc);
  EXPECT_EQ(vr, 3);
  EXPECT_EQ(vc, 3);
  EXPECT_EQ(fr, 7);
  EXPECT_EQ(fc, 0);
}

TEST_F(WindowTest, ScreenRedrawPaintsShownWindowsAgain) {
  show(1, 3, 0x17, 1, 1);
  win_put_text(0, 0, 0, "abc", -1, -1, 0);
  // This write bypasses the windows. The redraw brings back only the three window cells, so the d
  // before them and the c after them remain from "direct".
  screen_write(1, 0, 1, 79, "direct text over everything", 0, 7, 0, 0);
  screen_redraw(1, 0);
  EXPECT_EQ(row_text(scr(), 1, 0, 5), "dabcc");
}

// Teletype output and the keyboard line reader.
class WindowTtyTest : public WindowTest {
 protected:
  // Supplies the queued keys and records beeps, frames and the last cursor for the tests to check.
  test::QueueBackend backend;
  // Reads from the top left corner of the screen, so the windows checked with it are shown at (0,
  // 0).
  std::vector<std::string> rows(int n, int width) {
    std::vector<std::string> out;
    for (int r = 0; r < n; ++r) out.push_back(row_text(scr(), r, 0, width));
    return out;
  }
};

TEST_F(WindowTtyTest, WriteTtyWrapsAtRightEdgeAndHandlesControls) {
  Window* w = show(3, 5, 0x17, 0, 0);
  win_write_tty(w, "abcdefg", 0, -1, -1, 0);
  EXPECT_EQ(rows(2, 5), (std::vector<std::string>{"abcde", "fg   "}));
  // Backspace only moves the cursor: two of them go from column 2 to 0, X replaces f, and g stays.
  win_write_tty(w, "\b\bX", 0, -1, -1, 0);
  EXPECT_EQ(row_text(scr(), 1, 0, 5), "Xg   ");
  win_write_tty(w, "\rY\b\b\bZ", 0, -1, -1, 0);  // backspace stops at column 0
  EXPECT_EQ(row_text(scr(), 1, 0, 5), "Zg   ");
  // The bell writes no cell. The newline also returns to column 0, so q starts the next row.
  win_write_tty(w, "\a\nq", 0, -1, -1, 0);
  EXPECT_EQ(backend.beeps, 1);
  EXPECT_EQ(row_text(scr(), 2, 0, 5), "q    ");
}

TEST_F(WindowTtyTest, WriteTtyScrollsUpBelowLastRowWithBlankRowInWindowColour) {
  Window* w = show(3, 4, 0x1E, 0, 0);
  // The third newline finds no row below, so everything moves up and "1" is lost. The written cell
  // has background 4, while the rest of the new row keeps the window's 1E.
  win_write_tty(w, "1\n2\n3\n4", 0, -1, 4, 0);
  EXPECT_EQ(rows(3, 4), (std::vector<std::string>{"2   ", "3   ", "4   "}));
  EXPECT_EQ(row_attrs(scr(), 2, 0, 2), "4E1E");
  int row = 0, col = 0;
  win_cursor(w, &row, &col);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, 1);
}

TEST_F(WindowTtyTest, WriteTtyMovesHardwareCursorOnlyWhenCursorFollows) {
  Window* w = show(2, 10, 0x07, 5, 5);
  win_write_tty(w, "abc", 0, -1, -1, 0);
  // The window's cursor is now at column 3, but the hardware cursor stays at the data area's left
  // edge. Once it follows, the d takes both on to window column 4, screen column 9.
  EXPECT_EQ(physical_cursor().col, 5);
  win_set_option(w, WO_CURSOR_FOLLOWS, 1);
  win_write_tty(w, "d", 0, -1, -1, 0);
  EXPECT_EQ(physical_cursor().col, 9);
}

TEST_F(WindowTtyTest, PrintfWritesAtTheCursor) {
  show(2, 10, 0x07, 0, 0);
  win_cursor_move(1, 2);
  EXPECT_EQ(win_printf("%d-%s", 42, "x"), 4);
  EXPECT_EQ(row_text(scr(), 1, 0, 8), "  42-x  ");
  std::string longer(2000, 'a');
  // The formatted text is cut at 1023 characters, and the result counts what was written, not the
  // 2000 asked for.
  EXPECT_EQ(win_printf("%s", longer.c_str()), 1023);
}

TEST_F(WindowTtyTest, WriteWrappedMovesWordsThatDoNotFitAndCutsOffTheRest) {
  show(3, 10, 0x74, 0, 0);
  win_write_wrapped(0, "hello world\tagain and more text", -1, -1, 0);
  // "world" would need eleven columns after "hello " and moves down whole. "more" would need a
  // fourth row and is dropped; the dots show that nothing is written below the window and nothing
  // scrolls.
  EXPECT_EQ(rows(4, 10), (std::vector<std::string>{"hello     ", "world     ", "again and ", ".........."}));
}

TEST_F(WindowTtyTest, WriteWrappedSkipsABlankAtColumnZero) {
  show(2, 5, 0x74, 0, 0);
  win_write_wrapped(0, "abcde fgh", -1, -1, 0);
  EXPECT_EQ(rows(2, 5), (std::vector<std::string>{"abcde", "fgh  "}));
}

TEST_F(WindowTtyTest, WriteWrappedBreaksWordsLongerThanARow) {
  show(3, 4, 0x74, 0, 0);
  win_write_wrapped(0, "ab abcdefgh\x7fz", -1, -1, 0);
  // The long word first moves to a row of its own and is then broken at each right edge. What
  // follows efgh finds no row left.
  EXPECT_EQ(rows(3, 4), (std::vector<std::string>{"ab  ", "abcd", "efgh"}));
}

TEST_F(WindowTtyTest, ReadLineStopsStoringAtSizeMinusOneAndBeeps) {
  show(1, 10, 0x07, 0, 0);
  backend.push_script("abcde<ret>");
  char buffer[4];
  int scan = 0;
  // A size of 4 leaves room for three characters and the NUL, so d and e each beep and are not
  // shown. The result is the character of the key that ended the line, with its scan code in the
  // last argument.
  EXPECT_EQ(win_read_line(buffer, 4, &scan), 13);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(scan, 28);
  EXPECT_EQ(backend.beeps, 2);
  EXPECT_EQ(row_text(scr(), 0, 0, 5), "abc  ");
}

TEST_F(WindowTtyTest, ReadLineStoresOnlyWhileTheWindowHasRoom) {
  show(1, 3, 0x07, 0, 0);
  backend.push_script("abcd<bs>x<ret>");
  char buffer[20];
  int scan = 0;
  win_read_line(buffer, 20, &scan);
  // The window is the limit here, not the buffer: d finds all three cells taken and beeps. The
  // backspace frees the last cell, which x then fills.
  EXPECT_STREQ(buffer, "abx");
  EXPECT_EQ(backend.beeps, 1);
  EXPECT_EQ(row_text(scr(), 0, 0, 4), "abx.");
}

TEST_F(WindowTtyTest, ReadLineEndingKeys) {
  struct Case {
    const char* script;
    int ch, scan;
    const char* text;
    int beeps;
  };
  // Return, Ctrl-J and keys that carry only a scan code, with character 0 or 224, end the line and
  // are not stored. Esc is stored like a letter, Ctrl-G beeps without being stored, and a
  // backspace on an empty line beeps too: of the three after "ab" only the last does.
  static const Case CASES[] = {
      {"ab<up>", 0, 72, "ab", 0},    {"a<g-up>", 224, 72, "a", 0},  {"ab<kp-ret>", 13, 224, "ab", 0},
      {"a<c-j>", 10, 36, "a", 0},    {"a<c-g>b<f1>", 0, 59, "ab", 1}, {"ab<bs><bs><bs>c<ret>", 13, 28, "c", 1},
      {"a<esc><ret>", 13, 28, "a\x1b", 0},
  };
  test::for_each_case(CASES, [](const auto& c) { return c.script; }, [&](const auto& c) {
    // The backend lives through all the cases, so its count has to start afresh for each.
    backend.beeps = 0;
    show(1, 10, 0x07, 0, 0);
    backend.push_script(c.script);
    char buffer[10];
    int scan = 0;
    EXPECT_EQ(win_read_line(buffer, 10, &scan), c.ch);
    EXPECT_EQ(scan, c.scan);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(backend.beeps, c.beeps);
    // The ending key must have been taken from the queue, or the next case would start with it.
    EXPECT_EQ(backend.pending(), 0u);
    destroy_all();
  });
}


TEST_F(WindowTtyTest, WriteWrappedRowsAreExact) {
  // A 3 x 8 window; '.' marks cells never written (the window is blank, so shown as ' ').
  struct Case {
    const char* text;
    int start_col;  // the cursor's column in row 0 before the write
    std::vector<std::string> rows;
    // Text that exactly fills a row leaves the cursor at column 0 of the next: "a  b   c" is eight
    // characters and ends at (1, 0).
    int cur_row, cur_col;
  };
  // In "ab\n  cd" both blanks are dropped, because skipping the first leaves the cursor at column
  // 0 for the second.
  static const Case CASES[] = {
      // A word that ends exactly at the right edge stays; the blank after it falls on
      // column 0 of the next row and is dropped.
      {"abcd efg hij", 0, {"abcd efg", "hij     ", "        "}, 1, 3},
      // One character more and the word moves down whole.
      {"abcd efgh ij", 0, {"abcd    ", "efgh ij ", "        "}, 1, 7},
      // Runs of blanks are written as they stand, except at column 0.
      {"a  b   c", 0, {"a  b   c", "        ", "        "}, 1, 0},
      {"ab\n  cd", 0, {"ab      ", "cd      ", "        "}, 1, 2},
      // Output starts at the cursor; a word that does not fit the rest of the row moves.
      {"xyz uvw", 3, {"   xyz  ", "uvw     ", "        "}, 1, 3},
      // CR goes back to column 0 of the same row.
      {"abc\rX", 0, {"Xbc     ", "        ", "        "}, 0, 1},
      // Text beyond the last row is cut off and the cursor stays on the last cell.
      {"one two three four five six", 0, {"one two ", "three   ", "four    "}, 2, 7},
      {"abcdefghijklmnopqrstuvwxyz0123", 0, {"abcdefgh", "ijklmnop", "qrstuvwx"}, 2, 7},
  };
  test::for_each_case(CASES, [](const auto& c) { return c.text; }, [&](const auto& c) {
    Window* w = show(3, 8, 0x74, 0, 0);
    win_cursor_move(0, c.start_col);
    win_write_wrapped(0, c.text, -1, -1, 0);
    EXPECT_EQ(rows(3, 8), c.rows);
    int row = -1, col = -1;
    win_cursor(w, &row, &col);
    EXPECT_EQ(row, c.cur_row);
    EXPECT_EQ(col, c.cur_col);
    destroy_all();
  });
}

TEST_F(WindowTtyTest, TextCountPastTheNulStopsThere) {
  Window* w = show(2, 10, 0x07, 0, 0);
  // The array goes on after the NUL, so a count of 8 taken literally would bring further letters
  // onto the screen.
  const char text[] = "ab\0cdefgh";
  win_write_tty(w, text, 8, -1, -1, 0);
  EXPECT_EQ(row_text(scr(), 0, 0, 4), "ab  ");
  win_cursor_move(1, 0);
  win_write_wrapped(8, text, -1, -1, 0);
  EXPECT_EQ(row_text(scr(), 1, 0, 4), "ab  ");
}

TEST_F(WindowTtyTest, ReadLineShowsTheCursorWhereTypingGoesFromTheFirstKey) {
  show(2, 10, 0x07, 5, 5);
  win_cursor_move(1, 3);
  // Puts the hardware cursor away from the window, so that only the line reader can bring it to (5
  // + 1, 5 + 3).
  cursor_move(0, 0);
  backend.push_script("<ret>");
  char buffer[8];
  win_read_line(buffer, 8, nullptr);
  EXPECT_EQ(backend.last_cursor.row, 6);
  EXPECT_EQ(backend.last_cursor.col, 8);
}

TEST_F(WindowTtyTest, ReadLineStoresCharacter224WithoutScanCode) {
  show(1, 10, 0x07, 0, 0);
  // Character 224 marks a cursor key only together with a scan code; with scan code 0 it is text
  // and gets stored.
  backend.push_script("<k-224-0>a<ret>");
  char buffer[8];
  int scan = 0;
  EXPECT_EQ(win_read_line(buffer, 8, &scan), 13);
  EXPECT_STREQ(buffer, "\xE0" "a");
  char one[1];
  backend.push_script("ab<ret>");
  EXPECT_EQ(win_read_line(one, 1, &scan), 13);  // room for the NUL only: every key beeps
  EXPECT_STREQ(one, "");
  EXPECT_EQ(backend.beeps, 2);
}

TEST_F(WindowTtyTest, ScreenRedrawLeavesPresentingToTheNextKeyWait) {
  show(1, 3, 0x17, 1, 1);
  win_put_text(0, 0, 0, "abc", -1, -1, 0);
  screen_write(1, 0, 1, 79, "direct", 0, 7, 0, 0);
  screen_redraw(1, 0);
  // Neither the writes nor the redraw has presented a frame; key_read does so once before it
  // waits, with everything already in place.
  EXPECT_EQ(backend.frames, 0);
  backend.push_script("x");
  key_read(nullptr);
  EXPECT_EQ(backend.frames, 1);
  EXPECT_EQ(row_text(backend.last_screen, 1, 0, 5), "dabcc");
}

TEST_F(WindowTest, ShadowsAtEveryScreenEdgeAreClippedAndRestored) {
  // A 1 x 2 window with a frame (3 x 4 cells) against an edge, its shadow 1 row and 2
  // columns off towards that edge: the part of the shadow on the screen takes the shadow
  // colour, the rest is dropped, and removing the window restores every cell.
  struct Case {
    int type;
    int row, col;        // data area; the frame is one cell larger all round
    int sample_row, sample_col;  // a shadow cell on the screen
    int shadow_cells;    // shadow cells on the screen outside the frame
  };
  // In the first case the shadow covers rows 22-24 and columns 77-80. Outside the frame and on the
  // screen that leaves three cells in row 24 and column 79 of rows 22 and 23. Above the upper edge
  // no row is left, so only the two side cells remain.
  static const Case CASES[] = {
      {0x2001, 22, 76, 24, 79, 3 + 2},  // below and right: frame 21-23 x 75-78
      {0x3001, 1, 76, 0, 79, 2},        // above and right: frame 0-2 x 75-78
      {0x6001, 22, 2, 24, 0, 3 + 2},    // below and left: frame 21-23 x 1-4
      {0x7001, 1, 2, 0, 0, 2},          // above and left: frame 0-2 x 1-4
  };
  test::for_each_case(CASES, [](const auto& c) { return "type " + std::to_string(c.type); }, [&](const auto& c) {
    clear_screen();
    BorderRecord b = box(c.type, 0x1F);
    b.shadow_cols = 2;
    b.shadow_rows = 1;
    b.shadow_attr = 0x08;
    Window* w = show(1, 2, 0x17, c.row, c.col, b);
    ASSERT_NE(w, nullptr);
    int shadowed = 0;
    for (const Cell& cell : scr().cells) {
      if (cell == Cell{'.', 0x08}) ++shadowed;
      // A cell that still shows a dot must have the plain or the shadow attribute; this catches
      // cells changed in some other way.
      ASSERT_TRUE(cell.ch != '.' || cell.attr == 0x07 || cell.attr == 0x08);
    }
    EXPECT_EQ(shadowed, c.shadow_cells);
    EXPECT_EQ(scr().at(c.sample_row, c.sample_col), (Cell{'.', 0x08}));
    win_remove(w);
    for (const Cell& cell : scr().cells) ASSERT_EQ(cell, (Cell{'.', 0x07}));
    destroy_all();
  });
}

TEST_F(WindowTest, ActivatingADelayedWindowOnTopDrawsItsWrites) {
  Window* w = show(1, 5, 0x07, 3, 3);
  win_set_option(w, WO_DELAYED_DISPLAY, 1);
  win_put_text(0, 0, 0, "abc", -1, -1, 0);
  EXPECT_EQ(row_text(scr(), 3, 3, 3), "   ");
  // The window is already on top and its delay option stays on, yet activating it draws the
  // waiting text.
  win_activate(w);
  EXPECT_EQ(row_text(scr(), 3, 3, 3), "abc");
}

TEST_F(WindowTest, AnyOrderOfShowingWritingAndRemovingMatchesDrawingTheStackAfresh) {
  // Windows with frames, titles and shadows overlap in many ways; after every step the
  // screen must equal the untouched screen with the shown windows drawn on it bottom
  // first, and removing them all must give the untouched screen back.
  struct Spec {
    int rows, cols, row, col, type;
  };
  // With a fixed seed a run of the same build repeats the same steps, so a failing step number can
  // be reached again.
  std::uint32_t seed = 12345;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    // Gives 0 to n - 1. The upper bits are used because the low bits of such a generator repeat
    // after short cycles.
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
  };
  static const int TYPES[] = {0, 1, 0x41, 0x2001, 0x3050, 0x6010, 0x725F, 0x2241};
  auto border_of = [](const Spec& s) {
    BorderRecord b = box(s.type, 0x1F);
    b.fill = 177;
    b.top_title = "title";
    b.bottom_title = "bottom";
    b.top_title_attr = 0x4E;
    b.bottom_title_attr = 0x2A;
    b.shadow_cols = 2;
    b.shadow_rows = 1;
    b.shadow_attr = 0x08;
    return b;
  };
  const ScreenImage untouched = scr();
  std::vector<Window*> wins;
  std::vector<Spec> specs;
  // A model of the order on the screen: every display, remove and activate below must be matched
  // here, or the expected picture is built from the wrong windows.
  std::vector<Window*> stack;  // shown, bottom first
  for (int i = 0; i < 6; ++i) {
    // Crowded into the middle of the screen so that they overlap, and a few against its
    // edges so that frames and shadows are clipped.
    Spec s{1 + next(8), 1 + next(30), 3 + next(10), 10 + next(40), TYPES[next(8)]};
    // The position is replaced after the random numbers are drawn, so the sequence for later
    // windows does not change.
    if (i == 4) s.row = 23, s.col = 70;
    if (i == 5) s.row = 0, s.col = 0;
    Window* w = make(s.rows, s.cols, 0x10 + i);
    ASSERT_NE(w, nullptr);
    wins.push_back(w);
    specs.push_back(s);
  }
  auto index_of = [&](Window* w) { return static_cast<std::size_t>(std::find(wins.begin(), wins.end(), w) - wins.begin()); };
  // Takes the stack down, draws copies of its windows in order, then puts the originals back.
  // Returns the screen as it was and the freshly drawn one; the caller compares them.
  auto expected_screen = [&]() {
    // Copies of the shown windows, drawn bottom first over the untouched screen.
    const ScreenImage actual = scr();
    // The displays below change the current window, so it is noted here and selected again at the
    // end.
    Window* current = current_window();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) win_remove(*it);
    EXPECT_EQ(scr(), untouched);
    std::vector<Window*> copies;
    for (Window* w : stack) {
      const Spec& s = specs[index_of(w)];
      // The attribute given here does not matter, because every cell is copied together with its
      // own. Copies are destroyed in this function and never enter made_.
      Window* copy = win_create(s.rows, s.cols, 0x07);
      for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.cols; ++c) win_set_cell(copy, r, c, win_cell(w, r, c));
      display(copy, s.row, s.col, border_of(s));
      copies.push_back(copy);
    }
    // Has to be taken while the copies are still on the screen.
    const ScreenImage fresh = scr();
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) win_destroy(*it);
    // Removed windows keep their buffers, so displaying them bottom first in the old places must
    // give exactly the earlier screen.
    for (Window* w : stack) display(w, specs[index_of(w)].row, specs[index_of(w)].col, border_of(specs[index_of(w)]));
    if (current) win_select(current);
    EXPECT_EQ(scr(), actual) << "putting the windows back changed the screen";
    return std::pair{actual, fresh};
  };
  for (int step = 0; step < 300; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    Window* w = wins[static_cast<std::size_t>(next(6))];
    const Spec& s = specs[index_of(w)];
    const bool shown = std::find(stack.begin(), stack.end(), w) != stack.end();
    // An operation that does not suit the window's state is skipped: a shown window is not
    // displayed again, a hidden one not removed or raised.
    switch (next(4)) {
      case 0:
        if (!shown) {
          display(w, s.row, s.col, border_of(s));
          stack.push_back(w);
        }
        break;
      case 1:
        if (shown) {
          win_remove(w);
          stack.erase(std::find(stack.begin(), stack.end(), w));
        }
        break;
      case 2:
        if (shown) {
          win_activate(w);
          stack.erase(std::find(stack.begin(), stack.end(), w));
          stack.push_back(w);
        }
        break;
      default: {
        // Writes go to hidden and covered windows too. A hidden one shows the text at its next
        // display, which a later step then checks.
        win_select(w);
        const std::string text(static_cast<std::size_t>(1 + next(30)), static_cast<char>('a' + next(26)));
        win_put_text(next(s.rows), next(s.cols), 0, text.c_str(), next(16), -1, 0);
        break;
      }
    }
    const auto [actual, fresh] = expected_screen();
    // Stops at the first step that differs, since each further step builds on the same screen.
    ASSERT_EQ(test::screen_rows(actual), test::screen_rows(fresh));
    ASSERT_EQ(test::attr_rows(actual), test::attr_rows(fresh));
  }
  // The stack is taken down from the top, whatever order of steps led to it.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) win_remove(*it);
  EXPECT_EQ(scr(), untouched);
}

}  // namespace
}  // namespace zant
