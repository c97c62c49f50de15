/*
 * Drives the screen, cursor, keyboard and break-flag calls and checks what they leave in one
 * shared screen image and cursor. Tests change the screen, then compare characters through
 * row_text and attributes through row_attrs, which gives two hex digits per cell. Constructing a
 * QueueBackend is enough to put it in use, so its scope decides when a test runs with a backend.
 */
#include "kit/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/exit.h"
#include "kit/packed_image.h"
#include "support/queue_backend.h"
#include "support/screen_text.h"

namespace zant {
namespace {

using test::row_attrs;
using test::row_text;

// The physical screen outlives each test, so SetUp refills it with dots in attribute 0x07, and an
// untouched cell shows up as '.' and 07. Cursor shape and visibility are not reset here; a test
// that depends on them must set them first.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (Cell& c : physical_screen().cells) c = Cell{'.', 0x07};
    cursor_move(0, 0);
    kit_set_error(0);
  }
  static const ScreenImage& scr() { return physical_screen(); }
};

TEST_F(ScreenTest, PutCharFillsFromTheCursorOnAcrossRows) {
  cursor_move(0, 78);
  // Foreground 0 and background 1 combine to 0x10, background in the high half. From column 78,
  // four cells take the last two of row 0 and the first two of row 1.
  screen_put_char(0, 1, 177, 4);
  EXPECT_EQ(row_text(scr(), 0, 77, 3), ".\xB1\xB1");
  EXPECT_EQ(row_text(scr(), 1, 0, 3), "\xB1\xB1.");
  EXPECT_EQ(row_attrs(scr(), 1, 0, 3), "101007");
  cursor_move(24, 79);
  screen_put_char(-1, -1, 'x', 10);  // stops at the end of the screen, colours kept
  EXPECT_EQ(scr().at(24, 79), (Cell{'x', 0x07}));
  screen_put_char(0, 1, 'y', 0);
  EXPECT_EQ(scr().at(24, 79).ch, 'x');
}

TEST_F(ScreenTest, StartupShadeFillCoversTheScreen) {
  screen_put_char(0, 1, 177, 2000);
  for (const Cell& c : scr().cells) ASSERT_EQ(c, (Cell{177, 0x10}));
}

TEST_F(ScreenTest, CursorMoveIsClamped) {
  cursor_move(-3, 100);
  EXPECT_EQ(physical_cursor().row, 0);
  EXPECT_EQ(physical_cursor().col, 79);
  cursor_move(30, -1);
  EXPECT_EQ(physical_cursor().row, 24);
  EXPECT_EQ(physical_cursor().col, 0);
}

TEST_F(ScreenTest, CursorShapes) {
  cursor_shape_set(0, 13);
  EXPECT_EQ(physical_cursor().shape, CursorShape::Block);
  EXPECT_TRUE(physical_cursor().visible);
  cursor_shape_set(12, 13);
  EXPECT_EQ(physical_cursor().shape, CursorShape::Underline);
  cursor_hide(true);
  EXPECT_FALSE(physical_cursor().visible);
  cursor_hide(false);
  EXPECT_TRUE(physical_cursor().visible);
  // A first value of 0x20 clears the same visible flag that cursor_hide controls.
  cursor_shape_set(0x20, 0);
  EXPECT_FALSE(physical_cursor().visible);
}

