// Saving the configuration: the lines as read, with only what the operator changed
// changed.
#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "base/disk.h"
#include "base/save_file.h"
#include "config/config_file.h"
#include "config/keywords.h"

namespace zant {

// The file a save produces: its bytes, its lines, and the line of each row and entry.
struct ConfigFile::Layout {
  std::string bytes;
  std::size_t body_begin = 0;
  std::size_t body_end = 0;
  std::vector<ConfigLine> lines;
  std::array<std::vector<int>, KEYWORD_COUNT> row_lines;
  std::array<std::vector<int>, KEYWORD_COUNT> entry_lines;  // per list row, per entry
};

namespace {

enum class LineAction { Keep, Replace, Remove };

// A line the save writes anew: the keyword as the table spells it, one blank and the
// value exactly as stored (a switch alone), then a comment kept from the line it
// replaces.
std::string keyword_line(int row, const std::string* value, TextEncoding encoding, std::string_view comment = {}) {
  std::string text = keyword_text(row);
  if (value != nullptr) {
    text += ' ';
    text += cells_to_text(*value, encoding);  // in the file's own encoding
  }
  text += comment;
  return text;
}

// What stood on a keyword line from its ";" on: the comment a new value keeps. The ";"
// follows the value with no blank between, so the value reads back exactly.
std::string_view comment_of(std::string_view line, std::size_t keyword_length) {
  const std::size_t semicolon = line.find(';', std::min(keyword_length, line.size()));
  return semicolon == std::string_view::npos ? std::string_view{} : line.substr(semicolon);
}

std::string value_text(const keyword_entry& entry) { return entry.value.value_or(""); }

}  // namespace

ConfigFile::Layout ConfigFile::merge() const {
  const std::size_t n = lines_.size();
  std::vector<LineAction> action(n, LineAction::Keep);
  std::vector<std::string> replacement(n);
  std::vector<int> replaced_row(n, NO_LINE);
  struct Added {
    int row;
    int entry;  // list entry, or NO_LINE for a value or switch
  };
  std::vector<std::vector<Added>> after_line(n);
  std::vector<Added> at_end;

  for (int row = 0; row < KEYWORD_COUNT; ++row) {
    const auto r = static_cast<std::size_t>(row);
    const keyword_entry& now = table_[r];
    const keyword_entry& then = read_table_[r];
    const std::vector<int>& taken = row_lines_[r];
    if (is_list_keyword(row)) {
      const auto& entries = lists_[r];
      const auto& read_entries = read_lists_[r];
      int last_line = NO_LINE;
      for (const ListEntry& e : read_entries) last_line = std::max(last_line, e.line);
      // An entry deleted takes its line with it; the others keep theirs.
      for (const ListEntry& e : read_entries) {
        const bool kept = std::any_of(entries.begin(), entries.end(),
                                      [&e](const ListEntry& x) { return x.line == e.line; });
        if (!kept) action[static_cast<std::size_t>(e.line)] = LineAction::Remove;
      }
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const ListEntry& e = entries[i];
        if (e.line == NO_LINE) {
          // New entries follow the last line the list took, in list order.
          (last_line == NO_LINE ? at_end : after_line[static_cast<std::size_t>(last_line)])
              .push_back(Added{row, static_cast<int>(i)});
          continue;
        }
        const auto was = std::find_if(read_entries.begin(), read_entries.end(),
                                      [&e](const ListEntry& x) { return x.line == e.line; });
        if (was != read_entries.end() && was->text == e.text) continue;
        const auto line = static_cast<std::size_t>(e.line);
        action[line] = LineAction::Replace;
        replacement[line] = keyword_line(row, &e.text, encoding_, comment_of(line_text(line), now.length));
      }
      continue;
    }
    const bool on = name_marked(now);
    const bool was_on = name_marked(then);
    if (now.type == KT_FLAG) {
      if (on && !was_on) at_end.push_back(Added{row, NO_LINE});
      if (!on && was_on)
        for (const int line : taken) action[static_cast<std::size_t>(line)] = LineAction::Remove;
      continue;
    }
    if (on == was_on && (!on || value_text(now) == value_text(then))) continue;
    if (on && taken.empty()) {
      at_end.push_back(Added{row, NO_LINE});
    } else if (on) {
      // The line the value came from (the last of its keyword, the one that counts).
      const auto line = static_cast<std::size_t>(taken.back());
      const std::string value = value_text(now);
      action[line] = LineAction::Replace;
      replacement[line] = keyword_line(row, &value, encoding_, comment_of(line_text(line), now.length));
    } else if (!taken.empty()) {
      // Removed: its line goes, and for a keyword of one value every earlier line too, so
      // that no earlier value comes back.
      action[static_cast<std::size_t>(taken.back())] = LineAction::Remove;
      if (!is_multi_value_keyword(row))
        for (const int line : taken) action[static_cast<std::size_t>(line)] = LineAction::Remove;
    }
  }
  // Keywords set anew come at the end in table order (at_end was filled in row order).

  // Lines written anew end as the file's lines end: LF when its first line ends in LF
  // alone, CR LF otherwise (and for a new file).
  std::string eol = "\r\n";
  if (!lines_.empty() && lines_[0].ending == 1 && bytes_[lines_[0].begin + lines_[0].size] == '\n') eol = "\n";

