/*
 * Drives help_show through queued keys and compares the screen it leaves with cell-by-cell
 * expectations. Each test writes a small help file, from source text or from a generated grid
 * image, into a directory of its own, queues keys that end in one that closes the window, and then
 * looks at the screen as it was at the last wait for a key. The screen, the cursor, the kit error,
 * the file opener and the loaded help index live outside the fixture, so it resets them around
 * each test. Failing calls are also checked for having shown no window and for leaving their key
 * unread.
 */
#include "help/help_viewer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>

#include "help/help_source.h"
#include "kit/kit.h"
#include "kit/packed_image.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "support/queue_backend.h"
#include "support/screen_text.h"
#include "support/table_cases.h"

namespace zant {
namespace {

namespace fs = std::filesystem;

// Every character of the image tells where it is: row r, column c holds 'A' + r in the
// attribute 0x20 + c, so any cell on the screen names its image cell.
HelpTopic grid_topic(int rows, int cols, int view_rows, int view_cols) {
  HelpTopic t;
  t.name = "GRID";
  t.top = 5;
  t.left = 10;
  // Bottom and right are inclusive. A 4 x 10 view at (5, 10) ends at row 8 and column 19, and its
  // frame lies outside that, on rows 4 and 9 and columns 9 and 20.
  t.bottom = t.top + view_rows - 1;
  t.right = t.left + view_cols - 1;
  t.border = 15;
  t.border_fg = 15;
  t.border_bg = 1;
  t.title_place = HELP_TITLE_NONE;
  t.image_rows = rows;
  t.image_cols = cols;
  std::vector<Cell> cells;
  // Cells go in row by row, so cell (r, c) is element r * cols + c. The largest grid used here, 30
  // x 90, reaches character 'A' + 29 and attribute 0x20 + 89 = 0x79, which both still fit in a
  // byte.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) cells.push_back(Cell{static_cast<std::uint8_t>('A' + r), static_cast<Attr>(0x20 + c)});
  t.image = pack_image(cells);
  return t;
}

class HelpViewer : public ::testing::Test {
 protected:
  // The directory name joins the process id and the test name, so tests running at the same time
  // do not share files. Anything left under that name is removed first.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zant_help_viewer_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The index outlives a help_show call, so one loaded by an earlier test in the same process
    // must go before load counts or rewritten files mean anything.
    help_forget_index();
    set_help_file_opener(nullptr);
    kit_set_error(0);
    cursor_move(0, 0);
    // The shade character makes a touched cell stand out. The copy in before_ has to be taken
    // after this fill, because the tests use it as the picture that closing a window must bring
    // back.
    screen_put_char(0, 1, 177, SCREEN_CELLS);
    before_ = physical_screen();
  }
  void TearDown() override {
    set_help_file_opener(nullptr);
    help_forget_index();
    // With an error code, remove_all reports a failed removal there instead of throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // An existing file of that name is replaced. The stream closes when the function returns, so the
  // bytes are written out before the caller opens the path.
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path p = dir_ / name;
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }

  std::string compile(const std::string& name, const std::string& source) {
    std::vector<HelpFileTopic> topics;
    std::vector<HelpSourceError> errors;
    // EXPECT is used because an ASSERT cannot return from a function that has a result. The test
    // on errors keeps the message from indexing an empty list.
    EXPECT_TRUE(compile_help_source(source, &topics, &errors)) << (errors.empty() ? "" : errors[0].message);
    return write(name, write_help_file(topics));
  }

  // Runs help_show with the keys, then Esc; returns its result.
  int show(const std::string& path, const char* topic, const std::vector<KeyEvent>& keys = {}) {
    // The keys must be queued before the call, since help_show does not return until it reads a
    // leaving key. If it fails early, they stay queued and would reach the next call; calls meant
    // to fail therefore go through fails().
    for (KeyEvent k : keys) backend_.push(k);
    backend_.push(keys::ESC);
    return help_show(path.c_str(), topic, 0, 0, HELP_REMOVE_DESTROY);
  }

