#include "events/model/event_file.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "base/disk.h"
#include "base/line_reader.h"
#include "base/save_file.h"
#include "base/text.h"

namespace zant {

namespace {

constexpr int NO_LINE = -1;
// A physical line shorter than this, its line end counted, is no event (the mailer's
// own rule: a line of one letter and LF is dropped, one of two letters and LF is kept).
constexpr std::size_t EVENT_MIN_LENGTH = 3;
// A UTF-8 byte order mark, which some editors put at the start of a file.
constexpr char UTF8_BOM[] = "\xEF\xBB\xBF";

// A line becomes a slot when it begins with a letter and is long enough. A line longer
// than the editor's field could hold is never given a slot, so it can never be cut: it
// stays in the file as it is, like a comment.
bool is_event_line(const std::string& text, const std::string& ending) {
  return !text.empty() && is_ascii_letter(text[0]) && text.size() <= TEXT_LINE_MAX &&
         text.size() + ending.size() >= EVENT_MIN_LENGTH;
}

std::string event_file_name(DiskInterface& disk) {
  DiskFileStatus status;
  if (disk.stat(EVENT_FILE_NAME, &status) == 0 && status.exists) return EVENT_FILE_NAME;
  std::string other = name_in_any_case("", EVENT_FILE_NAME);
  return other.empty() ? std::string(EVENT_FILE_NAME) : other;
}

}  // namespace

bool EventFile::slot_shown_exactly(std::size_t slot) const { return slot >= inexact_.size() || !inexact_[slot]; }

int EventFile::line_of(std::size_t slot) const { return slot < slot_line_.size() ? slot_line_[slot] : NO_LINE; }

// New and changed lines end as the file's first line does: LF alone, or CR LF.
const char* EventFile::line_end() const { return !lines_.empty() && lines_[0].ending == "\n" ? "\n" : "\r\n"; }

void EventFile::append_slot_text(std::string* out, const std::string& text) const {
  std::string cleaned = text;
  clean_text(cleaned, CT_REMOVE_CONTROL | CT_REMOVE_TRAILING_WS);
  *out += cells_to_text(cleaned, encoding_);  // in the file's own encoding
  *out += line_end();
}

// The bytes as they were read (or last saved).
std::string EventFile::file_as_read() const {
  std::string out = bom_ ? UTF8_BOM : "";
  for (const FileLine& line : lines_) out += line.text + line.ending;
  return out;
}

void EventFile::round_up_to_pages() {
  const std::size_t pages = std::max<std::size_t>(1, (slots.size() + EVENT_SLOTS - 1) / EVENT_SLOTS);
  slots.resize(pages * EVENT_SLOTS);
}

int EventFile::load(DiskInterface& disk) {
  *this = EventFile{};
  path_ = event_file_name(disk);
  int fd = -1;
  const int opened = disk.open_read(path_, &fd);
  if (opened == ENOENT) return 0;
  if (opened != 0) {
    read_error_ = opened;
    stamp_.exists = true;
    return opened;
  }
  // Whole lines of any length: a line the editor does not show is written back as read.
  LineReader reader(disk, fd, 0);
  TextLine line;
  while (reader.next(&line)) lines_.push_back(FileLine{line.text, line.ending});
  int error = reader.error();
  DiskFileStatus status;
  if (error == 0) error = disk.fstat(fd, &status);
  // Nothing was written through this descriptor, so its close cannot lose data.
  static_cast<void>(disk.close(fd));
  if (error != 0) {
    lines_.clear();
    read_error_ = error;
    stamp_.exists = true;
    return error;
  }
  stamp_ = FileStamp{true, status.size, status.mtime};
  if (!lines_.empty() && lines_[0].text.rfind(UTF8_BOM, 0) == 0) {
    lines_[0].text.erase(0, sizeof UTF8_BOM - 1);
    bom_ = true;
  }
  encoding_ = detect_text_encoding(file_as_read());
  slots.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (!is_event_line(lines_[i].text, lines_[i].ending)) continue;
    std::string text = lines_[i].text;
    // A TAB between two words is shown, and written back once the row is changed, as one
    // blank: the words never run together.
    std::replace(text.begin(), text.end(), '\t', ' ');
    clean_text(text, CT_REMOVE_CONTROL | CT_REMOVE_TRAILING_WS);
    bool exact = true;
    text = text_to_cells(text, encoding_, &exact);
    inexact_.push_back(!exact);
    slot_line_.push_back(static_cast<int>(i));
    loaded_.push_back(text);
    slots.push_back(std::move(text));
  }
  round_up_to_pages();
  return 0;
}

