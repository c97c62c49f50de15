/*
 * Checks the keyword table inside a ConfigFile: the padded name field, length and type of its
 * rows, the mark kept within the name field, the single values and the ten-entry lists. The tests
 * work on the fixture's cfg_, either directly or through short forms such as set_keyword_value and
 * set_mark. For a list row three things have to move together: the entries, the count text in its
 * value, and its mark. The later tests change one of them and look at the others.
 */
#include <cstring>
#include <string>

#include "config_fixture.h"
#include "support/table_cases.h"

namespace zant::test {
namespace {

using KeywordRows = ConfigTest;

TEST_F(KeywordRows, NameFieldIsKeywordPaddedToFourteenThenMarkField) {
  // Hold takes 4 characters, 10 blanks fill the label to 14, and the 3 after that are the empty
  // mark field: 17 in all. The row's length counts the 4 keyword characters alone.
  const std::string name = cfg_.row(KW_HOLD).name;
  EXPECT_EQ(name, "Hold             ");
  EXPECT_EQ(name.size(), NAME_FIELD_WIDTH);
  EXPECT_EQ(cfg_.row(KW_HOLD).length, 4);
  EXPECT_EQ(std::string(cfg_.row(ROW_KNOWN_FILES).name), "Known files ..   ");
  EXPECT_STREQ(keyword_text(KW_FTS_0001), "FTS-0001");
}

// Rows other screens address by number: the forms, pickers and the colour editor.
TEST_F(KeywordRows, RowsStandWhereTheFormsExpectThem) {
  struct Row {
    int row;
    const char* keyword;
    int type;
  };
  // The row number is what identifies a row, not its text: END stands at both 108 and 116. A
  // keyword inserted in the middle of the table shifts the rows after it and breaks the numbers
  // here.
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
    EXPECT_EQ(cfg_.row(expected.row).type, expected.type);
  }
}

// The whole table, row by row: the forms, pickers and list editors address rows by
// number, and the reader compares exactly `length` characters of each keyword.
TEST_F(KeywordRows, EveryRowHasItsNameFieldLengthAndType) {
  struct Row {
    const char* name_field;  // keyword padded to 14, then the empty mark field
    int type;
  };
  // Entries are compared by position, index 0 against row 0 and so on up to 116. The array takes
  // its size from KEYWORD_TABLE_ROWS, so a row added to the table needs its entry here at the same
  // index; without it the last name_field would be null.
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
    const keyword_entry& entry = cfg_.row(row);
    const std::string field = rows[row].name_field;
    EXPECT_EQ(std::string(entry.name), field);
    EXPECT_EQ(entry.type, rows[row].type);
    // The expected length comes from the padded field itself: the last character that is not a
    // blank, plus one. Blanks inside a label count, so "Old Style" gives 9 and "Known files .."
    // gives 14.
    const std::size_t keyword_length = field.find_last_not_of(' ') + 1;
    EXPECT_EQ(entry.length, keyword_length);
    EXPECT_EQ(std::string(keyword_text(row)), field.substr(0, keyword_length));
    // A row as built has no value at all, which is not the same as an empty one.
    EXPECT_FALSE(entry.value);
  }
}

TEST_F(KeywordRows, MarksAreWrittenIntoTheLastThreeCharacters) {
  set_mark(KW_HOLD);
  // The mark character goes to index 15, the middle of the three mark positions 14 to 16, with a
  // blank on either side. Since the mark lives in the name field, code that needs the bare keyword
  // has to go by the length or by keyword_text, not by the whole field.
  EXPECT_EQ(std::string(cfg_.row(KW_HOLD).name), std::string("Hold           \xFB "));
  EXPECT_TRUE(keyword_marked(KW_HOLD));
  clear_mark(KW_HOLD);
  EXPECT_EQ(std::string(cfg_.row(KW_HOLD).name), "Hold             ");
  EXPECT_FALSE(keyword_marked(KW_HOLD));
  cfg_.toggle_mark(KW_GONG);
  EXPECT_TRUE(keyword_marked(KW_GONG));
  cfg_.toggle_mark(KW_GONG);
  EXPECT_FALSE(keyword_marked(KW_GONG));
  // The fourteen-character label keeps its text when marked.
  set_mark(ROW_COLORS_VESTREL);
  // This label fills all 14 places, so it would be the first to lose a character if the mark moved
  // one place to the left.
  EXPECT_EQ(std::string(cfg_.row(ROW_COLORS_VESTREL).name), "Colors/Vestrel \xFB ");
}