  // help_show that must fail: an Esc waits in case it shows a window after all, and
  // must still be waiting afterwards.
  int fails(const std::string& path, const char* topic) {
    backend_.push(keys::ESC);
    const int code = help_show(path.c_str(), topic, 0, 0, HELP_REMOVE_DESTROY);
    EXPECT_EQ(backend_.pending(), 1u) << "a window was shown";
    // Takes the unread Esc back out, so that a test can call fails() or show() again with an empty
    // queue. The check keeps key_read from being called when nothing is waiting.
    if (backend_.pending() == 1) {
      int scan = 0;
      key_read(&scan);
    }
    return code;
  }

  // The screen as it was while the last key was being waited for.
  const ScreenImage& shown() const { return backend_.last_screen; }

  test::QueueBackend backend_;
  fs::path dir_;
  ScreenImage before_{};
};

// The position counts from 1: "3 5" puts the first data cell at screen row 2, column 4. The text
// is 2 rows of 8 cells, so with its frame the window covers rows 1 to 4 and columns 3 to 12.
const std::string SAMPLE_SOURCE = R"(=== @defaults
colors: black on cyan
border: single
border-colors: white on cyan
title-colors: yellow on cyan

=== sample
title: "Hi"
at: 3 5
---
Text {yellow}one{}
└─┘ two
)";

TEST_F(HelpViewer, CompiledTopicShowsItsCellsAndGoesAway) {
  const std::string path = compile("SAMPLE.HLP", SAMPLE_SOURCE);
  ASSERT_EQ(show(path, "sample"), 0);
  const ScreenImage& s = shown();
  EXPECT_EQ(test::row_glyphs(s, 1, 2, 12), "▒┌───Hi───┐▒");
  EXPECT_EQ(test::row_glyphs(s, 2, 2, 12), "▒│Text one│▒");
  EXPECT_EQ(test::row_glyphs(s, 3, 2, 12), "▒│└─┘ two │▒");
  EXPECT_EQ(test::row_glyphs(s, 4, 2, 12), "▒└────────┘▒");
  EXPECT_EQ(test::row_attrs(s, 1, 3, 10), "3F3F3F3F3E3E3F3F3F3F");
  // Two hex digits stand for one cell, background first. The ten cells are the frame (3F), five
  // for "Text " (30), three for the yellow "one" (3E) and the frame again.
  EXPECT_EQ(test::row_attrs(s, 2, 3, 10), "3F3030303030" "3E3E3E" "3F");
  EXPECT_EQ(test::row_attrs(s, 3, 3, 10), "3F30303030303030303F");
  EXPECT_EQ(test::row_attrs(s, 4, 3, 10), "3F3F3F3F3F3F3F3F3F3F");
  EXPECT_EQ(test::row_glyphs(s, 0, 0, 80), test::row_glyphs(before_, 0, 0, 80));
  // Leaving puts back what the window covered.
  EXPECT_EQ(physical_screen(), before_);
  EXPECT_EQ(current_window(), nullptr);
}

TEST_F(HelpViewer, EnterAndKeypadEnterLeaveToo) {
  const std::string path = compile("SAMPLE.HLP", SAMPLE_SOURCE);
  for (KeyEvent leave : {keys::ENTER, keys::KP_ENTER}) {
    SCOPED_TRACE(key_name(leave));
    // No Esc follows here, so the call can return just because this key closes the window; the
    // empty queue afterwards confirms that it was read.
    backend_.push(leave);
    EXPECT_EQ(help_show(path.c_str(), "sample", 0, 0, HELP_REMOVE_DESTROY), 0);
    EXPECT_EQ(backend_.pending(), 0u);
    EXPECT_EQ(physical_screen(), before_);
  }
}

