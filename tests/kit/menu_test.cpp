/*
 * Runs menus of the kit against a queue of scripted keys and compares what a read returns and what
 * the screen then shows. A test builds a menu, shows it if cells matter, queues keys and calls
 * menu_read, which moves the highlight until a key or an option ends it. The fixture resets the
 * state the tests share: the screen, the kit error and the two colour switches. Later tests
 * scroll, shrink and grow long menus, and the last ones check the scope guards that screens use
 * for such switches.
 */
#include "kit/menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/item_painter.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "support/queue_backend.h"
#include "support/screen_text.h"
#include "support/table_cases.h"

namespace zant {
namespace {

using test::row_attrs;
using test::row_text;

// The start values are ones a read does not leave behind: menu_read reports "no item" as row and
// column -1, so -2 still standing shows that it wrote nothing.
struct ReadResult {
  int code = -1;
  int row = -2;
  int col = -2;
  int ch = -1;
  int scan = -1;
};

// Tests may destroy their menus themselves or leave them to TearDown, which runs while backend_
// still exists.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Dots tell cells that nothing has written from the blanks a window paints, and they show up
    // again when a window is taken away.
    for (Cell& c : physical_screen().cells) c = Cell{'.', 0x07};
    kit_set_error(0);
    keep_item_foreground = 0;
    keep_item_background = 0;
  }
  void TearDown() override {
    // Handles stay in made_ after a test has destroyed the menu, so each is checked first to avoid
    // a second destroy.
    for (Menu* m : made_)
      if (menu_valid(m)) menu_destroy(m);
    keep_item_foreground = 0;
  }

  Menu* make(int rows, int cols, int attr = 0x17, int highlight = 0x70) {
    Menu* m = menu_create(rows, cols, attr, highlight, attr | 8, attr);
    made_.push_back(m);
    return m;
  }

  // Five items in column 0, two in column 15. Echo (row 4) is added before Delta (row 3)
  // and both take S, so S chooses Echo.
  Menu* sample() {
    // Reading order goes by row and then column, whatever the order of adding: Alpha, Xray, Bravo,
    // Charlie, Yankee, Delta, Echo. Xray answers only to the small x, and Yankee has no hot key.
    Menu* m = make(6, 30);
    menu_add_item(m, 0, 0, 0, "Alpha", "Aa", MA_END_READ);
    menu_add_item(m, 1, 0, 0, "Bravo", "Bb", MA_END_READ);
    menu_add_item(m, 2, 0, 0, "Charlie", "Cc", MA_END_READ);
    menu_add_item(m, 4, 0, 0, "Echo", "Ss", MA_END_READ);
    menu_add_item(m, 3, 0, 0, "Delta", "Ss", MA_END_READ);
    menu_add_item(m, 0, 15, 0, "Xray", "x", MA_END_READ);
    menu_add_item(m, 2, 15, 0, "Yankee", nullptr, MA_END_READ);
    return m;
  }

  // Returns void because a fatal gtest assertion needs that. Such a failure leaves only this
  // helper, and the calling test goes on.
  static void show(Menu* m, int row, int col, int view_rows, int view_cols) {
    WhereRecord where{1, 0, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col)};
    ASSERT_NE(menu_display(m, where, view_rows, view_cols, 0, 0, BorderRecord{}), nullptr);
  }

  // Keys are added to the queue, not put in place of what is there. Keys that one read leaves over
  // are taken by the next, which is why some tests read with an empty script.
  ReadResult read(Menu* m, const std::string& keys, int options = MR_START_AT, int row = 0, int col = 0) {
    backend_.push_script(keys);
    ReadResult r;
    r.code = menu_read(m, row, col, &r.row, &r.col, &r.ch, &r.scan, options);
    return r;
  }

  test::QueueBackend backend_;
  std::vector<Menu*> made_;
};

// The position, return code and final key expected from one read of sample(), started at Alpha.
struct KeyCase {
  const char* keys;
  int row;
  int col;
  int code;
  int ch;
  int scan;
};

TEST_F(MenuTest, KeysMoveTheHighlightAndEndTheRead) {
  // Up and Down stay in their column and skip rows without an item there, Left and Right stay in
  // their row, and Tab follows the reading order through both. So <end> and <s-tab> both reach
  // Echo at row 4, the last item, and <tab><tab> goes from Alpha over Xray to Bravo at row 1.
  static const KeyCase cases[] = {
      {"<ret>", 0, 0, 0, 13, 28},
      {"<down><down><ret>", 2, 0, 0, 13, 28},
      {"<up><ret>", 4, 0, 0, 13, 28},                           // wraps to the last in the column
      {"<down><down><down><down><down><ret>", 0, 0, 0, 13, 28},  // and back to the first
      {"<right><ret>", 0, 15, 0, 13, 28},
      {"<right><right><ret>", 0, 0, 0, 13, 28},  // wraps within the row
      {"<left><ret>", 0, 15, 0, 13, 28},
      {"<down><right><ret>", 1, 0, 0, 13, 28},  // alone in its row
      {"<down><down><right><down><ret>", 0, 15, 0, 13, 28},  // Yankee down wraps to Xray
      {"<end><ret>", 4, 0, 0, 13, 28},
      {"<end><home><ret>", 0, 0, 0, 13, 28},
      {"<tab><ret>", 0, 15, 0, 13, 28},  // reading order
      {"<tab><tab><ret>", 1, 0, 0, 13, 28},
      {"<s-tab><ret>", 4, 0, 0, 13, 28},
      {"<g-down><g-down><g-up><ret>", 1, 0, 0, 13, 28},
      {"<g-end><g-home><g-right><kp-ret>", 0, 15, 0, 13, 224},
      {"<pgdn><ret>", 4, 0, 0, 13, 28},  // the whole menu is one page
      {"<end><pgup><ret>", 0, 0, 0, 13, 28},
      {"<c-right><ret>", 0, 15, 0, 13, 28},
      {"<c-right><c-left><ret>", 0, 0, 0, 13, 28},
      {"<down><esc>", 1, 0, KE_MENU_ABORTED, 27, 1},
      {"b", 1, 0, 0, 'b', 48},
      {"B", 1, 0, 0, 'B', 48},
      {"x", 0, 15, 0, 'x', 45},
      {"s", 4, 0, 0, 's', 31},  // shared hot key: the item added first
      {"S", 4, 0, 0, 'S', 31},
      {"<a-b><c-b><ret>", 0, 0, 0, 13, 28},  // same scan code, other character: no hot key
      {"q7<f2><ret>", 0, 0, 0, 13, 28},      // keys without binding are ignored
  };
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    Menu* m = sample();
    const ReadResult r = read(m, c.keys);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.row, c.row);
    EXPECT_EQ(r.col, c.col);
    EXPECT_EQ(r.ch, c.ch);
    EXPECT_EQ(r.scan, c.scan);
    // An empty queue shows that the last key of the script ended the read, not an earlier one.
    EXPECT_EQ(backend_.pending(), 0u);
    menu_destroy(m);
  });
}