TEST_F(ScreenTest, BoxDrawOutlinesAndRefusesBoxesThatDoNotFit) {
  // Both corners are inclusive, giving rows 1 to 3 and columns 1 to 4. Only the outline is drawn:
  // inner cells keep their dots and attribute 07.
  EXPECT_EQ(box_draw(1, 1, 3, 4, 15, ' ', 0x1E), 0);
  EXPECT_EQ(row_text(scr(), 1, 0, 6), ".\xC9\xCD\xCD\xBB.");
  EXPECT_EQ(row_text(scr(), 2, 0, 6), ".\xBA..\xBA.");
  EXPECT_EQ(row_text(scr(), 3, 0, 6), ".\xC8\xCD\xCD\xBC.");
  EXPECT_EQ(row_attrs(scr(), 2, 0, 6), "071E07071E07");
  EXPECT_EQ(box_draw(5, 5, 6, 6, -1, '#', 0x07), 0);
  EXPECT_EQ(row_text(scr(), 5, 5, 2), "##");
  EXPECT_EQ(row_text(scr(), 6, 5, 2), "##");
  EXPECT_EQ(box_draw(20, 70, 25, 79, 0, ' ', 0x07), 1);
  EXPECT_EQ(box_draw(0, 70, 3, 80, 0, ' ', 0x07), 1);
  EXPECT_EQ(box_draw(3, 3, 3, 8, 0, ' ', 0x07), 1);
}

TEST_F(ScreenTest, AttrFillKeepsCharactersAndHalvesGivenAsMinusOne) {
  screen_write(0, 0, 0, 2, "abc", 0, 0x0E, 0x01, 0);
  // A half given as -1 stays as it was: background 4 turns 0x1E into 0x4E and the dot's 0x07 into
  // 0x47. The result counts the cells covered.
  EXPECT_EQ(screen_attr_fill(0, 1, 0, 3, -1, 4), 3);
  EXPECT_EQ(row_text(scr(), 0, 0, 4), "abc.");
  EXPECT_EQ(row_attrs(scr(), 0, 0, 4), "1E4E4E47");
  EXPECT_EQ(screen_attr_fill(0, 0, 0, 0, 2, -1), 1);
  EXPECT_EQ(row_attrs(scr(), 0, 0, 1), "12");
}

TEST_F(ScreenTest, ScrollUpDownAndClear) {
  for (int r = 0; r < 4; ++r) screen_write(r, 0, r, 1, std::string(2, static_cast<char>('a' + r)).c_str(), 0, 7, 0, 0);
  EXPECT_EQ(screen_scroll(1, 0x30, 0, 0, 3, 1, 0), 1);
  EXPECT_EQ(row_text(scr(), 0, 0, 3), "bb.");
  EXPECT_EQ(row_text(scr(), 2, 0, 3), "dd.");
  EXPECT_EQ(row_text(scr(), 3, 0, 3), "  .");
  EXPECT_EQ(row_attrs(scr(), 3, 0, 2), "3030");
  // A last argument of 1 scrolls down: two blank rows enter at the top, while bb and cc land in
  // rows 2 and 3.
  screen_scroll(2, 0x40, 0, 0, 3, 1, 1);
  EXPECT_EQ(row_text(scr(), 0, 0, 2), "  ");
  EXPECT_EQ(row_text(scr(), 2, 0, 2), "bb");
  EXPECT_EQ(row_text(scr(), 3, 0, 2), "cc");
  // Zero lines clears the whole rectangle. Column 2 lies outside it and keeps 07.
  screen_scroll(0, 0x50, 0, 0, 3, 1, 0);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(row_attrs(scr(), r, 0, 3), "505007");
}

// A length of 0 writes up to the terminator, and a full rectangle ends the write early, so "hello
// world" in five columns returns 5.
TEST_F(ScreenTest, WriteModes) {
  // Status line form: row 24, black on cyan.
  EXPECT_EQ(screen_write(24, 0, 24, 4, "hello world", 0, 0, 3, 0), 5);
  EXPECT_EQ(row_text(scr(), 24, 0, 6), "hello.");
  EXPECT_EQ(row_attrs(scr(), 24, 0, 6), "303030303007");
  // Both colours -1: characters only.
  EXPECT_EQ(screen_write(24, 0, 24, 79, "HE", 0, -1, -1, 0), 2);
  EXPECT_EQ(row_text(scr(), 24, 0, 3), "HEl");
  EXPECT_EQ(row_attrs(scr(), 24, 0, 2), "3030");
  // Row by row inside the rectangle.
  EXPECT_EQ(screen_write(1, 1, 2, 2, "abcde", 0, 7, 0, 0), 4);
  EXPECT_EQ(row_text(scr(), 1, 0, 4), ".ab.");
  EXPECT_EQ(row_text(scr(), 2, 0, 4), ".cd.");
  // Character/attribute pairs.
  EXPECT_EQ(screen_write(3, 0, 3, 79, "x\x1fy\x2e", 2, 0, 0, 2), 2);
  // The length of 2 counted cells, not the four bytes of the two pairs.
  EXPECT_EQ(row_text(scr(), 3, 0, 3), "xy.");
  EXPECT_EQ(row_attrs(scr(), 3, 0, 3), "1F2E07");
}

