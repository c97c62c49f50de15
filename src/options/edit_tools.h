#pragma once
// Pieces every editor of the options editor shares: the window title of a keyword, the
// edit window for a keyword's value, the help key hook of every edit line and the titled
// window; and the text value editor built from them.
#include <string>

#include "base/key_codes.h"
#include "kit/field_editor.h"
#include "kit/window.h"

namespace zant {

class ConfigFile;

// Row 24 while a text value is edited (it names F3 for every text type).
inline constexpr char TEXT_EDIT_HINT[] =
    "   press F1 for item help, F2 for editing help, F3 for modem AT command set    ";

// Scroll modes of edit_value_line.
inline constexpr int SCROLL_NONE = 0;
inline constexpr int SCROLL_SIDEWAYS = 1;
inline constexpr int SCROLL_UP_DOWN = 2;

// "[ " + the keyword of a name field (up to its check mark, trailing blanks removed) + " ]".
std::string make_title(const char* name);

// Edits the value of the keyword row index for the text types: at most max_length - 1
// characters (20, 40, 80 or 500 by type) in a centred window. Returns index.
int edit_text_value(ConfigFile& cfg, int index, int max_length);

// The edit window for the value of the keyword row index: rows x width cells centred on the
// screen, a field of max_length - 1 characters that scrolls inside them (scroll_mode).
// Enter stores the text (or removes an emptied value) and keeps the mark in step; Esc
// changes nothing. A stored value longer than the field is kept whole when the operator
// accepts it unchanged. Returns index.
int edit_value_line(ConfigFile& cfg, int index, int rows, int width, int max_length, int scroll_mode);

// The key hook of every edit line: F1 the topic named by the edit window's title, F2
// "edit line", F3 "modem help"; the editor then acts on the key as usual.
bool edit_line_keys(Window* win, KeyEvent key);

// The field of an edit line: rows x cols, a full block in overwrite mode and an underline in
// insert mode, edit_line_keys as its key hook, the given field options.
FieldSpec edit_line_field(int rows, int cols, int options);

// The field for a stored value longer than an editor's field holds (a line made by hand):
// one row of cols cells scrolling sideways over the whole value, up to TEXT_LINE_MAX
// characters, so that the operator edits it whole. capacity 0: the value fits the
// editor's own field (capacity characters), which keeps its limit for typing.
struct LongValueField {
  int capacity = 0;  // characters the field holds: the value's length
  int size = 0;      // the field_edit size for it (capacity + 1)
  int cols = 0;
};
LongValueField long_value_field(const std::string& value, int capacity, int cols);

// The topic F1 asks for in an edit window with this top title: from "[ " on (or from its
// first non-blank character when it does not begin so) up to the first "]".
std::string title_topic(const char* title);

// A framed window: width x height in the editing colour, shown with its text
// area at (screen_row, screen_column) under the given top title. It becomes current.
Window* open_titled_window(int width, int height, const char* title, int screen_row, int screen_column);

// The border of every options-editor window: double lines, top title centred, and a black
// shadow two columns right and one row down.
BorderRecord options_border(int attr, const char* title);

}  // namespace zant
