#pragma once
// The mailer's event schedule "binkley.evt": one event a line, kept as text (the events'
// own syntax is neither checked nor split). The editor holds every line that begins with
// a letter, shown EVENT_SLOTS at a time; a save rewrites the file line for line, so
// everything the editor does not show (comments, blank lines) stays as it was, where it
// was. Model code: it never draws or prints.
#include <string>
#include <vector>

namespace zant {

// Rows of the event screen: the slots come in pages of this many.
inline constexpr int EVENT_SLOTS = 19;
// Looked for in the current directory; the same name in another letter case is used when
// this spelling is absent (a file copied from DOS).
inline constexpr char EVENT_FILE_NAME[] = "binkley.evt";

// The texts of the slots in file order, one for every event line of the file, then empty
// slots up to the end of the last page (always at least one page): without control
// characters (a TAB is one blank) and trailing white space. The event screen edits them
// in place between load_event_lines and free_event_lines.
extern std::vector<std::string> event_slots;

// Reads the event file into event_slots. A UTF-8 byte order mark at its start is not part
// of the first line's text (and is kept in the file). A missing file is no failure: every
// slot is empty and a save creates the file. Any other failure returns its errno value,
// leaves every slot empty and makes a later save refuse (the file could not be read
// whole, so writing it back would lose the part not read).
int load_event_lines();

// The number of slots up to the last one that holds text.
int event_count();

// Adds a page of empty slots after the last one (new events go there).
void add_event_page();

// The file's new contents: an unchanged slot keeps its line's bytes exactly; a changed
// slot of 3 or more characters replaces its line (control characters and trailing white
// space removed); a changed slot of fewer characters removes its line; slots that came
// from no line follow the last line a slot came from, in order; every other line stays as
// it was. New and changed lines end as the file's lines do: LF when its first line ends
// in LF alone, CR LF otherwise. Without a change the bytes read come back unchanged.
std::string event_file_bytes();

// True when event_file_bytes() differs from what was read (or the file is missing and
// rows were typed).
bool event_lines_changed();

// Writes event_file_bytes() safely over the file (a temporary file renamed over it, the
// old version kept as NAME.bak). Without a change nothing is written (the .bak stays as it
// was). 0, or an errno value with the file as it was.
int save_event_lines();

// Drops the slots and everything remembered about the file.
void free_event_lines();

// The name load_event_lines read (or will create); empty before a load.
const std::string& event_file_path();

}  // namespace zant
