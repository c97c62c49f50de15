// The value editors and the pieces they share: titles, help topics, the value edit window,
// the number editor, the choice window and the pickers.
#include <string>

#include "options/edit_tools.h"
#include "options/number_choice.h"
#include "options/pickers.h"
#include "options_fixture.h"
#include "app/main_menu.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "support/table_cases.h"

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
  test::for_each_case(cases, [&](const auto& c) {
    EXPECT_EQ(make_title(c.name), c.title);
  });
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
  test::for_each_case(cases, [](const auto& c) { return c.title; }, [&](const auto& c) {
    EXPECT_EQ(title_topic(c.title), c.topic);
  });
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
  test::for_each_case(cases, [](const auto& c) { return c.text; }, [&](const auto& c) {
    EXPECT_EQ(read_number(c.text), c.n);
  });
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
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    reset();
    if (c.start != nullptr) set(KW_SYSOP, c.start);
    keys(c.keys);
    edit_text_value(cfg, KW_SYSOP, 80);
    EXPECT_EQ(value_text(KW_SYSOP), c.value != nullptr ? c.value : "(none)");
    EXPECT_EQ(cfg.keyword_marked(KW_SYSOP), c.marked);
  });
}

TEST_F(ValueLine, LongStoredValueIsKeptWholeUnlessChanged) {
  const std::string init45 = "ATZ|~AT&C1&D2S0=0M0|~ATS7=60S11=50X4&K3|~ATM0";
  set(KW_INIT, init45.c_str());
  keys("<ret>");
  edit_text_value(cfg, KW_INIT, 40);
  EXPECT_EQ(value_text(KW_INIT), init45);

  // The field holds the whole stored value: typing finds it full (X), and a change keeps
  // every character the operator did not delete.
  keys("<end>X<bs><bs>Y<ret>");
  edit_text_value(cfg, KW_INIT, 40);
  EXPECT_EQ(value_text(KW_INIT), init45.substr(0, 43) + "Y");
}

TEST_F(ValueLine, TypingGoesOnAfterTheStoredText) {
  struct Case {
    int row;
    int max_length;
    const char* start;
    const char* keys;
    const char* value;
  } cases[] = {
      {KW_SYSOP, 80, "Jo", " Bloggs<ret>", "Jo Bloggs"},
      {KW_READER, 20, "msged", "<bs>x<ret>", "msgex"},
      {KW_BANNER, 500, "Welcome", " all<ret>", "Welcome all"},
      {KW_SYSOP, 80, "Jo", "<home>Dr <ret>", "Dr Jo"},
  };
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    reset();
    set(c.row, c.start);
    keys(c.keys);
    edit_text_value(cfg, c.row, c.max_length);
    EXPECT_EQ(value_text(c.row), c.value);
  });
}