TEST_F(ScreenTest, SaveAndRestoreRoundTripWithCursor) {
  for (int i = 0; i < SCREEN_CELLS; ++i)
    physical_screen().cells[static_cast<std::size_t>(i)] = Cell{static_cast<std::uint8_t>(i * 7), static_cast<Attr>(i / 90)};
  cursor_move(12, 34);
  // This must be a copy, because scr() refers to the live screen that the fill below overwrites.
  const ScreenImage before = scr();
  SavedScreen saved;
  ASSERT_EQ(screen_save(&saved), 0);
  screen_put_char(1, 1, 'z', 2000);
  cursor_move(0, 0);
  ASSERT_EQ(screen_restore(&saved), 0);
  EXPECT_EQ(scr(), before);
  EXPECT_EQ(physical_cursor().row, 12);
  EXPECT_EQ(physical_cursor().col, 34);
}

TEST_F(ScreenTest, SavedScreenIsInThePackedImageForm) {
  // The fixture's screen: 2000 dots in attribute 7, i.e. one attribute mark and one repeat.
  SavedScreen saved;
  ASSERT_EQ(screen_save(&saved), 0);
  // The size 0x0FA0 is 4000, twice the 2000 cells, and the repeat count 0x07D0 is 2000.
  const std::vector<std::uint8_t> expected = {0xFE, 0xFF, 0xA0, 0x0F, 0xFE, 0x07, 0xFF, 0xD0, 0x07, '.'};
  EXPECT_EQ(saved.packed, expected);
  // And a packed image made elsewhere (a help topic's form) restores as well.
  SavedScreen made;
  made.packed = {0xFE, 0xFF, 0xA0, 0x0F, 0xFE, 0x1E, 'h', 'i', 0xFE, 0x10, 0xFF, 0xCE, 0x07, 0xB1};
  ASSERT_EQ(screen_restore(&made), 0);
  EXPECT_EQ(row_text(scr(), 0, 0, 3), "hi\xB1");
  EXPECT_EQ(row_attrs(scr(), 0, 0, 3), "1E1E10");
  EXPECT_EQ(scr().at(24, 79), (Cell{0xB1, 0x10}));
}

TEST_F(ScreenTest, RestoreOfABadCopyFailsWithCode2AndChangesNothing) {
  SavedScreen saved;
  ASSERT_EQ(screen_save(&saved), 0);
  screen_put_char(1, 1, 'z', 2000);
  const ScreenImage changed = scr();
  SavedScreen truncated = saved;
  // The ten packed bytes shrink to five, the header and a lone attribute marker, so the data can
  // no longer fill the screen.
  truncated.packed.resize(truncated.packed.size() / 2);
  EXPECT_EQ(screen_restore(&truncated), 2);
  EXPECT_EQ(kit_error(), KE_RANGE);
  SavedScreen empty;
  EXPECT_EQ(screen_restore(&empty), 2);
  EXPECT_EQ(scr(), changed);
}

TEST_F(ScreenTest, VideoStateRoundTrip) {
  cursor_move(3, 4);
  cursor_shape_set(0, 13);
  VideoState state;
  ASSERT_EQ(video_state_save(&state), 0);
  cursor_move(20, 20);
  cursor_hide(true);
  ASSERT_EQ(video_state_restore(&state), 0);
  EXPECT_EQ(physical_cursor(), (CursorState{3, 4, true, CursorShape::Block}));
  VideoState bad = state;
  // Nothing but the mode differs from the state that was just restored, so the -1 is down to mode
  // 19.
  bad.mode = 19;
  EXPECT_EQ(video_state_restore(&bad), -1);
}

