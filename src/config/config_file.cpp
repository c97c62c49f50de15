// The table part of the configuration: marks, values and list entries.
#include "config/config_file.h"

#include <cstring>
#include <optional>
#include <string>

#include "base/locale_text.h"

namespace zant {
namespace {

// Three plain characters without a terminating zero, so these are copied by length and not as
// strings. Both have the same length, so either overwrites the other in place.
constexpr char MARK_TEXT[] = {' ', static_cast<char>(MARK_CHAR), ' '};
constexpr char NO_MARK_TEXT[] = {' ', ' ', ' '};

bool valid_row(int row) { return row >= 0 && row < KEYWORD_TABLE_ROWS; }

bool list_row(int row) { return is_file_keyword(row) && is_list_keyword(row); }

// text without carriage returns and line feeds.
std::string one_line(std::string_view text) {
  // Line breaks are dropped, not replaced by a blank: "a\r\nb" becomes "ab".
  std::string copy;
  copy.reserve(text.size());
  for (const char c : text)
    if (c != '\r' && c != '\n') copy += c;
  return copy;
}

const std::vector<ListEntry>& no_entries() {
  // Static because list hands out a reference, which must outlive the call.
  static const std::vector<ListEntry> none;
  return none;
}

const std::vector<int>& no_lines() {
  static const std::vector<int> none;
  return none;
}

}  // namespace

// Members are initialised in the order of their declaration, so table_ has to be declared before
// read_table_, which copies it.
ConfigFile::ConfigFile() : table_(build_keyword_table()), read_table_(table_) {}

const keyword_entry& ConfigFile::row(int r) const {
  static const keyword_entry empty{};
  return valid_row(r) ? table_[static_cast<std::size_t>(r)] : empty;
}

// The mark field is the last three characters of the name field.
void ConfigFile::set_mark(int row) {
  if (valid_row(row)) std::memcpy(table_[static_cast<std::size_t>(row)].name + NAME_KEYWORD_WIDTH, MARK_TEXT, 3);
}

void ConfigFile::clear_mark(int row) {
  if (valid_row(row)) std::memcpy(table_[static_cast<std::size_t>(row)].name + NAME_KEYWORD_WIDTH, NO_MARK_TEXT, 3);
}

void ConfigFile::toggle_mark(int row) {
  if (keyword_marked(row))
    clear_mark(row);
  else
    set_mark(row);
}

bool ConfigFile::keyword_marked(int row) const {
  return valid_row(row) && name_marked(table_[static_cast<std::size_t>(row)]);
}

// Null means no value, which differs from an empty one. The pointer leads into the table, so it
// must not be used after the value is cleared. For a list row the text is the index of the last
// entry.
const std::string* ConfigFile::value(int row) const {
  if (!valid_row(row)) return nullptr;
  const auto& value = table_[static_cast<std::size_t>(row)].value;
  return value ? &*value : nullptr;
}

void ConfigFile::set_keyword_value(int row, std::string_view text) {
  // List rows are refused because sync_list_row derives their value from the entries.
  if (!valid_row(row) || list_row(row)) return;
  table_[static_cast<std::size_t>(row)].value = one_line(text);
  // The kept file text belongs to the old value; left in place, locale_value would go on returning
  // it. The mark is not touched here, so callers set it themselves.
  if (row < KEYWORD_COUNT) file_values_[static_cast<std::size_t>(row)].clear();
}

void ConfigFile::clear_keyword_value(int row) {
  if (!valid_row(row) || list_row(row)) return;
  table_[static_cast<std::size_t>(row)].value.reset();
  if (row < KEYWORD_COUNT) file_values_[static_cast<std::size_t>(row)].clear();
}

std::string ConfigFile::cells_of(std::string_view text, std::string* file_text) const {
  bool exact = true;
  std::string cells = text_to_cells(text, encoding_, &exact);
  // Written only when the conversion loses something, so the caller must pass an empty string for
  // "empty" to mean exact.
  if (!exact) *file_text = std::string(text);
  return cells;
}

bool ConfigFile::shown_exactly(int row) const {
  return !is_file_keyword(row) || file_values_[static_cast<std::size_t>(row)].empty();
}

std::string ConfigFile::unshowable_notice(int row) const {
  std::string notice = std::string(keyword_text(row)) + " holds characters this screen cannot show; ";
  // The code page that would show the value, or the entries, whole.
  std::string text;
  if (is_file_keyword(row)) {
    // A list's entries are joined so that the suggested code page has to suit all of them
    // together.
    text = file_values_[static_cast<std::size_t>(row)];
    for (const ListEntry& e : list(row)) text += e.file_text;
  }
  const std::optional<CodePage> page = encoding_ == TextEncoding::Utf8 ? codepage_for_utf8(text) : std::nullopt;
  if (page && *page != node_codepage())
    notice += std::string("start zant with --codepage ") + codepage_number(*page) + " or edit the line by hand";
  else
    notice += "edit the line by hand";
  return notice;
}

std::string ConfigFile::locale_value(int row) const {
  const std::string* cells = value(row);
  if (cells == nullptr) return {};
  // The cells have already lost characters here, so the conversion starts from the file's text.
  if (!shown_exactly(row)) return text_to_locale(file_values_[static_cast<std::size_t>(row)], encoding_);
  return cells_to_locale(*cells);
}

std::string ConfigFile::locale_text(const ListEntry& entry) const {
  if (!entry.shown_exactly()) return text_to_locale(entry.file_text, encoding_);
  return cells_to_locale(entry.text);
}

const std::vector<ListEntry>& ConfigFile::list(int row) const {
  return list_row(row) ? lists_[static_cast<std::size_t>(row)] : no_entries();
}

// Gives -1 for an empty list and for a row that is not a list.
int ConfigFile::list_last_index(int row) const { return static_cast<int>(list(row).size()) - 1; }

// The count value (the index of the last entry) and the mark follow the entries.
void ConfigFile::sync_list_row(int row) {
  // Must run after every change in the number of entries; three entries give the value "2". It
  // writes the value directly, since set_keyword_value turns list rows away, and it expects a row
  // already checked.
  const auto& entries = lists_[static_cast<std::size_t>(row)];
  keyword_entry& entry = table_[static_cast<std::size_t>(row)];
  if (entries.empty()) {
    entry.value.reset();
    clear_mark(row);
  } else {
    entry.value = std::to_string(entries.size() - 1);
    set_mark(row);
  }
}

bool ConfigFile::add_list_entry(int row, std::string_view text) {
  if (!list_row(row)) return false;
  auto& entries = lists_[static_cast<std::size_t>(row)];
  // A full list is left as it was, and false tells the caller so.
  if (entries.size() >= static_cast<std::size_t>(LIST_MAX)) return false;
  entries.push_back(ListEntry{one_line(text), NO_LINE, {}});
  sync_list_row(row);
  return true;
}

void ConfigFile::set_list_entry(int row, int index, std::string_view text) {
  if (!list_row(row) || index < 0) return;
  auto& entries = lists_[static_cast<std::size_t>(row)];
  const auto at = static_cast<std::size_t>(index);
  // Replacing keeps the count, so no sync is needed. An index equal to the size appends, and a
  // larger one is ignored. The append's result is dropped, so on a full list nothing happens.
  if (at < entries.size()) {
    entries[at].text = one_line(text);
    entries[at].file_text.clear();
  } else if (at == entries.size()) {
    add_list_entry(row, text);
  }
}

void ConfigFile::erase_list_entry(int row, int index) {
  if (!list_row(row) || index < 0) return;
  auto& entries = lists_[static_cast<std::size_t>(row)];
  if (static_cast<std::size_t>(index) >= entries.size()) return;
  entries.erase(entries.begin() + index);
  sync_list_row(row);
}

std::string_view ConfigFile::line_text(std::size_t line) const {
  if (line >= lines_.size()) return {};
  // The view points into bytes_ and holds only while those bytes stay unchanged.
  return std::string_view(bytes_).substr(lines_[line].begin, lines_[line].size);
}

const std::vector<int>& ConfigFile::keyword_lines(int row) const {
  return is_file_keyword(row) ? row_lines_[static_cast<std::size_t>(row)] : no_lines();
}

}  // namespace zant