TEST_F(HelpViewer, CursorIsHiddenWhileShownAndPutBackAfterwards) {
  const std::string path = write("GRID.HLP", write_help_file({{grid_topic(10, 30, 4, 10), ""}}));
  const struct {
    const char* keys;
    CursorState before;
  } cases[] = {
      {"", {3, 7, true, CursorShape::Underline}},
      {"<down><down><c-right>", {3, 7, true, CursorShape::Block}},  // the view scrolled
      {"<end>", {20, 1, false, CursorShape::Underline}},
  };
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    // Set straight into the cursor state before each case, so that both a hidden cursor and either
    // shape must come back exactly as they were.
    physical_cursor() = c.before;
    ASSERT_EQ(show(path, "grid", *parse_key_script(c.keys)), 0);
    EXPECT_FALSE(backend_.last_cursor.visible);
    EXPECT_EQ(physical_cursor(), c.before);
  });
}

// Border 0 is single, 15 double, 10 double at top and bottom, 5 double at the sides, and a
// character code draws the frame with that character. Title places 0 to 2 are top centre, right
// and left, and 3 to 5 the same along the bottom.
struct BorderCase {
  const char* what;
  int border, place;
  const char* top;     // the frame row above the data, columns 9-15
  const char* bottom;  // the frame row below
};

TEST_F(HelpViewer, BorderAndTitleFollowTheRecord) {
  const BorderCase cases[] = {
      {"single, title top centred", 0, 0, "┌─T─┐", "└───┘"},
      {"double, title top right", 15, 1, "╔══T╗", "╚═══╝"},
      {"top and bottom double, title top left", 10, 2, "╒T══╕", "╘═══╛"},
      {"left and right double, title bottom centred", 5, 3, "╓───╖", "╙─T─╜"},
      {"title bottom right", 0, 4, "┌───┐", "└──T┘"},
      {"title bottom left", 0, 5, "┌───┐", "└T──┘"},
      {"title place 6 is none", 0, 6, "┌───┐", "└───┘"},
      {"frame of a character", '*', 0, "**T**", "*****"},
  };
  test::for_each_case(cases, [](const auto& c) { return c.what; }, [&](const auto& c) {
    HelpTopic t = grid_topic(1, 3, 1, 3);
    t.border = c.border;
    t.title_place = c.place;
    t.title = "T";
    t.title_fg = 14;
    t.title_bg = 1;
    // Each case rewrites the same path, and the viewer keeps an index by path, so the old index is
    // dropped before the new file is shown.
    help_forget_index();
    const std::string path = write("B.HLP", write_help_file({{t, ""}}));
    ASSERT_EQ(show(path, "grid"), 0);
    // The data is row 5, columns 10 to 12, so the frame's rows are 4 and 6 and its five cells run
    // from column 9 to 13.
    EXPECT_EQ(test::row_glyphs(shown(), 4, 9, 5), c.top);
    EXPECT_EQ(test::row_glyphs(shown(), 6, 9, 5), c.bottom);
    EXPECT_EQ(shown().at(4, 8), before_.at(4, 8));
  });
}

TEST_F(HelpViewer, NoBorderShowsOnlyTheData) {
  HelpTopic t = grid_topic(1, 3, 1, 3);
  t.border = HELP_NO_BORDER;
  t.title = "T";
  // Place 0 would centre the title at the top, but the title belongs to the frame: without a
  // border, row 4 has to stay as it was.
  t.title_place = 0;
  const std::string path = write("N.HLP", write_help_file({{t, ""}}));
  ASSERT_EQ(show(path, "grid"), 0);
  EXPECT_EQ(test::row_glyphs(shown(), 4, 9, 5), test::row_glyphs(before_, 4, 9, 5));
  EXPECT_EQ(test::row_glyphs(shown(), 5, 9, 5), "▒AAA▒");
  EXPECT_EQ(test::row_attrs(shown(), 5, 10, 3), "202122");
}

