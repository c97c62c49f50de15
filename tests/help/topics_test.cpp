// The built ZANT.HLP against the topics the program asks for. The names come from the
// program's own tables, so a new keyword, form row or screen without a topic fails here.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dialog/message.h"
#include "config/config_file.h"
#include "config/keywords.h"
#include "options/edit_tools.h"
#include "options/group_form.h"
#include "options/list_editor.h"
#include "options/options_menu.h"
#include "help/help_file.h"

namespace zant {
namespace {

class BuiltHelpFile : public ::testing::Test {
 protected:
  void SetUp() override {
    int code = 0;
    file_ = open_help_file(ZANT_HLP_PATH, &code);
    ASSERT_NE(file_, nullptr) << ZANT_HLP_PATH << " (code " << code << ")";
    ASSERT_EQ(load_help_index(*file_, &index_), 0);
  }

  // A requested topic, as the help service looks it up, names a readable topic.
  ::testing::AssertionResult has_topic(const std::string& requested) {
    const HelpIndexEntry* entry = index_.find(help_topic_key(requested));
    if (entry == nullptr)
      return ::testing::AssertionFailure() << "no topic " << help_topic_key(requested) << " for \"" << requested << "\"";
    HelpTopic topic;
    if (int code = read_help_topic(*file_, *entry, &topic); code != 0)
      return ::testing::AssertionFailure() << "topic " << entry->name << " is damaged (code " << code << ")";
    return ::testing::AssertionSuccess();
  }

  std::unique_ptr<HelpFileSource> file_;
  HelpIndex index_;
  ConfigFile cfg_;  // the name fields, marked and not
};

// F1 on a form row or picker item asks for the row's whole name field (padding and check
// mark field included); the number, text and path editors' windows are titled "[ name ]",
// whose F1 asks for the name and a blank. Every row but the two end markers is asked for
// by one or the other (the list keywords' rows also name their list editors' topics).
TEST_F(BuiltHelpFile, EveryKeywordRowHasItsTopic) {
  for (int row = 0; row < KEYWORD_TABLE_ROWS; ++row) {
    if (row == ROW_END_OF_KEYWORDS || row == ROW_END_OF_TABLE) continue;
    SCOPED_TRACE(keyword_text(row));
    EXPECT_TRUE(has_topic(cfg_.row(row).name));
    EXPECT_TRUE(has_topic(std::string(keyword_text(row)) + " "));
  }
}

// F1 at a question of the message window (the save prompt, the path picker's questions).
TEST_F(BuiltHelpFile, QuestionsHaveTheirTopic) { EXPECT_TRUE(has_topic(QUESTION_TOPIC)); }

// A marked row asks for its name field with the mark: the mark lies beyond the 12
// characters that count, so it asks for the same topic.
TEST_F(BuiltHelpFile, MarkedRowsAskForTheSameTopic) {
  for (int row = 0; row < KEYWORD_TABLE_ROWS; ++row) {
    if (row == ROW_END_OF_KEYWORDS || row == ROW_END_OF_TABLE) continue;
    SCOPED_TRACE(keyword_text(row));
    cfg_.set_mark(row);
    EXPECT_TRUE(has_topic(cfg_.row(row).name));
    cfg_.clear_mark(row);
  }
}

// Every row of the seven option forms: F1 on the row asks for its name field, marked or
// not; its editor's window is titled by make_title, and F1 there asks for what the edit
// line derives from that title.
TEST_F(BuiltHelpFile, EveryFormRowAndItsEditWindowHaveTopics) {
  const GroupForm* const forms[] = {&BINKLEY_SETUP_FORM, &FILE_OPTIONS_FORM,   &MODEM_OPTIONS_FORM,
                                    &NET_OPTIONS_FORM,   &MISC_OPTIONS_FORM,   &PROTECT_FILES_FORM,
                                    &KNOWN_FILES_FORM};
  for (const GroupForm* form : forms) {
    SCOPED_TRACE(form->title);
    ASSERT_FALSE(form->items.empty());
    for (const form_item& item : form->items) {
      const keyword_entry& row = cfg_.row(item.keyword);
      SCOPED_TRACE(keyword_text(item.keyword));
      EXPECT_TRUE(has_topic(row.name));
      cfg_.set_mark(item.keyword);
      EXPECT_TRUE(has_topic(row.name));
      EXPECT_TRUE(has_topic(title_topic(make_title(row.name).c_str())));
      cfg_.clear_mark(item.keyword);
      EXPECT_TRUE(has_topic(title_topic(make_title(row.name).c_str())));
    }
  }
}

// The options menu's entries, and each list keyword's list editor: F1 in the list asks for
// its topic, F1 in an entry line for what the line derives from the window's title.
TEST_F(BuiltHelpFile, OptionsMenuAndListEditorsHaveTopics) {
  for (int row = 0; row < 9; ++row) {
    SCOPED_TRACE(row);
    ASSERT_NE(options_menu_topic(row), nullptr);
    EXPECT_TRUE(has_topic(options_menu_topic(row)));
  }
  EXPECT_EQ(options_menu_topic(9), nullptr);
  int lists = 0;
  for (int row = 0; row < KEYWORD_TABLE_ROWS; ++row) {
    if (!is_list_keyword(row)) {
      EXPECT_EQ(list_editor_topic(row), nullptr) << keyword_text(row);
      continue;
    }
    SCOPED_TRACE(keyword_text(row));
    ++lists;
    ASSERT_NE(list_editor_topic(row), nullptr);
    ASSERT_NE(list_editor_title(row), nullptr);
    EXPECT_TRUE(has_topic(list_editor_topic(row)));
    EXPECT_TRUE(has_topic(title_topic(list_editor_title(row))));
  }
  EXPECT_EQ(lists, 9);
}

// The screens' own topics and the editors' help keys.
TEST_F(BuiltHelpFile, ScreenTopicsArePresent) {
  static const char* const SCREEN_TOPICS[] = {
      "opening", "edit line", "modem help", "outbound", "flavor", "event", "event edit", "color help",
  };
  for (const char* name : SCREEN_TOPICS) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(has_topic(name));
  }
}

// Every topic reads back and is shown inside the 80x25 screen.
TEST_F(BuiltHelpFile, EveryTopicFitsTheScreen) {
  ASSERT_FALSE(index_.entries().empty());
  for (const auto& entry : index_.entries()) {
    SCOPED_TRACE(entry.name);
    HelpTopic topic;
    ASSERT_EQ(read_help_topic(*file_, entry, &topic), 0);
    EXPECT_GE(topic.top, 1) << "the frame must not cover the title line";
    EXPECT_LE(topic.bottom, 23) << "the frame must stay above the last row";
    EXPECT_GE(topic.left, 1);
    EXPECT_LE(topic.right, 78);
  }
}

}  // namespace
}  // namespace zant
