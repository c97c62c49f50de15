#pragma once
// The mailer's configuration file ("binkley.cfg") as one owned value: the file's lines as
// they were read, which row took each of them, and the keyword table of marks, values and
// list entries that the forms show and change.
//
// A save writes the lines back in their order and changes only what the operator
// changed: a line no row took (comments, blank lines, keywords this program does not
// know, list lines beyond the tenth) stays byte for byte where it was, a row that did not
// change keeps its lines as they are, a changed value replaces the line it came from, a
// removed one removes its line, and a keyword set anew is added at the end. Nothing
// changed, nothing written.
//
// This code never draws or prints. What the operator must be told (the list limits, a
// file that cannot be read) goes to a notice hook the program installs (the message
// window). The reader runs before the screen exists, so its messages are queued and shown
// later, in file order, by show_pending_config_notices.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/codepage.h"
#include "base/disk.h"
#include "base/save_file.h"
#include "config/keywords.h"

namespace zant {

// The default configuration file, in the current directory.
inline constexpr const char* DEFAULT_CONFIG_FILE_NAME = "binkley.cfg";

// The reader's notice for a file it cannot read (missing, unreadable, not a regular file).
inline constexpr const char* CONFIG_NOT_FOUND = "could not find config file";

// A UTF-8 byte order mark, which some editors put at the start of a file.
inline constexpr const char* UTF8_BOM = "\xEF\xBB\xBF";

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
// Queues a notice to be shown later (the reader's own messages).
void queue_config_notice(const char* text);

// The file to read and later write. A name given by the operator is used as it stands.
// For the default name, when that file does not exist but its directory holds the same
// name in another letter case (BINKLEY.CFG copied from DOS), that file is the one.
std::string resolve_config_file_name(const std::string& name, bool is_default);

// The value of a keyword line: the text after the keyword (length characters) with the
// white space before it skipped. When the rest holds a ";" the text ends there and is
// kept as it stands (blanks before the ";" included); otherwise control characters are
// deleted and trailing blanks removed.
std::string config_value(std::string_view line, std::size_t length);

// A line that came from no line of the file (added by an editor) has this line number.
inline constexpr int NO_LINE = -1;

// One entry of a list keyword: its text (in the screen's cells) and the line of the file
// it stands on. file_text holds the entry as the file has it when the cells cannot show
// it exactly (a '?' stands in text for each character the node's code page lacks), and
// is empty otherwise.
struct ListEntry {
  std::string text;
  int line = NO_LINE;
  std::string file_text;
  bool shown_exactly() const { return file_text.empty(); }
  bool operator==(const ListEntry&) const = default;
};

// One physical line of the file: where its text and its line end are in the bytes read.
struct ConfigLine {
  std::size_t begin = 0;
  std::size_t size = 0;    // the text, without the line end
  std::size_t ending = 0;  // 0 (the last line without one), 1 (LF or a lone CR) or 2 (CR LF)
};


// Values and list entries are held as the screen shows them, in the node's code page
// (base/codepage.h). The file's own encoding is decided when it is read: UTF-8 when its
// bytes are well-formed UTF-8 holding a byte above 0x7F, else the node's code page (and
// so is a new file). A line written anew is written in that encoding; every other line
// keeps its bytes. A value holding characters the code page lacks is shown with '?' in
// their place and kept as the file has it (see shown_exactly).
class ConfigFile {
 public:
  ConfigFile();

  // --- The table -------------------------------------------------------------------
  // Row r of the keyword table (name field with its mark, type, value); an index outside
  // the table gives an empty row.
  const keyword_entry& row(int r) const;

  void set_mark(int row);
  void clear_mark(int row);
  void toggle_mark(int row);
  bool keyword_marked(int row) const;

  // The row's value, or null when it has none.
  const std::string* value(int row) const;
  // The file holds one keyword per line, so a value never holds a carriage return or a
  // line feed: they are left out of the stored copy. The mark is not touched.
  void set_keyword_value(int row, std::string_view text);
  // The row then has no value; the mark is not touched.
  void clear_keyword_value(int row);