// Checks that the 4 x 10 view at screen (5, 10) shows image cells from (row, col) on and
// that the frame around it is intact.
void expect_view(const ScreenImage& s, int row, int col) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 10; ++c) {
      const Cell cell = s.at(5 + r, 10 + c);
      // Worked case: with row 6, the view's last line must show 'A' + 6 + 3 = 'J', the last of the
      // ten image rows. With column 20, its last attribute is 0x20 + 20 + 9 = 0x3D. A failed
      // ASSERT leaves this function, not the test that called it.
      ASSERT_EQ(cell.ch, 'A' + row + r) << "screen cell " << r << "," << c;
      ASSERT_EQ(cell.attr, 0x20 + col + c) << "screen cell " << r << "," << c;
    }
  for (int r = 4; r <= 9; ++r) {
    // 0x1F is the frame's white on blue. Image attributes start at 0x20, so image cells that
    // spilled over the frame would be noticed.
    EXPECT_EQ(s.at(r, 9).attr, 0x1F);
    EXPECT_EQ(s.at(r, 20).attr, 0x1F);
  }
}

TEST_F(HelpViewer, KeysMoveTheViewWithinTheImage) {
  // A 10 x 30 image in a 4 x 10 view: rows 0-6 and columns 0-20 can come first.
  const struct {
    const char* keys;
    // The image cell expected in the view's top left corner. Moves are cut off at the limits: two
    // <pgdn> go 0, 4 and then 6 instead of 8, and three <c-right> go 10, 20 and stay at 20.
    // <end><pgup> gives 6 - 4 = 2.
    int row, col;
  } cases[] = {
      {"", 0, 0},
      {"<right>", 0, 1},
      {"<right><right><left>", 0, 1},
      {"<left>", 0, 0},
      {"<down>", 1, 0},
      {"<up>", 0, 0},
      {"<down><down><down><down><down><down><down><down>", 6, 0},
      {"<end>", 6, 0},
      {"<end><home>", 0, 0},
      {"<c-end>", 0, 20},
      {"<c-end><c-home>", 0, 0},
      {"<c-right>", 0, 10},
      {"<c-right><c-right><c-right>", 0, 20},
      {"<c-end><c-left>", 0, 10},
      {"<c-left>", 0, 0},
      {"<pgdn>", 4, 0},
      {"<pgdn><pgdn>", 6, 0},
      {"<end><pgup>", 2, 0},
      {"<pgup>", 0, 0},
      {"<g-right><g-down>", 1, 1},
      {"<g-end><g-pgup><g-pgdn>", 6, 0},
      {"<end><g-home>", 0, 0},
      {"<g-left><g-up>", 0, 0},
      {"x<f1><tab><ins>", 0, 0},
      {"<c-end><end><right><down>", 6, 20},
  };
  // One file serves all cases. Each show opens the topic afresh at its first cell, so no case
  // depends on where the one before it had scrolled.
  const std::string path = write("GRID.HLP", write_help_file({{grid_topic(10, 30, 4, 10), ""}}));
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    auto keys = parse_key_script(c.keys);
    ASSERT_TRUE(keys);
    ASSERT_EQ(show(path, "GRID", *keys), 0);
    expect_view(shown(), c.row, c.col);
  });
}

TEST_F(HelpViewer, GreyControlKeysMoveByWholeViews) {
  const struct {
    // Pairs of character and scan code, with 224 as the character of a grey key. Scan code 116
    // moves a view right (0 to 10), 117 to the right end (20), 115 a view left (20 to 10) and 119
    // back to column 0.
    std::vector<KeyEvent> keys;
    int row, col;
  } cases[] = {
      {{{224, 116}}, 0, 10},
      {{{224, 117}}, 0, 20},
      {{{224, 117}, {224, 115}}, 0, 10},
      {{{224, 117}, {224, 119}}, 0, 0},
  };
  const std::string path = write("GRID.HLP", write_help_file({{grid_topic(10, 30, 4, 10), ""}}));
  test::for_each_case(cases, [](const auto& c) { return c.keys.size(); }, [&](const auto& c) {
    ASSERT_EQ(show(path, "grid", c.keys), 0);
    expect_view(shown(), c.row, c.col);
  });
}