  Layout out;
  out.bytes.reserve(bytes_.size() + 256);
  out.bytes.append(bytes_, 0, body_begin_);
  out.body_begin = out.bytes.size();
  for (int row = 0; row < KEYWORD_COUNT; ++row)
    out.entry_lines[static_cast<std::size_t>(row)].assign(lists_[static_cast<std::size_t>(row)].size(), NO_LINE);
  std::vector<int> new_index(n, NO_LINE);
  bool open_line = false;  // the last line written has no line end (the file's last line)
  const auto add_line = [&](std::string_view text, std::string_view ending) {
    if (open_line) {
      // A line without an end gets one before anything follows it.
      out.bytes += eol;
      out.lines.back().ending = eol.size();
    } else if (text.empty() && !ending.empty() && ending[0] == '\n' && !out.lines.empty() &&
               out.lines.back().ending == 1 && out.bytes.back() == '\r') {
      // A line that ended in a lone CR, now followed by an empty line ending in LF (the
      // line between them was removed): the two would read as one CR LF. The CR becomes a
      // whole line end of the file's kind.
      out.bytes.pop_back();
      out.bytes += eol;
      out.lines.back().ending = eol.size();
    }
    ConfigLine line{out.bytes.size(), text.size(), ending.size()};
    out.bytes += text;
    out.bytes += ending;
    out.lines.push_back(line);
    open_line = ending.empty();
    return static_cast<int>(out.lines.size() - 1);
  };
  const auto add_new = [&](const Added& added) {
    const auto r = static_cast<std::size_t>(added.row);
    if (added.entry == NO_LINE) {
      const keyword_entry& entry = table_[r];
      const std::string value = value_text(entry);
      const int line = add_line(keyword_line(added.row, entry.type == KT_FLAG ? nullptr : &value, encoding_), eol);
      out.row_lines[r].push_back(line);
    } else {
      const int line = add_line(keyword_line(added.row, &lists_[r][static_cast<std::size_t>(added.entry)].text, encoding_), eol);
      out.entry_lines[r][static_cast<std::size_t>(added.entry)] = line;
    }
  };
  for (std::size_t i = 0; i < n; ++i) {
    const ConfigLine& line = lines_[i];
    if (action[i] == LineAction::Keep) {
      new_index[i] = add_line(std::string_view(bytes_).substr(line.begin, line.size),
                              std::string_view(bytes_).substr(line.begin + line.size, line.ending));
    } else if (action[i] == LineAction::Replace) {
      new_index[i] = add_line(replacement[i], eol);
    }
    for (const Added& added : after_line[i]) add_new(added);
  }
  for (const Added& added : at_end) add_new(added);
  out.body_end = out.bytes.size();
  out.bytes.append(bytes_, body_end_, std::string::npos);

  // Where the lines that stay are now.
  for (int row = 0; row < KEYWORD_COUNT; ++row) {
    const auto r = static_cast<std::size_t>(row);
    std::vector<int> lines;
    for (const int line : row_lines_[r])
      if (new_index[static_cast<std::size_t>(line)] != NO_LINE) lines.push_back(new_index[static_cast<std::size_t>(line)]);
    lines.insert(lines.end(), out.row_lines[r].begin(), out.row_lines[r].end());
    out.row_lines[r] = std::move(lines);
    const auto& entries = lists_[r];
    for (std::size_t e = 0; e < entries.size(); ++e)
      if (entries[e].line != NO_LINE) out.entry_lines[r][e] = new_index[static_cast<std::size_t>(entries[e].line)];
  }
  return out;
}

// The file as written becomes the file as read.
void ConfigFile::adopt(Layout layout) {
  bytes_ = std::move(layout.bytes);
  body_begin_ = layout.body_begin;
  body_end_ = layout.body_end;
  lines_ = std::move(layout.lines);
  row_lines_ = std::move(layout.row_lines);
  for (std::size_t r = 0; r < lists_.size(); ++r)
    for (std::size_t e = 0; e < lists_[r].size(); ++e) lists_[r][e].line = layout.entry_lines[r][e];
  read_table_ = table_;
  read_lists_ = lists_;
}

std::string ConfigFile::config_text() const { return merge().bytes; }

bool ConfigFile::changed() const { return config_text() != bytes_; }

bool ConfigFile::changed_on_disk(DiskInterface& disk) const {
  return file_changed_since(disk, path_, stamp_, bytes_);
}

SaveOutcome ConfigFile::write_config(DiskInterface& disk, bool replace_other_version) {
  SaveOutcome outcome;
  // A file that exists but could not be read at start: its contents were never shown,
  // so writing the table over it would lose them.
  if (unread_) {
    outcome.error = read_error_ != 0 ? read_error_ : EIO;
    return outcome;
  }
  Layout layout = merge();
  if (layout.bytes == bytes_) {
    outcome.status = SaveStatus::Unchanged;
    return outcome;
  }
  if (!replace_other_version && changed_on_disk(disk)) {
    outcome.status = SaveStatus::ChangedOnDisk;
    return outcome;
  }
  outcome.error = save_file(disk, path_, layout.bytes, &outcome.backup_kept);
  if (outcome.error != 0) return outcome;
  outcome.status = SaveStatus::Saved;
  adopt(std::move(layout));
  stamp_ = file_stamp(disk, path_);
  return outcome;
}

}  // namespace zant
