// The event screen on the in-memory disk, driven by a key queue.
#include "events/event_screen.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "app/startup.h"
#include "events/event_file.h"
#include "screen/field_editor.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "support/memory_disk.h"
#include "support/queue_backend.h"
#include "support/screen_text.h"

namespace zant::test {
namespace {

// Keeps the screen and cursor as they were at every key wait.
class RecordingBackend : public QueueBackend {
 public:
  bool next_key(KeyEvent& key) override {
    waits.push_back(last_screen);
    cursors.push_back(last_cursor);
    return QueueBackend::next_key(key);
  }
  std::vector<ScreenImage> waits;
  std::vector<CursorState> cursors;
};

bool shows(const ScreenImage& screen, const std::string& text) {
  for (const std::string& row : screen_rows(screen))
    if (row.find(text) != std::string::npos) return true;
  return false;
}

class EventScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    parse_command_line({});
    help_file_path.clear();
    set_program_disk(&disk_);
    cursor_move(0, 0);
    screen_put_char(0, 1, 177, 2000);
    screen_write(24, 0, 24, 79, status_line, 0, 0, 3, 0);
  }
  void TearDown() override { set_program_disk(nullptr); }

  void run(const char* keys) {
    backend_.push_script(keys);
    event_screen();
    EXPECT_EQ(backend_.pending(), 0u);
  }
  std::string file() const { return disk_.get(EVENT_FILE_NAME); }

  MemoryDisk disk_;
  RecordingBackend backend_;
};

TEST_F(EventScreen, WindowAndHintRowThenStatusLineBack) {
  disk_.put(EVENT_FILE_NAME,
            "; schedule\r\nEvent All 00:00 24:00 B\r\nEvent Week 02:00 03:00 %s 100%\r\n" + std::string("E") +
                std::string(99, 'x') + "\r\n");
  run("<esc>");
  ASSERT_FALSE(backend_.waits.empty());
  const ScreenImage& s = backend_.waits[0];
  const std::vector<std::string> rows = screen_rows(s);
  auto repeat = [](const char* glyph, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += glyph;
    return out;
  };
  // Double lines all round; the title centred on the top line.
  EXPECT_EQ(row_glyphs(s, 2, 3, 72), "╔" + repeat("═", 21) + "[ Edit Binkley Event file ]" + repeat("═", 22) + "╗");
  EXPECT_EQ(row_glyphs(s, 3, 3, 72), "║Event All 00:00 24:00 B" + std::string(47, ' ') + "║");
  // A percent sign is shown as itself.
  EXPECT_EQ(row_text(s, 4, 4, 70), "Event Week 02:00 03:00 %s 100%" + std::string(40, ' '));
  // A row longer than its field shows what the field shows: 69 characters, then a blank.
  EXPECT_EQ(row_text(s, 5, 4, 70), "E" + std::string(68, 'x') + " ");
  for (int r = 6; r <= 21; ++r) EXPECT_EQ(row_glyphs(s, r, 3, 72), "║" + std::string(70, ' ') + "║") << r;
  EXPECT_EQ(row_glyphs(s, 22, 3, 72), "╚" + repeat("═", 70) + "╝");
  // Everything outside the frame is the shaded background, untouched.
  EXPECT_EQ(row_text(s, 1, 0, 80), std::string(80, '\xB1'));
  EXPECT_EQ(row_text(s, 23, 0, 80), std::string(80, '\xB1'));
  EXPECT_EQ(row_text(s, 10, 0, 3), std::string(3, '\xB1'));
  EXPECT_EQ(row_text(s, 10, 75, 5), std::string(5, '\xB1'));
  // The window, its frame and its title in colour 3; the hint black on cyan.
  for (int r = 2; r <= 22; ++r) EXPECT_EQ(row_attrs(s, r, 3, 72), [] {
      std::string a;
      for (int i = 0; i < 72; ++i) a += "67";
      return a;
    }()) << r;
  EXPECT_EQ(rows[24].substr(0, 79), " press F1 for event help, F2 for edit help, F10 to quit and save ESC to abort  ");
  std::string cyan;
  for (int i = 0; i < 80; ++i) cyan += "30";
  EXPECT_EQ(attr_rows(s)[24], cyan);
  // The cursor waits at the start of row 0.
  EXPECT_EQ(backend_.cursors[0].row, 3);
  EXPECT_EQ(backend_.cursors[0].col, 4);

  // Afterwards the window is gone and row 24 is the status line again.
  const ScreenImage& after = physical_screen();
  EXPECT_EQ(row_text(after, 10, 0, 80), std::string(80, '\xB1'));
  EXPECT_EQ(row_text(after, 24, 0, 80), status_line);
  EXPECT_EQ(attr_rows(after)[24], cyan);
}

