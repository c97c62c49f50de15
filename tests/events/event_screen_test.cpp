// The event screen on the in-memory disk, driven by a key queue.
#include "events/screens/event_screen.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "app/startup.h"
#include "dialog/colors.h"
#include "dialog/help.h"
#include "events/model/event_file.h"
#include "kit/field_editor.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "support/memory_disk.h"
#include "support/queue_backend.h"
#include "support/screen_text.h"
#include "support/table_cases.h"

namespace zant::test {
namespace {

// Keeps the screen and cursor as they were at every key wait.
class RecordingBackend : public QueueBackend {
 public:
  bool next_key(KeyEvent& key) override {
    waits.push_back(last_screen);
    cursors.push_back(last_cursor);
    if (on_wait) on_wait(waits.size());
    return QueueBackend::next_key(key);
  }
  // Called at every key wait with the count of waits so far (another program at work).
  std::function<void(std::size_t)> on_wait;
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
    Program program;
    parse_command_line({}, program);
    apply_look(program);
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
  EXPECT_EQ(row_text(s, 5, 4, 70), "E" + std::string(67, 'x') + "\x10 ");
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
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    backend_.waits.clear();
    backend_.cursors.clear();
    run(c.keys);
    EXPECT_EQ(backend_.cursors.back().row, c.cursor_row);
  });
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

std::string numbered_events(int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) out += "Event " + std::to_string(i) + " 00:00 24:00\r\n";
  return out;
}

// Every event of a long schedule is reached a page of 19 at a time; the frame says which.
TEST_F(EventScreen, PgDnAndPgUpPageThroughEveryEvent) {
  struct Case {
    int events;
    const char* keys;       // then <esc>
    const char* row0;       // the first row at the last key wait
    const char* frame;      // what the bottom line of the frame holds, "" for plain lines
    int cursor_row;         // screen row of the cursor
  } cases[] = {
      {25, "<pgdn>", "Event 20 00:00 24:00", " events 20-25 of 25 ", 3},
      {25, "<pgdn><down><down>", "Event 20 00:00 24:00", " events 20-25 of 25 ", 5},
      {25, "<pgdn><pgdn>", "Event 20 00:00 24:00", " events 20-25 of 25 ", 3},
      {25, "<pgdn><pgup>", "Event 1 00:00 24:00", " events 1-19 of 25 ", 3},
      {25, "<pgup>", "Event 1 00:00 24:00", " events 1-19 of 25 ", 3},
      {40, "<pgdn><pgdn>", "Event 39 00:00 24:00", " events 39-40 of 40 ", 3},
      {40, "<g-pgdn><g-pgdn><g-pgup>", "Event 20 00:00 24:00", " events 20-38 of 40 ", 3},
      // Up and Down still wrap within the page.
      {25, "<pgdn><up>", "Event 20 00:00 24:00", " events 20-25 of 25 ", 21},
      // A full last page: PgDn opens an empty page for new events.
      {38, "<pgdn><pgdn>", "", " new events after 38 ", 3},
      {19, "<pgdn>", "", " new events after 19 ", 3},
      {19, "<pgdn>Event new<down>", "Event new", " events 20-20 of 20 ", 4},
      // Fewer than 19 events: one page, plain frame, PgDn and PgUp change nothing.
      {5, "<pgdn><pgup>", "Event 1 00:00 24:00", "", 3},
  };
  test::for_each_case(cases, [](const auto& c) { return std::to_string(c.events) + " " + c.keys; }, [&](const auto& c) {
    disk_.files.clear();
    disk_.put(EVENT_FILE_NAME, numbered_events(c.events));
    backend_.waits.clear();
    backend_.cursors.clear();
    run((std::string(c.keys) + "<esc>").c_str());
    const ScreenImage& s = backend_.waits.back();
    std::string row0 = row_text(s, 3, 4, 69);
    row0.erase(row0.find_last_not_of(' ') + 1);
    EXPECT_EQ(row0, c.row0);
    const std::string bottom = row_glyphs(s, 22, 3, 72);
    if (*c.frame == '\0') {
      EXPECT_EQ(bottom.find(' '), std::string::npos) << bottom;
    } else {
      EXPECT_NE(bottom.find(c.frame), std::string::npos) << bottom;
    }
    EXPECT_EQ(backend_.cursors.back().row, c.cursor_row);
    EXPECT_EQ(file(), numbered_events(c.events));  // Esc saves nothing
  });
}

