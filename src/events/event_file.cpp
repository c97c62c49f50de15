#include "events/event_file.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "base/disk.h"
#include "base/line_reader.h"
#include "base/save_file.h"
#include "base/text.h"

namespace zant {

std::array<std::string, EVENT_SLOTS> event_slots;

namespace {

constexpr int NO_LINE = -1;
// A physical line shorter than this, its line end counted, is no event (the mailer's
// own rule: a line of one letter and LF is dropped, one of two letters and LF is kept).
constexpr std::size_t EVENT_MIN_LENGTH = 3;

struct FileLine {
  std::string text;
  std::string ending;  // "\r\n", "\n", "\r", or "" for a last line without one
};

// What the last load found, so a save can write back what the screen never showed.
struct EventFile {
  EventFile() { slot_line.fill(NO_LINE); }

  std::string path;
  std::vector<FileLine> lines;
  std::array<int, EVENT_SLOTS> slot_line;       // the line each slot came from, or NO_LINE
  std::array<std::string, EVENT_SLOTS> loaded;  // each slot's text as loaded
  int read_error = 0;
};

EventFile& file() {
  static EventFile f;
  return f;
}

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A line becomes a slot when it begins with a letter and is long enough. A line longer
// than the editor's field could hold is never given a slot, so it can never be cut: it
// stays in the file as it is, like a comment.
bool is_event_line(const FileLine& line) {
  return !line.text.empty() && is_ascii_letter(line.text[0]) && line.text.size() <= TEXT_LINE_MAX &&
         line.text.size() + line.ending.size() >= EVENT_MIN_LENGTH;
}

std::string event_file_name() {
  DiskFileStatus status;
  if (program_disk().stat(EVENT_FILE_NAME, &status) == 0 && status.exists) return EVENT_FILE_NAME;
  std::string other = name_in_any_case("", EVENT_FILE_NAME);
  return other.empty() ? std::string(EVENT_FILE_NAME) : other;
}

int read_lines(const std::string& path, std::vector<FileLine>* lines) {
  DiskInterface& disk = program_disk();
  int fd = -1;
  const int opened = disk.open_read(path, &fd);
  if (opened == ENOENT) return 0;
  if (opened != 0) return opened;
  // Whole lines of any length: a line the editor does not show is written back as read.
  LineReader reader(disk, fd, 0);
  TextLine line;
  while (reader.next(&line)) lines->push_back(FileLine{line.text, line.ending});
  const int error = reader.error();
  // Nothing was written through this descriptor, so its close cannot lose data.
  static_cast<void>(disk.close(fd));
  return error;
}

void append_slot_text(std::string* out, const std::string& text) {
  std::string cleaned = text;
  clean_text(cleaned, CT_REMOVE_CONTROL | CT_REMOVE_TRAILING_WS);
  *out += cleaned;
  *out += "\r\n";
}

bool slot_changed(int slot) { return event_slots[slot] != file().loaded[slot]; }

}  // namespace

int load_event_lines() {
  free_event_lines();
  EventFile& f = file();
  f.path = event_file_name();
  const int error = read_lines(f.path, &f.lines);
  if (error != 0) {
    f.lines.clear();
    f.read_error = error;
    return error;
  }
  int slot = 0;
  for (std::size_t i = 0; i < f.lines.size() && slot < EVENT_SLOTS; ++i) {
    if (!is_event_line(f.lines[i])) continue;
    std::string text = f.lines[i].text;
    // A TAB between two words is shown, and written back once the row is changed, as one
    // blank: the words never run together.
    std::replace(text.begin(), text.end(), '\t', ' ');
    clean_text(text, CT_REMOVE_CONTROL | CT_REMOVE_TRAILING_WS);
    f.slot_line[slot] = static_cast<int>(i);
    f.loaded[slot] = text;
    event_slots[slot] = std::move(text);
    ++slot;
  }
  return 0;
}

std::string event_file_bytes() {
  const EventFile& f = file();
  std::vector<int> slot_of_line(f.lines.size(), NO_LINE);
  int last_slot_line = NO_LINE;
  for (int s = 0; s < EVENT_SLOTS; ++s) {
    if (f.slot_line[s] == NO_LINE) continue;
    slot_of_line[static_cast<std::size_t>(f.slot_line[s])] = s;
    last_slot_line = std::max(last_slot_line, f.slot_line[s]);
  }

  std::string out;
  const auto add_new_rows = [&out]() {
    bool line_end_added = false;
    for (int s = 0; s < EVENT_SLOTS; ++s) {
      if (file().slot_line[s] != NO_LINE || event_slots[s].size() < EVENT_MIN_LENGTH) continue;
      // The line before may be the file's last, without a line end of its own.
      if (!line_end_added && !out.empty() && out.back() != '\n' && out.back() != '\r') out += "\r\n";
      line_end_added = true;
      append_slot_text(&out, event_slots[s]);
    }
  };
  if (last_slot_line == NO_LINE) {
    for (const FileLine& line : f.lines) out += line.text + line.ending;
    add_new_rows();
    return out;
  }
  for (std::size_t i = 0; i < f.lines.size(); ++i) {
    const FileLine& line = f.lines[i];
    const int slot = slot_of_line[i];
    if (slot == NO_LINE || !slot_changed(slot)) {
      out += line.text;
      out += line.ending;
    } else if (event_slots[slot].size() >= EVENT_MIN_LENGTH) {
      append_slot_text(&out, event_slots[slot]);
    }
    if (static_cast<int>(i) == last_slot_line) add_new_rows();
  }
  return out;
}

int save_event_lines() {
  EventFile& f = file();
  if (f.read_error != 0) return f.read_error;
  if (f.path.empty()) f.path = event_file_name();
  return save_file(program_disk(), f.path, event_file_bytes());
}

void free_event_lines() {
  EventFile& f = file();
  f = EventFile{};
  for (std::string& slot : event_slots) {
    slot.clear();
    slot.shrink_to_fit();
  }
}

const std::string& event_file_path() { return file().path; }

}  // namespace zant