class MonoBackend : public test::QueueBackend {
 public:
  bool has_color() const override { return false; }
};

TEST_F(ScreenTest, VideoModeFollowsTheBackend) {
  int mode = -1, cols = -1, page = -1;
  EXPECT_EQ(video_mode_get(&mode, &cols, &page), 1);  // no backend: colour
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(cols, 80);
  EXPECT_EQ(page, 0);
  {
    MonoBackend mono;
    EXPECT_EQ(video_mode_get(&mode, &cols, &page), 0);
    EXPECT_EQ(mode, 7);
  }
  test::QueueBackend colour;
  EXPECT_EQ(video_mode_get(nullptr, nullptr, nullptr), 1);
}

class BreakBackend : public test::QueueBackend {
 public:
  void set_break_checking(bool on) override { calls.push_back(on); }
  std::vector<bool> calls;
};

TEST_F(ScreenTest, BreakCheckKeepsFlagAndTellsTheBackend) {
  BreakBackend backend;
  backend.calls.clear();
  // A first argument of 0 reads the flag and 1 sets it; setting returns the earlier value. The
  // expected 0 needs the flag to be off when the test starts, and the last call turns it off
  // again.
  EXPECT_EQ(break_check_set(0, 0), 0);
  EXPECT_EQ(break_check_set(1, 1), 0);
  EXPECT_EQ(break_check_set(0, 0), 1);  // reading does not change it
  EXPECT_EQ(break_check_set(1, 1), 1);  // no change, no call
  EXPECT_EQ(break_check_set(1, 0), 1);
  EXPECT_EQ(backend.calls, (std::vector<bool>{true, false}));
}

TEST_F(ScreenTest, NullCheckReportsChangesSinceThePreviousCall) {
  null_check();  // records
  EXPECT_EQ(null_check(), 0);
  // XOR with a non-zero value changes the byte whatever it held before.
  null_guard_area()[5] ^= 0x55;
  EXPECT_EQ(null_check(), 1);
  EXPECT_EQ(null_check(), 0);  // the changed bytes were recorded
}

TEST_F(ScreenTest, KeyReadPresentsTheScreenAndReturnsTheKey) {
  test::QueueBackend backend;
  backend.push_script("<f1>x");
  screen_write(0, 0, 0, 1, "hi", 0, 7, 0, 0);
  int scan = -1;
  // F1 has no character, so the result is 0 and the scan code 59 identifies it; 'x' returns itself
  // along with scan code 45.
  EXPECT_EQ(key_read(&scan), 0);
  EXPECT_EQ(scan, 59);
  EXPECT_EQ(backend.frames, 1);
  EXPECT_EQ(row_text(backend.last_screen, 0, 0, 2), "hi");
  EXPECT_EQ(key_read(&scan), 'x');
  EXPECT_EQ(scan, 45);
  EXPECT_EQ(key_flush(), 0);
  beep();
  EXPECT_EQ(backend.beeps, 1);
}

TEST(ScreenDeathTest, KeyReadEndsWithStatus4WhenKeysRunOut) {
  // EXPECT_EXIT runs its statement in a child process, so the exit does not end the test run. The
  // first case has a backend with no keys queued, the second no backend at all; both must end with
  // the same status.
  EXPECT_EXIT(
      {
        test::QueueBackend backend;
        key_read(nullptr);
      },
      ::testing::ExitedWithCode(EXIT_SCRIPT_EXHAUSTED), "");
  EXPECT_EXIT(key_read(nullptr), ::testing::ExitedWithCode(EXIT_SCRIPT_EXHAUSTED), "");
}


}  // namespace
}  // namespace zant
