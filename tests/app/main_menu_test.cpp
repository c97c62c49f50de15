/*
 * Drives main_menu() with scripted keys from a queue backend and checks which screens it opens, in
 * which order, and the colors of the last screen drawn. Each stub screen appends its letter to the
 * shared string calls, so a run leaves a trace to compare, and calls has to be cleared before each
 * new run.
 */
#include "app/main_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "app/startup.h"
#include "dialog/colors.h"
#include "dialog/help.h"
#include "support/queue_backend.h"
#include "support/screen_text.h"
#include "support/table_cases.h"

namespace zant {
namespace {

std::string calls;
void options_screen() { calls += "B"; }
void outbound_screen() { calls += "O"; }
void event_screen() { calls += "E"; }

class MainMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    Program program;
    parse_command_line({}, program);
    apply_look(program);
  }
  int run(const char* script) {
    backend.push_script(script);
    return main_menu(MainMenuScreens{options_screen, outbound_screen, event_screen, {}});
  }
  test::QueueBackend backend;
};

TEST_F(MainMenu, EntriesAndHotKeysInEitherCase) {
  struct Case {
    const char* keys;
    const char* calls;
  } cases[] = {
      {"<esc>", ""},
      {"q", ""},
      {"Q", ""},
      {"<up><ret>", ""},  // wraps to Quit ZANT
      {"bB<esc>", "BB"},
      {"oO<esc>", "OO"},
      {"eE<esc>", "EE"},
      {"<ret><down><ret><down><ret><down><ret>", "BOE"},
      // The read starts where the last one ended.
      {"<down><down><ret><ret><esc>", "EE"},
  };
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    calls.clear();
    EXPECT_EQ(run(c.keys), 0);
    EXPECT_EQ(calls, c.calls);
    // Nothing may be left in the queue: a menu that ended early would leave keys unread even if
    // the trace matched.
    EXPECT_EQ(backend.pending(), 0u);
  });
}

TEST_F(MainMenu, F1KeepsTheSameItemCurrent) {
  // No help file: help shows nothing and the loop goes on with Events still current.
  help_file_path.clear();
  EXPECT_EQ(run("<down><down><f1><ret><esc>"), 0);
  EXPECT_EQ(calls, "E");
}

TEST_F(MainMenu, TitleAndStatusLinesAreBlackOnCyan) {
  run("<esc>");
  const auto attrs = test::attr_rows(backend.last_screen);
  std::string cyan;
  // Two hex digits per cell, background 3 (cyan) and foreground 0 (black), so a row is 160
  // characters.
  for (int i = 0; i < 80; ++i) cyan += "30";
  EXPECT_EQ(attrs[0], cyan);
  EXPECT_EQ(attrs[24], cyan);
}

}  // namespace
}  // namespace zant
