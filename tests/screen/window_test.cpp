/*
 * Checks windows by what they leave on the physical screen: a window is displayed over a field of
 * dots, then glyphs, text or attribute bytes are compared row by row. Windows are made through one
 * helper that records them, so TearDown can destroy them after the test. Text is put without
 * naming a window and lands in the one just displayed.
 */
#include "screen/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/screen.h"
#include "support/queue_backend.h"
#include "support/screen_text.h"

namespace zant {
namespace {

using test::row_attrs;
using test::row_glyphs;
using test::row_text;

// Each test starts on a screen of dots (attribute 0x07) and destroys its windows after.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (Cell& c : physical_screen().cells) c = Cell{'.', 0x07};
    cursor_move(0, 0);
    kit_set_error(0);
  }
  void TearDown() override {
    for (Window* w : made_) win_destroy(w);
  }
  Window* make(int rows, int cols, int attr) {
    Window* w = win_create(rows, cols, attr);
    if (w) made_.push_back(w);
    return w;
  }
  // The view is as large as the window and starts at 0, 0, so the whole buffer shows. row and col
  // place the data area; a border goes outside it.
  Window* show(int rows, int cols, int attr, int row, int col, BorderRecord border = {}) {
    Window* w = make(rows, cols, attr);
    WhereRecord where{1, 0, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col)};
    return win_display(w, where, rows, cols, 0, 0, border);
  }
  static BorderRecord box(int type, int attr = 0x1F) {
    BorderRecord b;
    b.type = static_cast<std::uint16_t>(type);
    b.attr = static_cast<std::uint16_t>(attr);
    return b;
  }
  const ScreenImage& scr() { return physical_screen(); }
  std::vector<Window*> made_;
};

TEST_F(WindowTest, DisplayDrawsSingleBoxAroundDataArea) {
  Window* w = show(2, 3, 0x17, 5, 10, box(1));
  ASSERT_NE(w, nullptr);
  // Data at row 5, column 10, two rows by three: the frame takes rows 4 to 7 and columns 9 to 13.
  // Reading seven cells from column 8 also takes in one untouched dot on either side.
  EXPECT_EQ(row_glyphs(scr(), 4, 8, 7), ".┌───┐.");
  EXPECT_EQ(row_glyphs(scr(), 5, 8, 7), ".│   │.");
  EXPECT_EQ(row_glyphs(scr(), 6, 8, 7), ".│   │.");
  EXPECT_EQ(row_glyphs(scr(), 7, 8, 7), ".└───┘.");
  EXPECT_EQ(row_attrs(scr(), 5, 8, 7), "071F1717171F07");
  EXPECT_EQ(current_window(), w);
}

TEST_F(WindowTest, RemoveRestoresWhatWasUnder) {
  const ScreenImage before = scr();
  Window* w = show(3, 5, 0x17, 2, 2, box(16));
  win_put_text(0, 0, 0, "hi", -1, -1, 0);
  ASSERT_NE(scr(), before);
  // The removed window stays in made_, so TearDown still destroys it.
  win_remove(w);
  EXPECT_EQ(scr(), before);
}

TEST_F(WindowTest, PutTextAndSetCellAppearOnScreen) {
  Window* w = show(2, 4, 0x17, 0, 0);
  // Starting at column 2 of four, "ab" ends row 0 and "cd" wraps to row 1. The 4 replaces the
  // background of 0x17 and -1 keeps its foreground, which gives 0x47.
  EXPECT_EQ(win_put_text(0, 2, 0, "abcd", -1, 4, 0), 4);
  EXPECT_EQ(row_text(scr(), 0, 0, 5), "  ab.");
  EXPECT_EQ(row_text(scr(), 1, 0, 5), "cd  .");
  EXPECT_EQ(row_attrs(scr(), 0, 2, 2), "4747");
  win_set_cell(w, 1, 3, Cell{'z', 0x70});
  EXPECT_EQ(scr().at(1, 3), (Cell{'z', 0x70}));
}

TEST_F(WindowTest, ScrollViewShowsAnotherPartOfTheBuffer) {
  Window* w = make(10, 3, 0x07);
  for (int r = 0; r < 10; ++r) win_set_cell(w, r, 0, Cell{static_cast<std::uint8_t>('0' + r), 0x07});
  win_display(w, WhereRecord{1, 0, 1, 1}, 3, 3, 0, 0, box(1));
  EXPECT_EQ(row_text(scr(), 1, 1, 1), "0");
  win_scroll_view(w, 5, 0);
  EXPECT_EQ(row_text(scr(), 1, 1, 1), "5");
  EXPECT_EQ(row_text(scr(), 3, 1, 1), "7");
  // Ten rows seen three at a time: the last full view starts at row 10 - 3 = 7.
  win_scroll_view(w, 50, 0);  // clamped to the last full view
  EXPECT_EQ(row_text(scr(), 1, 1, 1), "7");
}

}  // namespace
}  // namespace zant