TEST_F(MenuTest, CursorIsHiddenWhileTheMenuIsRead) {
  Menu* m = sample();
  show(m, 2, 2, 6, 30);
  cursor_hide(false);
  read(m, "<ret>");
  // The backend was last told to hide the cursor, yet the screen's own cursor state is visible
  // again afterwards: the read hides it without a lasting change to that state.
  EXPECT_FALSE(backend_.last_cursor.visible);
  EXPECT_TRUE(physical_cursor().visible);
}

TEST_F(MenuTest, EscReportsAbortInKitError) {
  Menu* m = sample();
  const ReadResult r = read(m, "<esc>");
  EXPECT_EQ(r.code, KE_MENU_ABORTED);
  EXPECT_EQ(kit_error(), KE_MENU_ABORTED);
}

TEST_F(MenuTest, BindingAnExistingKeyKeepsItsKindAndTakesTheFlags) {
  Menu* m = sample();
  ASSERT_EQ(menu_key(m, 0, 0, 27, 1, 0x110, MK_BIND), m);
  ASSERT_EQ(menu_key(m, 0, 0, 0, 80, MA_END_READ, MK_BIND), m);  // Down still moves, now also ends
  ReadResult r = read(m, "<down>");
  // The new flag joins the move that Down already had, so one key goes from row 0 to row 1 and
  // ends the read without Enter.
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.row, 1);
  r = read(m, "<esc>");
  EXPECT_EQ(r.code, KE_MENU_ABORTED);
  EXPECT_EQ(r.ch, 27);
}

TEST_F(MenuTest, F1BoundToEndTheReadReturnsTheCurrentItem) {
  Menu* m = sample();
  // The item position 0, 0 has no effect on this binding, as the action lacks MA_GO_TO_ITEM: the
  // read ends on row 2, where the bar stands.
  ASSERT_EQ(menu_key(m, 0, 0, 0, 59, MA_END_READ, MK_BIND), m);
  const ReadResult r = read(m, "<down><down><f1>");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.row, 2);
  EXPECT_EQ(r.col, 0);
  EXPECT_EQ(r.ch, 0);
  EXPECT_EQ(r.scan, 59);
}

TEST_F(MenuTest, UnboundKeyEndsTheReadWithOption0x20) {
  Menu* m = sample();
  // With neither MR_START_AT nor MR_RESUME, a menu that has not been read yet starts on its first
  // item, so one Down gives row 1. The unbound key is reported like any other ending key.
  const ReadResult r = read(m, "<down>q", MR_END_UNBOUND);
  EXPECT_EQ(r.code, KE_MENU_UNBOUND_KEY);
  EXPECT_EQ(kit_error(), KE_MENU_UNBOUND_KEY);
  EXPECT_EQ(r.row, 1);
  EXPECT_EQ(r.ch, 'q');
  EXPECT_EQ(r.scan, 16);
}

TEST_F(MenuTest, UnboundKeyBeepsWithOption0x10) {
  Menu* m = sample();
  read(m, "q<f3><ret>", MR_BEEP_UNBOUND);
  EXPECT_EQ(backend_.beeps, 2);
  read(m, "q<ret>");
  // The count runs on over both reads, so 2 again means that the second read, without the option,
  // made no sound.
  EXPECT_EQ(backend_.beeps, 2);
}

TEST_F(MenuTest, BeepFlagBeepsAndMoves) {
  Menu* m = sample();
  // One binding can carry a move and a beep: two presses of z give two rows and two beeps.
  ASSERT_EQ(menu_key(m, 0, 0, 'z', 44, MA_DOWN | MA_BEEP, MK_BIND), m);
  const ReadResult r = read(m, "zz<ret>");
  EXPECT_EQ(r.row, 2);
  EXPECT_EQ(backend_.beeps, 2);
}

TEST_F(MenuTest, ResumeStartsWhereTheLastReadEnded) {
  Menu* m = sample();
  read(m, "<down><down><ret>", 0);
  // The highlight and the remembered position are separate. The bar is gone here, yet the next
  // read resumes on row 2.
  EXPECT_EQ(menu_current_item(m), nullptr);  // highlight taken away without option 4
  // MR_RESUME wins over MR_START_AT when there is a place to resume, otherwise this read would end
  // on row 0.
  ReadResult r = read(m, "<ret>", MR_RESUME | MR_START_AT, 0, 0);
  EXPECT_EQ(r.row, 2);
  r = read(m, "<down><ret>", MR_RESUME | MR_KEEP_HIGHLIGHT, 0, 0);
  EXPECT_EQ(r.row, 3);
  EXPECT_EQ(menu_current_item(m), menu_item_at(m, 3, 0));
  r = read(m, "<ret>", MR_RESUME, 0, 0);
  EXPECT_EQ(r.row, 3);
}

// Charlie and Yankee share row 2, so the first line proves only the row. The cases after it ask
// for places without an item and check the column as well.
TEST_F(MenuTest, StartAtFallsBackToColumnThenRowThenFirstItem) {
  Menu* m = sample();
  EXPECT_EQ(read(m, "<ret>", MR_START_AT, 2, 15).row, 2);
  ReadResult r = read(m, "<ret>", MR_START_AT, 5, 15);  // no item at row 5: first in column 15
  EXPECT_EQ(r.row, 0);
  EXPECT_EQ(r.col, 15);
  r = read(m, "<ret>", MR_START_AT, 3, 7);  // no column 7: first in row 3
  EXPECT_EQ(r.row, 3);
  EXPECT_EQ(r.col, 0);
  // Neither row 5 nor column 7 holds an item, which leaves the first item of the menu.
  r = read(m, "<ret>", MR_START_AT, 5, 7);
  EXPECT_EQ(r.row, 0);
  EXPECT_EQ(r.col, 0);
}

TEST_F(MenuTest, HighlightChosenBeforeReadIsWhereResumeStarts) {
  Menu* m = sample();
  ASSERT_EQ(menu_highlight(m, 4, 0, 1), m);
  EXPECT_EQ(read(m, "<ret>", MR_RESUME | MR_START_AT, 0, 0).row, 4);
  // Row 5 lies inside the six rows of the menu but holds no item, which is an error here, whereas
  // a read would fall back to another item.
  EXPECT_EQ(menu_highlight(m, 5, 0, 1), nullptr);
  EXPECT_EQ(kit_error(), KE_BAD_ITEM);
}

