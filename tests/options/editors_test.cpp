// The value editors and the pieces they share: titles, help topics, the value edit window,
// the number editor, the choice window and the pickers.
#include <string>

#include "options/edit_tools.h"
#include "options/number_choice.h"
#include "options/pickers.h"
#include "options_fixture.h"
#include "app/main_menu.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace zant {
namespace {

using test::OptionsTest;

TEST(EditTitles, TitleIsTheKeywordInBracketsWithoutMarkOrPadding) {
  struct Case {
    const char* name;
    const char* title;
  } cases[] = {
      {"Sysop            ", "[ Sysop ]"},
      {"Sysop         \xFB ", "[ Sysop ]"},
      {"Nodelist type    ", "[ Nodelist type ]"},
      {"KnownMaxBytes \xFB ", "[ KnownMaxBytes ]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(make_title(c.name), c.title);
  }
}

TEST(EditTitles, HelpTopicComesFromTheTitle) {
  struct Case {
    const char* title;
    const char* topic;
  } cases[] = {
      {"[ Sysop ]", "Sysop "},
      {"[ Nodelist type ]", "Nodelist type "},
      // The list editors' entry windows are titled without brackets: the topic starts at
      // the first letter, not one character in.
      {" Dial's ", "Dial's "},
      {" Modem Trans's ", "Modem Trans's "},
      {"format", "format"},
      {"[ odd", "odd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(title_topic(c.title), c.topic);
  }
}

TEST(NumberEditor, ReadsNumbersAsFarAsTheyGoAndSaturates) {
  struct Case {
    const char* text;
    std::int32_t n;
  } cases[] = {
      {"", 0},
      {"42", 42},
      {"  -17", -17},
      {"+8", 8},
      {"12ab", 12},
      {"ab", 0},
      {"-", 0},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"99999999999999999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-99999999999999999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read_number(c.text), c.n);
  }
}

class ValueLine : public OptionsTest {};

TEST_F(ValueLine, EnterStoresEscKeepsEmptyRemoves) {
  struct Case {
    const char* start;  // null: no value
    const char* keys;
    const char* value;  // null: no value afterwards
    bool marked;
  } cases[] = {
      {"Jo Bloggs", "<c-home>Ann<ret>", "Ann", true},
      {"Jo Bloggs", "<c-home>Ann<esc>", "Jo Bloggs", true},
      {"Jo Bloggs", "<c-home><ret>", nullptr, false},
      {"Jo Bloggs", "<c-home>   <ret>", nullptr, false},
      {nullptr, "New  <ret>", "New", true},
      {nullptr, "<ret>", nullptr, false},
      {nullptr, "abc<esc>", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    reset();
    if (c.start != nullptr) set(KW_SYSOP, c.start);
    keys(c.keys);
    edit_text_value(cfg, KW_SYSOP, 80);
    EXPECT_EQ(value_text(KW_SYSOP), c.value != nullptr ? c.value : "(none)");
    EXPECT_EQ(cfg.keyword_marked(KW_SYSOP), c.marked);
  }
}

TEST_F(ValueLine, LongStoredValueIsKeptWholeUnlessChanged) {
  const std::string init45 = "ATZ|~AT&C1&D2S0=0M0|~ATS7=60S11=50X4&K3|~ATM0";
  set(KW_INIT, init45.c_str());
  keys("<ret>");
  edit_text_value(cfg, KW_INIT, 40);
  EXPECT_EQ(value_text(KW_INIT), init45);

  // A change stores what the field holds: the first 39 characters, changed. (X finds the
  // field full.)
  keys("<end>X<bs><bs>Y<ret>");
  edit_text_value(cfg, KW_INIT, 40);
  EXPECT_EQ(value_text(KW_INIT), init45.substr(0, 37) + "Y");
}

TEST_F(ValueLine, NoteOf499CharactersIsStoredWhole) {
  const std::string note(499, 'n');
  set(KW_BANNER, note.c_str());
  keys("<ret>");
  edit_text_value(cfg, KW_BANNER, 500);
  EXPECT_EQ(value_text(KW_BANNER), note);
  keys("<c-home>");
  backend.push_script(std::string(600, 'w'));
  keys("<ret>");
  edit_text_value(cfg, KW_BANNER, 500);
  EXPECT_EQ(value_text(KW_BANNER), std::string(499, 'w'));
}

TEST_F(ValueLine, TextWindowIsCentredWithItsHintAndTheStatusLineComesBack) {
  set(KW_READER, "msged");
  keys(test::SNAP);
  keys("<esc>");
  edit_text_value(cfg, KW_READER, 20);
  // A 25-column window with its text area at (12, 27): the frame lies one cell outside.
  EXPECT_EQ(snap_glyphs(11, 26, 27), "╔═══════[ Reader ]════════╗");
  EXPECT_EQ(snap_glyphs(12, 26, 27), "║msged                    ║");
  EXPECT_EQ(snap_glyphs(24, 0, 79), TEXT_EDIT_HINT);
  EXPECT_EQ(test::row_glyphs(physical_screen(), 24, 0, 80), status_line);
}

class NumberValue : public OptionsTest {};

TEST_F(NumberValue, StepsTypedNumbersAndStores) {
  struct Case {
    const char* start;
    const char* keys;
    const char* value;
    bool marked;
  } cases[] = {
      {nullptr, "<ret>", "0", true},
      {nullptr, "<c-home>50<right><ret>", "60", true},
      {"50", "<up><up><down><ret>", "51", true},
      {"5", "<left><ret>", "-5", true},
      {"5", "<c-home><ret>", nullptr, false},
      {"5", "<c-home>9<up><esc>", "5", true},
      {nullptr, "<up><esc>", nullptr, false},
      // The keypad's Enter does not end the editor; the number stays as typed.
      {"5", "<c-home>7<kp-ret><up><ret>", "8", true},
      // Shown cut to five characters, the next key acts on the number the field holds.
      {"2147483647", "<up><ret>", "21475", true},
      {"-2147483648", "<down><ret>", "-2148", true},
      {"99999999999", "<ret>", "99999999999", true},
      // Too long for the field and accepted as shown: the stored text stays whole.
      {"500000", "<ret>", "500000", true},
      {"500000", "<up><down><ret>", "50000", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    reset();
    if (c.start != nullptr) set(KW_BOXTYPE, c.start);
    keys(c.keys);
    edit_number_value(cfg, KW_BOXTYPE);
    EXPECT_EQ(value_text(KW_BOXTYPE), c.value != nullptr ? c.value : "(none)");
    EXPECT_EQ(cfg.keyword_marked(KW_BOXTYPE), c.marked);
    EXPECT_EQ(backend.pending(), 0u);
  }
}

TEST_F(NumberValue, ArrowsMoveTheCursorAgainAfterwards) {
  keys("<esc>");
  edit_number_value(cfg, KW_BOXTYPE);
  keys("ab<left>X<ret>");
  edit_text_value(cfg, KW_SYSOP, 80);
  EXPECT_EQ(value_text(KW_SYSOP), "aXb");
}

TEST_F(NumberValue, WindowsAreGoneAfterwards) {
  const ScreenImage before = physical_screen();
  keys("<up><ret>");
  edit_number_value(cfg, KW_BOXTYPE);
  EXPECT_EQ(physical_screen(), before);
}

class ChoiceValue : public OptionsTest {};

TEST_F(ChoiceValue, BarStartsOnTheLastEntryHoldingTheValue) {
  struct Case {
    int row;
    const char* start;
    const char* keys;
    const char* value;
  } cases[] = {
      {KW_BAUD, "2400", "<down><ret>", "  9600  "},
      {KW_BAUD, "  9600  ", "<ret>", "  9600  "},
      {KW_BAUD, "19200", "<ret>", "  19200 "},
      {KW_BAUD, "57600", "<ret>", nullptr},  // not in the list: the bar starts on -Delete-
      {KW_BAUD, nullptr, "<down><ret>", "  300   "},
      {KW_LOCKBAUD, "38400", "<home><ret>", nullptr},
      {KW_JANUSBAUD, "9600", "<up><up><esc>", "9600"},
      {KW_BBS, "Spawn", "<up><ret>", " Batch  "},
      {KW_SCREENBLANK, "Key", "<down><ret>", "    Call       "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    reset();
    if (c.start != nullptr) set(c.row, c.start);
    keys(c.keys);
    edit_choice_value(cfg, c.row);
    EXPECT_EQ(value_text(c.row), c.value != nullptr ? c.value : "(none)");
    EXPECT_EQ(cfg.keyword_marked(c.row), c.value != nullptr);
  }
}

TEST_F(ChoiceValue, KeywordWithoutAListIsRefused) {
  set(KW_SYSOP, "Jo");
  keys("x");
  edit_choice_value(cfg, KW_SYSOP);
  EXPECT_EQ(value_text(KW_SYSOP), "Jo");
  EXPECT_EQ(backend.pending(), 0u);  // the message window took the key
}

class Pickers : public OptionsTest {};

TEST_F(Pickers, ExactlyOneOfTheGroupStaysOn) {
  struct Case {
    std::initializer_list<int> on;
    const char* keys;
    std::initializer_list<int> after;
  } cases[] = {
      // The last marked keyword is where the bar starts.
      {{KW_TOPVIEW, KW_MULTILINK}, "<up><ret>", {KW_TASKVIEW}},
      {{KW_TOPVIEW, KW_MULTILINK}, "<ret>", {KW_MULTILINK}},
      {{KW_TASKVIEW}, "<home><ret>", {}},
      {{}, "<down><ret>", {KW_TOPVIEW}},
      {{KW_TOPVIEW, KW_MULTILINK}, "<down><esc>", {KW_TOPVIEW, KW_MULTILINK}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    reset();
    for (int row : c.on) set(row);
    if (c.on.size() != 0) set(ROW_MULTITASKING);
    keys(c.keys);
    pick_multitasking(cfg);
    for (int row : {KW_TOPVIEW, KW_TASKVIEW, KW_MULTILINK}) {
      bool expected = false;
      for (int a : c.after) expected = expected || a == row;
      EXPECT_EQ(cfg.keyword_marked(row), expected) << keyword_text(row);
    }
    EXPECT_EQ(cfg.keyword_marked(ROW_MULTITASKING), c.after.size() != 0);
  }
}

TEST_F(Pickers, NodelistTypeOldStyleClearsTheGroup) {
  set(KW_NEWNODELIST);
  set(KW_QUICKNODELIST);
  set(ROW_NODELIST_TYPE);
  keys("<up><ret>");  // from QuickNodeList to TBBSList
  pick_nodelist_type(cfg);
  EXPECT_TRUE(cfg.keyword_marked(KW_TBBSLIST));
  EXPECT_FALSE(cfg.keyword_marked(KW_NEWNODELIST));
  EXPECT_FALSE(cfg.keyword_marked(KW_QUICKNODELIST));
  EXPECT_TRUE(cfg.keyword_marked(ROW_NODELIST_TYPE));
  keys("<home><ret>");
  pick_nodelist_type(cfg);
  EXPECT_FALSE(cfg.keyword_marked(KW_TBBSLIST));
  EXPECT_FALSE(cfg.keyword_marked(ROW_NODELIST_TYPE));
}

TEST_F(Pickers, ItemsShowTheWholeNameFieldsWithTheirMarks) {
  set(KW_TASKVIEW);
  keys(test::SNAP);
  keys("<esc>");
  pick_multitasking(cfg);
  EXPECT_EQ(snap_glyphs(9, 31, 19), "╔[ multi-tasking ]╗");
  EXPECT_EQ(snap_glyphs(10, 32, 17), "none             ");
  EXPECT_EQ(snap_glyphs(12, 32, 17), "TaskView       √ ");
  EXPECT_EQ(snap_glyphs(14, 31, 19), "╚═════════════════╝");
  // The bar (bright white on black) starts on the keyword that is on.
  EXPECT_EQ(snap_attrs(12, 32, 1), "0F");
  EXPECT_EQ(snap_attrs(11, 32, 1), "71");
}

}  // namespace
}  // namespace zant
