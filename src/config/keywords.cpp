/*
 * Builds the table of keyword rows from a constant list of names and types, then lets callers
 * change each row's mark and value in place. A mark is three characters inside the row's name
 * field, while a value is heap text that the row owns. List keywords also keep their entries in
 * separate arrays, and the row's value then holds the index of the last entry as text. Callers
 * change entries first and call sync_list_count afterwards, so that value and mark agree with the
 * array again. A reset releases all this text and puts the freshly built table back.
 */
#include "config/keywords.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/heap.h"

namespace zant {
namespace {

// The position in KEYWORD_SPECS is the row number, so the order there must match the KW_ and ROW_
// constants. The name views a string literal, which keyword_text relies on for its terminator.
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

// The longest name, "Colors/Vestrel", takes exactly 14 characters. The test for an empty name also
// catches a missing row: the array size is fixed, so a row left out would leave an empty name at
// the end.
constexpr bool names_fit() {
  for (const auto& spec : KEYWORD_SPECS)
    if (spec.name.empty() || spec.name.size() > NAME_KEYWORD_WIDTH) return false;
  return true;
}
static_assert(names_fit(), "every keyword fits the 14 characters before the mark field");
// These checks sample rows to tie the list to the index constants. A row inserted early shifts the
// later ones and stops the build, but only the sampled rows are compared, so change the list and
// the constants together.
static_assert(KEYWORD_SPECS[KW_HOLD].name == "Hold" && KEYWORD_SPECS[KW_DIAL].name == "Dial");
static_assert(KEYWORD_SPECS[KW_COLORS].name == "Colors" && KEYWORD_SPECS[KW_VESTREL].name == "Vestrel");
static_assert(KEYWORD_SPECS[KW_ADDRESS].name == "Address" && KEYWORD_SPECS[KW_TERMINIT].name == "TermInit");
static_assert(KEYWORD_SPECS[ROW_END_OF_KEYWORDS].name == "END");
static_assert(KEYWORD_SPECS[ROW_COLORS_VESTREL].name == "Colors/Vestrel");
static_assert(KEYWORD_SPECS[ROW_OLD_STYLE].name == "Old Style");

// Being constexpr, it can fill keyword_table before any run-time initialization. "Dial" gets
// length 4, thirteen blanks up to index 16 and the terminator at index 17.
constexpr KeywordTable build_table() {
  KeywordTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    keyword_entry& row = table[i];
    const std::string_view name = KEYWORD_SPECS[i].name;
    row.length = static_cast<std::uint16_t>(name.size());
    // The blanks run through the mark field too, so a new row is unmarked and its name is always
    // 17 characters long, which mark_field depends on.
    for (std::size_t c = 0; c < NAME_FIELD_WIDTH; ++c) row.name[c] = c < name.size() ? name[c] : ' ';
    row.name[NAME_FIELD_WIDTH] = '\0';
    row.type = KEYWORD_SPECS[i].type;
    row.value = nullptr;
  }
  return table;
}

// A row is a list keyword exactly when it has an entry in LIST_KEYWORDS; its type does not decide.
// Dial, Macro and Shell are KT_TEXT and Protocol is KT_FILE, yet all four are lists.
struct ListKeyword {
  int row;
  char** store;
  const char* limit_message;
};

// The limit messages are the program's own texts, spelling included.
const ListKeyword LIST_KEYWORDS[] = {
    {KW_APPLICATION, application_list,
     "Your config file contains more then 10 Applications entrys. Only first ten will be used. "},
    {KW_DIAL, dial_list,
     "You have to many DIAL's. Move perminate ones to your nodelist compiler.."},
    {KW_EXTRNMAIL, extrn_mail_list,
     "Your config file contains more then ten ExtrnMail's. Only the first ten will be saved... "},
    {KW_INCLUDE, include_list,
     "Your config file contains more then ten Include's. Only the first ten will be saved... "},
    {KW_MACRO, macro_list,
     "Your Config file has to many Macro's defined. Only 10 allowed. We will use the first 10. "},
    {KW_PROTOCOL, protocol_list,
     "Presently I can only handle ten external protocols. we will use the first ten assigned.."},
    {KW_SHELL, shell_list,
     "Your config file has to many Shells defined. Only 10 allowed.  We will use the first 10. "},
    {KW_ADDRESS, address_list,
     "Your config file contains more then ten Address's. Only the first ten will be saved.. "},
    {KW_MODEMTRANS, modem_trans_list,
     "Your config file contains more then ten Modemtrans's. Only the first ten will be saved... "},
};

// Also returns null for a row outside the table, so the list functions need no range check of
// their own before using it.
const ListKeyword* find_list_keyword(int row) {
  for (const auto& list : LIST_KEYWORDS)
    if (list.row == row) return &list;
  return nullptr;
}

// Accepts the label rows after the keywords as well, because rows such as ROW_MULTITASKING carry
// marks too.
bool valid_row(int row) { return row >= 0 && row < KEYWORD_TABLE_ROWS; }

// text without carriage returns and line feeds, into block (reallocated to fit). text may
// point into block itself: it is copied out before the block can move.
char* store_one_line(char* block, const char* text, const char* module, int line) {
  std::string copy;
  for (const char* c = text; *c; ++c)
    if (*c != '\r' && *c != '\n') copy += *c;
  // The extra byte holds the terminator, so empty text still gives a block of one byte: an empty
  // value is not the same as no value. The block may move, so callers must store the returned
  // pointer in place of the old one.
  block = static_cast<char*>(checked_realloc(module, line, block, copy.size() + 1));
  std::memcpy(block, copy.c_str(), copy.size() + 1);
  return block;
}


// The mark field sits at the end of the name, where the table put it.
char* mark_field(int row) {
  // The row must already be checked. With a name of 17 characters the result points at index 14,
  // and the mark character itself lands at index 15.
  char* name = keyword_table[static_cast<std::size_t>(row)].name;
  return name + std::strlen(name) - 3;
}

// There is no terminator here, so it must be copied and compared by its length of 3, which also
// leaves the terminator of the name untouched.
constexpr char MARK_TEXT[] = {' ', static_cast<char>(MARK_CHAR), ' '};

// Heap diagnostics of the table's own clean-up.
constexpr const char* KEYWORDS_MODULE = "keywords";
constexpr int RESET_FREE_LINE = 212;

}  // namespace

