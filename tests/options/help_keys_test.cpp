// F1, F2 and F3 everywhere in the options editor ask the help service for the right topic.
// The help file here holds one topic per name the program may ask for, each showing its
// own name, so a screen shows which topic was asked for.
#include <memory>
#include <string>
#include <vector>

#include "dialog/help.h"
#include "help/help_source.h"
#include "options/edit_tools.h"
#include "colors/color_editor.h"
#include "options/group_form.h"
#include "options/list_editor.h"
#include "options/path_picker.h"
#include "options/number_choice.h"
#include "options/options_menu.h"
#include "options/pickers.h"
#include "options_fixture.h"
#include "help/help_viewer.h"

namespace zant {
namespace {

constexpr const char* TOPICS[] = {
    "edit line", "modem help", "dials", "files", "Sysop", "Reader", "BoxType", "Baud", "LockBaud", "TaskView",
    "Multi-tasking", "NoWazoo", "dial", "Dial's", "color help", "Hold",
};

const std::vector<std::uint8_t>& help_bytes() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::string source;
    for (const char* t : TOPICS) source += std::string("=== ") + t + "\n---\ntopic <" + t + ">\n";
    std::vector<HelpFileTopic> topics;
    std::vector<HelpSourceError> errors;
    EXPECT_TRUE(compile_help_source(source, &topics, &errors));
    return write_help_file(topics);
  }();
  return bytes;
}

class HelpKeys : public test::OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    help_forget_index();
    set_help_file_opener([](const std::string&, int*) -> std::unique_ptr<HelpFileSource> {
      return std::make_unique<MemoryHelpSource>(help_bytes());
    });
    help_file_path = "ZANT.HLP";
  }
  void TearDown() override {
    set_help_file_opener(nullptr);
    help_forget_index();
    OptionsTest::TearDown();
  }
  // The topic the last snap shows, or "" for none.
  std::string shown_topic() const {
    if (backend.snaps.empty()) return "";
    for (int r = 0; r < SCREEN_ROWS; ++r) {
      const std::string row = test::row_glyphs(backend.snaps.back(), r, 0, SCREEN_COLS);
      const std::size_t at = row.find("topic <");
      if (at != std::string::npos) return row.substr(at + 7, row.find('>', at) - at - 7);
    }
    return "";
  }
  // Runs screen with the keys, snapping right after the help key; the help window is then
  // left with Esc and the rest of the keys end the screen.
  template <typename Screen>
  std::string topic_for(const char* before, const char* help_key, const char* after, Screen screen) {
    backend.snaps.clear();
    keys(before);
    keys(help_key);
    keys(test::SNAP);
    keys("<esc>");
    keys(after);
    screen();
    EXPECT_EQ(backend.pending(), 0u);
    return shown_topic();
  }
};

TEST_F(HelpKeys, EditLinesAskForTheirKeywordTheEditingHelpAndTheModemHelp) {
  set(KW_SYSOP, "Jo");
  const auto sysop = [this] { edit_text_value(cfg, KW_SYSOP, 80); };
  EXPECT_EQ(topic_for("", "<f1>", "<esc>", sysop), "Sysop");
  EXPECT_EQ(topic_for("", "<f2>", "<esc>", sysop), "edit line");
  EXPECT_EQ(topic_for("", "<f3>", "<esc>", sysop), "modem help");
  // The number field's own window has no title: F1 there is the editor's, for its keyword.
  const auto boxtype = [this] { edit_number_value(cfg, KW_BOXTYPE); };
  EXPECT_EQ(topic_for("", "<f1>", "<esc>", boxtype), "BoxType");
  EXPECT_EQ(topic_for("", "<f3>", "<esc>", boxtype), "modem help");
}

TEST_F(HelpKeys, EditingGoesOnWhereItWasAfterTheHelp) {
  set(KW_SYSOP, "Jo");
  topic_for("<end>", "<f2>", "X<ret>", [this] { edit_text_value(cfg, KW_SYSOP, 80); });
  // F2 also moves a word right, as in every field: the text ends up the same here.
  EXPECT_EQ(value_text(KW_SYSOP), "JoX");
}

TEST_F(HelpKeys, ChoiceListsAndPickersAskForTheKeywordOfTheirItems) {
  // Whatever entry is under the bar, the LockBaud list asks for LockBaud.
  EXPECT_EQ(topic_for("<down><down>", "<f1>", "<esc>", [this] { edit_choice_value(cfg, KW_LOCKBAUD); }), "LockBaud");
  // A picker asks for the keyword under the bar, its mark and padding included.
  set(KW_TASKVIEW);
  EXPECT_EQ(topic_for("", "<f1>", "<esc>", [this] { pick_multitasking(cfg); }), "TaskView");
}

TEST_F(HelpKeys, FormsAndTheOptionsMenuAskForTheRowUnderTheBar) {
  set(ROW_MULTITASKING);
  EXPECT_EQ(topic_for("<down><down><down><down><down><down><down>", "<f1>", "<esc>",
                      [this] { run_group_form(cfg, BINKLEY_SETUP_FORM); }),
            "Multi-tasking");
  EXPECT_EQ(topic_for("<down>", "<f1>", "<esc>n", [this] { options_menu(cfg); }), "dials");
  EXPECT_EQ(topic_for("<down><down><down><down>", "<f1>", "<esc>n", [this] { options_menu(cfg); }), "files");
}

TEST_F(HelpKeys, ListEditorsPathPickerAndColourEditor) {
  // The list asks for its own topic; its entry line, titled " Dial's ", for "Dial's".
  EXPECT_EQ(topic_for("", "<f1>", "<esc>", [this] { edit_list_keyword(cfg, KW_DIAL); }), "dial");
  EXPECT_EQ(topic_for("<ret>", "<f1>", "<esc><esc>", [this] { edit_list_keyword(cfg, KW_DIAL); }), "Dial's");
  EXPECT_EQ(topic_for("<ret>", "<f2>", "<esc><esc>", [this] { edit_list_keyword(cfg, KW_DIAL); }), "edit line");
  // The path line is an edit line like the others, F3 included.
  set(KW_HOLD, "/");
  EXPECT_EQ(topic_for("", "<f1>", "<esc>", [this] { edit_path_value(cfg, KW_HOLD); }), "Hold");
  EXPECT_EQ(topic_for("", "<f3>", "<esc>", [this] { edit_path_value(cfg, KW_HOLD); }), "modem help");
  EXPECT_EQ(topic_for("", "<f1>", "<esc>", [this] { edit_colors(cfg); }), "color help");
}

}  // namespace
}  // namespace zant
