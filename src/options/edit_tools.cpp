#include "options/edit_tools.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/line_reader.h"
#include "base/text.h"
#include "config/config_file.h"
#include "config/keywords.h"
#include "dialog/colors.h"
#include "dialog/desktop.h"
#include "dialog/help.h"
#include "dialog/edit_line.h"
#include "dialog/menu_loop.h"
#include "dialog/message.h"
#include "help/help_viewer.h"
#include "kit/field_editor.h"
#include "kit/screen.h"

namespace zant {

namespace {

// Options of every value line: trailing white space removed and the text left-justified
// on accept; multi-row fields wrap words; insert mode to start.
constexpr int VALUE_LINE_OPTIONS = FE_JUSTIFY_LEFT | FE_WORD_WRAP | FE_START_INSERT | CT_REMOVE_TRAILING_WS;

// The last column comes from the length: n characters cover columns 0 to n - 1, and the rest of
// the row keeps what it held.
void write_status(const char* text) {
  screen_write(24, 0, 24, static_cast<int>(std::strlen(text)) - 1, text, 0, 0, 3, 0);
}

// The cells seen on the screen, not the size of the text: with scrolling on, edit_value_line can
// put a larger window behind them.
struct Geometry {
  int rows;
  int width;
  int scroll_mode;
};

// A size of 20 gives 1 x 25, 40 and 80 give 1 x 70, and 500 gives 8 x 50. The branch up to 200
// adds a row for the remainder: 120 / 50 + 1 = 3 rows.
Geometry geometry_for(int max_length) {
  if (max_length <= 20) return {1, 25, SCROLL_NONE};
  if (max_length <= 80) return {1, 70, SCROLL_SIDEWAYS};
  if (max_length <= 200) return {max_length / 50 + 1, 50, SCROLL_NONE};
  if (max_length <= 400) return {4, 50, SCROLL_UP_DOWN};
  return {8, 50, SCROLL_UP_DOWN};
}

}  // namespace

BorderRecord options_border(int attr, const char* title) {
  BorderRecord border;
  border.type = BT_DOUBLE | BT_TOP_CENTER | BT_SHADOW;
  border.attr = static_cast<std::uint16_t>(attr);
  border.top_title = title;
  border.top_title_attr = static_cast<std::uint16_t>(attr);
  border.shadow_cols = 2;
  border.shadow_rows = 1;
  border.shadow_attr = 0;
  return border;
}

// Trimming comes before the closing bracket is added, or the padding of the name field would stand
// inside the title. A name without a check mark is used whole.
std::string make_title(const char* name) {
  std::string title = "[ ";
  title += name;
  const std::size_t mark = title.find(static_cast<char>(MARK_CHAR));
  if (mark != std::string::npos) title.resize(mark);
  clean_text(title, CT_REMOVE_TRAILING_WS);
  title += " ]";
  return title;
}

// "[ Port ]" loses its prefix, then everything from the bracket on, which leaves "Port " with its
// trailing blank. A null title and one of blanks only both give an empty topic.
std::string title_topic(const char* title) {
  std::string topic = title != nullptr ? title : "";
  if (topic.rfind("[ ", 0) == 0) {
    topic.erase(0, 2);
  } else {
    // A title such as " Dial's " names its topic from its first non-blank character.
    topic.erase(0, std::min(topic.find_first_not_of(' '), topic.size()));
  }
  const std::size_t bracket = topic.find(']');
  if (bracket != std::string::npos) topic.resize(bracket);
  return topic;
}

FieldSpec edit_line_field(int rows, int cols, int options) {
  FieldSpec spec;
  spec.rows = static_cast<std::int16_t>(rows);
  spec.cols = static_cast<std::int16_t>(cols);
  spec.cursor_over_start = 0;
  spec.cursor_over_end = 13;
  spec.cursor_ins_start = 12;
  spec.cursor_ins_end = 13;
  spec.key_hook = edit_line_keys;
  spec.options = static_cast<std::uint16_t>(options);
  // The operator who types goes on from the end of what is there.
  spec.start_at_end = true;
  return spec;
}

bool edit_line_keys(Window* win, KeyEvent key) {
  Window* current = current_window();
  bool shown = false;
  if (key == keys::F2) {
    show_help("edit line");
    shown = true;
  } else if (key == keys::F1) {
    const char* title = win_top_title(win);
    if (title != nullptr && *title != '\0') {
      show_help(title_topic(title).c_str());
      shown = true;
    }
  } else if (key == keys::F3) {
    show_help("modem help");
    shown = true;
  }
  if (shown && current != nullptr) {
    win_select(current);
    win_activate(current);
  }
  return true;
}

Window* open_titled_window(int width, int height, const char* title, int screen_row, int screen_column) {
  Window* win = win_create(height, width, window_color(ColorRole::EditWindow));
  if (win == nullptr) return nullptr;
  const WhereRecord where = window_at(screen_row, screen_column);
  win_display(win, where, height, width, 0, 0, options_border(window_color(ColorRole::EditWindow), title));
  return win;
}

LongValueField long_value_field(const std::string& value, int capacity, int cols) {
  if (static_cast<int>(value.size()) <= capacity) return {};
  const int held = static_cast<int>(std::min(value.size(), TEXT_LINE_MAX));
  return {held, held + 1, cols};
}

int edit_text_value(ConfigFile& cfg, int index, int max_length) {
  write_status(TEXT_EDIT_HINT);
  const Geometry g = geometry_for(max_length);
  edit_value_line(cfg, index, g.rows, g.width, max_length, g.scroll_mode);
  write_status(status_line);
  return index;
}

int edit_value_line(ConfigFile& cfg, int index, int rows, int width, int max_length, int scroll_mode) {
  const keyword_entry& entry = cfg.row(index);
  const std::string title = make_title(entry.name);

  int win_rows_n = rows;
  int win_cols_n = width;
  if (scroll_mode == SCROLL_SIDEWAYS) win_cols_n = max_length / rows;
  if (scroll_mode == SCROLL_UP_DOWN) win_rows_n = max_length / width;
  int field_rows = win_rows_n;
  int field_cols = win_cols_n;
  if (max_length <= width) {
    win_rows_n = rows;
    win_cols_n = width;
    field_rows = rows;
    field_cols = max_length;
  }

  const std::string initial = entry.value.value_or("");
  // A stored value longer than the field was made by hand; it is edited whole, as one row
  // scrolling sideways, so that no key cuts what the operator did not delete.
  const LongValueField long_field = long_value_field(initial, std::min(max_length - 1, field_rows * field_cols), width);
  int options = VALUE_LINE_OPTIONS;
  if (long_field.capacity != 0) {
    rows = 1;
    scroll_mode = SCROLL_NONE;
    win_rows_n = field_rows = 1;
    win_cols_n = field_cols = width;
    options &= ~FE_WORD_WRAP;
  }

  const WhereRecord where = window_at((25 - rows) / 2, (80 - width) / 2);
  const WindowOwner owner(win_create(win_rows_n, win_cols_n, window_color(ColorRole::EditWindow)));
  Window* win = owner.get();
  if (win == nullptr) return index;
  if (scroll_mode == SCROLL_SIDEWAYS) win_add_arrows(win, rows, width, window_color(ColorRole::EditWindow), 0x8001);
  if (scroll_mode == SCROLL_UP_DOWN) win_add_arrows(win, rows, width, window_color(ColorRole::EditWindow), 0x8002);
  win_display(win, where, rows, width, 0, 0, options_border(window_color(ColorRole::EditWindow), title.c_str()));
  win_set_option(win, WO_CURSOR_FOLLOWS, 1);

  FieldSpec spec = edit_line_field(field_rows, field_cols, options);
  spec.capacity = static_cast<std::uint16_t>(long_field.capacity);
  const int size = long_field.capacity != 0 ? long_field.size : max_length;
  const int capacity = long_field.capacity != 0 ? long_field.capacity : std::min(max_length - 1, field_rows * field_cols);
  const EditedLine edited = edit_line(win, initial, spec, size, capacity);
  if (!edited.accepted) return index;
  // Accepted as it was shown: the stored text stays, whole and with the blanks before a
  // comment.
  if (entry.value && edited.unchanged) {
    cfg.set_mark(index);
    return index;
  }
  const std::string& accepted = edited.text;
  if (!accepted.empty()) {
    cfg.set_keyword_value(index, accepted);
    cfg.set_mark(index);
  } else if (entry.value) {
    cfg.clear_keyword_value(index);
    cfg.clear_mark(index);
  }
  return index;
}

}  // namespace zant