TEST_F(MenuTest, EmptyMenuFailsWithoutReadingAKey) {
  Menu* m = make(5, 20);
  ReadResult r = read(m, "<ret>");
  EXPECT_EQ(r.code, KE_MENU_EMPTY);
  EXPECT_EQ(kit_error(), KE_MENU_EMPTY);
  // The read overwrites the start value -2 with -1 even when it fails, so a caller does not go on
  // with an old position.
  EXPECT_EQ(r.row, -1);
  EXPECT_EQ(r.col, -1);
  EXPECT_EQ(backend_.pending(), 1u);
}

TEST_F(MenuTest, SingleKeyOptionReturnsAfterOneKey) {
  Menu* m = sample();
  ReadResult r = read(m, "<down><down>", MR_SINGLE_KEY);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.row, 1);
  EXPECT_EQ(r.ch, 0);
  EXPECT_EQ(r.scan, 80);
  EXPECT_EQ(backend_.pending(), 1u);
  // Queues nothing: the read takes the second Down left from the call before, and resumes on row 1
  // to reach row 2.
  r = read(m, "", MR_SINGLE_KEY | MR_RESUME);
  EXPECT_EQ(r.row, 2);
}

TEST_F(MenuTest, ReadOptionsRemoveOrDestroyTheMenu) {
  Menu* m = sample();
  show(m, 2, 2, 6, 30);
  // MR_REMOVE only takes the window off the screen. The menu keeps its items and can be shown
  // again, as the next lines do, while MR_DESTROY also ends the handle.
  read(m, "<ret>", MR_START_AT | MR_REMOVE);
  EXPECT_TRUE(menu_valid(m));
  EXPECT_FALSE(win_shown(menu_window(m)));
  EXPECT_EQ(row_text(physical_screen(), 2, 2, 5), ".....");
  show(m, 2, 2, 6, 30);
  read(m, "<ret>", MR_START_AT | MR_DESTROY);
  EXPECT_FALSE(menu_valid(m));
  EXPECT_EQ(row_text(physical_screen(), 2, 2, 5), ".....");
}

TEST_F(MenuTest, RemovedKeyNoLongerActs) {
  Menu* m = sample();
  ASSERT_EQ(menu_key(m, 0, 0, 0, 80, 0, MK_REMOVE), m);
  ReadResult r = read(m, "<down><ret>");
  EXPECT_EQ(r.row, 0);
  // Once its binding is gone, Down counts as an unbound key and can end the read through the
  // option.
  r = read(m, "<down>", MR_END_UNBOUND);
  EXPECT_EQ(r.code, KE_MENU_UNBOUND_KEY);
  ASSERT_EQ(menu_key(m, 0, 0, 'b', 48, 0, MK_REMOVE), m);  // a hot key
  EXPECT_EQ(read(m, "b<ret>").row, 0);
  // Removing a binding that no longer exists is an error, unlike deleting an item that is not
  // there.
  EXPECT_EQ(menu_key(m, 0, 0, 0, 80, 0, MK_REMOVE), nullptr);
  EXPECT_EQ(kit_error(), KE_BAD_KEY_BINDING);
}

TEST_F(MenuTest, NoKeyThatCanEndTheReadIsReportedAt106) {
  Menu* m = sample();
  // Enter, Esc and the keypad Enter end a read in a new menu, and so do the hot keys of sample().
  // Everything in both groups has to go, for one remaining end key would make the read valid.
  for (const KeyEvent k : {KeyEvent{13, 28}, KeyEvent{27, 1}, KeyEvent{13, 224}}) {
    menu_key(m, 0, 0, k.ch, k.scan, 0, MK_REMOVE);
  }
  // Upper and lower case are separate bindings with one scan code. S is shared by Echo and Delta,
  // and one removal of each case is enough for both items.
  for (const char* hot : {"a", "A", "b", "B", "c", "C", "s", "S", "x"}) {
    const auto ch = static_cast<std::uint8_t>(hot[0]);
    ASSERT_EQ(menu_key(m, 0, 0, ch, scan_code_for_char(ch), 0, MK_REMOVE), m) << hot;
  }
  const ReadResult r = read(m, "<ret>");
  EXPECT_EQ(r.code, KE_NO_END_KEY);
  // The error comes before any key is taken, so the queued Enter is still there for the next read.
  // That read is allowed because with MR_END_UNBOUND a key without binding can end it, and Enter
  // is now such a key.
  EXPECT_EQ(backend_.pending(), 1u);
  EXPECT_EQ(read(m, "", MR_END_UNBOUND).code, KE_MENU_UNBOUND_KEY);  // the queued Enter
}

TEST_F(MenuTest, DeletedItemTakesItsHotKeysAndCells) {
  Menu* m = sample();
  show(m, 2, 2, 6, 30);
  ASSERT_EQ(menu_item_set(m, 4, 0, 0, nullptr), m);  // Echo: S now chooses Delta
  // Empty text deletes the item just as a null pointer does. Of the seven items five remain, and
  // as the menu starts at screen row 2, Bravo's cells are in row 3 and Echo's in row 6.
  ASSERT_EQ(menu_item_set(m, 1, 0, 0, ""), m);
  EXPECT_EQ(menu_item_count(m), 5);
  EXPECT_EQ(row_text(physical_screen(), 3, 2, 7), "       ");
  EXPECT_EQ(row_text(physical_screen(), 6, 2, 7), "       ");
  EXPECT_EQ(read(m, "b<ret>").row, 0);
  EXPECT_EQ(read(m, "s").row, 3);
  EXPECT_EQ(read(m, "<down><ret>").row, 2);  // Down skips the deleted row
  EXPECT_EQ(menu_item_set(m, 1, 0, 0, nullptr), m);  // nothing there any more: no harm
}

// A deleted item's pointer is refused by the painter; items added in between afterwards
// take their places in reading order.
TEST_F(MenuTest, ItemsAddedAfterADeleteKeepTheReadingOrder) {
  Menu* m = sample();
  MenuItem* bravo = menu_item_at(m, 1, 0);
  ASSERT_TRUE(menu_item_valid(m, bravo));
  ASSERT_EQ(menu_item_set(m, 1, 0, 0, nullptr), m);
  EXPECT_FALSE(menu_item_valid(m, bravo));
  EXPECT_EQ(paint_menu_item(m, bravo, 1), nullptr);
  EXPECT_EQ(kit_error(), KE_BAD_ITEM);
  ASSERT_EQ(menu_item_set(m, 1, 15, 0, "Whiskey"), m);
  ASSERT_EQ(menu_item_set(m, 1, 0, 0, "Bravo"), m);
  // Seven items less Bravo, then Whiskey and a new Bravo, make eight. Whiskey is set before Bravo
  // although it follows it in reading order, so the place comes from the position and not from the
  // order of the calls.
  EXPECT_EQ(menu_item_count(m), 8);
  EXPECT_EQ(read(m, "<tab><tab><tab><tab><ret>").row, 2);  // Alpha, Xray, Bravo, Whiskey, Charlie
  EXPECT_EQ(read(m, "<tab><ret>", MR_START_AT, 4, 0).row, 0);  // on from the last: Alpha
  const ReadResult r = read(m, "<down><down><ret>", MR_START_AT, 0, 15);  // Xray, Whiskey, Yankee
  EXPECT_EQ(r.row, 2);
  EXPECT_EQ(r.col, 15);
  EXPECT_EQ(read(m, "<s-tab><ret>", MR_START_AT, 0, 0).row, 4);  // back from the first: Echo
}