  // False when the row's value holds characters the node's code page lacks: its cells
  // show '?' for them, so an editor must not change it (unshowable_notice says why).
  bool shown_exactly(int row) const;
  // What an editor shows instead of a value it must not change: the keyword, and the
  // --codepage that would show it.
  std::string unshowable_notice(int row) const;
  // The row's value (or a list entry) in the locale's character set: a path to look up
  // on the disk, a value the script commands print. A value the cells cannot show is
  // taken from the file as it stands.
  std::string locale_value(int row) const;
  std::string locale_text(const ListEntry& entry) const;
  // The file's encoding, and its name for the operator ("UTF-8", "CP437", ...).
  TextEncoding encoding() const { return encoding_; }
  std::string encoding_name() const { return zant::encoding_name(encoding_); }

  // The entries of a list keyword, in order (empty for every other row). At most LIST_MAX.
  const std::vector<ListEntry>& list(int row) const;
  // Index of the last entry (-1 for none).
  int list_last_index(int row) const;
  // Adds an entry after the last one; false (nothing stored) when the list is full or row
  // is no list keyword. Every list operation keeps the row's count value and mark in step
  // with its entries: an empty list has neither.
  bool add_list_entry(int row, std::string_view text);
  // Entry index becomes text (CR and LF left out); index == size adds one at the end.
  void set_list_entry(int row, int index, std::string_view text);
  // Deletes entry index; the later ones move up.
  void erase_list_entry(int row, int index);

  // --- The file --------------------------------------------------------------------
  // Reads file_name through disk into a fresh value (whatever was here before is gone).
  // A line ends at CR LF, LF or a lone CR; its keyword and value are taken from its first
  // TEXT_LINE_MAX characters, its bytes kept whole. When the file cannot be read (or is
  // not a regular file) the table stays empty, CONFIG_NOT_FOUND is queued as a notice and
  // the result is false.
  bool read_config(DiskInterface& disk, const std::string& file_name);
  // Takes bytes as the file's contents (no disk involved; the file then counts as absent
  // on the disk for the check before a save).
  void read_bytes(std::string bytes);

  // The name the last read_config was given (found or not): the file a save writes.
  const std::string& path() const { return path_; }
  // True when the file exists but could not be read (no rights, a read error half way):
  // a save then leaves it alone.
  bool unread() const { return unread_; }

  // The bytes a save writes now.
  std::string config_text() const;
  // True when a save would change the file (config_text() differs from what was read).
  bool changed() const;
  // True when the file on the disk is no longer what was read (or last saved): its size,
  // time or contents differ, it is gone, or it appeared since (file_changed_since).
  bool changed_on_disk(DiskInterface& disk) const;

  // Saves through save_file (base/save_file.h): a temporary file beside the old one,
  // flushed and renamed over it, the old version kept as "<file>.bak". Nothing is written
  // when nothing changed, and a file another program changed since it was read is left
  // alone unless replace_other_version says the operator agreed. After a save the file
  // as written is the file as read.
  SaveOutcome write_config(DiskInterface& disk, bool replace_other_version = false);

  // The file's lines as read (or last saved), and where each row's lines are: for --check
  // and the tests. Line numbers here count from 0.
  std::size_t line_count() const { return lines_.size(); }
  std::string_view line_text(std::size_t line) const;
  // The lines a value or switch row took, in file order (list rows: see list()).
  const std::vector<int>& keyword_lines(int row) const;

 private:
  struct Layout;
  void parse_line(int line);
  void mark_special_rows();
  Layout merge() const;
  void adopt(Layout layout);
  void sync_list_row(int row);

  // Cells from the file's text; file_text gets the text itself when they are not exact.
  std::string cells_of(std::string_view text, std::string* file_text) const;

  KeywordTable table_;
  std::array<std::vector<ListEntry>, KEYWORD_COUNT> lists_;
  // Per row: the value as the file has it when the cells cannot show it (else empty).
  std::array<std::string, KEYWORD_COUNT> file_values_;
  TextEncoding encoding_ = TextEncoding::CodePage;

  // The file as read (or last saved) and what each line held then.
  std::string path_;
  bool unread_ = false;
  int read_error_ = 0;  // why the file could not be read
  std::string bytes_;
  std::size_t body_begin_ = 0;  // after a byte order mark
  std::size_t body_end_ = 0;    // before a Ctrl-Z that ends the file
  std::vector<ConfigLine> lines_;
  std::array<std::vector<int>, KEYWORD_COUNT> row_lines_;
  KeywordTable read_table_;
  std::array<std::vector<ListEntry>, KEYWORD_COUNT> read_lists_;
  FileStamp stamp_;  // the file's size and time when it was read (or saved)
};

}  // namespace zant