// With one page and nowhere to go, PgDn and PgUp do nothing: the edit goes on where it was.
TEST_F(EventScreen, PageKeysWithoutAPageToGoToLeaveTheEditAlone) {
  disk_.put(EVENT_FILE_NAME, "Ev one\r\nEv two\r\n");
  run("<end><pgdn><pgup><g-pgdn>X<down><pgup><end>Y<f10>");
  EXPECT_EQ(file(), "Ev oneX\r\nEv twoY\r\n");
}

TEST_F(EventScreen, RowEditedOnTheSecondPageIsSaved) {
  disk_.put(EVENT_FILE_NAME, numbered_events(25));
  run("<pgdn><down><down><end> X<f10>");
  std::string expected = numbered_events(25);
  const std::string row22 = "Event 22 00:00 24:00";
  expected.replace(expected.find(row22), row22.size(), row22 + " X");
  EXPECT_EQ(file(), expected);
}

TEST_F(EventScreen, RowsTypedOnANewPageFollowTheLastEvent) {
  disk_.put(EVENT_FILE_NAME, numbered_events(19) + "; end\r\n");
  run("<pgdn>Event 20 new<down>Event 21 new<f10>");
  EXPECT_EQ(file(), numbered_events(19) + "Event 20 new\r\nEvent 21 new\r\n; end\r\n");
}

// A failed F10 says why and leaves the screen open with every row as typed: the next F10
// saves them.
TEST_F(EventScreen, FailedSaveSaysWhyAndKeepsTheScreenAndItsRows) {
  disk_.put(EVENT_FILE_NAME, "Ev zero\r\nEv one\r\n");
  disk_.fail("rename", EROFS);
  run("X<down>Y<f10>x<f10>");
  ASSERT_GE(backend_.waits.size(), 3u);
  const ScreenImage& message = backend_.waits[backend_.waits.size() - 2];
  EXPECT_EQ(row_text(message, 18, 10, 60), "bad file" + std::string(52, ' '));
  EXPECT_EQ(row_text(message, 19, 10, 60), "Read-only file system" + std::string(39, ' '));
  const ScreenImage& after = backend_.waits.back();
  EXPECT_FALSE(shows(after, "bad file"));
  EXPECT_EQ(row_text(after, 3, 4, 9), "XEv zero ");
  EXPECT_EQ(row_text(after, 4, 4, 8), "YEv one ");
  EXPECT_EQ(backend_.cursors.back().row, 4);
  EXPECT_EQ(file(), "XEv zero\r\nYEv one\r\n");
}

// A file that cannot be read is no schedule to edit: the screen says why and does not open.
TEST_F(EventScreen, UnreadableFileSaysWhy) {
  disk_.put(EVENT_FILE_NAME, "Ev zero\r\n");
  disk_.fail("open_read", EACCES);
  run("x");
  ASSERT_EQ(backend_.waits.size(), 1u);
  EXPECT_EQ(row_text(backend_.waits[0], 18, 10, 8), "bad file");
  EXPECT_EQ(row_text(backend_.waits[0], 19, 10, 17), "Permission denied");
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

// An event file another program changed while the screen was open is never saved over
// unseen: F10 asks; N keeps the other version and the screen with its rows; F10 and Y then
// replace it, the other version kept as the .bak.
TEST_F(EventScreen, FileChangedByAnotherProgramIsReplacedOnlyWhenAsked) {
  const std::string mine = "; mine\r\nEvent All 00:00 24:00\r\n";
  const std::string other = "; another program's\r\nEvent Mon 01:00 02:00\r\n";
  disk_.put(EVENT_FILE_NAME, mine);
  backend_.on_wait = [&](std::size_t waits) {
    if (waits == 1) disk_.put(EVENT_FILE_NAME, other);
  };
  run("X<f10>n<f10>y");
  bool asked = false;
  for (const ScreenImage& s : backend_.waits) asked = asked || shows(s, "changed by another program");
  EXPECT_TRUE(asked);
  EXPECT_EQ(file(), "; mine\r\nXEvent All 00:00 24:00\r\n");
  EXPECT_EQ(disk_.get(std::string(EVENT_FILE_NAME) + ".bak"), other);
}

TEST_F(EventScreen, FileChangedByAnotherProgramIsKeptWhenTheAnswerIsNo) {
  const std::string other = "; another program's\r\n";
  disk_.put(EVENT_FILE_NAME, "Event All 00:00 24:00\r\n");
  backend_.on_wait = [&](std::size_t waits) {
    if (waits == 1) disk_.put(EVENT_FILE_NAME, other);
  };
  run("X<f10>n<esc>");
  EXPECT_EQ(file(), other);
  EXPECT_FALSE(disk_.has(std::string(EVENT_FILE_NAME) + ".bak"));
}

}  // namespace
}  // namespace zant::test