TEST_F(KeywordRows, EveryListKeywordHasItsOwnListAndOthersNone) {
  // Being a list does not follow from the type KT_LIST: Dial, Macro and Shell are KT_TEXT and
  // Protocol is KT_FILE, yet they hold lists like the other five.
  const int list_rows[] = {KW_APPLICATION, KW_DIAL, KW_EXTRNMAIL, KW_INCLUDE, KW_MACRO,
                           KW_PROTOCOL, KW_SHELL, KW_ADDRESS, KW_MODEMTRANS};
  for (int row : list_rows) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(is_list_keyword(row));
    EXPECT_NE(list_limit_message(row), nullptr);
    // The entry is the row's own keyword, so two rows sharing one list would show up in the
    // comparison after this loop.
    EXPECT_TRUE(cfg_.add_list_entry(row, keyword_text(row)));
  }
  // Each list holds its own entries.
  for (int row : list_rows) EXPECT_EQ(entries(row), std::vector<std::string>{keyword_text(row)});
  int others = 0;
  // The loop runs one row past either end of the table on purpose: -1 and KEYWORD_TABLE_ROWS must
  // be answered like a row that is no list, with a refused add and an empty list.
  for (int row = -1; row <= KEYWORD_TABLE_ROWS; ++row) {
    if (is_list_keyword(row)) continue;
    ++others;
    EXPECT_FALSE(cfg_.add_list_entry(row, "x"));
    EXPECT_TRUE(cfg_.list(row).empty());
  }
  // 117 rows and the two numbers outside the table, less the nine lists, make 110. The count
  // catches a row that becomes a list without being named in list_rows.
  EXPECT_EQ(others, KEYWORD_TABLE_ROWS + 2 - 9);
}

TEST_F(KeywordRows, ValueIsReplacedAndReleased) {
  set_keyword_value(KW_HOLD, "outbound/");
  EXPECT_STREQ(value(KW_HOLD), "outbound/");
  set_keyword_value(KW_HOLD, "a much longer outbound directory/");
  EXPECT_STREQ(value(KW_HOLD), "a much longer outbound directory/");
  // A text taken from the value itself survives the replacement.
  cfg_.set_keyword_value(KW_HOLD, std::string_view(*cfg_.value(KW_HOLD)).substr(7));
  // The argument was a view into the stored text, starting after the seven characters of "a much
  // ". The store therefore has to take the new text before it lets go of the old one.
  EXPECT_STREQ(value(KW_HOLD), "longer outbound directory/");
  cfg_.clear_keyword_value(KW_HOLD);
  // A cleared value reads as null, whereas a value set to empty text reads as "".
  EXPECT_EQ(value(KW_HOLD), nullptr);
  cfg_.clear_keyword_value(KW_HOLD);  // no value: nothing to release
  EXPECT_EQ(value(KW_HOLD), nullptr);
}

// The file holds one keyword per line: whatever an editor hands the store, a value or a
// list entry never carries a line break that would make a line of its own.
TEST_F(KeywordRows, ValuesAndEntriesNeverHoldLineBreaks) {
  struct Case {
    const char* text;
    const char* stored;
  };
  // Breaks are taken out and the pieces joined, not cut at the break: "out\r\nHold evil/" becomes
  // "outHold evil/". Text of breaks alone becomes an empty value, still present. Tabs and outer
  // blanks pass through, because the store does not trim as the reader does.
  static const Case cases[] = {
      {"outbound/", "outbound/"},
      {"out\r\nHold evil/", "outHold evil/"},
      {"\nGong", "Gong"},
      {"a\rb\n", "ab"},
      {"\r\n", ""},
      {" \t keeps tabs and blanks ", " \t keeps tabs and blanks "},
  };
  // Four entries make slot 3 exist, so that set_list_entry below replaces an entry instead of
  // adding one.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(cfg_.add_list_entry(KW_DIAL, "x"));
  test::for_each_case(cases, [](const auto& c) { return c.text; }, [&](const auto& c) {
    set_keyword_value(KW_HOLD, c.text);
    EXPECT_STREQ(value(KW_HOLD), c.stored);
    cfg_.set_list_entry(KW_DIAL, 3, c.text);
    EXPECT_EQ(cfg_.list(KW_DIAL)[3].text, c.stored);
    // Address gains one entry per case and is not emptied in between. Six cases fit into its ten
    // places; with more than ten this add would fail.
    ASSERT_TRUE(cfg_.add_list_entry(KW_ADDRESS, c.text));
    EXPECT_EQ(cfg_.list(KW_ADDRESS).back().text, c.stored);
  });
  // A text taken from the entry itself survives the replacement.
  cfg_.set_list_entry(KW_DIAL, 3, "1-612-\r\n /");
  // The entry was stored as "1-612- /", its line break gone; the view skips the two characters
  // "1-" and leaves "612- /".
  cfg_.set_list_entry(KW_DIAL, 3, std::string_view(cfg_.list(KW_DIAL)[3].text).substr(2));
  EXPECT_EQ(cfg_.list(KW_DIAL)[3].text, "612- /");
  // Rows that are no list, and slots outside the list, take nothing.
  cfg_.set_list_entry(KW_HOLD, 0, "x");
  // Slots run from 0 to LIST_MAX - 1, so LIST_MAX is the first one outside. The refused calls
  // report nothing; the two checks below show that Hold and the list kept what they had.
  cfg_.set_list_entry(KW_DIAL, LIST_MAX, "x");
  cfg_.set_list_entry(KW_DIAL, -1, "x");
  EXPECT_STREQ(value(KW_HOLD), " \t keeps tabs and blanks ");
  EXPECT_EQ(entries(KW_DIAL), (std::vector<std::string>{"x", "x", "x", "612- /"}));
}

