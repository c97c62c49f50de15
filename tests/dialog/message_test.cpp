/*
 * Feeds scripted keys to the message dialogs and checks both the answer they return and the text
 * they leave on an 80 by 25 screen. Keys are pushed before the call, because the dialog reads them
 * itself and returns once it has an answer. What the operator saw is read from the backend's
 * last_screen, while physical_screen() shows what remains after the window is gone. Two tests
 * derive a backend that records the rows at every key wait, which gives the order in which the
 * windows came up. The help path and the missing-help text are shared by the whole program, so a
 * test that sets them affects later ones.
 */
#include "dialog/message.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/startup.h"
#include "dialog/colors.h"
#include "dialog/help.h"
#include "kit/screen.h"
#include "support/queue_backend.h"
#include "support/screen_text.h"
#include "support/table_cases.h"

namespace zant {
namespace {

TEST(Ask, ReturnsTheKeyLowerCased) {
  struct Case {
    const char* keys;
    int answer;
  } cases[] = {{"Y", 'y'}, {"y", 'y'}, {"N", 'n'}, {"<ret>", 13}, {"<esc>", 27}, {"<f2>", 0}, {"7", '7'},
               // F1 is no answer: it shows help and the question waits on.
               {"<f1>y", 'y'}, {"<f1><f1>n", 'n'}};
  test::QueueBackend backend;
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    backend.push_script(c.keys);
    EXPECT_EQ(ask("Save the Configuration file??   (Y) to save, any other key to bypass.. "), c.answer);
  });
}

TEST(Ask, DrawsTheMessageWindowOverWhateverIsThereAndRemovesIt) {
  test::QueueBackend backend;
  screen_put_char(0, 1, 177, 2000);  // anything under the window
  // A copy, not a reference: the screen itself changes while the window is up, and the last check
  // compares it with this image.
  const ScreenImage before = physical_screen();
  backend.push_script("x");
  // About 90 characters: two rows of the window.
  ask("Your config file contains more then ten Address's. Only the first ten will be saved.. ");
  const auto attrs = test::attr_rows(backend.last_screen);
  // The frame takes columns 9 to 70 and the text columns 10 to 69, hence 62 and 60 characters.
  // Code 218 is the upper left corner of a single-line frame.
  const std::string top = test::row_text(backend.last_screen, 17, 9, 62);
  EXPECT_EQ(top.size(), 62u);
  EXPECT_EQ(static_cast<unsigned char>(top[0]), 218);
  EXPECT_NE(top.find("Message Window"), std::string::npos);
  EXPECT_EQ(test::row_text(backend.last_screen, 18, 10, 60),
            "Your config file contains more then ten Address's. Only the ");
  // The message has 86 characters: 60 fill row 18 and the other 26 are followed by 34 blanks here.
  EXPECT_EQ(test::row_text(backend.last_screen, 19, 10, 60), "first ten will be saved.. " + std::string(34, ' '));
  EXPECT_EQ(test::row_text(backend.last_screen, 20, 10, 60), std::string(60, ' '));
  // Two hex digits stand for one cell, so column 10 starts at digit 20 and column 9 at digit 18.
  // Text is red on grey (74), the frame grey on red (47).
  EXPECT_EQ(attrs[18].substr(20, 2), "74");
  EXPECT_EQ(attrs[17].substr(18, 2), "47");
  EXPECT_EQ(physical_screen(), before);
}

TEST(AskFailure, TheReasonStandsOnTheLineAfterTheMessage) {
  struct Case {
    int error;
    const char* second;
  } cases[] = {
      {EROFS, "Read-only file system"},
      {ENOSPC, "No space left on device"},
      {0, ""},
  };
  // Error 0 means there is no reason to give: the second row must then be 60 blanks.
  test::QueueBackend backend;
  test::for_each_case(cases, [](const auto& c) { return c.second; }, [&](const auto& c) {
    backend.push_script("Y");
    EXPECT_EQ(ask_failure("bad file", c.error), 'y');
    EXPECT_EQ(test::row_text(backend.last_screen, 18, 10, 60), "bad file" + std::string(52, ' '));
    const std::string second = c.second;
    EXPECT_EQ(test::row_text(backend.last_screen, 19, 10, 60), second + std::string(60 - second.size(), ' '));
  });
}