// A line in one colour shows as MI_CELLS shows its characters with that colour, under the
// bar and after it (keeping the foreground or not); an empty line deletes the item.
TEST_F(MenuTest, LineInOneColourShowsAsTheImageOfItsPairs) {
  // The length is given because the text holds a zero byte that would otherwise end it: five
  // characters for "Line ", one for the bar, four for " one", then the zero and the x make 12.
  const std::string text = std::string("Line \xB3 one\0x", 12);
  std::string cells;
  // The pairs are passed as a C string, which a zero would cut short, so the zero becomes a blank
  // here. The one-colour line must show it as a blank by itself.
  for (char c : text) cells += {c == '\0' ? ' ' : c, '\x0C'};
  Menu* pairs = make(3, 20);
  Menu* line = make(3, 20);
  ASSERT_EQ(menu_item_set(pairs, 1, 2, MI_CELLS, cells.c_str()), pairs);
  ASSERT_EQ(menu_item_set_line(line, 1, 2, text, 0x0C), line);
  show(pairs, 5, 0, 3, 20);
  show(line, 10, 0, 3, 20);
  // Both items are in row 1 of their menus, shown from screen rows 5 and 10, so rows 6 and 11 must
  // match. All 20 cells are compared, which includes the menu's own colour beside the text.
  const auto same = [](const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(row_text(physical_screen(), 11, 0, 20), row_text(physical_screen(), 6, 0, 20));
    EXPECT_EQ(row_attrs(physical_screen(), 11, 0, 20), row_attrs(physical_screen(), 6, 0, 20));
  };
  same("set");
  EXPECT_EQ(row_text(physical_screen(), 11, 2, 12), std::string("Line \xB3 one x"));
  EXPECT_EQ(row_attrs(physical_screen(), 11, 2, 1), "0C");
  for (int keep : {0, 1}) {
    keep_item_foreground = static_cast<std::uint16_t>(keep);
    // The bar is put on before it is taken off, so the second pass tests the way back to the
    // line's own colour from a highlighted state.
    for (int highlight : {1, 0}) {
      ASSERT_EQ(paint_menu_item(pairs, menu_item_at(pairs, 1, 2), highlight), pairs);
      ASSERT_EQ(paint_menu_item(line, menu_item_at(line, 1, 2), highlight), line);
      same(highlight != 0 ? "under the bar" : "bar taken off");
    }
  }
  keep_item_foreground = 0;
  // The two kinds of item can be told apart: a line in one colour has no image of pairs but a
  // colour, while an item made with MI_CELLS reports -1 as its line colour.
  EXPECT_EQ(menu_item_image(menu_item_at(line, 1, 2)), nullptr);
  EXPECT_EQ(menu_item_line_attr(menu_item_at(line, 1, 2)), 0x0C);
  EXPECT_EQ(menu_item_line_attr(menu_item_at(pairs, 1, 2)), -1);
  ASSERT_EQ(menu_item_set_line(line, 1, 2, "Longer than the menu is wide", 0x0A), line);
  // The text of 28 characters is cut at the menu's edge: 20 columns less the start column 2 leave
  // 18.
  EXPECT_EQ(menu_item_width(menu_item_at(line, 1, 2)), 18);
  ASSERT_EQ(menu_item_set_line(line, 1, 2, "", 0x0A), line);
  EXPECT_EQ(menu_item_count(line), 0);
  EXPECT_EQ(row_text(physical_screen(), 11, 2, 18), std::string(18, ' '));
}

TEST_F(MenuTest, KeyBoundToAnItemGoesAwayWithTheItem) {
  Menu* m = sample();
  // MA_GO_TO_ITEM makes y jump to the item at 2, 15, and MA_END_READ ends the read there. After
  // the item is deleted y is ignored, and Enter finds the bar still on Alpha.
  ASSERT_EQ(menu_key(m, 2, 15, 'y', 21, MA_GO_TO_ITEM | MA_END_READ, MK_BIND), m);
  ReadResult r = read(m, "y");
  EXPECT_EQ(r.row, 2);
  EXPECT_EQ(r.col, 15);
  menu_item_set(m, 2, 15, 0, nullptr);
  r = read(m, "y<ret>");
  EXPECT_EQ(r.col, 0);
}

TEST_F(MenuTest, ItemGivenAgainKeepsItsHotKeysOnce) {
  Menu* m = sample();
  menu_add_item(m, 3, 0, 0, "Delta \xFB", "Ss", MA_END_READ);  // a form row whose mark changed
  // Adding Delta again neither moves it ahead of Echo in the choice for S nor binds S a second
  // time. Once both items are deleted, S does nothing and Enter ends the read on row 0.
  EXPECT_EQ(read(m, "S").row, 4);
  menu_item_set(m, 4, 0, 0, nullptr);
  EXPECT_EQ(read(m, "S").row, 3);
  menu_item_set(m, 3, 0, 0, nullptr);
  EXPECT_EQ(read(m, "S<ret>").row, 0);
}

TEST_F(MenuTest, ReplacedTextClearsTheLongerOldText) {
  Menu* m = sample();
  show(m, 2, 2, 6, 30);
  menu_item_set(m, 2, 0, 0, "Cy");
  // The new text covers two cells, and the other five that "Charlie" used must be blanked as well.
  EXPECT_EQ(row_text(physical_screen(), 4, 2, 8), "Cy      ");
}

