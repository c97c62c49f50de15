#include <cstring>
#include <string>

#include "config_fixture.h"

namespace zant::test {
namespace {

using KeywordRows = ConfigTest;

TEST_F(KeywordRows, NameFieldIsKeywordPaddedToFourteenThenMarkField) {
  const std::string name = keyword_table[KW_HOLD].name;
  EXPECT_EQ(name, "Hold             ");
  EXPECT_EQ(name.size(), NAME_FIELD_WIDTH);
  EXPECT_EQ(keyword_table[KW_HOLD].length, 4);
  EXPECT_EQ(std::string(keyword_table[ROW_KNOWN_FILES].name), "Known files ..   ");
  EXPECT_STREQ(keyword_text(KW_FTS_0001), "FTS-0001");
}

// Rows other screens address by number: the forms, pickers and the colour editor.
TEST_F(KeywordRows, RowsStandWhereTheFormsExpectThem) {
  struct Row {
    int row;
    const char* keyword;
    int type;
  };
  static const Row rows[] = {
      {0, "About", KT_FILE},          {3, "Application", KT_LIST}, {6, "BBS", KT_CHOICE},
      {7, "BBSNote", KT_NOTE},        {12, "BoxType", KT_NUMBER},  {17, "Colors", KT_COLORS},
      {20, "Dial", KT_TEXT},          {25, "ExtrnMail", KT_LIST},  {27, "Hold", KT_DIR},
      {28, "Include", KT_LIST},       {36, "Macro", KT_TEXT},      {40, "MultiLink", KT_FLAG},
      {43, "NewNodeList", KT_FLAG},   {49, "NoZones", KT_FLAG},    {62, "Protocol", KT_FILE},
      {63, "QuickNodeList", KT_FLAG}, {69, "Shell", KT_TEXT},      {74, "Sysop", KT_LINE},
      {76, "TBBSList", KT_FLAG},      {77, "TaskView", KT_FLAG},   {79, "TopView", KT_FLAG},
      {81, "Address", KT_LIST},       {82, "AnswerBack", KT_LINE}, {92, "ModemTrans", KT_LIST},
      {95, "Vestrel", KT_FLAG},       {97, "FTS-0001", KT_FLAG},   {100, "KnownMaxBytes", KT_NUMBER},
      {105, "ProtMaxBytes", KT_NUMBER}, {107, "TermInit", KT_MODEM}, {108, "END", KT_NONE},
      {109, "Multi-tasking", KT_MULTITASK}, {110, "Nodelist type", KT_NODELIST},
      {111, "Prot files...", KT_PROT_FILES}, {112, "Known files ..", KT_KNOWN_FILES},
      {113, "Colors/Vestrel", KT_COLORS}, {114, "none", KT_NONE}, {115, "Old Style", KT_NONE},
      {116, "END", KT_NONE},
  };
  for (const auto& expected : rows) {
    SCOPED_TRACE(expected.row);
    EXPECT_STREQ(keyword_text(expected.row), expected.keyword);
    EXPECT_EQ(keyword_table[static_cast<std::size_t>(expected.row)].type, expected.type);
  }
}

TEST_F(KeywordRows, MarksAreWrittenIntoTheLastThreeCharacters) {
  set_mark(KW_HOLD);
  EXPECT_EQ(std::string(keyword_table[KW_HOLD].name), std::string("Hold           \xFB "));
  EXPECT_TRUE(keyword_marked(KW_HOLD));
  clear_mark(KW_HOLD);
  EXPECT_EQ(std::string(keyword_table[KW_HOLD].name), "Hold             ");
  EXPECT_FALSE(keyword_marked(KW_HOLD));
  toggle_mark(KW_GONG);
  EXPECT_TRUE(keyword_marked(KW_GONG));
  toggle_mark(KW_GONG);
  EXPECT_FALSE(keyword_marked(KW_GONG));
  // The fourteen-character label keeps its text when marked.
  set_mark(ROW_COLORS_VESTREL);
  EXPECT_EQ(std::string(keyword_table[ROW_COLORS_VESTREL].name), "Colors/Vestrel \xFB ");
}

TEST_F(KeywordRows, EveryListKeywordHasItsOwnStoreAndOthersNone) {
  const int list_rows[] = {KW_APPLICATION, KW_DIAL, KW_EXTRNMAIL, KW_INCLUDE, KW_MACRO,
                           KW_PROTOCOL, KW_SHELL, KW_ADDRESS, KW_MODEMTRANS};
  std::set<char**> stores;
  for (int row : list_rows) {
    SCOPED_TRACE(row);
    ASSERT_NE(list_store(row), nullptr);
    EXPECT_NE(list_limit_message(row), nullptr);
    stores.insert(list_store(row));
  }
  EXPECT_EQ(stores.size(), 9u);
  EXPECT_EQ(list_store(KW_DIAL), dial_list);
  EXPECT_EQ(list_store(KW_ADDRESS), address_list);
  int others = 0;
  for (int row = -1; row <= KEYWORD_TABLE_ROWS; ++row)
    if (!list_store(row)) ++others;
  EXPECT_EQ(others, KEYWORD_TABLE_ROWS + 2 - 9);
}

TEST_F(KeywordRows, ValueIsReplacedAndReleased) {
  set_keyword_value(KW_HOLD, "outbound/", "pickfile", 116);
  EXPECT_STREQ(keyword_table[KW_HOLD].value, "outbound/");
  set_keyword_value(KW_HOLD, "a much longer outbound directory/", "pickfile", 116);
  EXPECT_STREQ(keyword_table[KW_HOLD].value, "a much longer outbound directory/");
  // A text taken from the value itself survives the replacement.
  set_keyword_value(KW_HOLD, keyword_table[KW_HOLD].value + 7, "pickfile", 116);
  EXPECT_STREQ(keyword_table[KW_HOLD].value, "longer outbound directory/");
  clear_keyword_value(KW_HOLD, "pickfile", 122);
  EXPECT_EQ(keyword_table[KW_HOLD].value, nullptr);
  clear_keyword_value(KW_HOLD, "pickfile", 122);  // no value: nothing to release
}

TEST_F(KeywordRows, ListCountFollowsTheEntries) {
  dial_list[0] = static_cast<char*>(std::malloc(2));
  std::strcpy(dial_list[0], "a");
  dial_list[1] = static_cast<char*>(std::malloc(2));
  std::strcpy(dial_list[1], "b");
  sync_list_count(KW_DIAL, "zant_2", 160);
  EXPECT_STREQ(keyword_table[KW_DIAL].value, "1");
  EXPECT_TRUE(keyword_marked(KW_DIAL));
  EXPECT_EQ(list_last_index(KW_DIAL), 1);
  std::free(dial_list[0]);
  std::free(dial_list[1]);
  dial_list[0] = dial_list[1] = nullptr;
  sync_list_count(KW_DIAL, "zant_2", 168);
  EXPECT_EQ(keyword_table[KW_DIAL].value, nullptr);
  EXPECT_FALSE(keyword_marked(KW_DIAL));
  EXPECT_EQ(list_last_index(KW_DIAL), -1);
}

TEST_F(KeywordRows, ResetGivesTheTableAsBuilt) {
  set_keyword_value(KW_SYSOP, "Jo", "pickfile", 116);
  set_mark(KW_SYSOP);
  set_mark(ROW_MULTITASKING);
  address_list[0] = static_cast<char*>(std::malloc(8));
  std::strcpy(address_list[0], "2:1/1");
  reset_keyword_table();
  EXPECT_TRUE(marked_rows().empty());
  for (const auto& entry : keyword_table) EXPECT_EQ(entry.value, nullptr);
  EXPECT_EQ(address_list[0], nullptr);
}

}  // namespace
}  // namespace zant::test
