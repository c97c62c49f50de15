/*
 * Builds the keyword table a configuration starts from and answers questions about a row by its
 * index. One constant table supplies names and types, a second one the list keywords with their
 * limit messages, and nothing here keeps state that changes. build_keyword_table copies the first
 * into blank-padded name fields, where the configuration later puts its marks. Compile-time checks
 * stop the build when a name is too long or a sampled row has left its index.
 */
#include "config/keywords.h"

#include <cstring>
#include <string_view>

namespace zant {
namespace {

struct KeywordSpec {
  std::string_view name;
  std::int16_t type;
};

// The table in its order. Rows 0-107 are the keywords of the file; the rest are labels.
constexpr KeywordSpec KEYWORD_SPECS[KEYWORD_TABLE_ROWS] = {
    {"About", KT_FILE},          {"AfterMail", KT_TEXT},       {"Answer", KT_MODEM},
    {"Application", KT_LIST},    {"AutoBaud", KT_FLAG},        {"Avail", KT_FILE},
    {"BBS", KT_CHOICE},          {"BBSNote", KT_NOTE},         {"Banner", KT_NOTE},
    {"Baud", KT_CHOICE},         {"BossPhone", KT_TEXT},       {"BossPwd", KT_TEXT},
    {"BoxType", KT_NUMBER},      {"Busy", KT_MODEM},           {"CaptureFile", KT_FILE},
    {"Carrier", KT_NUMBER},      {"Cleanup", KT_TEXT},         {"Colors", KT_COLORS},
    {"CursorCol", KT_NUMBER},    {"CursorRow", KT_NUMBER},     {"Dial", KT_TEXT},
    {"DoingMail", KT_NOTE},      {"DownLoads", KT_DIR},        {"EnterBBS", KT_LINE},
    {"Event", KT_TEXT},          {"ExtrnMail", KT_LIST},       {"Gong", KT_FLAG},
    {"Hold", KT_DIR},            {"Include", KT_LIST},         {"Init", KT_MODEM},
    {"KnownAbout", KT_FILE},     {"KnownAvail", KT_FILE},      {"KnownReqLim", KT_NUMBER},
    {"KnownReqList", KT_FILE},   {"LockBaud", KT_CHOICE},      {"LogLevel", KT_NUMBER},
    {"Macro", KT_TEXT},          {"MailNote", KT_NOTE},        {"MaxPort", KT_NUMBER},
    {"MaxReq", KT_NUMBER},       {"MultiLink", KT_FLAG},       {"NetFile", KT_DIR},
    {"NetMail", KT_DIR},         {"NewNodeList", KT_FLAG},     {"NoCollide", KT_FLAG},
    {"NoFullScreen", KT_FLAG},   {"NoPickup", KT_FLAG},        {"NoRequests", KT_FLAG},
    {"NoSLO", KT_FLAG},          {"NoZones", KT_FLAG},         {"NodeList", KT_DIR},
    {"NoWazoo", KT_FLAG},        {"OKFile", KT_FILE},          {"OverWrite", KT_FLAG},
    {"Packer", KT_LINE},         {"Port", KT_NUMBER},          {"Prefix", KT_MODEM},
    {"PrivateNet", KT_TEXT},     {"ProtAbout", KT_FILE},       {"ProtAvail", KT_FILE},
    {"ProtReqLim", KT_NUMBER},   {"ProtReqList", KT_FILE},     {"Protocol", KT_FILE},
    {"QuickNodeList", KT_FLAG},  {"Reader", KT_TEXT},          {"ReqOnUs", KT_FLAG},
    {"Rev3", KT_FLAG},           {"SameRing", KT_FLAG},        {"ScriptPath", KT_DIR},
    {"Shell", KT_TEXT},          {"SlowModem", KT_FLAG},       {"SmallWindow", KT_FLAG},
    {"StatusLog", KT_FILE},      {"Suffix", KT_MODEM},         {"Sysop", KT_LINE},
    {"System", KT_LINE},         {"TBBSList", KT_FLAG},        {"TaskView", KT_FLAG},
    {"TimeOut", KT_NUMBER},      {"TopView", KT_FLAG},         {"UnAttended", KT_FLAG},
    {"Address", KT_LIST},        {"AnswerBack", KT_LINE},      {"KnownInbound", KT_DIR},
    {"KnownReqTpl", KT_FILE},    {"PollTries", KT_NUMBER},     {"ProtInbound", KT_DIR},
    {"ProtReqTpl", KT_FILE},     {"ReqTemplate", KT_FILE},     {"ScreenBlank", KT_CHOICE},
    {"SwapDir", KT_LINE},        {"DTRHigh", KT_FLAG},         {"ModemTrans", KT_LIST},
    {"PreDial", KT_MODEM},       {"PreInit", KT_MODEM},        {"Vestrel", KT_FLAG},
    {"Flags", KT_DIR},           {"FTS-0001", KT_FLAG},        {"JanusBaud", KT_CHOICE},
    {"JanusOK", KT_TEXT},        {"KnownMaxBytes", KT_NUMBER}, {"MaxBytes", KT_NUMBER},
    {"NoResync", KT_FLAG},       {"NoSEAlink", KT_FLAG},       {"NoZedZap", KT_FLAG},
    {"ProtMaxBytes", KT_NUMBER}, {"TaskNumber", KT_NUMBER},    {"TermInit", KT_MODEM},
    {"END", KT_NONE},
    {"Multi-tasking", KT_MULTITASK}, {"Nodelist type", KT_NODELIST},
    {"Prot files...", KT_PROT_FILES}, {"Known files ..", KT_KNOWN_FILES},
    {"Colors/Vestrel", KT_COLORS},   {"none", KT_NONE},  {"Old Style", KT_NONE},
    {"END", KT_NONE},
};

// Also catches a forgotten row: the array has a fixed size, so a missing initializer would leave
// an empty name at its end.
constexpr bool names_fit() {
  for (const auto& spec : KEYWORD_SPECS)
    if (spec.name.empty() || spec.name.size() > NAME_KEYWORD_WIDTH) return false;
  return true;
}
static_assert(names_fit(), "every keyword fits the 14 characters before the mark field");
// The row constants are plain numbers, so the table's order must agree with them. A row inserted
// before Hold would move it from 27 to 28 and stop the build. Only sampled rows are compared, so
// move a row and its constant together.
static_assert(KEYWORD_SPECS[KW_HOLD].name == "Hold" && KEYWORD_SPECS[KW_DIAL].name == "Dial");
static_assert(KEYWORD_SPECS[KW_COLORS].name == "Colors" && KEYWORD_SPECS[KW_VESTREL].name == "Vestrel");
static_assert(KEYWORD_SPECS[KW_ADDRESS].name == "Address" && KEYWORD_SPECS[KW_TERMINIT].name == "TermInit");
static_assert(KEYWORD_SPECS[ROW_END_OF_KEYWORDS].name == "END");
static_assert(KEYWORD_SPECS[ROW_COLORS_VESTREL].name == "Colors/Vestrel");
static_assert(KEYWORD_SPECS[ROW_OLD_STYLE].name == "Old Style");

// Membership here, not the type KT_LIST, makes a row a list keyword: Dial, Macro and Shell are
// KT_TEXT and Protocol is KT_FILE, yet all four hold lists.
struct ListKeyword {
  int row;
  const char* limit_message;
};

// The limit messages are the program's own texts, spelling included.
constexpr ListKeyword LIST_KEYWORDS[] = {
    {KW_APPLICATION,
     "Your config file contains more then 10 Applications entrys. Only first ten will be used. "},
    {KW_DIAL, "You have to many DIAL's. Move perminate ones to your nodelist compiler.."},
    {KW_EXTRNMAIL,
     "Your config file contains more then ten ExtrnMail's. Only the first ten will be saved... "},
    {KW_INCLUDE,
     "Your config file contains more then ten Include's. Only the first ten will be saved... "},
    {KW_MACRO,
     "Your Config file has to many Macro's defined. Only 10 allowed. We will use the first 10. "},
    {KW_PROTOCOL,
     "Presently I can only handle ten external protocols. we will use the first ten assigned.."},
    {KW_SHELL,
     "Your config file has to many Shells defined. Only 10 allowed.  We will use the first 10. "},
    {KW_ADDRESS,
     "Your config file contains more then ten Address's. Only the first ten will be saved.. "},
    {KW_MODEMTRANS,
     "Your config file contains more then ten Modemtrans's. Only the first ten will be saved... "},
};

// Null for every other row, an index outside the table included, so callers need no range check.
const ListKeyword* find_list_keyword(int row) {
  for (const auto& list : LIST_KEYWORDS)
    if (list.row == row) return &list;
  return nullptr;
}

bool valid_row(int row) { return row >= 0 && row < KEYWORD_TABLE_ROWS; }

}  // namespace

KeywordTable build_keyword_table() {
  KeywordTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    keyword_entry& row = table[i];
    const std::string_view name = KEYWORD_SPECS[i].name;
    // The length without padding: the reader compares these characters, then looks at the next
    // one. For "Answer" (6) a line beginning "AnswerBack" has 'B' there, so the longer keyword
    // gets it.
    row.length = static_cast<std::uint16_t>(name.size());
    // Blanks fill the field to 17 characters: "BBS" gets 14 of them, and the mark columns, 14 to
    // 16, start out unmarked.
    for (std::size_t c = 0; c < NAME_FIELD_WIDTH; ++c) row.name[c] = c < name.size() ? name[c] : ' ';
    row.name[NAME_FIELD_WIDTH] = '\0';
    row.type = KEYWORD_SPECS[i].type;
  }
  return table;
}

const char* keyword_text(int row) {
  if (!valid_row(row)) return "";
  // The view covers a whole string literal, so the pointer is NUL-terminated and stays valid for
  // the life of the program.
  return KEYWORD_SPECS[row].name.data();
}

// Searching the whole field works because the keywords are plain ASCII and cannot contain 0xFB.
// memchr compares as unsigned char, so the signedness of char does not matter.
bool name_marked(const keyword_entry& row) {
  return std::memchr(row.name, MARK_CHAR, NAME_FIELD_WIDTH) != nullptr;
}

bool is_list_keyword(int row) { return find_list_keyword(row) != nullptr; }

// parse_line asks for this at each surplus line, so a file with twelve Dial lines queues the
// message twice.
const char* list_limit_message(int row) {
  const ListKeyword* list = find_list_keyword(row);
  return list ? list->limit_message : nullptr;
}

// Neither row is a list keyword, so the table holds one value for each: parse_line overwrites it
// at every further line but records all the line numbers.
bool is_multi_value_keyword(int row) { return row == KW_EVENT || row == KW_JANUSOK; }

}  // namespace zant
