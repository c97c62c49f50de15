#pragma once
// The mailer's event schedule "binkley.evt": one event a line, kept as text (the events'
// own syntax is neither checked nor split). The editor holds every line that begins with
// a letter, shown EVENT_SLOTS at a time; a save rewrites the file line for line, so
// everything the editor does not show (comments, blank lines) stays as it was, where it
// was. Model code: it never draws or prints.
#include <string>
#include <vector>

#include "base/codepage.h"
#include "base/disk.h"
#include "base/save_file.h"

namespace zant {

// Rows of the event screen: the slots come in pages of this many.
inline constexpr int EVENT_SLOTS = 19;
// Looked for in the current directory; the same name in another letter case is used when
// this spelling is absent (a file copied from DOS).
inline constexpr char EVENT_FILE_NAME[] = "binkley.evt";

// The event file as one owned value: the lines as read, the slots the screen edits, and
// what the file held, so a save writes back only what changed and never replaces a
// version another program wrote since.
class EventFile {
 public:
  // The texts of the slots in file order, one for every event line of the file, then
  // empty slots up to the end of the last page (always at least one page): without
  // control characters (a TAB is one blank) and trailing white space. The event screen
  // edits them in place.
  std::vector<std::string> slots = std::vector<std::string>(EVENT_SLOTS);

  // Reads the event file (EVENT_FILE_NAME, or its name in another letter case) into the
  // slots. A UTF-8 byte order mark at its start is not part of the first line's text (and
  // is kept in the file). A missing file is no failure: every slot is empty and a save
  // creates the file. Any other failure returns its errno value, leaves every slot empty
  // and makes a later save refuse (the file could not be read whole, so writing it back
  // would lose the part not read).
  int load(DiskInterface& disk);

  // The number of slots up to the last one that holds text.
  int count() const;
  // Adds a page of empty slots after the last one (new events go there).
  void add_page();

  // The file's new contents: an unchanged slot keeps its line's bytes exactly; a changed
  // slot of 3 or more characters replaces its line (control characters and trailing white
  // space removed); a changed slot of fewer characters removes its line; slots that came
  // from no line follow the last line a slot came from, in order; every other line stays
  // as it was. New and changed lines end as the file's lines do: LF when its first line
  // ends in LF alone, CR LF otherwise. Without a change the bytes read come back unchanged.
  std::string bytes() const;
  // True when bytes() differs from what was read (or the file is missing and rows were
  // typed).
  bool changed() const;
  // True when the file on the disk is no longer what was read (or last saved).
  bool changed_on_disk(DiskInterface& disk) const;

  // Writes bytes() safely over the file (a temporary file renamed over it, the old version
  // kept as NAME.bak). Without a change nothing is written (the .bak stays as it was); a
  // file another program changed since it was read is left alone unless
  // replace_other_version says the operator agreed. After a save the file as written is
  // the file as read.
  SaveOutcome save(DiskInterface& disk, bool replace_other_version = false);

  // The name load read (or will create); empty before a load.
  const std::string& path() const { return path_; }

  // The slots hold the screen's cells, in the node's code page. A file that is valid
  // UTF-8 holding a byte above 0x7F is read and written as UTF-8, any other in the code
  // page. False for a slot whose line holds characters the code page lacks (shown as
  // '?'): the screen must not let a key change it.
  bool slot_shown_exactly(std::size_t slot) const;
  TextEncoding encoding() const { return encoding_; }

 private:
  struct FileLine {
    std::string text;
    std::string ending;  // "\r\n", "\n", "\r", or "" for a last line without one
  };
  int line_of(std::size_t slot) const;
  const char* line_end() const;
  std::string file_as_read() const;
  void append_slot_text(std::string* out, const std::string& text) const;
  void round_up_to_pages();

  std::string path_;
  bool bom_ = false;  // the file starts with a UTF-8 byte order mark (not in lines_[0])
  std::vector<FileLine> lines_;
  std::vector<int> slot_line_;       // the line each slot came from; slots after its end came from none
  std::vector<std::string> loaded_;  // each of those slots' text as loaded
  std::vector<bool> inexact_;        // each of those slots: the cells are not the line's text
  TextEncoding encoding_ = TextEncoding::CodePage;
  int read_error_ = 0;
  FileStamp stamp_;  // the file's size and time when it was read (or saved)
};

}  // namespace zant
