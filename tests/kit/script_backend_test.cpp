/*
 * Checks a backend that feeds the program keys from a script and keeps the frames it is shown as
 * text. Most tests install it with set_backend, write to the shared screen, let key_read or
 * screen_present produce frames, and compare the text the backend gives back. They end with
 * set_backend(nullptr), because a local smart pointer owns the backend. The last two tests run
 * their body in a child process, since what they check ends the program.
 */
#include "kit/script_backend.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kit/screen.h"
#include "support/screen_text.h"

namespace zant {
namespace {

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A newline closes a line, so "a\n\n" gives "a" and "", and the final newline adds no further
// entry.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto nl = text.find('\n', start);
    out.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return out;
}

class ScriptBackendTest : public ::testing::Test {
 protected:
  // The physical screen outlives each test, so text left by one test would show up in the frames
  // of the next.
  void SetUp() override {
    for (Cell& c : physical_screen().cells) c = Cell{' ', 0x07};
    cursor_move(0, 0);
  }
};

TEST_F(ScriptBackendTest, GivesKeysInOrderThenRunsOut) {
  std::string error;
  // The line break between <f1> and <esc> gives no key: the script holds three keys, not four.
  auto backend = ScriptBackend::from_text("a<f1>\n<esc>", &error);
  ASSERT_TRUE(backend) << error;
  KeyEvent key;
  ASSERT_TRUE(backend->next_key(key));
  EXPECT_EQ(key, (KeyEvent{'a', 30}));
  EXPECT_EQ(backend->flush_keys(), 0);  // the script's keys are kept
  ASSERT_TRUE(backend->next_key(key));
  EXPECT_EQ(key, (KeyEvent{0, 59}));
  ASSERT_TRUE(backend->next_key(key));
  EXPECT_EQ(key, (KeyEvent{27, 1}));
  EXPECT_FALSE(backend->next_key(key));
  EXPECT_EQ(backend->keys_left(), 0u);
  EXPECT_TRUE(backend->has_color());
}

TEST_F(ScriptBackendTest, CtrlLIsARedrawRequestUnlessAScreenTakesItAsAKey) {
  std::string error;
  auto backend = ScriptBackend::from_text("<c-l>a<c-l>b<c-l>", &error);
  ASSERT_TRUE(backend) << error;
  KeyEvent key;
  // The leading Ctrl-L is consumed and counted inside this call, which goes on to return the a
  // after it.
  ASSERT_TRUE(backend->next_key(key));
  EXPECT_EQ(key, (KeyEvent{'a', 30}));
  EXPECT_EQ(backend->redraws(), 1);
  {
    ScopedCtrlLKey ctrl_l;
    EXPECT_TRUE(ctrl_l_is_key());
    ASSERT_TRUE(backend->next_key(key));
    EXPECT_EQ(key, keys::CTRL_L);
    ASSERT_TRUE(backend->next_key(key));
    EXPECT_EQ(key, (KeyEvent{'b', 48}));
  }
  EXPECT_FALSE(ctrl_l_is_key());
  // The last Ctrl-L is a redraw; then the script has run out.
  EXPECT_FALSE(backend->next_key(key));
  // Only the first and last of the three Ctrl-L count; the middle one was returned as a key.
  EXPECT_EQ(backend->redraws(), 2);
}

TEST_F(ScriptBackendTest, BadScriptIsRefused) {
  std::string error;
  EXPECT_FALSE(ScriptBackend::from_text("<nokey>", &error));
  // The error text has to name the key that was not understood.
  EXPECT_NE(error.find("nokey"), std::string::npos);
  EXPECT_FALSE(ScriptBackend::load("/nonexistent/keys", &error));
}

TEST_F(ScriptBackendTest, ScreenOutputIsTheFrameOfTheLastKeyWait) {
  auto backend = ScriptBackend::from_text("x", nullptr);
  set_backend(backend.get());
  // The three bytes are code page 437 box characters, which screen_text gives back as UTF-8.
  // Colours 0x0E on 1 make attribute 1E for these nine cells.
  screen_write(0, 0, 0, 79, "first \xC9\xCD\xBB", 0, 0x0E, 1, 0);
  // A cell holding character 0 reads as a blank, so row 2 has six blanks before the z. Blanks at
  // the end of a row are cut.
  physical_screen().at(2, 5) = Cell{0x00, 0x70};
  physical_screen().at(2, 6) = Cell{'z', 0x70};
  EXPECT_EQ(key_read(nullptr), 'x');
  screen_write(0, 0, 0, 4, "later", 0, 7, 0, 0);
  screen_present();  // shown, but the program did not wait at this frame
  const auto text = lines_of(backend->screen_text());
  ASSERT_EQ(text.size(), 25u);
  EXPECT_EQ(text[0], "first ╔═╗");
  EXPECT_EQ(text[1], "");
  EXPECT_EQ(text[2], "      z");
  const auto attrs = lines_of(backend->attrs_text());
  ASSERT_EQ(attrs.size(), 25u);
  EXPECT_EQ(attrs[0].size(), 160u);
  EXPECT_EQ(attrs[0].substr(0, 20), "1E1E1E1E1E1E1E1E1E07");
  // Each cell takes two hex digits, so offset 8 is column 4: one untouched 07, then the two cells
  // set to 70.
  EXPECT_EQ(attrs[2].substr(8, 6), "077070");
  set_backend(nullptr);
}

TEST_F(ScriptBackendTest, FramesOutputListsEveryFrameWithTheKeyThatFollowed) {
  auto backend = ScriptBackend::from_text("a<ret>", nullptr);
  set_backend(backend.get());
  screen_write(0, 0, 0, 0, "1", 0, 7, 0, 0);
  key_read(nullptr);
  screen_write(0, 0, 0, 0, "2", 0, 7, 0, 0);
  screen_present();
  key_read(nullptr);
  KeyEvent key;
  screen_present();
  EXPECT_FALSE(backend->next_key(key));
  const auto lines = lines_of(backend->frames_text());
  ASSERT_EQ(lines.size(), 4u * 26u);
  EXPECT_EQ(lines[0], "--- frame 1, then key a");
  EXPECT_EQ(lines[1], "1");
  EXPECT_EQ(lines[26], "--- frame 2");
  // key_read adds a frame of its own even though screen_present has just shown the same picture as
  // frame 2.
  EXPECT_EQ(lines[52], "--- frame 3, then key <ret>");
  EXPECT_EQ(lines[53], "2");
  EXPECT_EQ(lines[78], "--- frame 4, then end of script");
  set_backend(nullptr);
}

TEST_F(ScriptBackendTest, OutputsAreWrittenByTheExitHooks) {
  const std::string dir = ::testing::TempDir();
  const std::string screen = dir + "sb_screen", attrs = dir + "sb_attrs", frames = dir + "sb_frames";
  // With an old file gone, what is read below can only come from this run.
  std::remove(screen.c_str());
  auto backend = ScriptBackend::from_text("", nullptr);
  backend->set_outputs(screen, attrs, frames);
  set_backend(backend.get());
  screen_write(3, 0, 3, 79, "hello", 0, 7, 0, 0);
  screen_present();
  run_exit_hooks();
  EXPECT_EQ(lines_of(read_all(screen))[3], "hello");
  EXPECT_EQ(read_all(screen), backend->screen_text());
  EXPECT_EQ(read_all(attrs), backend->attrs_text());
  EXPECT_EQ(read_all(frames), backend->frames_text());
  set_backend(nullptr);
}

TEST_F(ScriptBackendTest, WithoutFramesOutputOnlyTheNeededFramesAreKept) {
  auto backend = ScriptBackend::from_text("ab", nullptr);
  backend->set_outputs(::testing::TempDir() + "sb_keep_screen", "", "");
  set_backend(backend.get());
  screen_write(0, 0, 0, 79, "one", 0, 7, 0, 0);
  key_read(nullptr);
  screen_write(0, 0, 0, 79, "two", 0, 7, 0, 0);
  key_read(nullptr);
  screen_write(0, 0, 0, 79, "three", 0, 7, 0, 0);
  screen_present();
  // Of three frames only the one at the second key_read is kept; "three" was presented after it.
  EXPECT_EQ(backend->frames().size(), 1u);
  EXPECT_EQ(lines_of(backend->screen_text())[0], "two");
  set_backend(nullptr);
}

TEST(ScriptBackendDeathTest, RunningOutOfKeysWritesTheOutputsAndEndsWithStatus4) {
  const std::string screen = ::testing::TempDir() + "sb_exhausted_screen";
  std::remove(screen.c_str());
  // The child writes the file and the parent reads it afterwards. The blanks after "again"
  // overwrite the end of "waiting".
  EXPECT_EXIT(
      {
        auto backend = ScriptBackend::from_text("q", nullptr);
        backend->set_outputs(screen, "", "");
        set_backend(backend.get());
        screen_write(0, 0, 0, 79, "waiting", 0, 7, 0, 0);
        key_read(nullptr);
        screen_write(0, 0, 0, 79, "again  ", 0, 7, 0, 0);
        key_read(nullptr);
      },
      ::testing::ExitedWithCode(EXIT_SCRIPT_EXHAUSTED), "");
  const auto lines = lines_of(read_all(screen));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "again");
}

TEST(ScriptBackendDeathTest, CtrlCWithBreakCheckingOnEndsTheProgram) {
  EXPECT_EXIT(
      {
        auto backend = ScriptBackend::from_text("<c-c>", nullptr);
        set_backend(backend.get());
        break_check_set(1, 1);
        key_read(nullptr);
      },
      ::testing::ExitedWithCode(EXIT_INTERRUPTED), "");
}

}  // namespace
}  // namespace zant