TEST_F(HelpViewer, FirstImageCellComesFromTheRecordAndStaysInside) {
  const struct {
    // Counted from 0 in the topic. Row 9 of a 10-row image would leave three of the four view rows
    // empty, so the viewer goes back to row 6; column 29 becomes 20 in the same way.
    int first_row, first_col;
    int row, col;
  } cases[] = {
      {2, 5, 2, 5},
      {6, 20, 6, 20},
      {9, 29, 6, 20},  // beyond the last place a full view fits
      {-1, -1, 0, 0},  // the record said 0 where counting starts at 1
  };
  test::for_each_case(cases, [](const auto& c) { return testing::Message() << c.first_row << "," << c.first_col; }, [&](const auto& c) {
    HelpTopic t = grid_topic(10, 30, 4, 10);
    t.first_row = c.first_row;
    t.first_col = c.first_col;
    help_forget_index();
    const std::string path = write("START.HLP", write_help_file({{t, ""}}));
    ASSERT_EQ(show(path, "grid"), 0);
    expect_view(shown(), c.row, c.col);
  });
}

TEST_F(HelpViewer, ViewLargerThanTheImageShowsOnlyTheImage) {
  HelpTopic t = grid_topic(2, 3, 10, 20);
  const std::string path = write("SMALL.HLP", write_help_file({{t, ""}}));
  // The window shrinks to the 2 x 3 image, with its frame on rows 4 and 7 and columns 9 and 13.
  // The whole image is in view, so none of these keys has anywhere to go.
  ASSERT_EQ(show(path, "grid", *parse_key_script("<down><right><end><c-end>")), 0);
  EXPECT_EQ(test::row_glyphs(shown(), 4, 9, 5), "╔═══╗");
  EXPECT_EQ(test::row_glyphs(shown(), 5, 9, 5), "║AAA║");
  EXPECT_EQ(test::row_glyphs(shown(), 6, 9, 5), "║BBB║");
  EXPECT_EQ(test::row_glyphs(shown(), 7, 9, 5), "╚═══╝");
  EXPECT_EQ(shown().at(5, 14), before_.at(5, 14));
}

TEST_F(HelpViewer, WholeScreenTopicLosesOnlyItsFrame) {
  HelpTopic t = grid_topic(30, 90, SCREEN_ROWS, SCREEN_COLS);
  // grid_topic placed the view at (5, 10), which would put its bottom at 5 + 25 - 1 = 29, off the
  // screen. All four edges are therefore set again together.
  t.top = 0;
  t.left = 0;
  t.bottom = SCREEN_ROWS - 1;
  t.right = SCREEN_COLS - 1;
  t.title = "T";
  t.title_place = HELP_TITLE_TOP_CENTER;
  const std::string path = write("FULL.HLP", write_help_file({{t, ""}}));
  ASSERT_EQ(show(path, "grid", *parse_key_script("<end><c-end>")), 0);
  // A 30 x 90 image in the 25 x 80 screen scrolls by at most 5 rows and 10 columns. The last
  // screen cell then shows image cell (29, 89), its very last one, and the corner holds data where
  // a frame or title might have been.
  EXPECT_EQ(shown().at(0, 0), (Cell{'A' + 5, 0x20 + 10}));
  EXPECT_EQ(shown().at(24, 79), (Cell{'A' + 29, 0x20 + 89}));
  EXPECT_EQ(physical_screen(), before_);
}