// The count value and the mark follow the entries, whatever happens to them; the list
// never holds more than LIST_MAX.
TEST_F(KeywordRows, ListCountFollowsTheEntries) {
  ASSERT_TRUE(cfg_.add_list_entry(KW_DIAL, "a"));
  // An index equal to the number of entries appends: with "a" in slot 0, setting slot 1 makes a
  // second entry.
  cfg_.set_list_entry(KW_DIAL, 1, "b");
  // The count value is the last index, not the number of entries: two entries give "1", one gives
  // "0". An empty list has no value and list_last_index returns -1.
  EXPECT_STREQ(value(KW_DIAL), "1");
  EXPECT_TRUE(keyword_marked(KW_DIAL));
  EXPECT_EQ(cfg_.list_last_index(KW_DIAL), 1);
  cfg_.erase_list_entry(KW_DIAL, 0);
  // Erasing slot 0 moves "b" down into it, so the entries stay without gaps.
  EXPECT_EQ(entries(KW_DIAL), std::vector<std::string>{"b"});
  EXPECT_STREQ(value(KW_DIAL), "0");
  cfg_.erase_list_entry(KW_DIAL, 0);
  // With the last entry gone the value becomes null and the mark goes too; a value of "0" would
  // still mean one entry.
  EXPECT_EQ(value(KW_DIAL), nullptr);
  EXPECT_FALSE(keyword_marked(KW_DIAL));
  EXPECT_EQ(cfg_.list_last_index(KW_DIAL), -1);
  // An emptied value followed by new entries (the count text is no fixed buffer).
  cfg_.clear_keyword_value(KW_DIAL);
  for (int i = 0; i < LIST_MAX; ++i) EXPECT_TRUE(cfg_.add_list_entry(KW_DIAL, std::to_string(i)));
  // Both ways in are closed once the list is full: add_list_entry returns false, and
  // set_list_entry at LIST_MAX changes nothing, although at a smaller size that index rule would
  // append.
  EXPECT_FALSE(cfg_.add_list_entry(KW_DIAL, "one too many"));
  cfg_.set_list_entry(KW_DIAL, LIST_MAX, "one too many");
  EXPECT_EQ(cfg_.list(KW_DIAL).size(), static_cast<std::size_t>(LIST_MAX));
  EXPECT_STREQ(value(KW_DIAL), "9");
}

TEST_F(KeywordRows, AFreshValueIsTheTableAsBuilt) {
  set_keyword_value(KW_SYSOP, "Jo");
  set_mark(KW_SYSOP);
  set_mark(ROW_MULTITASKING);
  ASSERT_TRUE(cfg_.add_list_entry(KW_ADDRESS, "2:1/1"));
  // Assigning a new ConfigFile has to bring back the name fields as well as values and lists,
  // because the marks are written there. ROW_MULTITASKING was marked by hand to cover a special
  // row too.
  cfg_ = ConfigFile();
  EXPECT_TRUE(marked_rows().empty());
  for (int row = 0; row < KEYWORD_TABLE_ROWS; ++row) EXPECT_FALSE(cfg_.row(row).value);
  EXPECT_TRUE(cfg_.list(KW_ADDRESS).empty());
}

}  // namespace
}  // namespace zant::test
