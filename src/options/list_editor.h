#pragma once
// The list editors of the nine keywords that may stand on up to ten lines each (Dial,
// Application, Shell, Macro, Protocol, Address, Include, ModemTrans, ExtrnMail).
#include <string>

namespace zant {

class ConfigFile;

// Runs the list editor of a list keyword; does nothing for any other row.
void edit_list_keyword(ConfigFile& cfg, int index);

// The list editor: ten rows ("Not Defined" where no entry is); choosing a row edits its
// entry, an emptied entry is deleted and the later ones move up; Esc leaves.
void edit_list(ConfigFile& cfg, int index);

// A one-row line editor in a titled window; text changes only when the edit ends with
// Enter (trailing blanks removed). A text longer than the line accepted as shown stays
// whole. Returns text.
std::string& edit_line(std::string& text, int screen_row, int screen_column, int max_length, int width,
                       const char* title);

// The help topic of a list keyword's list editor, and the title of its list and entry
// windows; null for every other row.
const char* list_editor_topic(int index);
const char* list_editor_title(int index);

}  // namespace zant