TEST_F(MenuTest, BadHandlesAndItemsAreRefused) {
  int row = 0;
  // The position is set to -1 even for a bad handle, and the other three results may be null when
  // a caller does not want them.
  EXPECT_EQ(menu_read(nullptr, 0, 0, &row, nullptr, nullptr, nullptr, 0), KE_NOT_MENU);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(menu_destroy(nullptr), KE_NOT_MENU);
  Menu* m = sample();
  // Adding an item without text is refused, while menu_item_set takes the same empty text as a
  // request to delete.
  EXPECT_EQ(menu_add_item(m, 1, 0, 0, "", "q", MA_END_READ), nullptr);
  EXPECT_EQ(kit_error(), KE_BAD_ITEM);
  // The menu has 30 columns, numbered 0 to 29, so an item cannot start at 30.
  EXPECT_EQ(menu_item_set(m, 1, 30, 0, "off the edge"), nullptr);
  EXPECT_EQ(kit_error(), KE_RANGE);
  EXPECT_EQ(menu_key(m, 0, 0, 0, 80, 14, MK_BIND), nullptr);
  EXPECT_EQ(kit_error(), KE_BAD_KEY_BINDING);
  EXPECT_EQ(paint_menu_item(nullptr, menu_item_at(m, 0, 0), 1), nullptr);
  EXPECT_EQ(kit_error(), KE_NOT_MENU);
  EXPECT_EQ(paint_menu_item(m, nullptr, 1), nullptr);
  EXPECT_EQ(kit_error(), KE_BAD_ARGUMENT);
  // The item is valid in its own menu but not in this one, which gives KE_BAD_ITEM. A null item
  // gets KE_BAD_ARGUMENT instead, and the menu is checked before the item.
  Menu* other = sample();
  EXPECT_EQ(paint_menu_item(m, menu_item_at(other, 0, 0), 1), nullptr);
  EXPECT_EQ(kit_error(), KE_BAD_ITEM);
}

TEST_F(MenuTest, DescriptionOptionReadsNormally) {
  Menu* m = sample();
  show(m, 2, 2, 6, 30);
  // There is no earlier read to resume, so MR_START_AT decides and the bar goes from row 0 to row
  // 1.
  const ReadResult r = read(m, "<down><ret>", MR_RESUME | MR_START_AT | MR_DESCRIPTIONS | MR_KEEP_HIGHLIGHT);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.row, 1);
}

// A menu line in character/attribute pairs, as the outbound list stores its lines.
std::string pairs(const std::string& text, Attr attr) {
  // "Hi" in 0x0C becomes the four bytes H, 0x0C, i, 0x0C. Callers pass the result on as a C
  // string, so neither the text nor the colour may contain a zero.
  std::string out;
  for (char c : text) {
    out += c;
    out += static_cast<char>(attr);
  }
  return out;
}

TEST_F(MenuTest, HighlightBarUsesTheWholeHighlightColour) {
  Menu* m = make(3, 10, 0x17, 0x70);
  menu_item_set(m, 0, 0, MI_CELLS, pairs("Hold", 0x0C).c_str());
  menu_item_set(m, 1, 0, MI_CELLS, pairs("Crash", 0x0A).c_str());
  menu_item_set(m, 2, 1, 0, "Plain");
  show(m, 5, 10, 3, 10);
  read(m, "<down><ret>", MR_START_AT | MR_KEEP_HIGHLIGHT);
  const ScreenImage& s = physical_screen();
  // The text is read from one column left of the menu to one right of it, so the dots show that
  // nothing is painted outside its ten columns.
  EXPECT_EQ(row_text(s, 5, 9, 12), ".Hold      .");
  EXPECT_EQ(row_text(s, 6, 9, 12), ".Crash     .");
  EXPECT_EQ(row_text(s, 7, 9, 12), ". Plain    .");
  EXPECT_EQ(row_attrs(s, 5, 10, 10), "0C0C0C0C171717171717");
  // The bar covers the five cells of "Crash" and not the width of the menu: the rest of the row
  // keeps the menu's 0x17.
  EXPECT_EQ(row_attrs(s, 6, 10, 10), "70707070701717171717");
  EXPECT_EQ(row_attrs(s, 7, 10, 10), "17171717171717171717");
  read(m, "<tab><ret>", MR_RESUME | MR_KEEP_HIGHLIGHT);
  EXPECT_EQ(row_attrs(s, 6, 10, 10), "0A0A0A0A0A1717171717");  // the image is back
  // "Plain" starts in column 1, so the cell before it stays outside the bar.
  EXPECT_EQ(row_attrs(s, 7, 10, 10), "17707070707017171717");
  read(m, "<ret>", MR_RESUME);
  EXPECT_EQ(row_attrs(s, 7, 10, 10), "17171717171717171717");  // own colour again
}

TEST_F(MenuTest, KeepItemForegroundChangesOnlyTheBackground) {
  Menu* m = make(3, 10, 0x0B, 0x70);
  menu_item_set(m, 0, 0, MI_CELLS, pairs("Hold", 0x0C).c_str());
  menu_item_set(m, 1, 0, MI_CELLS, pairs("Crash", 0x0A).c_str());
  menu_item_set(m, 2, 1, 0, "Plain");
  show(m, 5, 10, 3, 10);
  keep_item_foreground = 1;
  read(m, "<down><ret>", MR_START_AT | MR_KEEP_HIGHLIGHT);
  const ScreenImage& s = physical_screen();
  EXPECT_EQ(row_text(s, 6, 10, 10), "Crash     ");
  EXPECT_EQ(row_attrs(s, 5, 10, 10), "0C0C0C0C0B0B0B0B0B0B");
  // The background comes from the highlight 0x70 and the foreground from the cell: 0x0A becomes
  // 0x7A. For the plain item in the menu's 0x0B it is 0x7B.
  EXPECT_EQ(row_attrs(s, 6, 10, 10), "7A7A7A7A7A0B0B0B0B0B");
  read(m, "<tab><ret>", MR_RESUME | MR_KEEP_HIGHLIGHT);
  EXPECT_EQ(row_attrs(s, 6, 10, 10), "0A0A0A0A0A0B0B0B0B0B");
  EXPECT_EQ(row_attrs(s, 7, 10, 10), "0B7B7B7B7B7B0B0B0B0B");
  read(m, "<ret>", MR_RESUME);
  EXPECT_EQ(row_attrs(s, 7, 10, 10), "0B0B0B0B0B0B0B0B0B0B");
}

