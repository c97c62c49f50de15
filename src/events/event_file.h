#pragma once
// The mailer's event schedule "binkley.evt": one event a line, kept as text (the events'
// own syntax is neither checked nor split). The editor holds the first EVENT_SLOTS lines
// that begin with a letter; a save rewrites the file line for line, so everything the
// editor does not show (comments, blank lines, events after the last slot) stays as it
// was, where it was. Model code: it never draws or prints.
#include <array>
#include <string>

namespace zant {

inline constexpr int EVENT_SLOTS = 19;
// Looked for in the current directory; the same name in another letter case is used when
// this spelling is absent (a file copied from DOS).
inline constexpr char EVENT_FILE_NAME[] = "binkley.evt";

// The texts of the slots in file order, without control characters and trailing white
// space; empty for a slot no line filled. The event screen edits them in place between
// load_event_lines and free_event_lines.
extern std::array<std::string, EVENT_SLOTS> event_slots;

// Reads the event file into event_slots. A missing file is no failure: every slot is
// empty and a save creates the file. Any other failure returns its errno value, leaves
// every slot empty and makes a later save refuse (the file could not be read whole, so
// writing it back would lose the part not read).
int load_event_lines();

// The file's new contents: an unchanged slot keeps its line's bytes exactly; a changed
// slot of 3 or more characters replaces its line (control characters and trailing white
// space removed, CR LF); a changed slot of fewer characters removes its line; slots that
// came from no line follow the last line a slot came from, in order; every other line
// stays as it was. Without a change the bytes read come back unchanged.
std::string event_file_bytes();

// Writes event_file_bytes() safely over the file (a temporary file renamed over it, the
// old version kept as NAME.bak). 0, or an errno value with the file as it was.
int save_event_lines();

// Drops the slots and everything remembered about the file.
void free_event_lines();

// The name load_event_lines read (or will create); empty before a load.
const std::string& event_file_path();

}  // namespace zant
