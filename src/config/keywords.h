#pragma once
// The keyword table: the vocabulary of the mailer's configuration file (name, kind of
// value) and, in each ConfigFile, the configuration itself (marks and values). Rows are
// addressed by index everywhere (forms, pickers, lists).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zant {

// Kind of a row's value; decides which editor a form opens for the row.
enum : std::int16_t {
  KT_NONE = 0,
  KT_FLAG = 1,         // no value: the mark alone is the setting
  KT_TEXT = 2,         // text, at most 20 characters in the editor
  KT_DIR = 3,          // directory path
  KT_FILE = 4,         // file path
  KT_NUMBER = 5,       // decimal number, kept as text
  KT_TEXT_ALT = 6,     // text, 20 characters; no row uses it
  KT_MODEM = 7,        // modem command string, 40 characters
  KT_NOTE = 8,         // display text, 500 characters
  KT_LINE = 9,         // text, 80 characters
  KT_CHOICE = 10,      // one word of a fixed set
  KT_KNOWN_FILES = 11, // form row: opens the Known files form
  KT_COLORS = 12,      // the mailer's colour numbers
  KT_MULTITASK = 13,   // form row: multi-tasking picker
  KT_LIST = 14,        // list keyword: value is the index of the last entry
  KT_NODELIST = 15,    // form row: nodelist-type picker
  KT_PROT_FILES = 16,  // form row: opens the Protect files form
};

// The check mark of code page 437 (the square-root sign), stored in the name field.
inline constexpr unsigned char MARK_CHAR = 0xFB;

// Width of the keyword part of a name field, and of the whole field (keyword + mark).
inline constexpr std::size_t NAME_KEYWORD_WIDTH = 14;
inline constexpr std::size_t NAME_FIELD_WIDTH = 17;

// Rows 0..KEYWORD_COUNT-1 are the real keywords, read and written in this order.
inline constexpr int KEYWORD_COUNT = 108;
inline constexpr int KEYWORD_TABLE_ROWS = 117;
// Entries of one list keyword.
inline constexpr int LIST_MAX = 10;

// One row of the table. value is the row's text (none until the file or an editor gives
// one); for a list keyword it is the index of the last entry, as decimal text, kept in
// step with the list by the configuration's list operations.
struct keyword_entry {
  std::uint16_t length = 0;            // characters of the keyword the reader compares
  char name[NAME_FIELD_WIDTH + 1]{};  // keyword blank-padded to 14, then " \xFB " or "   "
  std::int16_t type = KT_NONE;
  std::optional<std::string> value;
};

using KeywordTable = std::array<keyword_entry, KEYWORD_TABLE_ROWS>;
// The table as built: every row unmarked and without a value.
KeywordTable build_keyword_table();