int EventFile::count() const {
  for (std::size_t n = slots.size(); n > 0; --n) {
    if (!slots[n - 1].empty()) return static_cast<int>(n);
  }
  return 0;
}

void EventFile::add_page() {
  round_up_to_pages();
  slots.resize(slots.size() + EVENT_SLOTS);
}

std::string EventFile::bytes() const {
  std::vector<int> slot_of_line(lines_.size(), NO_LINE);
  int last_slot_line = NO_LINE;
  for (std::size_t s = 0; s < slot_line_.size(); ++s) {
    slot_of_line[static_cast<std::size_t>(slot_line_[s])] = static_cast<int>(s);
    last_slot_line = std::max(last_slot_line, slot_line_[s]);
  }
  const auto changed_slot = [this](std::size_t slot) { return slot >= slots.size() || slots[slot] != loaded_[slot]; };

  std::string out = bom_ ? UTF8_BOM : "";
  const auto add_new_rows = [this, &out]() {
    bool line_end_added = false;
    for (std::size_t s = slot_line_.size(); s < slots.size(); ++s) {
      if (slots[s].size() < EVENT_MIN_LENGTH) continue;
      // The line before may be the file's last, without a line end of its own.
      if (!line_end_added && !out.empty() && out.back() != '\n' && out.back() != '\r' && !lines_.empty()) {
        out += line_end();
      }
      line_end_added = true;
      append_slot_text(&out, slots[s]);
    }
  };
  if (last_slot_line == NO_LINE) {
    for (const FileLine& line : lines_) out += line.text + line.ending;
    add_new_rows();
    return out;
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const FileLine& line = lines_[i];
    const int slot = slot_of_line[i];
    const auto s = static_cast<std::size_t>(slot);
    if (slot == NO_LINE || !changed_slot(s)) {
      out += line.text;
      out += line.ending;
    } else if (s < slots.size() && slots[s].size() >= EVENT_MIN_LENGTH) {
      append_slot_text(&out, slots[s]);
    }
    if (static_cast<int>(i) == last_slot_line) add_new_rows();
  }
  return out;
}

bool EventFile::changed() const {
  const std::string now = bytes();
  return stamp_.exists ? now != file_as_read() : !now.empty();
}

bool EventFile::changed_on_disk(DiskInterface& disk) const {
  return file_changed_since(disk, path_, stamp_, file_as_read());
}

SaveOutcome EventFile::save(DiskInterface& disk, bool replace_other_version) {
  SaveOutcome outcome;
  if (read_error_ != 0) {
    outcome.error = read_error_;
    return outcome;
  }
  if (path_.empty()) path_ = event_file_name(disk);
  const std::string written = bytes();
  const std::string as_read = file_as_read();
  if (stamp_.exists ? written == as_read : written.empty()) {
    outcome.status = SaveStatus::Unchanged;
    return outcome;
  }
  if (!replace_other_version && file_changed_since(disk, path_, stamp_, as_read)) {
    outcome.status = SaveStatus::ChangedOnDisk;
    return outcome;
  }
  outcome.error = save_file(disk, path_, written, &outcome.backup_kept);
  if (outcome.error != 0) return outcome;
  outcome.status = SaveStatus::Saved;
  // The file as written is the file as read: its lines, and the slots' lines in it. (A
  // read that fails now leaves the slots empty and a later save refused, as at the start.)
  (void)load(disk);
  return outcome;
}

}  // namespace zant