TEST_F(EventScreen, RowsWrapAroundAndHelpKeysKeepTheRow) {
  struct Case {
    const char* keys;
    int cursor_row;  // screen row of the cursor at the last key wait
  } cases[] = {
      {"<up><esc>", 3 + 18},
      {"<up><down><esc>", 3},
      {"<down><down><ret><esc>", 3 + 3},
      {"<down><f1><f2><esc>", 3 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    backend_.waits.clear();
    backend_.cursors.clear();
    run(c.keys);
    EXPECT_EQ(backend_.cursors.back().row, c.cursor_row);
  }
}

TEST_F(EventScreen, F10SavesEveryRowFromAnyRow) {
  disk_.put(EVENT_FILE_NAME, "; head\r\nEv zero\r\nEv one\r\nEv two\r\n");
  run("<down>X<down><down><down><down><down><down>new row<f10>");
  EXPECT_EQ(file(), "; head\r\nEv zero\r\nXEv one\r\nEv two\r\nnew row\r\n");
  EXPECT_EQ(disk_.get(std::string(EVENT_FILE_NAME) + ".bak"), "; head\r\nEv zero\r\nEv one\r\nEv two\r\n");
}

TEST_F(EventScreen, EscLeavesTheFileAsItWas) {
  disk_.put(EVENT_FILE_NAME, "Ev zero\r\nEv one\r\n");
  run("A<down>B<down>C<esc>");
  EXPECT_EQ(file(), "Ev zero\r\nEv one\r\n");
  EXPECT_FALSE(disk_.has(std::string(EVENT_FILE_NAME) + ".bak"));
}

TEST_F(EventScreen, LongLinePassedOverIsSavedWhole) {
  const std::string long_line = "E" + std::string(119, 'v') + "\r\n";
  disk_.put(EVENT_FILE_NAME, long_line + "Ev one\r\n");
  run("<end><left><right><down><up><down><f10>");
  EXPECT_EQ(file(), long_line + "Ev one\r\n");
}

TEST_F(EventScreen, LongLineEditedAtItsEnd) {
  const std::string long_line = "E" + std::string(119, 'v');
  disk_.put(EVENT_FILE_NAME, long_line + "\r\n");
  run("<end>XY<f10>");
  EXPECT_EQ(file(), long_line + "XY\r\n");
  // The field scrolled sideways: the end of the line and the cursor cell after it show.
  const ScreenImage& s = backend_.waits.back();
  EXPECT_EQ(row_text(s, 3, 4, 69).substr(65), "vXY ");
}

TEST_F(EventScreen, CtrlLBlanksToTheEndOfTheRow) {
  disk_.put(EVENT_FILE_NAME, "Event All 00:00 24:00 B\r\n");
  run("<c-right><c-right><c-l><f10>");
  EXPECT_EQ(file(), "Event All\r\n");
}

TEST_F(EventScreen, EmptiedRowIsNotWritten) {
  disk_.put(EVENT_FILE_NAME, "Ev zero\r\nEv one\r\nEv two\r\n");
  run("<down><c-home><f10>");
  EXPECT_EQ(file(), "Ev zero\r\nEv two\r\n");
}

TEST_F(EventScreen, UnreadableFileShowsBadFileAndChangesNothing) {
  disk_.put(EVENT_FILE_NAME, "Ev zero\r\n");
  disk_.fail("read", EIO);
  run("x");
  ASSERT_EQ(backend_.waits.size(), 1u);
  EXPECT_TRUE(shows(backend_.waits[0], "bad file"));
  EXPECT_EQ(file(), "Ev zero\r\n");
  EXPECT_EQ(row_text(physical_screen(), 24, 0, 80), status_line);
}

TEST_F(EventScreen, FailedSaveShowsBadFileAndKeepsTheOldFile) {
  disk_.put(EVENT_FILE_NAME, "Ev zero\r\n");
  disk_.fail("rename", EIO);
  run("X<f10>x");
  EXPECT_TRUE(shows(backend_.waits.back(), "bad file"));
  EXPECT_EQ(file(), "Ev zero\r\n");
}

TEST_F(EventScreen, FieldEditorKeysAreTheDefaultsAfterwards) {
  run("<esc>");
  // Back to the default map: Ctrl-Right blanks the row again, F10 does not end an edit.
  Window* win = win_create(1, 20, 0x07);
  WhereRecord where;
  where.row = 5;
  where.col = 5;
  win_display(win, where, 1, 20, 0, 0, BorderRecord{});
  backend_.push_script("<c-right><f10><ret>");
  FieldSpec spec;
  spec.cols = 20;
  char out[32] = {};
  KeyEvent key;
  EXPECT_EQ(field_edit(win, "some text", out, sizeof out, spec, &key), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(key, keys::ENTER);
  win_destroy(win);
}

}  // namespace
}  // namespace zant::test
