#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "base/disk.h"
#include "base/line_reader.h"
#include "base/path.h"
#include "base/text.h"
#include "config/config_file.h"
#include "config/keywords.h"

namespace zant {
namespace {

ConfigNotice& notice_hook() {
  static ConfigNotice hook;
  return hook;
}

std::vector<std::string>& pending() {
  static std::vector<std::string> notices;
  return notices;
}

// Only the letters A-Z and a-z are taken as equal in either case; the locale plays no part.
bool keyword_matches(std::string_view line, const keyword_entry& row) {
  if (line.size() < row.length) return false;
  for (std::size_t i = 0; i < row.length; ++i)
    if (ascii_upper(line[i]) != ascii_upper(row.name[i])) return false;
  return true;
}

const KeywordTable& vocabulary() {
  static const KeywordTable table = build_keyword_table();
  return table;
}

// The keyword rows whose name begins with letter (either case), in table order: a line is
// compared with those alone.
const std::vector<int>& rows_starting_with(char letter) {
  static const std::array<std::vector<int>, 26> by_letter = [] {
    std::array<std::vector<int>, 26> rows;
    for (int row = 0; row < KEYWORD_COUNT; ++row) {
      const char first = ascii_upper(vocabulary()[static_cast<std::size_t>(row)].name[0]);
      if (first >= 'A' && first <= 'Z') rows[static_cast<std::size_t>(first - 'A')].push_back(row);
    }
    return rows;
  }();
  return by_letter[static_cast<std::size_t>(ascii_upper(letter) - 'A')];
}

// The whole of an open file, in pieces of a fixed size.
int read_all(DiskInterface& disk, int fd, std::string* bytes) {
  constexpr std::size_t CHUNK = 64 * 1024;
  for (;;) {
    const std::size_t have = bytes->size();
    bytes->resize(have + CHUNK);
    std::size_t got = 0;
    const int rc = disk.read(fd, bytes->data() + have, CHUNK, &got);
    bytes->resize(have + (rc == 0 ? got : 0));
    if (rc != 0) return rc;
    if (got == 0) return 0;
  }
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
  const std::string folder = directory_part(name);
  const std::string found = name_in_any_case(folder, file_part(name));
  if (found.empty()) return name;
  return folder.empty() ? found : name.substr(0, name.size() - file_part(name).size()) + found;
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

void queue_config_notice(const char* text) { pending().emplace_back(text); }

void ConfigFile::parse_line(int index) {
  // Keyword and value come from the line's first TEXT_LINE_MAX characters, and its text
  // stops at a NUL byte, as a C line buffer would; the bytes themselves are kept whole.
  const std::string_view full = line_text(static_cast<std::size_t>(index));
  const std::string_view cut = full.substr(0, TEXT_LINE_MAX);
  const std::string_view line = cut.substr(0, std::min(cut.find('\0'), cut.size()));
  // Comments, blank lines and anything else that does not begin with a letter.
  if (line.empty() || !is_ascii_letter(line[0])) return;
  // Counted with its line end, as the line buffer held it: "Ab" and a newline is still a line.
  const bool had_ending = lines_[static_cast<std::size_t>(index)].ending != 0 || cut.size() < full.size();
  if (line.size() + (had_ending && line.size() == cut.size() ? 1 : 0) < 3) return;
  for (const int row : rows_starting_with(line[0])) {
    const keyword_entry& entry = table_[static_cast<std::size_t>(row)];
    if (!keyword_matches(line, entry)) continue;
    const char after = line.size() > entry.length ? line[entry.length] : '\0';
    // A blank or a TAB separates a keyword from its value, as the mailer reads it.
    // Otherwise a longer keyword with the same beginning may still take the line
    // (Answer and AnswerBack, BBS and BBSNote).
    if (after != ' ' && after != '\t' && entry.type != KT_FLAG) continue;
    if (entry.type == KT_FLAG) {
      set_mark(row);
      row_lines_[static_cast<std::size_t>(row)].push_back(index);
    } else if (is_list_keyword(row)) {
      auto& entries = lists_[static_cast<std::size_t>(row)];
      if (entries.size() >= static_cast<std::size_t>(LIST_MAX)) {
        // The line stays in the file as it is; the operator is told the list shows ten.
        if (const char* message = list_limit_message(row)) queue_config_notice(message);
        return;
      }
      ListEntry taken{{}, index, {}};
      taken.text = cells_of(config_value(line, entry.length), &taken.file_text);
      entries.push_back(std::move(taken));
      sync_list_row(row);
    } else {
      // A later line of the keyword takes the value; every line it took is remembered.
      std::string file_text;
      set_keyword_value(row, cells_of(config_value(line, entry.length), &file_text));
      file_values_[static_cast<std::size_t>(row)] = std::move(file_text);
      set_mark(row);
      row_lines_[static_cast<std::size_t>(row)].push_back(index);
    }
    return;
  }
}

// The special form rows stand for groups of keywords; only set here, never cleared.
void ConfigFile::mark_special_rows() {
  if (keyword_marked(KW_NEWNODELIST) || keyword_marked(KW_TBBSLIST) || keyword_marked(KW_QUICKNODELIST))
    set_mark(ROW_NODELIST_TYPE);
  if (keyword_marked(KW_VESTREL) || keyword_marked(KW_COLORS)) set_mark(ROW_COLORS_VESTREL);
  if (keyword_marked(KW_TOPVIEW) || keyword_marked(KW_TASKVIEW) || keyword_marked(KW_MULTILINK))
    set_mark(ROW_MULTITASKING);
}

void ConfigFile::read_bytes(std::string bytes) {
  std::string path = std::move(path_);
  *this = ConfigFile();
  path_ = std::move(path);
  bytes_ = std::move(bytes);
  // A byte order mark put there by an editor would hide the first keyword; it stays the
  // file's first bytes. A Ctrl-Z that ends the file (DOS editors) stays its last.
  if (bytes_.rfind(UTF8_BOM, 0) == 0) body_begin_ = std::strlen(UTF8_BOM);
  body_end_ = bytes_.size();
  if (body_end_ > body_begin_ && bytes_[body_end_ - 1] == '\x1A') --body_end_;
  encoding_ = detect_text_encoding(bytes_);
  // A line ends at CR LF, LF or a lone CR; the last one may have no end at all.
  std::size_t pos = body_begin_;
  while (pos < body_end_) {
    std::size_t end = pos;
    while (end < body_end_ && bytes_[end] != '\r' && bytes_[end] != '\n') ++end;
    ConfigLine line{pos, end - pos, 0};
    if (end < body_end_)
      line.ending = bytes_[end] == '\r' && end + 1 < body_end_ && bytes_[end + 1] == '\n' ? 2 : 1;
    lines_.push_back(line);
    pos = end + line.ending;
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) parse_line(static_cast<int>(i));
  mark_special_rows();
  read_table_ = table_;
  read_lists_ = lists_;
}

bool ConfigFile::read_config(DiskInterface& disk, const std::string& file_name) {
  *this = ConfigFile();
  path_ = file_name;
  int fd = -1;
  // A FIFO, a device or a directory is refused by the open itself, before anything is
  // read from it, so none of them can hang the start or fill the memory.
  if (const int open_error = disk.open_read(file_name, &fd); open_error != 0) {
    if (open_error != ENOENT && open_error != ENOTDIR) {
      unread_ = true;
      read_error_ = open_error;
      stamp_.exists = true;
    }
    queue_config_notice(CONFIG_NOT_FOUND);
    return false;
  }
  std::string bytes;
  DiskFileStatus status;
  int error = read_all(disk, fd, &bytes);
  if (error == 0) error = disk.fstat(fd, &status);
  (void)disk.close(fd);  // read only: nothing can be lost
  if (error != 0) {
    // Half a file is no configuration to go on with (nor to save over the whole one).
    *this = ConfigFile();
    path_ = file_name;
    unread_ = true;
    read_error_ = error;
    stamp_.exists = true;
    clear_pending_config_notices();
    queue_config_notice(CONFIG_NOT_FOUND);
    return false;
  }
  read_bytes(std::move(bytes));
  stamp_ = FileStamp{true, status.size, status.mtime};
  return true;
}

}  // namespace zant