// The painter on its own, on a menu in 0x1E with highlight 0x70: an image line in 0x0C
// ("Hold") and a plain line, under every setting of the two switches.
TEST_F(MenuTest, PainterKeepsTheHalvesTheSwitchesAskFor) {
  struct PaintCase {
    int keep_fg;
    int keep_bg;
    int highlight;
    const char* image_attrs;  // the image line's three cells
    const char* plain_attrs;  // the plain line's three cells
  };
  // With only the background kept, the bar gives foreground 0 and the item its own background:
  // 0x0C turns to 0x00 and 0x1E to 0x10. Taking the bar off restores an image line from its stored
  // colours under every setting shown. A plain line goes from 0x70 towards 0x1E and keeps the
  // halves that are switched on, hence 0x10 with the foreground kept and 0x70 with both.
  static const PaintCase cases[] = {
      {0, 0, 1, "707070", "707070"},
      {1, 0, 1, "7C7C7C", "7E7E7E"},
      {0, 1, 1, "000000", "101010"},
      {1, 1, 1, "0C0C0C", "1E1E1E"},
      {0, 0, 0, "0C0C0C", "1E1E1E"},
      {1, 0, 0, "0C0C0C", "101010"},  // the bar's foreground stays on a plain line
      {1, 1, 0, "0C0C0C", "707070"},
  };
  test::for_each_case(cases, [](const auto& c) { return testing::Message() << "fg " << c.keep_fg << " bg " << c.keep_bg << " highlight " << c.highlight; }, [&](const auto& c) {
    Menu* m = make(2, 3, 0x1E, 0x70);
    menu_item_set(m, 0, 0, MI_CELLS, pairs("Hol", 0x0C).c_str());
    menu_item_set(m, 1, 0, 0, "Pla");
    show(m, 3, 3, 2, 3);
    keep_item_foreground = static_cast<std::uint16_t>(c.keep_fg);
    keep_item_background = static_cast<std::uint16_t>(c.keep_bg);
    for (int row = 0; row < 2; ++row) {
      // From highlighted (in the whole highlight colour) or normal, to the case's state.
      const std::uint16_t fg = keep_item_foreground, bg = keep_item_background;
      // The switches are off for the preparing call, so the line starts from a full 0x70 or from
      // its own colours. The result of the second call depends on what the cells hold before it.
      keep_item_foreground = keep_item_background = 0;
      ASSERT_EQ(paint_menu_item(m, menu_item_at(m, row, 0), c.highlight == 0 ? 1 : 0), m);
      keep_item_foreground = fg;
      keep_item_background = bg;
      ASSERT_EQ(paint_menu_item(m, menu_item_at(m, row, 0), c.highlight), m);
    }
    EXPECT_EQ(row_text(physical_screen(), 3, 3, 3), "Hol");
    EXPECT_EQ(row_text(physical_screen(), 4, 3, 3), "Pla");
    EXPECT_EQ(row_attrs(physical_screen(), 3, 3, 3), c.image_attrs);
    EXPECT_EQ(row_attrs(physical_screen(), 4, 3, 3), c.plain_attrs);
    menu_destroy(m);
  });
  keep_item_foreground = keep_item_background = 0;
}

TEST_F(MenuTest, HighlightedItemGivenNewTextStaysHighlighted) {
  Menu* m = make(3, 10, 0x17, 0x70);
  menu_item_set(m, 0, 0, 0, "One");
  show(m, 5, 10, 3, 10);
  menu_highlight(m, 0, 0, 1);
  menu_item_set(m, 0, 0, 0, "Uno!");
  EXPECT_EQ(row_text(physical_screen(), 5, 10, 5), "Uno! ");
  // The highlight follows the new text: four cells for "Uno!" are under the bar and the fifth has
  // the menu's 0x17. Taking the bar off later clears all four.
  EXPECT_EQ(row_attrs(physical_screen(), 5, 10, 5), "7070707017");
  menu_highlight(m, 0, 0, 0);
  EXPECT_EQ(row_attrs(physical_screen(), 5, 10, 5), "1717171717");
}

// The outbound list: one row per line, a view of 18 rows that follows the bar.
class LongMenuTest : public MenuTest {
 protected:
  // The list is far longer than its view, so a move has to scroll, and LINES - VIEW = 4982 is the
  // first row of the last full view.
  static constexpr int LINES = 5000;
  static constexpr int VIEW = 18;
  void SetUp() override {
    // The base part comes first, as it clears the screen that show() then draws on and the
    // switches that decide the colours.
    MenuTest::SetUp();
    m_ = make(LINES, 20, 0x0B, 0x70);
    for (int i = 0; i < LINES; ++i) {
      char line[16];
      // Four digits make each line nine characters long, the width that shown_line compares.
      std::snprintf(line, sizeof line, "Line %04d", i);
      ASSERT_EQ(menu_item_set(m_, i, 0, 0, line), m_);
    }
    show(m_, 1, 1, VIEW, 20);
  }
  // The view starts at screen row 1, column 1, so its row 0 is screen row 1 and its last row is
  // screen row VIEW.
  static std::string shown_line(int view_row) { return row_text(physical_screen(), 1 + view_row, 1, 9); }
  // Gives the menu row at the top of the view. win_view reports the view's size and column as
  // well, which are dropped here.
  int first_row() const {
    int rows = 0, cols = 0, first = 0, first_col = 0;
    win_view(menu_window(m_), &rows, &cols, &first, &first_col);
    return first;
  }
  Menu* m_ = nullptr;
};

TEST_F(LongMenuTest, EndShowsTheLastLinesAndPagesMoveWithTheView) {
  ReadResult r = read(m_, "<end><ret>", MR_START_AT | MR_KEEP_HIGHLIGHT);
  EXPECT_EQ(r.row, LINES - 1);
  EXPECT_EQ(first_row(), LINES - VIEW);
  EXPECT_EQ(shown_line(VIEW - 1), "Line 4999");
  EXPECT_EQ(row_attrs(physical_screen(), VIEW, 1, 2), "7070");

  r = read(m_, "<pgup><ret>", MR_RESUME | MR_KEEP_HIGHLIGHT);
  // A page is the 18 rows of the view. Bar and view both go back by 18, from 4999 to 4981 and from
  // 4982 to 4964, so the bar stays on the bottom row of the view.
  EXPECT_EQ(r.row, LINES - 1 - VIEW);
  EXPECT_EQ(first_row(), LINES - 2 * VIEW);
  EXPECT_EQ(shown_line(VIEW - 1), "Line 4981");
  EXPECT_EQ(row_attrs(physical_screen(), VIEW, 1, 2), "7070");

  r = read(m_, "<pgdn><pgdn><ret>", MR_RESUME | MR_KEEP_HIGHLIGHT);
  // The first <pgdn> already gets back to 4999, and the second has nowhere to go: unlike Down, a
  // page move does not wrap.
  EXPECT_EQ(r.row, LINES - 1);  // the last page stops at the last line
  EXPECT_EQ(shown_line(VIEW - 1), "Line 4999");

  r = read(m_, "<home><ret>", MR_RESUME | MR_KEEP_HIGHLIGHT);
  EXPECT_EQ(r.row, 0);
  EXPECT_EQ(shown_line(0), "Line 0000");
  EXPECT_EQ(row_attrs(physical_screen(), 1, 1, 2), "7070");
}