// Esc drops just the equal notices that follow directly. In the second case it answers the first
// Dial and skips two, yet the Dial after the Macros is shown again.
TEST(ShowNotices, EscSkipsTheRepeatsOfTheNoticeItAnswers) {
  const std::vector<std::string> notices = {"too many Dial", "too many Dial", "too many Dial", "too many Macro",
                                            "too many Macro", "too many Dial"};
  struct Case {
    const char* keys;
    std::vector<std::string> shown;
  } cases[] = {
      {"<ret><ret><ret><ret><ret><ret>", notices},
      {"<esc><ret><ret><ret>", {"too many Dial", "too many Macro", "too many Macro", "too many Dial"}},
      {"<ret><esc><esc><esc>", {"too many Dial", "too many Dial", "too many Macro", "too many Dial"}},
      {"x<esc><ret><esc><ret>", {"too many Dial", "too many Dial", "too many Macro", "too many Macro", "too many Dial"}},
  };
  // Keeps the notice on the screen at every key wait.
  struct NoticeBackend : test::QueueBackend {
    bool next_key(KeyEvent& key) override {
      std::string text = test::row_text(last_screen, 18, 10, 14);
      // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
      // erased.
      text.erase(text.find_last_not_of(' ') + 1);
      shown.push_back(text);
      return QueueBackend::next_key(key);
    }
    std::vector<std::string> shown;
  };
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    NoticeBackend backend;
    backend.push_script(c.keys);
    show_notices(notices);
    EXPECT_EQ(backend.shown, c.shown);
    // Keys and shown notices must match in number; a key left over would mean that one notice too
    // many was skipped.
    EXPECT_EQ(backend.pending(), 0u);
  });
}

// Without a help file, F1 at a question gives one notice naming where it was looked for,
// and the question is asked on.
TEST(Ask, F1WithoutAHelpFileSaysWhereItWasLookedFor) {
  struct NoticeBackend : test::QueueBackend {
    bool next_key(KeyEvent& key) override {
      rows.push_back(test::row_text(last_screen, 18, 10, 60) + test::row_text(last_screen, 19, 10, 60));
      return QueueBackend::next_key(key);
    }
    std::vector<std::string> rows;
  };
  NoticeBackend backend;
  // With no path to a help file, F1 has to fall back on the missing-help text.
  help_file_path.clear();
  const std::string text = help_missing_text("/usr/bin:/bin", {"/opt/zant/share/zant", "/opt/zant/bin"});
  EXPECT_EQ(text,
            "No help: ZANT.HLP is not in the current folder, the PATH folders, /opt/zant/share/zant or "
            "/opt/zant/bin");
  set_help_missing_text(text);
  backend.push_script("<f1><f1>xy");
  EXPECT_EQ(ask("Path does not exist, create it??  (Y/N)"), 'y');
  // Reset before the ASSERT below, which leaves the test at once when it fails and would let the
  // text reach later tests.
  set_help_missing_text("");
  ASSERT_EQ(backend.rows.size(), 4u);
  EXPECT_EQ(backend.rows[0].substr(0, 39), "Path does not exist, create it??  (Y/N)");
  // F1 on the notice itself asks for nothing more; x closes it and the question is back.
  EXPECT_EQ(backend.rows[1].substr(0, 46), "No help: ZANT.HLP is not in the current folder");
  EXPECT_EQ(backend.rows[2].substr(0, 46), "No help: ZANT.HLP is not in the current folder");
  EXPECT_EQ(backend.rows[3].substr(0, 39), "Path does not exist, create it??  (Y/N)");
  EXPECT_EQ(backend.pending(), 0u);
}

// Both calls return the same record, so the second overwrites the first position. A caller that
// needs two positions at a time must copy the first.
TEST(WindowAt, OneRecordHoldsTheLastPosition) {
  const WhereRecord& a = window_at(3, 4);
  const WhereRecord& b = window_at(18, 10);
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.row, 18);
  EXPECT_EQ(a.col, 10);
}

}  // namespace
}  // namespace zant