TEST_F(HelpViewer, TopicNamesCountTwelveCharactersInAnyCase) {
  HelpTopic t = grid_topic(1, 3, 1, 3);
  t.name = "EXTRACTPROTO";
  HelpTopic u = grid_topic(1, 3, 1, 3);
  u.name = "DOWNLOADS";
  const std::string path = write("NAMES.HLP", write_help_file({{t, ""}, {u, ""}}));
  const struct {
    // Names are compared by their first 12 characters, without case and without blanks at either
    // end. "ExtractProtocol" is cut to EXTRACTPROTO, while the 11 characters of "EXTRACTPROT"
    // match nothing, as a shorter name is not taken as a prefix. In the padded "Downloads" the
    // 0xFB is the 14th character, beyond the cut.
    const char* topic;
    int code;
  } cases[] = {
      {"ExtractProtocol", 0},
      {"extractprotoxyz", 0},
      {"EXTRACTPROT", KE_HELP_NO_TOPIC},
      {"downloads", 0},
      {"Downloads    \xFB ", 0},
      {"  DownLoads", 0},
      {"Download", KE_HELP_NO_TOPIC},
      {"", KE_HELP_NO_TOPIC},
  };
  test::for_each_case(cases, [](const auto& c) { return c.topic; }, [&](const auto& c) {
    // Cleared so that a code left by the case before cannot pass for this one's.
    kit_set_error(0);
    if (c.code == 0) {
      EXPECT_EQ(show(path, c.topic), 0);
      EXPECT_EQ(backend_.pending(), 0u);
    } else {
      EXPECT_EQ(fails(path, c.topic), c.code);
      EXPECT_EQ(kit_error(), c.code);
      EXPECT_EQ(physical_screen(), before_);
    }
  });
}

TEST_F(HelpViewer, IndexIsReadOnceForTheSameFile) {
  const std::string first = compile("ONE.HLP", SAMPLE_SOURCE);
  const std::string second = compile("TWO.HLP", SAMPLE_SOURCE);
  // The counter runs on across tests, so it is compared with its value at the start instead of
  // with fixed numbers.
  const int loads = help_index_loads();
  ASSERT_EQ(show(first, "sample"), 0);
  ASSERT_EQ(show(first, "SAMPLE"), 0);
  // A topic missing from the loaded index is answered from that index, without reading the file's
  // index again.
  EXPECT_EQ(fails(first, "missing"), KE_HELP_NO_TOPIC);
  EXPECT_EQ(help_index_loads(), loads + 1);
  // The same file named relative to the current directory is the same file.
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  // EXPECT, not ASSERT, between the two directory changes: returning here would leave the process
  // inside a directory that the teardown removes.
  EXPECT_EQ(show("ONE.HLP", "sample"), 0);
  // There is no directory "sub", so the path has to be simplified as text before it is opened or
  // compared.
  EXPECT_EQ(show("./sub/../ONE.HLP", "sample"), 0);
  fs::current_path(cwd);
  EXPECT_EQ(help_index_loads(), loads + 1);
  // Another file replaces the index; going back loads the first again.
  ASSERT_EQ(show(second, "sample"), 0);
  EXPECT_EQ(help_index_loads(), loads + 2);
  ASSERT_EQ(show(first, "sample"), 0);
  EXPECT_EQ(help_index_loads(), loads + 3);
}

TEST_F(HelpViewer, RelativePathStartsAtTheCurrentDirectory) {
  compile("ZANT.HLP", SAMPLE_SOURCE);
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  // The result is kept and checked once the old directory is current again.
  const int shown_code = show("ZANT.HLP", "sample");
  fs::current_path(cwd);
  EXPECT_EQ(shown_code, 0);
  EXPECT_EQ(test::row_glyphs(shown(), 2, 3, 10), "│Text one│");
}

TEST_F(HelpViewer, FileFailingItsHeaderKeepsNoIndex) {
  std::vector<std::uint8_t> bytes = write_help_file({{grid_topic(1, 3, 1, 3), ""}});
  // The version is stored low byte first, so bytes 00 02 read as 0x0200. Setting byte 23 to 01
  // further down makes it 0x0100, which is accepted.
  bytes[22] = 0x00;
  bytes[23] = 0x02;  // version 0x0200
  const std::string path = write("V2.HLP", bytes);
  const int loads = help_index_loads();
  EXPECT_EQ(fails(path, "grid"), KE_HELP_VERSION);
  EXPECT_EQ(fails(path, "grid"), KE_HELP_VERSION);
  // A failed attempt counts as a load too. Two of them show that the second request went back to
  // the file instead of reusing anything from the first.
  EXPECT_EQ(help_index_loads(), loads + 2);
  // Once repaired, the very next request reads it.
  bytes[23] = 0x01;
  write("V2.HLP", bytes);
  EXPECT_EQ(show(path, "grid"), 0);
}