TEST_F(LongMenuTest, MovingBelowTheViewScrollsByOneLine) {
  std::string keys;
  // Rows 0 to 17 are in view at first, so 17 moves need no scrolling and the eighteenth, to row
  // 18, shifts the view by one row.
  for (int i = 0; i < VIEW; ++i) keys += "<down>";
  const ReadResult r = read(m_, keys + "<ret>", MR_START_AT | MR_KEEP_HIGHLIGHT);
  EXPECT_EQ(r.row, VIEW);
  EXPECT_EQ(first_row(), 1);
  EXPECT_EQ(shown_line(0), "Line 0001");
  EXPECT_EQ(shown_line(VIEW - 1), "Line 0018");
  EXPECT_EQ(read(m_, "<up><ret>", MR_START_AT, 0, 0).row, LINES - 1);  // Up from the first wraps
  EXPECT_EQ(shown_line(VIEW - 1), "Line 4999");
}

TEST_F(LongMenuTest, ShorterListDeletesTrailingLines) {
  // Deleting a line does not renumber the ones below it, so counting upwards reaches each line at
  // its old row.
  for (int i = 10; i < LINES; ++i) menu_item_set(m_, i, 0, 0, nullptr);
  EXPECT_EQ(menu_item_count(m_), 10);
  EXPECT_EQ(read(m_, "<end><ret>").row, 9);
  // The menu still has its rows, but those after the last item are blank and the bar cannot stop
  // on them.
  EXPECT_EQ(shown_line(10), "         ");
}

// Page moves in the outbound list's view of 18 of its 50 rows, with lists of several
// lengths: the bar keeps its place in the view, and the view never scrolls past the last
// line so that lines above it would vanish.
TEST_F(MenuTest, PagesInAScrolledViewKeepTheLinesInSight) {
  // The number of lines, the keys and the state expected after them, in menu rows counted from 0.
  struct PageCase {
    int lines;
    const char* keys;
    int row;         // the line under the bar
    int first_row;   // the first line in the view
  };
  static const PageCase cases[] = {
      {5000, "<pgdn><ret>", 18, 18},
      {5000, "<down><down><pgdn><ret>", 20, 18},
      {5000, "<g-pgdn><g-pgdn><g-pgup><ret>", 18, 18},
      {5000, "<pgdn><pgup><ret>", 0, 0},
      {5000, "<pgup><ret>", 0, 0},
      {5000, "<end><ret>", 4999, 4982},
      {5000, "<end><pgdn><ret>", 4999, 4982},
      {5000, "<end><pgup><ret>", 4981, 4964},
      {5000, "<end><down><ret>", 0, 0},
      {5000, "<up><tab><ret>", 0, 0},
      {5, "<pgdn><ret>", 4, 0},
      {5, "<pgdn><pgup><ret>", 0, 0},
      {5, "<end><ret>", 4, 0},
      {25, "<pgdn><ret>", 18, 7},
      {25, "<pgdn><pgdn><ret>", 24, 7},
      {25, "<pgdn><pgdn><pgup><ret>", 6, 0},
      {50, "<pgdn><pgdn><pgdn><ret>", 49, 32},
  };
  test::for_each_case(cases, [](const auto& c) { return std::to_string(c.lines) + " lines: " + c.keys; }, [&](const auto& c) {
    // The menu starts with 50 rows whatever the length of the list, so the cases with 5000 lines
    // also make it grow.
    Menu* m = make(50, 20, 0x0B, 0x70);
    for (int i = 0; i < c.lines; ++i) menu_item_set(m, i, 0, 0, ("Line " + std::to_string(i)).c_str());
    show(m, 1, 1, 18, 20);
    const ReadResult r = read(m, c.keys, MR_START_AT | MR_KEEP_HIGHLIGHT);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.row, c.row);
    // Starting first_row at -1 makes the check fail if win_view does not fill it in, since 0 is a
    // valid answer.
    int view_rows = 0, view_cols = 0, first_row = -1, first_col = 0;
    win_view(menu_window(m), &view_rows, &view_cols, &first_row, &first_col);
    EXPECT_EQ(first_row, c.first_row);
    // The bar is on the screen, on the line's row of the view.
    EXPECT_EQ(row_text(physical_screen(), 1 + c.row - first_row, 1, 9),
              ("Line " + std::to_string(c.row) + "    ").substr(0, 9));
    EXPECT_EQ(row_attrs(physical_screen(), 1 + c.row - first_row, 1, 1), "70");
    menu_destroy(m);
  });
}

// The outbound list after files were deleted while its view was at the end: the next read
// starts on the new last line and shows the whole shorter list.
TEST_F(MenuTest, ListThatShrankIsShownFromItsFirstLine) {
  Menu* m = make(50, 20, 0x0B, 0x70);
  for (int i = 0; i < 40; ++i) menu_item_set(m, i, 0, 0, ("Line " + std::to_string(i)).c_str());
  show(m, 1, 1, 18, 20);
  ASSERT_EQ(read(m, "<end><ret>", MR_START_AT | MR_KEEP_HIGHLIGHT).row, 39);
  // The view stood at 40 - 18 = 22 after <end>, so the ten lines left are all above it and only a
  // scroll back can show them.
  for (int i = 10; i < 40; ++i) menu_item_set(m, i, 0, 0, nullptr);
  // The unbound q ends the read without moving the bar, so the screen shows what starting on row 9
  // alone has done.
  const ReadResult r = read(m, "q", MR_END_UNBOUND, 9, 0);
  EXPECT_EQ(r.code, KE_MENU_UNBOUND_KEY);
  EXPECT_EQ(r.row, 9);
  EXPECT_EQ(row_text(physical_screen(), 1, 1, 7), "Line 0 ");
  EXPECT_EQ(row_text(physical_screen(), 10, 1, 7), "Line 9 ");
  EXPECT_EQ(row_text(physical_screen(), 11, 1, 7), "       ");
}

TEST_F(MenuTest, MenuGrowsForRowsBelowItsLast) {
  Menu* m = make(3, 12);
  for (int i = 0; i < 3; ++i) menu_item_set(m, i, 0, 0, ("Row " + std::to_string(i)).c_str());
  show(m, 2, 2, 3, 12);
  // Setting an item below the last row makes the menu grow instead of failing, and the handle
  // returned is still the same.
  for (int i = 3; i < 60; ++i) ASSERT_EQ(menu_item_set(m, i, 0, 0, ("Row " + std::to_string(i)).c_str()), m);
  EXPECT_EQ(row_text(physical_screen(), 2, 2, 6), "Row 0 ");
  EXPECT_EQ(row_text(physical_screen(), 5, 2, 6), "......");  // the view keeps its size
  const ReadResult r = read(m, "<end><ret>", MR_START_AT | MR_KEEP_HIGHLIGHT);
  EXPECT_EQ(r.row, 59);
  // The view keeps its three rows, so after <end> it holds rows 57 to 59, the last of them on
  // screen row 4.
  EXPECT_EQ(row_text(physical_screen(), 4, 2, 6), "Row 59");
}

