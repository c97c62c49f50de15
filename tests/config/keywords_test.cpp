/*
 * Pins the layout and the behaviour of the keyword table that the reader, the writer and the
 * screens share. Each row has a fixed-width name field whose tail carries the check mark, and a
 * value that is null until one is set. A list keyword keeps its texts in a store of its own, and
 * its row value only holds the last used index as text, brought up to date by sync_list_count. The
 * fixture resets all this before and after each test, so a test may leave values and entries
 * behind.
 */
#include <cstring>
#include <string>

#include "config_fixture.h"

namespace zant::test {
namespace {

using KeywordRows = ConfigTest;

TEST_F(KeywordRows, NameFieldIsKeywordPaddedToFourteenThenMarkField) {
  // Read as a C string, so the size check also proves that no NUL stands before the end of the
  // field: 4 letters, 10 blanks of padding and 3 characters of mark field make 17.
  const std::string name = keyword_table[KW_HOLD].name;
  EXPECT_EQ(name, "Hold             ");
  EXPECT_EQ(name.size(), NAME_FIELD_WIDTH);
  EXPECT_EQ(keyword_table[KW_HOLD].length, 4);
  EXPECT_EQ(std::string(keyword_table[ROW_KNOWN_FILES].name), "Known files ..   ");
  EXPECT_STREQ(keyword_text(KW_FTS_0001), "FTS-0001");
}

// Rows other screens address by number: the forms, pickers and the colour editor.
TEST_F(KeywordRows, RowsStandWhereTheFormsExpectThem) {
  // The row numbers are written out instead of using the KW_ names. If a row were inserted and the
  // constants moved along with it, a test built on the constants would still pass, while code that
  // addresses rows by number would reach the wrong one.
  struct Row {
    int row;
    const char* keyword;
    int type;
  };
  // The number is what identifies a row, not the text: END stands both at 108 and at 116.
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

// The whole table, row by row: the forms, pickers and list editors address rows by
// number, and the reader compares exactly `length` characters of each keyword.
TEST_F(KeywordRows, EveryRowHasItsNameFieldLengthAndType) {
  struct Row {
    const char* name_field;  // keyword padded to 14, then the empty mark field
    int type;
  };
  // The order is fixed by number and not by the alphabet: Address stands at 81, right after
  // UnAttended. The array is sized by the table's own constant, so a list with more rows than the
  // table does not compile.
  static const Row rows[KEYWORD_TABLE_ROWS] = {
      {"About            ", KT_FILE}, {"AfterMail        ", KT_TEXT},
      {"Answer           ", KT_MODEM}, {"Application      ", KT_LIST},
      {"AutoBaud         ", KT_FLAG}, {"Avail            ", KT_FILE},
      {"BBS              ", KT_CHOICE}, {"BBSNote          ", KT_NOTE},
      {"Banner           ", KT_NOTE}, {"Baud             ", KT_CHOICE},
      {"BossPhone        ", KT_TEXT}, {"BossPwd          ", KT_TEXT},
      {"BoxType          ", KT_NUMBER}, {"Busy             ", KT_MODEM},
      {"CaptureFile      ", KT_FILE}, {"Carrier          ", KT_NUMBER},
      {"Cleanup          ", KT_TEXT}, {"Colors           ", KT_COLORS},
      {"CursorCol        ", KT_NUMBER}, {"CursorRow        ", KT_NUMBER},
      {"Dial             ", KT_TEXT}, {"DoingMail        ", KT_NOTE},
      {"DownLoads        ", KT_DIR}, {"EnterBBS         ", KT_LINE},
      {"Event            ", KT_TEXT}, {"ExtrnMail        ", KT_LIST},
      {"Gong             ", KT_FLAG}, {"Hold             ", KT_DIR},
      {"Include          ", KT_LIST}, {"Init             ", KT_MODEM},
      {"KnownAbout       ", KT_FILE}, {"KnownAvail       ", KT_FILE},
      {"KnownReqLim      ", KT_NUMBER}, {"KnownReqList     ", KT_FILE},
      {"LockBaud         ", KT_CHOICE}, {"LogLevel         ", KT_NUMBER},
      {"Macro            ", KT_TEXT}, {"MailNote         ", KT_NOTE},
      {"MaxPort          ", KT_NUMBER}, {"MaxReq           ", KT_NUMBER},
      {"MultiLink        ", KT_FLAG}, {"NetFile          ", KT_DIR}, {"NetMail          ", KT_DIR},
      {"NewNodeList      ", KT_FLAG}, {"NoCollide        ", KT_FLAG},
      {"NoFullScreen     ", KT_FLAG}, {"NoPickup         ", KT_FLAG},
      {"NoRequests       ", KT_FLAG}, {"NoSLO            ", KT_FLAG},
      {"NoZones          ", KT_FLAG}, {"NodeList         ", KT_DIR},
      {"NoWazoo          ", KT_FLAG}, {"OKFile           ", KT_FILE},
      {"OverWrite        ", KT_FLAG}, {"Packer           ", KT_LINE},
      {"Port             ", KT_NUMBER}, {"Prefix           ", KT_MODEM},
      {"PrivateNet       ", KT_TEXT}, {"ProtAbout        ", KT_FILE},
      {"ProtAvail        ", KT_FILE}, {"ProtReqLim       ", KT_NUMBER},
      {"ProtReqList      ", KT_FILE}, {"Protocol         ", KT_FILE},
      {"QuickNodeList    ", KT_FLAG}, {"Reader           ", KT_TEXT},
      {"ReqOnUs          ", KT_FLAG}, {"Rev3             ", KT_FLAG},
      {"SameRing         ", KT_FLAG}, {"ScriptPath       ", KT_DIR},
      {"Shell            ", KT_TEXT}, {"SlowModem        ", KT_FLAG},
      {"SmallWindow      ", KT_FLAG}, {"StatusLog        ", KT_FILE},
      {"Suffix           ", KT_MODEM}, {"Sysop            ", KT_LINE},
      {"System           ", KT_LINE}, {"TBBSList         ", KT_FLAG},
      {"TaskView         ", KT_FLAG}, {"TimeOut          ", KT_NUMBER},
      {"TopView          ", KT_FLAG}, {"UnAttended       ", KT_FLAG},
      {"Address          ", KT_LIST}, {"AnswerBack       ", KT_LINE},
      {"KnownInbound     ", KT_DIR}, {"KnownReqTpl      ", KT_FILE},
      {"PollTries        ", KT_NUMBER}, {"ProtInbound      ", KT_DIR},
      {"ProtReqTpl       ", KT_FILE}, {"ReqTemplate      ", KT_FILE},
      {"ScreenBlank      ", KT_CHOICE}, {"SwapDir          ", KT_LINE},
      {"DTRHigh          ", KT_FLAG}, {"ModemTrans       ", KT_LIST},
      {"PreDial          ", KT_MODEM}, {"PreInit          ", KT_MODEM},
      {"Vestrel          ", KT_FLAG}, {"Flags            ", KT_DIR},
      {"FTS-0001         ", KT_FLAG}, {"JanusBaud        ", KT_CHOICE},
      {"JanusOK          ", KT_TEXT}, {"KnownMaxBytes    ", KT_NUMBER},
      {"MaxBytes         ", KT_NUMBER}, {"NoResync         ", KT_FLAG},
      {"NoSEAlink        ", KT_FLAG}, {"NoZedZap         ", KT_FLAG},
      {"ProtMaxBytes     ", KT_NUMBER}, {"TaskNumber       ", KT_NUMBER},
      {"TermInit         ", KT_MODEM}, {"END              ", KT_NONE},
      {"Multi-tasking    ", KT_MULTITASK}, {"Nodelist type    ", KT_NODELIST},
      {"Prot files...    ", KT_PROT_FILES}, {"Known files ..   ", KT_KNOWN_FILES},
      {"Colors/Vestrel   ", KT_COLORS}, {"none             ", KT_NONE},
      {"Old Style        ", KT_NONE}, {"END              ", KT_NONE},
  };
  for (int row = 0; row < KEYWORD_TABLE_ROWS; ++row) {
    SCOPED_TRACE(row);
    const keyword_entry& entry = keyword_table[static_cast<std::size_t>(row)];
    const std::string field = rows[row].name_field;
    EXPECT_EQ(std::string(entry.name), field);
    EXPECT_EQ(entry.type, rows[row].type);
    // Only trailing blanks are dropped, so a blank inside a label counts. "Known files .." has its
    // last character at index 13 and gives 14, while "Hold" ends at index 3 and gives 4. A length
    // that is too short would let the reader match a mere beginning of the keyword.
    const std::size_t keyword_length = field.find_last_not_of(' ') + 1;
    EXPECT_EQ(entry.length, keyword_length);
    EXPECT_EQ(std::string(keyword_text(row)), field.substr(0, keyword_length));
    // The fixture has just reset the table, so a value found here would be one that the reset
    // leaves behind.
    EXPECT_EQ(entry.value, nullptr);
  }
}

TEST_F(KeywordRows, MarksAreWrittenIntoTheLastThreeCharacters) {
  // The mark is the one byte 0xFB at index 15 of the 17, with a blank on either side. Indexes 0 to
  // 13 belong to the label, which is why even a label of the full fourteen characters can be
  // marked without losing text.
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
  // The type does not tell which rows are lists: Dial, Macro and Shell are KT_TEXT and Protocol is
  // KT_FILE, yet each of them has a store. Code that needs to know has to ask list_store.
  const int list_rows[] = {KW_APPLICATION, KW_DIAL, KW_EXTRNMAIL, KW_INCLUDE, KW_MACRO,
                           KW_PROTOCOL, KW_SHELL, KW_ADDRESS, KW_MODEMTRANS};
  // Collects the store addresses. Two keywords that shared a store would leave fewer than nine in
  // the set.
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
  // Goes one step beyond each end, so -1 and KEYWORD_TABLE_ROWS must give null instead of being
  // used as an index. For 117 rows that makes 119 calls, of which 9 find a store and 110 do not.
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
  // The offset of 7 skips "a much ". The source lies inside the very text that is being replaced,
  // so the new text must be copied before the old one is released.
  EXPECT_STREQ(keyword_table[KW_HOLD].value, "longer outbound directory/");
  clear_keyword_value(KW_HOLD, "pickfile", 122);
  EXPECT_EQ(keyword_table[KW_HOLD].value, nullptr);
  clear_keyword_value(KW_HOLD, "pickfile", 122);  // no value: nothing to release
}

// The file holds one keyword per line: whatever an editor hands the store, a value or a
// list entry never carries a line break that would make a line of its own.
TEST_F(KeywordRows, ValuesAndEntriesNeverHoldLineBreaks) {
  struct Case {
    const char* text;
    const char* stored;
  };
  // Only CR and LF are taken out, wherever they stand, and the text on both sides is joined:
  // "out\r\nHold evil/" becomes "outHold evil/". A text made of line breaks alone is stored as an
  // empty string, not as a missing value.
  static const Case cases[] = {
      {"outbound/", "outbound/"},
      {"out\r\nHold evil/", "outHold evil/"},
      {"\nGong", "Gong"},
      {"a\rb\n", "ab"},
      {"\r\n", ""},
      {" \t keeps tabs and blanks ", " \t keeps tabs and blanks "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    set_keyword_value(KW_HOLD, c.text, "pickfile", 116);
    EXPECT_STREQ(keyword_table[KW_HOLD].value, c.stored);
    // The entry goes to the slot that is asked for, while slots 0 to 2 stay null. A list can
    // therefore have gaps, and code that walks it must test each slot.
    set_list_entry(KW_DIAL, 3, c.text, "zant_2", 160);
    EXPECT_STREQ(dial_list[3], c.stored);
  }
  // A text taken from the entry itself survives the replacement.
  set_list_entry(KW_DIAL, 3, "1-612-\r\n /", "zant_2", 160);
  // The first call has already stored "1-612- /" without the line break, so an offset of 2 skips
  // just "1-".
  set_list_entry(KW_DIAL, 3, dial_list[3] + 2, "zant_2", 160);
  EXPECT_STREQ(dial_list[3], "612- /");
  // Rows that are no list, and slots outside the list, take nothing.
  set_list_entry(KW_HOLD, 0, "x", "zant_2", 160);
  set_list_entry(KW_DIAL, LIST_MAX, "x", "zant_2", 160);
  set_list_entry(KW_DIAL, -1, "x", "zant_2", 160);
  // This is still the value from the last case of the table above, so the list call for Hold
  // changed nothing.
  EXPECT_STREQ(keyword_table[KW_HOLD].value, " \t keeps tabs and blanks ");
  EXPECT_EQ(dial_list[0], nullptr);
}

TEST_F(KeywordRows, ListCountFollowsTheEntries) {
  // The entries are put straight into the store, so the row knows nothing of them until
  // sync_list_count is called.
  dial_list[0] = static_cast<char*>(std::malloc(2));
  std::strcpy(dial_list[0], "a");
  dial_list[1] = static_cast<char*>(std::malloc(2));
  std::strcpy(dial_list[1], "b");
  sync_list_count(KW_DIAL, "zant_2", 160);
  // The value is the last index and not the number of entries: two entries in slots 0 and 1 give
  // "1".
  EXPECT_STREQ(keyword_table[KW_DIAL].value, "1");
  EXPECT_TRUE(keyword_marked(KW_DIAL));
  EXPECT_EQ(list_last_index(KW_DIAL), 1);
  std::free(dial_list[0]);
  std::free(dial_list[1]);
  // A slot counts as used while its pointer is not null. Freeing alone would keep the count at 1
  // and leave dangling pointers in a store that is reset again after the test.
  dial_list[0] = dial_list[1] = nullptr;
  sync_list_count(KW_DIAL, "zant_2", 168);
  // An empty list has no value at all, because "0" already means one entry in slot 0.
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
  // The reset has to undo a value, a mark on a keyword row, a mark on a special row and a list
  // entry that was put in by hand.
  reset_keyword_table();
  EXPECT_TRUE(marked_rows().empty());
  for (const auto& entry : keyword_table) EXPECT_EQ(entry.value, nullptr);
  EXPECT_EQ(address_list[0], nullptr);
}

}  // namespace
}  // namespace zant::test