TEST_F(HelpViewer, DamagedIndexOfAnotherFileDropsTheOldOne) {
  const std::string good = compile("GOOD.HLP", SAMPLE_SOURCE);
  ASSERT_EQ(show(good, "sample"), 0);
  const std::string bad = write("BAD.HLP", {'n', 'o', 't'});
  EXPECT_EQ(fails(bad, "sample"), KE_HELP_DAMAGED);
  // Taken after the failed load, so the one further load counted below is the good file being read
  // again.
  const int loads = help_index_loads();
  ASSERT_EQ(show(good, "sample"), 0);
  EXPECT_EQ(help_index_loads(), loads + 1);
}

TEST_F(HelpViewer, FailuresShowNothingAndSetKitError) {
  std::vector<std::uint8_t> good = write_help_file({{grid_topic(1, 3, 1, 3), ""}});
  // Finds where the topic's record starts, from the index entry that begins at byte 32. The two
  // bytes are joined low byte first: 0x34 0x12 would give 0x1234.
  const std::size_t topic_at = static_cast<std::size_t>(good[32 + 18] | (good[32 + 19] << 8));
  std::vector<std::uint8_t> other_name = good;
  // Changes the name inside the record while the index still says GRID. The lookup succeeds, and
  // the mismatch is noticed when the record itself is read.
  other_name[topic_at + 5] = 'X';
  std::vector<std::uint8_t> short_data = good;
  short_data.resize(topic_at + 62 + 2);
  short_data[28] = short_data[29] = short_data[30] = short_data[31] = 0;
  std::vector<std::uint8_t> signature = good;
  signature[0] = 'b';

  const struct {
    const char* what;
    // The files are written while the table is being built, so they all exist before the first
    // case runs.
    std::string path;
    const char* topic;
    int code;
  } cases[] = {
      {"empty path", "", "grid", KE_HELP_NOT_FOUND},
      {"no such file", (dir_ / "NONE.HLP").string(), "grid", KE_HELP_NOT_FOUND},
      {"a directory on the way is a file", write("F", good) + "/ZANT.HLP", "grid", KE_HELP_NOT_FOUND},
      {"a directory", dir_.string(), "grid", KE_HELP_OPEN},
      {"no such topic", write("G.HLP", good), "other", KE_HELP_NO_TOPIC},
      {"record of another topic", write("O.HLP", other_name), "grid", KE_HELP_DAMAGED},
      {"image cut short", write("S.HLP", short_data), "grid", KE_HELP_DAMAGED},
      {"not a help file", write("X.HLP", signature), "grid", KE_HELP_DAMAGED},
      {"empty file", write("E.HLP", {}), "grid", KE_HELP_DAMAGED},
  };
  test::for_each_case(cases, [](const auto& c) { return c.what; }, [&](const auto& c) {
    kit_set_error(0);
    EXPECT_EQ(fails(c.path, c.topic), c.code);
    EXPECT_EQ(kit_error(), c.code);
    EXPECT_EQ(physical_screen(), before_);
    EXPECT_EQ(current_window(), nullptr);
  });
  // Called directly because fails() takes a std::string, which cannot be made from a null pointer.
  // No Esc is queued, so the call has to return without waiting for a key.
  kit_set_error(0);
  EXPECT_EQ(help_show(nullptr, "grid", 0, 0, HELP_REMOVE_DESTROY), KE_HELP_NOT_FOUND);
}