// The outbound list adds its lines while a message window may lie over it: the menu
// grows where it is, under that window, which keeps its text.
TEST_F(MenuTest, MenuGrownUnderAnotherWindowStaysUnderIt) {
  Menu* m = make(2, 12);
  menu_item_set(m, 0, 0, 0, "Row 0");
  menu_item_set(m, 1, 0, 0, "Row 1");
  show(m, 2, 2, 2, 12);
  Window* cover = win_create(1, 6, 0x4F);
  win_display(cover, WhereRecord{1, 0, 3, 5}, 1, 6, 0, 0, BorderRecord{});
  // The call names no window, so it comes right after the cover is displayed and before anything
  // else could become the current one.
  win_put_text(0, 0, 0, "Notice", -1, -1, 0);
  for (int i = 2; i < 40; ++i) ASSERT_EQ(menu_item_set(m, i, 0, 0, ("Row " + std::to_string(i)).c_str()), m);
  menu_item_set(m, 1, 0, 0, "Row one");  // a change under the window shows only beside it
  const ScreenImage& s = physical_screen();
  EXPECT_EQ(row_text(s, 2, 2, 12), "Row 0       ");
  // The menu starts in column 2 and the cover in column 5: three cells of "Row one" show, then the
  // six of "Notice", then blanks of the menu.
  EXPECT_EQ(row_text(s, 3, 2, 12), "RowNotice   ");
  EXPECT_EQ(row_attrs(s, 3, 5, 6), "4F4F4F4F4F4F");
  EXPECT_EQ(current_window(), cover);
  win_activate(menu_window(m));  // the menu's window is still the one below
  EXPECT_EQ(row_text(s, 3, 2, 12), "Row one     ");
  // The cover goes back on top before it is destroyed, so its removal has to uncover the menu's
  // current text.
  win_activate(cover);
  win_destroy(cover);
  EXPECT_EQ(row_text(s, 3, 2, 12), "Row one     ");
  EXPECT_EQ(row_text(s, 4, 2, 6), "......");
}

// A hub's outbound holds more files than a 16-bit row number counts.
TEST_F(MenuTest, MenuHoldsMoreThan65535Rows) {
  constexpr int ROWS = 100000;
  // Starts with a single row, so nearly all of the 100000 rows come from growing.
  Menu* m = make(1, 20);
  for (int i = 0; i < ROWS; ++i) ASSERT_EQ(menu_item_set(m, i, 0, 0, ("Line " + std::to_string(i)).c_str()), m);
  EXPECT_EQ(menu_item_count(m), ROWS);
  show(m, 2, 2, 18, 20);
  ReadResult r = read(m, "<end><up><ret>", MR_START_AT | MR_KEEP_HIGHLIGHT);
  // The last row is 99999 and Up gives 99998. Kept in 16 bits that would turn into 99998 - 65536 =
  // 34462.
  EXPECT_EQ(r.row, ROWS - 2);
  EXPECT_EQ(row_text(physical_screen(), 19, 2, 10), "Line 99999");
  EXPECT_EQ(row_text(physical_screen(), 18, 2, 10), "Line 99998");
  r = read(m, "<pgup><ret>", MR_RESUME);
  EXPECT_EQ(r.row, ROWS - 2 - 18);
}

TEST_F(MenuTest, StaleHandleFailsWithItsCode) {
  Menu* old = menu_create(3, 10, 0x17, 0x70, 0x1F, 0x17);
  ASSERT_EQ(menu_destroy(old), 0);
  // Made after the destroy: it may take the old one's place, never its handle.
  Menu* now = make(3, 10);
  menu_add_item(now, 0, 0, 0, "Item", "i", MA_END_READ);
  // A caller still holding the old handle must not reach the new menu through it, even if both
  // have used the same place.
  EXPECT_NE(now, old);
  EXPECT_FALSE(menu_valid(old));
  EXPECT_EQ(menu_destroy(old), KE_NOT_MENU);
  EXPECT_EQ(menu_add_item(old, 0, 0, 0, "Item", "i", MA_END_READ), nullptr);
  EXPECT_EQ(kit_error(), KE_NOT_MENU);
  EXPECT_EQ(read(old, "").code, KE_NOT_MENU);
  // The item is valid in the new menu, so the error shows that the stale menu handle is checked
  // first.
  EXPECT_EQ(paint_menu_item(old, menu_item_at(now, 0, 0), 1), nullptr);
  EXPECT_EQ(kit_error(), KE_NOT_MENU);
  EXPECT_TRUE(menu_valid(now));
  // The refused calls have left the new menu alone: the "Item" meant for the old handle was not
  // added to it.
  EXPECT_EQ(menu_item_count(now), 1);
}

}  // namespace
}  // namespace zant

namespace zant {
namespace {

// Stands for a screen that sets both switches through guards. Their constructors set the state
// checked below, and their destructors put the former one back at either return.
int list_screen(bool leave_early) {
  ScopedKeepItemForeground keep;
  ScopedShortTerminalRows rows(ShortTerminalRows::DropStatusRow);
  EXPECT_EQ(keep_item_foreground, 1);
  EXPECT_EQ(short_terminal_rows(), ShortTerminalRows::DropStatusRow);
  if (leave_early) return 1;
  {
    // The inner guard saves the state set by the outer one, so leaving this block brings back
    // DropStatusRow and not the state from before the function.
    ScopedShortTerminalRows inner(ShortTerminalRows::DropTitleRow);  // a screen opened from it
    EXPECT_EQ(short_terminal_rows(), ShortTerminalRows::DropTitleRow);
  }
  EXPECT_EQ(short_terminal_rows(), ShortTerminalRows::DropStatusRow);
  return 0;
}

TEST(ScreenSwitchGuards, PutThePreviousStateBackOnEveryWayOut) {
  for (bool early : {true, false}) {
    SCOPED_TRACE(early ? "early return" : "normal end");
    keep_item_foreground = 0;
    // Both start values differ from what list_screen sets, so the checks after the call fail if a
    // guard does not restore them.
    set_short_terminal_rows(ShortTerminalRows::DropTitleRow);
    list_screen(early);
    EXPECT_EQ(keep_item_foreground, 0);
    EXPECT_EQ(short_terminal_rows(), ShortTerminalRows::DropTitleRow);
  }
  // With 1 set beforehand, a guard that simply wrote 0 at its end would be found out, which the
  // loop above cannot do.
  keep_item_foreground = 1;  // a guard inside a screen that already set it keeps it set
  { ScopedKeepItemForeground keep; }
  EXPECT_EQ(keep_item_foreground, 1);
  // This test has no fixture to reset the switch, so it clears it for the tests that follow.
  keep_item_foreground = 0;
}

}  // namespace
}  // namespace zant
