#pragma once
// Reading and writing the mailer's configuration file ("binkley.cfg"): one keyword per
// line, the value after one blank. The reader fills keyword_table and the list stores;
// the writer produces the whole file from the marked rows alone.
//
// This code never draws or prints. What the operator must be told (the list limits, a
// file that cannot be read, "bad file") goes to a notice hook the program installs (the
// message window). The reader runs before the screen exists, so its messages are queued
// and shown later, in file order, by show_pending_config_notices.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zant {

// The default configuration file, in the current directory.
inline constexpr const char* DEFAULT_CONFIG_FILE_NAME = "binkley.cfg";

// The reader's notice for a file it cannot read (missing, unreadable, not a regular file).
inline constexpr const char* CONFIG_NOT_FOUND = "could not find config file";

// A UTF-8 byte order mark, which some editors put at the start of a file.
inline constexpr const char* UTF8_BOM = "\xEF\xBB\xBF";

// Heap diagnostics of the reader.
inline constexpr const char* R_W_CFG = "r_w_cfg";
inline constexpr int R_W_CFG_VALUE_LINE = 29;       // a row's value copy
inline constexpr int R_W_CFG_LIST_COUNT_LINE = 41;  // a list row's count buffer
inline constexpr int R_W_CFG_LIST_ENTRY_LINE = 47;  // a list entry copy

// The notice hook: shows text, waits for a key and returns it (the message window's ask).
using ConfigNotice = std::function<int(const char* text)>;
void set_config_notice(ConfigNotice notice);

// Notices not shown yet, oldest first: the reader's limit messages always wait here, and
// so does any notice given while no hook is installed.
const std::vector<std::string>& pending_config_notices();
// Shows the pending notices through the hook, one after another, and forgets them.
// Without a hook it does nothing (they stay pending).
void show_pending_config_notices();
void clear_pending_config_notices();
// Gives a notice: through the hook at once when there is one, else it stays pending.
void give_config_notice(const char* text);

// The file to read and later write. A name given by the operator is used as it stands.
// For the default name, when that file does not exist but its directory holds the same
// name in another letter case (BINKLEY.CFG copied from DOS), that file is the one.
std::string resolve_config_file_name(const std::string& name, bool is_default);

// Reads the file into a freshly built table (whatever an earlier read left is gone),
// line by line through the disk seam; a line ends at CR LF, LF or a lone CR and is read
// whole up to TEXT_LINE_MAX characters. When the file cannot be read (or is not a regular
// file) the table stays empty, CONFIG_NOT_FOUND is queued as a notice and the result is
// false; start-up also prints it.
bool read_config(const std::string& file_name);
// The name the last read_config was given (found or not): the file a save writes.
const std::string& config_file_path();

// The value of a keyword line: the text after the keyword (length characters) with the
// white space before it skipped. When the rest holds a ";" the text ends there and is
// kept as it stands (blanks before the ";" included); otherwise control characters are
// deleted and trailing blanks removed.
std::string config_value(std::string_view line, std::size_t length);

// Adds the value of line to the list of list keyword row, or, when the list already
// holds LIST_MAX entries, queues message and stores nothing.
void add_list_entry(int row, char** list, const char* message, std::string_view line);

// The text the writer would write: every marked keyword row, in table order, with CR LF
// line ends.
std::string config_text();

// Writes the file anew from the table through save_file (base/save_file.h): a temporary
// file beside the old one, flushed and renamed over it, the old version kept as
// "<file>.bak"; where the directory takes no new file, rewritten in place without ever
// being emptied first. A file that may not be written (read-only) or is no regular file
// is left alone. Any failure shows "bad file" and leaves the old file as it was.
// Returns true when the whole file was written.
bool write_config(const std::string& file_name);
// The same, for the file named to the last read_config.
bool write_config();

}  // namespace zant