TEST_F(HelpViewer, UnreadableFileIsAnOpenError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string path = write("LOCKED.HLP", write_help_file({{grid_topic(1, 3, 1, 3), ""}}));
  // The teardown can still delete the file: removing it needs rights on the directory, not on the
  // file.
  fs::permissions(path, fs::perms::none);
  EXPECT_EQ(fails(path, "grid"), KE_HELP_OPEN);
}

TEST_F(HelpViewer, TooManyOpenFilesIsCode201) {
  const std::string path = write("Z.HLP", write_help_file({{grid_topic(1, 3, 1, 3), ""}}));
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  // Only the soft limit goes down. The hard limit stays, which is what lets an ordinary process
  // raise the soft one again afterwards.
  low.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> held;
  const int base = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(base, 0);
  held.push_back(base);
  // Duplicates the descriptor until the limit refuses another, so help_show finds none left,
  // however many the process already had open.
  for (int fd; (fd = ::dup(base)) >= 0;) held.push_back(fd);
  // Both results are kept in variables until the descriptors are closed and the limit is back,
  // since reporting and the teardown may need to open files themselves.
  const int code = fails(path, "grid");
  const int error = kit_error();
  for (int fd : held) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(code, KE_HELP_TOO_MANY_FILES);
  EXPECT_EQ(error, KE_HELP_TOO_MANY_FILES);
}

TEST_F(HelpViewer, OpenerSeesEveryOpen) {
  const std::string path = compile("C.HLP", SAMPLE_SOURCE);
  int opens = 0;
  // Counts and then passes the request on to the normal opener, so the files are really read. The
  // lambda refers to a local variable and so must not stay installed after the test; it is
  // replaced below, and the teardown resets the opener in any case.
  set_help_file_opener([&](const std::string& p, int* code) {
    ++opens;
    return open_help_file(p, code);
  });
  ASSERT_EQ(show(path, "sample"), 0);
  ASSERT_EQ(show(path, "sample"), 0);
  // One open for the index, one per topic shown.
  EXPECT_EQ(opens, 3);
  // The index for this path is already loaded, so the refusal meets the open for the topic itself,
  // and its code must come back unchanged.
  set_help_file_opener([](const std::string&, int* code) {
    *code = KE_HELP_OPEN;
    return std::unique_ptr<HelpFileSource>();
  });
  EXPECT_EQ(fails(path, "sample"), KE_HELP_OPEN);
}

TEST_F(HelpViewer, OutOfMemoryWhileLoadingIsCode1) {
  class Exhausted : public HelpFileSource {
   public:
    // A size above zero gives the loader something to read, so that it reaches read_at and the
    // exception. help_show has to turn that into a code instead of letting it through.
    std::uint64_t size() const override { return 4096; }
    bool read_at(std::uint64_t, std::span<std::uint8_t>) override { throw std::bad_alloc(); }
  };
  set_help_file_opener([](const std::string&, int*) { return std::unique_ptr<HelpFileSource>(new Exhausted); });
  // The path need not exist, because the opener above ignores it.
  EXPECT_EQ(fails("/any/ZANT.HLP", "grid"), KE_NO_MEMORY);
  EXPECT_EQ(kit_error(), KE_NO_MEMORY);
}

TEST_F(HelpViewer, BuiltHelpFileHoldsTheProgramsFirstTopics) {
  for (const char* topic : {"opening", "edit line", "modem help"}) {
    SCOPED_TRACE(topic);
    EXPECT_EQ(show(ZANT_HLP_PATH, topic), 0);
    EXPECT_EQ(backend_.pending(), 0u);
  }
  // Shown once more because the loop ended on another topic and shown() holds just the latest
  // screen.
  ASSERT_EQ(show(ZANT_HLP_PATH, "opening"), 0);
  const std::string title = " The Main Menu ";
  bool found = false;
  // Looks through every row until the title turns up, so the test does not depend on where the
  // topic is placed. The blanks around the title are part of the match.
  for (int r = 0; r < SCREEN_ROWS && !found; ++r)
    found = test::row_glyphs(shown(), r, 0, 80).find(title) != std::string::npos;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace zant