// Row indices.
enum : int {
  KW_ABOUT = 0, KW_AFTERMAIL = 1, KW_ANSWER = 2, KW_APPLICATION = 3, KW_AUTOBAUD = 4,
  KW_AVAIL = 5, KW_BBS = 6, KW_BBSNOTE = 7, KW_BANNER = 8, KW_BAUD = 9,
  KW_BOSSPHONE = 10, KW_BOSSPWD = 11, KW_BOXTYPE = 12, KW_BUSY = 13, KW_CAPTUREFILE = 14,
  KW_CARRIER = 15, KW_CLEANUP = 16, KW_COLORS = 17, KW_CURSORCOL = 18, KW_CURSORROW = 19,
  KW_DIAL = 20, KW_DOINGMAIL = 21, KW_DOWNLOADS = 22, KW_ENTERBBS = 23, KW_EVENT = 24,
  KW_EXTRNMAIL = 25, KW_GONG = 26, KW_HOLD = 27, KW_INCLUDE = 28, KW_INIT = 29,
  KW_KNOWNABOUT = 30, KW_KNOWNAVAIL = 31, KW_KNOWNREQLIM = 32, KW_KNOWNREQLIST = 33,
  KW_LOCKBAUD = 34, KW_LOGLEVEL = 35, KW_MACRO = 36, KW_MAILNOTE = 37, KW_MAXPORT = 38,
  KW_MAXREQ = 39, KW_MULTILINK = 40, KW_NETFILE = 41, KW_NETMAIL = 42, KW_NEWNODELIST = 43,
  KW_NOCOLLIDE = 44, KW_NOFULLSCREEN = 45, KW_NOPICKUP = 46, KW_NOREQUESTS = 47,
  KW_NOSLO = 48, KW_NOZONES = 49, KW_NODELIST = 50, KW_NOWAZOO = 51, KW_OKFILE = 52,
  KW_OVERWRITE = 53, KW_PACKER = 54, KW_PORT = 55, KW_PREFIX = 56, KW_PRIVATENET = 57,
  KW_PROTABOUT = 58, KW_PROTAVAIL = 59, KW_PROTREQLIM = 60, KW_PROTREQLIST = 61,
  KW_PROTOCOL = 62, KW_QUICKNODELIST = 63, KW_READER = 64, KW_REQONUS = 65, KW_REV3 = 66,
  KW_SAMERING = 67, KW_SCRIPTPATH = 68, KW_SHELL = 69, KW_SLOWMODEM = 70,
  KW_SMALLWINDOW = 71, KW_STATUSLOG = 72, KW_SUFFIX = 73, KW_SYSOP = 74, KW_SYSTEM = 75,
  KW_TBBSLIST = 76, KW_TASKVIEW = 77, KW_TIMEOUT = 78, KW_TOPVIEW = 79, KW_UNATTENDED = 80,
  KW_ADDRESS = 81, KW_ANSWERBACK = 82, KW_KNOWNINBOUND = 83, KW_KNOWNREQTPL = 84,
  KW_POLLTRIES = 85, KW_PROTINBOUND = 86, KW_PROTREQTPL = 87, KW_REQTEMPLATE = 88,
  KW_SCREENBLANK = 89, KW_SWAPDIR = 90, KW_DTRHIGH = 91, KW_MODEMTRANS = 92,
  KW_PREDIAL = 93, KW_PREINIT = 94, KW_VESTREL = 95, KW_FLAGS = 96, KW_FTS_0001 = 97,
  KW_JANUSBAUD = 98, KW_JANUSOK = 99, KW_KNOWNMAXBYTES = 100, KW_MAXBYTES = 101,
  KW_NORESYNC = 102, KW_NOSEALINK = 103, KW_NOZEDZAP = 104, KW_PROTMAXBYTES = 105,
  KW_TASKNUMBER = 106, KW_TERMINIT = 107,
  ROW_END_OF_KEYWORDS = 108,
  ROW_MULTITASKING = 109,    // "Multi-tasking": TopView, TaskView, MultiLink
  ROW_NODELIST_TYPE = 110,   // "Nodelist type": NewNodeList, TBBSList, QuickNodeList
  ROW_PROT_FILES = 111,      // "Prot files...": opens the Protect files form
  ROW_KNOWN_FILES = 112,     // "Known files ..": opens the Known files form
  ROW_COLORS_VESTREL = 113,  // "Colors/Vestrel": Colors or Vestrel
  ROW_NONE = 114,            // "none": no multitasker
  ROW_OLD_STYLE = 115,       // "Old Style": old-style nodelist
  ROW_END_OF_TABLE = 116,
};

// The keyword as the table spells it (the name field without padding and mark).
const char* keyword_text(int row);

// True when the row's name field carries the check mark: the keyword is present.
bool name_marked(const keyword_entry& row);

// The nine keywords that stand on up to LIST_MAX lines each (Dial, Address, ...).
bool is_list_keyword(int row);
// The message shown for each list line of the file beyond the tenth; null for other rows.
const char* list_limit_message(int row);
// Value keywords whose lines all count (the mailer takes every Event and JanusOK line);
// every other value keyword takes the value of its last line.
bool is_multi_value_keyword(int row);
// A real keyword of the file (rows 0 to KEYWORD_COUNT-1), not a label of the forms.
constexpr bool is_file_keyword(int row) { return row >= 0 && row < KEYWORD_COUNT; }

}  // namespace zant