KeywordTable keyword_table = build_table();

// Static storage makes every slot null at start, and null is what marks a free slot.
char* application_list[LIST_MAX];
char* dial_list[LIST_MAX];
char* extrn_mail_list[LIST_MAX];
char* include_list[LIST_MAX];
char* macro_list[LIST_MAX];
char* protocol_list[LIST_MAX];
char* shell_list[LIST_MAX];
char* address_list[LIST_MAX];
char* modem_trans_list[LIST_MAX];

void set_mark(int row) {
  if (valid_row(row)) std::memcpy(mark_field(row), MARK_TEXT, 3);
}

void clear_mark(int row) {
  if (valid_row(row)) std::memcpy(mark_field(row), "   ", 3);
}

void toggle_mark(int row) {
  if (!valid_row(row)) return;
  char* field = mark_field(row);
  if (std::memcmp(field, MARK_TEXT, 3) == 0)
    std::memcpy(field, "   ", 3);
  else
    std::memcpy(field, MARK_TEXT, 3);
}

bool keyword_marked(int row) {
  if (!valid_row(row)) return false;
  // Searching the whole name is enough, since the keywords are plain ASCII and cannot contain the
  // mark character.
  return std::strchr(keyword_table[static_cast<std::size_t>(row)].name, MARK_CHAR) != nullptr;
}