// A value made by hand longer than its editor's field: every key acts on the whole value,
// and a mark at the field's edge shows there is more.
TEST_F(ValueLine, HandMadeLongValueIsEditedWhole) {
  std::string long_value(3000, 'x');
  for (std::size_t i = 0; i < long_value.size(); i += 7) long_value[i] = static_cast<char>('a' + i % 26);
  std::string middle_deleted = long_value;
  middle_deleted.erase(1500, 1);
  std::string right_1500;
  for (int i = 0; i < 1500; ++i) right_1500 += "<right>";
  struct Case {
    int row;
    int max_length;
    std::string keys;
    std::string value;
  } cases[] = {
      {KW_READER, 20, "<home><del><ret>", long_value.substr(1)},
      {KW_INIT, 40, "<home><del><ret>", long_value.substr(1)},
      {KW_SYSOP, 80, "<home>" + right_1500 + "<del><ret>", middle_deleted},
      {KW_BANNER, 500, "<ret>", long_value},
      {KW_BANNER, 500, "<bs><ret>", long_value.substr(0, 2999)},
      {KW_READER, 20, "<home>" + right_1500 + "<esc>", long_value},
  };
  test::for_each_case(cases, [](const auto& c) { return c.row; }, [&](const auto& c) {
    reset();
    set(c.row, long_value.c_str());
    keys((std::string(test::SNAP) + c.keys).c_str());
    edit_text_value(cfg, c.row, c.max_length);
    EXPECT_EQ(value_text(c.row), c.value);
  });
  // Opened at its end: the first cell of the field marks the text before it.
  reset();
  backend.snaps.clear();
  set(KW_READER, long_value.c_str());
  keys((std::string(test::SNAP) + "<home>" + test::SNAP + "<esc>").c_str());
  edit_text_value(cfg, KW_READER, 20);
  ASSERT_EQ(backend.snaps.size(), 2u);
  EXPECT_EQ(test::row_text(backend.snaps[0], 12, 27, 1), "\x11");
  EXPECT_EQ(test::row_text(backend.snaps[0], 12, 28, 24), long_value.substr(2976, 24));
  EXPECT_EQ(test::row_text(backend.snaps[1], 12, 27, 25), long_value.substr(0, 24) + "\x10");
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
      // The first digits typed replace the number shown; after any other key they are
      // added after its last digit.
      {nullptr, "50<right><ret>", "60", true},
      {"7", "50<right><ret>", "60", true},
      {"1", "2<ret>", "2", true},
      {"7", "<left>5<ret>", "-35", true},
      {"7", "<up>5<ret>", "85", true},
      {"7", "<up><down>5<ret>", "75", true},
      {"7", "5<up>2<ret>", "62", true},
      {"7", "<bs>3<ret>", "3", true},
      {"7", "<f1>5<ret>", "5", true},
      {"50", "<up><up><down><ret>", "51", true},
      {"5", "<left><ret>", "-5", true},
      {"5", "<c-home><ret>", nullptr, false},
      {"5", "<c-home>9<up><esc>", "5", true},
      {nullptr, "<up><esc>", nullptr, false},
      // The keypad's Enter does not end the editor; the number stays as typed.
      {"5", "<c-home>7<kp-ret><up><ret>", "8", true},
      // A stored number longer than the field is edited whole; the steps act on all of it.
      {"2147483647", "<up><ret>", "2147483647", true},
      {"-2147483648", "<down><ret>", "-2147483648", true},
      {"99999999999", "<ret>", "99999999999", true},
      {"500000", "<ret>", "500000", true},
      {"500000", "<up><down><ret>", "500000", true},
      {"500000", "<bs><ret>", "50000", true},
      {"500000", "<right><ret>", "500010", true},
      // A number stepped past five characters from a short one is still cut to five.
      {"99999", "<up><ret>", "10000", true},
  };
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    reset();
    if (c.start != nullptr) set(KW_BOXTYPE, c.start);
    keys(c.keys);
    edit_number_value(cfg, KW_BOXTYPE);
    EXPECT_EQ(value_text(KW_BOXTYPE), c.value != nullptr ? c.value : "(none)");
    EXPECT_EQ(cfg.keyword_marked(KW_BOXTYPE), c.marked);
    EXPECT_EQ(backend.pending(), 0u);
  });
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
      // Enter on the entry that stands for the value keeps the value as it was stored.
      {KW_BAUD, "19200", "<ret>", "19200"},
      {KW_BAUD, "19200", "<up><down><ret>", "19200"},
      {KW_BAUD, "19200", "<up><ret>", "  14400 "},
      // Found whatever its letter case and the blanks around it.
      {KW_BBS, "exit", "<ret>", "exit"},
      {KW_BBS, "EXIT ", "<down><ret>", " Batch  "},
      {KW_BAUD, " 9600", "<ret>", " 9600"},
      {KW_BAUD, "9600   ", "<down><ret>", "  14400 "},
      {KW_SCREENBLANK, "call", "<ret>", "call"},
      {KW_BAUD, "57600", "<ret>", nullptr},  // not in the list: the bar starts on -Delete-
      {KW_BAUD, nullptr, "<down><ret>", "  300   "},
      {KW_LOCKBAUD, "38400", "<home><ret>", nullptr},
      {KW_JANUSBAUD, "9600", "<up><up><esc>", "9600"},
      {KW_BBS, "Spawn", "<up><ret>", " Batch  "},
      {KW_SCREENBLANK, "Key", "<down><ret>", "    Call       "},
  };
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    reset();
    if (c.start != nullptr) set(c.row, c.start);
    keys(c.keys);
    edit_choice_value(cfg, c.row);
    EXPECT_EQ(value_text(c.row), c.value != nullptr ? c.value : "(none)");
    EXPECT_EQ(cfg.keyword_marked(c.row), c.value != nullptr);
  });
}

TEST(ChoiceMatching, EqualItemFirstThenTheLastThatHoldsTheValue) {
  struct Case {
    const char* value;
    int item;
  } cases[] = {
      {"2400", 3}, {"  2400  ", 3}, {"300", 1}, {"38400", 7}, {"400", 7}, {"57600", -1},
      {"", -1},    {"   ", -1},      {"-delete-", 0}, {"1200 ", 2}, {" 14400", 5},
  };
  test::for_each_case(cases, [](const auto& c) { return c.value; }, [&](const auto& c) {
    EXPECT_EQ(choice_matching(BAUD_LIST, c.value), c.item);
  });
  EXPECT_EQ(choice_matching(BBS_LIST, "SPAWN"), 3);
  EXPECT_EQ(choice_matching(SCREEN_BLANK_LIST, "Not-Used"), 0);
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
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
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
  });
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
