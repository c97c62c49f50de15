#include "events/event_file.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "base/disk.h"
#include "base/line_reader.h"
#include "base/save_file.h"
#include "base/text.h"

namespace zant {

std::vector<std::string> event_slots(EVENT_SLOTS);

namespace {

constexpr int NO_LINE = -1;
// A physical line shorter than this, its line end counted, is no event (the mailer's
// own rule: a line of one letter and LF is dropped, one of two letters and LF is kept).
constexpr std::size_t EVENT_MIN_LENGTH = 3;
// A UTF-8 byte order mark, which some editors put at the start of a file.
constexpr char UTF8_BOM[] = "\xEF\xBB\xBF";

struct FileLine {
  std::string text;
  std::string ending;  // "\r\n", "\n", "\r", or "" for a last line without one
};

// What the last load found, so a save can write back what the screen never showed.
struct EventFile {
  std::string path;
  bool exists = false;      // the file was there to read
  bool bom = false;         // it starts with a UTF-8 byte order mark (not in lines[0])
  std::vector<FileLine> lines;
  std::vector<int> slot_line;       // the line each slot came from; slots after its end came from none
  std::vector<std::string> loaded;  // each of those slots' text as loaded
  int read_error = 0;

  int line_of(std::size_t slot) const { return slot < slot_line.size() ? slot_line[slot] : NO_LINE; }
  // New and changed lines end as the file's first line does: LF alone, or CR LF.
  const char* line_end() const { return !lines.empty() && lines[0].ending == "\n" ? "\n" : "\r\n"; }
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

int read_lines(const std::string& path, std::vector<FileLine>* lines, bool* exists) {
  DiskInterface& disk = program_disk();
  int fd = -1;
  const int opened = disk.open_read(path, &fd);
  if (opened == ENOENT) return 0;
  if (opened != 0) return opened;
  *exists = true;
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
  *out += file().line_end();
}

bool slot_changed(std::size_t slot) { return event_slots[slot] != file().loaded[slot]; }

// The bytes as they were read.
std::string file_as_read() {
  const EventFile& f = file();
  std::string out = f.bom ? UTF8_BOM : "";
  for (const FileLine& line : f.lines) out += line.text + line.ending;
  return out;
}

void round_up_to_pages() {
  const std::size_t pages = std::max<std::size_t>(1, (event_slots.size() + EVENT_SLOTS - 1) / EVENT_SLOTS);
  event_slots.resize(pages * EVENT_SLOTS);
}

}  // namespace

int load_event_lines() {
  free_event_lines();
  EventFile& f = file();
  f.path = event_file_name();
  const int error = read_lines(f.path, &f.lines, &f.exists);
  if (error != 0) {
    f.lines.clear();
    f.read_error = error;
    return error;
  }
  if (!f.lines.empty() && f.lines[0].text.rfind(UTF8_BOM, 0) == 0) {
    f.lines[0].text.erase(0, sizeof UTF8_BOM - 1);
    f.bom = true;
  }
  event_slots.clear();
  for (std::size_t i = 0; i < f.lines.size(); ++i) {
    if (!is_event_line(f.lines[i])) continue;
    std::string text = f.lines[i].text;
    // A TAB between two words is shown, and written back once the row is changed, as one
    // blank: the words never run together.
    std::replace(text.begin(), text.end(), '\t', ' ');
    clean_text(text, CT_REMOVE_CONTROL | CT_REMOVE_TRAILING_WS);
    f.slot_line.push_back(static_cast<int>(i));
    f.loaded.push_back(text);
    event_slots.push_back(std::move(text));
  }
  round_up_to_pages();
  return 0;
}

int event_count() {
  for (std::size_t n = event_slots.size(); n > 0; --n) {
    if (!event_slots[n - 1].empty()) return static_cast<int>(n);
  }
  return 0;
}

void add_event_page() {
  round_up_to_pages();
  event_slots.resize(event_slots.size() + EVENT_SLOTS);
}

std::string event_file_bytes() {
  const EventFile& f = file();
  std::vector<int> slot_of_line(f.lines.size(), NO_LINE);
  int last_slot_line = NO_LINE;
  for (std::size_t s = 0; s < f.slot_line.size(); ++s) {
    slot_of_line[static_cast<std::size_t>(f.slot_line[s])] = static_cast<int>(s);
    last_slot_line = std::max(last_slot_line, f.slot_line[s]);
  }

  std::string out = f.bom ? UTF8_BOM : "";
  const auto add_new_rows = [&out, &f]() {
    bool line_end_added = false;
    for (std::size_t s = f.slot_line.size(); s < event_slots.size(); ++s) {
      if (event_slots[s].size() < EVENT_MIN_LENGTH) continue;
      // The line before may be the file's last, without a line end of its own.
      if (!line_end_added && !out.empty() && out.back() != '\n' && out.back() != '\r' && !f.lines.empty()) {
        out += f.line_end();
      }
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
    if (slot == NO_LINE || !slot_changed(static_cast<std::size_t>(slot))) {
      out += line.text;
      out += line.ending;
    } else if (event_slots[static_cast<std::size_t>(slot)].size() >= EVENT_MIN_LENGTH) {
      append_slot_text(&out, event_slots[static_cast<std::size_t>(slot)]);
    }
    if (static_cast<int>(i) == last_slot_line) add_new_rows();
  }
  return out;
}

bool event_lines_changed() {
  const std::string bytes = event_file_bytes();
  return file().exists ? bytes != file_as_read() : !bytes.empty();
}

int save_event_lines() {
  EventFile& f = file();
  if (f.read_error != 0) return f.read_error;
  if (f.path.empty()) f.path = event_file_name();
  if (!event_lines_changed()) return 0;
  return save_file(program_disk(), f.path, event_file_bytes());
}

void free_event_lines() {
  EventFile& f = file();
  f = EventFile{};
  event_slots.clear();
  event_slots.shrink_to_fit();
  event_slots.resize(EVENT_SLOTS);
}

const std::string& event_file_path() { return file().path; }

}  // namespace zant