const char* keyword_text(int row) {
  if (!valid_row(row)) return "";
  // Taken from the literal because the name field is padded. The text lasts as long as the program
  // and must not be freed or changed.
  return KEYWORD_SPECS[row].name.data();
}

// Leaves the mark alone; the reader sets it separately. Null text changes nothing, so removing a
// value takes clear_keyword_value.
void set_keyword_value(int row, const char* text, const char* module, int line) {
  if (!valid_row(row) || !text) return;
  keyword_entry& entry = keyword_table[static_cast<std::size_t>(row)];
  entry.value = store_one_line(entry.value, text, module, line);
}

// An index past the first free slot would leave a gap, and sync_list_count would not count the
// entry behind it.
void set_list_entry(int row, int index, const char* text, const char* module, int line) {
  char** store = list_store(row);
  if (!store || index < 0 || index >= LIST_MAX || !text) return;
  store[index] = store_one_line(store[index], text, module, line);
}

void clear_keyword_value(int row, const char* module, int line) {
  if (!valid_row(row)) return;
  keyword_entry& entry = keyword_table[static_cast<std::size_t>(row)];
  if (!entry.value) return;
  checked_free(module, line, entry.value);
  // Nulling the pointer makes a second call harmless and lets the next set_keyword_value allocate
  // afresh.
  entry.value = nullptr;
}

// Hands out the array itself, and the reader writes entries straight into it. Such entries must
// come from checked_realloc, because they are later resized or released through the checked heap
// functions.
char** list_store(int row) {
  const ListKeyword* list = find_list_keyword(row);
  return list ? list->store : nullptr;
}

bool is_list_keyword(int row) { return find_list_keyword(row) != nullptr; }

const char* list_limit_message(int row) {
  const ListKeyword* list = find_list_keyword(row);
  return list ? list->limit_message : nullptr;
}

// Looks at the value text alone, not at the store. "4" gives 4, "12" is cut to 9, "-3" becomes 0,
// and text without a number also gives 0.
int list_last_index(int row) {
  if (!valid_row(row)) return -1;
  const char* value = keyword_table[static_cast<std::size_t>(row)].value;
  if (!value) return -1;
  const long n = std::strtol(value, nullptr, 10);
  if (n < 0) return 0;
  return n > LIST_MAX - 1 ? LIST_MAX - 1 : static_cast<int>(n);
}

void sync_list_count(int row, const char* module, int line) {
  char** store = list_store(row);
  if (!store) return;
  int count = 0;
  while (count < LIST_MAX && store[count]) ++count;
  keyword_entry& entry = keyword_table[static_cast<std::size_t>(row)];
  // An empty list must have no value at all, because "0" already means one entry, at index 0.
  if (count == 0) {
    clear_keyword_value(row, module, line);
    clear_mark(row);
    return;
  }
  // The count text lives in a buffer of 5 characters, as the reader gives it.
  entry.value = static_cast<char*>(checked_realloc(module, line, entry.value, 5));
  // Three entries give "2". add_list_entry later prints into this same block with a limit of 5 and
  // does not resize it, so the block must not be made smaller.
  std::snprintf(entry.value, 5, "%d", count - 1);
  set_mark(row);
}

// Pointers to values or entries fetched before this call are no longer valid after it.
void reset_keyword_table() {
  for (auto& entry : keyword_table)
    if (entry.value) checked_free(KEYWORDS_MODULE, RESET_FREE_LINE, entry.value);
  for (const auto& list : LIST_KEYWORDS) {
    // Goes through all ten slots instead of stopping at the first null, so an entry behind a gap
    // is released too.
    for (int i = 0; i < LIST_MAX; ++i) {
      if (list.store[i]) checked_free(KEYWORDS_MODULE, RESET_FREE_LINE, list.store[i]);
      list.store[i] = nullptr;
    }
  }
  // Must come after the values are released, since it overwrites their pointers. It also wipes the
  // marks, including those on the label rows.
  keyword_table = build_table();
}

}  // namespace zant
