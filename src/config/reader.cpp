#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/disk.h"
#include "base/heap.h"
#include "base/line_reader.h"
#include "base/text.h"
#include "config/config_file.h"
#include "config/keywords.h"

namespace zant {
namespace {

ConfigNotice& notice_hook() {
  static ConfigNotice hook;
  return hook;
}

std::string& last_file_name() {
  static std::string name = DEFAULT_CONFIG_FILE_NAME;
  return name;
}

// The name of a file that exists but could not be read by the last read_config (empty when
// the read succeeded or the file was missing). Saving over it would replace a configuration
// nobody has seen with an empty one.
std::string& unread_file_name() {
  static std::string name;
  return name;
}

std::vector<std::string>& pending() {
  static std::vector<std::string> notices;
  return notices;
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Only the letters A-Z and a-z are taken as equal in either case; the locale plays no part.
bool keyword_matches(std::string_view line, const keyword_entry& row) {
  if (line.size() < row.length) return false;
  for (std::size_t i = 0; i < row.length; ++i)
    if (ascii_upper(line[i]) != ascii_upper(row.name[i])) return false;
  return true;
}

// The keyword rows whose name begins with letter (either case), in table order: a line is
// compared with those alone.
const std::vector<int>& rows_starting_with(char letter) {
  static const std::array<std::vector<int>, 26> by_letter = [] {
    std::array<std::vector<int>, 26> rows;
    for (int row = 0; row < KEYWORD_COUNT; ++row) {
      const char first = ascii_upper(keyword_table[static_cast<std::size_t>(row)].name[0]);
      if (first >= 'A' && first <= 'Z') rows[static_cast<std::size_t>(first - 'A')].push_back(row);
    }
    return rows;
  }();
  return by_letter[static_cast<std::size_t>(ascii_upper(letter) - 'A')];
}

// One line of the file, without its line end. Its text stops at a NUL byte, as a C line
// buffer would; had_ending tells whether a line end followed it (the last line of a file
// may have none).
void read_config_line(const std::string& text, bool had_ending) {
  const std::string_view line(text.c_str());
  // Comments, blank lines and anything else that does not begin with a letter.
  if (line.empty() || !is_letter(line[0])) return;
  // Counted with its line end, as the line buffer held it: "Ab" and a newline is still a line.
  if (line.size() + (had_ending && line.size() == text.size() ? 1 : 0) < 3) return;
  for (const int row : rows_starting_with(line[0])) {
    keyword_entry& entry = keyword_table[static_cast<std::size_t>(row)];
    if (!keyword_matches(line, entry)) continue;
    const char after = line.size() > entry.length ? line[entry.length] : '\0';
    // Otherwise a longer keyword with the same beginning may still take the line
    // (Answer and AnswerBack, BBS and BBSNote).
    if (after != ' ' && entry.type != KT_FLAG) continue;
    if (entry.type == KT_FLAG) {
      set_mark(row);
    } else if (char** list = list_store(row)) {
      add_list_entry(row, list, list_limit_message(row), line);
    } else {
      const std::string value = config_value(line, entry.length);
      set_keyword_value(row, value.c_str(), R_W_CFG, R_W_CFG_VALUE_LINE);
      set_mark(row);
    }
    return;
  }
}

// The special form rows stand for groups of keywords; only set here, never cleared.
void mark_special_rows() {
  if (keyword_marked(KW_NEWNODELIST) || keyword_marked(KW_TBBSLIST) ||
      keyword_marked(KW_QUICKNODELIST))
    set_mark(ROW_NODELIST_TYPE);
  if (keyword_marked(KW_VESTREL) || keyword_marked(KW_COLORS)) set_mark(ROW_COLORS_VESTREL);
  if (keyword_marked(KW_TOPVIEW) || keyword_marked(KW_TASKVIEW) || keyword_marked(KW_MULTILINK))
    set_mark(ROW_MULTITASKING);
}

}  // namespace

void set_config_notice(ConfigNotice notice) { notice_hook() = std::move(notice); }

const std::vector<std::string>& pending_config_notices() { return pending(); }

void show_pending_config_notices() {
  if (!notice_hook()) return;
  // The hook may itself end up giving a notice; take the queue first.
  std::vector<std::string> notices;
  notices.swap(pending());
  for (const auto& text : notices) notice_hook()(text.c_str());
}

void clear_pending_config_notices() { pending().clear(); }

// Shown through the hook at once when there is one, kept otherwise.
void give_config_notice(const char* text) {
  if (notice_hook())
    notice_hook()(text);
  else
    pending().emplace_back(text);
}

std::string resolve_config_file_name(const std::string& name, bool is_default) {
  if (!is_default || name.empty()) return name;
  DiskFileStatus status;
  if (program_disk().lstat(name, &status) != 0 || status.exists) return name;
  // Split by hand: std::filesystem would bring the iostreams and locale machinery into
  // the program, which costs every start time and memory.
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) {
    const std::string found = name_in_any_case("", name);
    return found.empty() ? name : found;
  }
  const std::string found = name_in_any_case(name.substr(0, slash == 0 ? 1 : slash), name.substr(slash + 1));
  return found.empty() ? name : name.substr(0, slash + 1) + found;
}

std::string config_value(std::string_view line, std::size_t length) {
  std::size_t pos = std::min(length, line.size());
  // All the white space goes, however much there is, and so do control characters mixed
  // into it: a value never begins with either, so a saved value reads back as itself.
  while (pos < line.size() && (is_white(line[pos]) || is_control(line[pos]))) ++pos;
  std::string_view rest = line.substr(pos);
  const std::size_t semicolon = rest.find(';');
  if (semicolon != std::string_view::npos) {
    // Kept as it stands, but for a lone carriage return: written back it would end the
    // line there for any program that reads the file after us.
    std::string value;
    for (char c : rest.substr(0, semicolon))
      if (c != '\r' && c != '\n') value += c;
    return value;
  }
  std::string value(rest);
  clean_text(value, CT_REMOVE_CONTROL | CT_REMOVE_TRAILING_WS);
  return value;
}

void add_list_entry(int row, char** list, const char* message, std::string_view line) {
  if (row < 0 || row >= KEYWORD_COUNT || !list) return;
  keyword_entry& entry = keyword_table[static_cast<std::size_t>(row)];
  int index = 0;
  if (!entry.value) {
    entry.value = static_cast<char*>(checked_realloc(R_W_CFG, R_W_CFG_LIST_COUNT_LINE, nullptr, 5));
  } else {
    const long last = std::strtol(entry.value, nullptr, 10);
    if (last >= LIST_MAX - 1) {
      // Lost, as the message says; the operator sees it once the screen is there.
      if (message) pending().emplace_back(message);
      return;
    }
    index = last < 0 ? 0 : static_cast<int>(last) + 1;
  }
  const std::string value = config_value(line, entry.length);
  list[index] = static_cast<char*>(
      checked_realloc(R_W_CFG, R_W_CFG_LIST_ENTRY_LINE, list[index], value.size() + 1));
  std::memcpy(list[index], value.c_str(), value.size() + 1);
  std::snprintf(entry.value, 5, "%d", index);
  set_mark(row);
}

const std::string& config_file_path() { return last_file_name(); }

bool config_file_unread(const std::string& file_name) {
  return !unread_file_name().empty() && unread_file_name() == file_name;
}

bool read_config(const std::string& file_name) {
  last_file_name() = file_name;
  unread_file_name().clear();
  // Whatever an earlier read left, this one starts from the table as built.
  reset_keyword_table();
  DiskInterface& disk = program_disk();
  int fd = -1;
  // A FIFO, a device or a directory is refused by the open itself, before anything is
  // read from it, so none of them can hang the start or fill the memory.
  if (const int open_error = disk.open_read(file_name, &fd); open_error != 0) {
    if (open_error != ENOENT && open_error != ENOTDIR) unread_file_name() = file_name;
    pending().emplace_back(CONFIG_NOT_FOUND);
    return false;
  }
  // Line by line: memory stays the same however large the file. A line is read whole up
  // to TEXT_LINE_MAX characters (every line the program writes fits); the rest of a
  // longer one is skipped, never read as a line of its own that could set a keyword.
  LineReader reader(disk, fd);
  TextLine line;
  bool first = true;
  while (reader.next(&line)) {
    // A byte order mark put there by an editor would hide the first keyword.
    if (first && line.text.rfind(UTF8_BOM, 0) == 0) line.text.erase(0, std::strlen(UTF8_BOM));
    first = false;
    read_config_line(line.text, !line.ending.empty());
  }
  const int error = reader.error();
  (void)disk.close(fd);  // read only: nothing can be lost
  if (error != 0) {
    // Half a file is no configuration to go on with (nor to save over the whole one).
    reset_keyword_table();
    clear_pending_config_notices();
    unread_file_name() = file_name;
    pending().emplace_back(CONFIG_NOT_FOUND);
    return false;
  }
  mark_special_rows();
  return true;
}

}  // namespace zant
