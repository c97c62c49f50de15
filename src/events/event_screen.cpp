#include "events/event_screen.h"

#include <string>
#include <vector>

#include "app/main_menu.h"
#include "app/message.h"
#include "app/startup.h"
#include "base/heap.h"
#include "base/key_codes.h"
#include "base/line_reader.h"
#include "events/event_file.h"
#include "screen/field_editor.h"
#include "screen/help_viewer.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace zant {

namespace {

// Row 24 while the screen runs: 79 characters, the last column keeps what it held.
constexpr char EVENT_HINT[] =
    " press F1 for event help, F2 for edit help, F10 to quit and save ESC to abort  ";
static_assert(sizeof EVENT_HINT == 80, "the hint fills columns 0 to 78");

constexpr const char* EVENT_TITLE = "[ Edit Binkley Event file ]";
constexpr int WINDOW_COLS = 70;
constexpr int FIELD_COLS = 69;
// Every line the file can give a slot fits the field whole; a longer one scrolls
// sideways inside its 69 columns.
constexpr int FIELD_CAPACITY = static_cast<int>(TEXT_LINE_MAX);
constexpr int EVENT_COLOR = 3;  // color_table entry of the window, its frame and title

// A row shows the first characters its field shows; the rest of the row is blank. The
// text is written as it is, so a percent sign is a percent sign.
void show_row(int row) {
  std::string shown = event_slots[static_cast<std::size_t>(row)].substr(0, FIELD_COLS);
  shown.resize(WINDOW_COLS, ' ');
  win_put_text(row, 0, WINDOW_COLS, shown.c_str(), -1, -1, 0);
}

// The screen's keys on top of the field editor's map. F10 comes first: without it the
// screen cannot save, so its failure ends the screen.
bool bind_event_keys() {
  if (edit_key_define(keys::F10, {EC_ACCEPT}) != 0) return false;
  for (const KeyEvent key : {keys::DOWN, keys::UP, keys::F1, keys::F2}) {
    static_cast<void>(edit_key_define(key, {EC_ACCEPT}));
  }
  const KeyEvent grey_ctrl_right{224, keys::CTRL_RIGHT.scan};
  const KeyEvent grey_ctrl_left{224, keys::CTRL_LEFT.scan};
  for (const KeyEvent key : {keys::CTRL_RIGHT, grey_ctrl_right}) {
    static_cast<void>(edit_key_define(key, {EC_WORD_RIGHT}));
  }
  for (const KeyEvent key : {keys::CTRL_LEFT, grey_ctrl_left}) {
    static_cast<void>(edit_key_define(key, {EC_WORD_LEFT}));
  }
  static_cast<void>(edit_key_define(keys::CTRL_L, {EC_BLANK_ROW}));
  return true;
}

FieldSpec event_field(int row) {
  FieldSpec spec;
  spec.row = static_cast<std::int16_t>(row);
  spec.col = 0;
  spec.rows = 1;
  spec.cols = FIELD_COLS;
  spec.attr = 0;
  spec.cursor_over_start = 0;
  spec.cursor_over_end = 13;
  spec.cursor_ins_start = 12;
  spec.cursor_ins_end = 13;
  spec.options = FE_START_INSERT;
  spec.capacity = FIELD_CAPACITY;
  return spec;
}

void status_line_back() { screen_write(24, 0, 24, 79, status_line, 0, 0, 3, 0); }

}  // namespace

void event_screen() {
  screen_write(24, 0, 24, 78, EVENT_HINT, 0, 0, 3, 0);
  null_pointer_check("evt_cfg", 71);

  const auto color = static_cast<int>(color_table[EVENT_COLOR]);
  Window* win = win_create(EVENT_SLOTS, WINDOW_COLS, color);
  if (load_event_lines() != 0) {
    // What the screen would show is not the file: saving it would lose the rest.
    ask("bad file");
    free_event_lines();
    win_destroy(win);
    status_line_back();
    return;
  }

  BorderRecord border;
  border.type = 80;
  border.attr = static_cast<std::uint16_t>(color);
  border.top_title = EVENT_TITLE;
  border.top_title_attr = static_cast<std::uint16_t>(color);
  border.bottom_title_attr = static_cast<std::uint16_t>(color);
  const WhereRecord where = window_at(3, 4);
  win_display(win, where, EVENT_SLOTS, WINDOW_COLS, 0, 0, border);
  win_select(win);
  for (int row = 0; row < EVENT_SLOTS; ++row) show_row(row);

  bool saving = false;
  int result = 0;
  {
    // The key map is back as it was however the loop is left.
    const ScopedEditKeys keep_keys;
    if (!bind_event_keys()) {
      free_event_lines();
      win_destroy(win);
      status_line_back();
      return;
    }

    std::vector<char> edited(static_cast<std::size_t>(FIELD_CAPACITY) + 1);
    int current_row = 0;
    for (;;) {
      win_select(win);
      win_activate(win);
      win_cursor_move(current_row, 0);
      std::string& slot = event_slots[static_cast<std::size_t>(current_row)];
      KeyEvent key;
      {
        // In the field Ctrl-L blanks the rest of the row instead of redrawing the terminal.
        const ScopedCtrlLKey ctrl_l_is_a_key;
        result = field_edit(win, slot.c_str(), edited.data(), static_cast<int>(edited.size()),
                            event_field(current_row), &key);
      }
      // An edit that failed returns nothing; the slot keeps its text.
      if (result == 0 || result == FE_ABORTED) slot.assign(edited.data());
      win_select(win);
      show_row(current_row);
      if (result != 0 && result != FE_ABORTED) break;  // it would fail again on every row
      if (key.scan == keys::ESC.scan || key.ch == keys::ESC.ch) break;
      if (key.scan == keys::UP.scan) {
        current_row = current_row == 0 ? EVENT_SLOTS - 1 : current_row - 1;
      } else if (key.scan == keys::F1.scan) {
        help_show(help_file_path.c_str(), "event", 0, 0, HELP_REMOVE_DESTROY);
      } else if (key.scan == keys::F2.scan) {
        help_show(help_file_path.c_str(), "event edit", 0, 0, HELP_REMOVE_DESTROY);
      } else {
        current_row = current_row == EVENT_SLOTS - 1 ? 0 : current_row + 1;
      }
      if (key.scan == keys::F10.scan) {
        saving = true;
        break;
      }
    }
  }

  if (result != 0 && result != FE_ABORTED) ask(std::to_string(result).c_str());
  key_flush();
  win_remove(win);
  if (saving && save_event_lines() != 0) ask("bad file");
  free_event_lines();
  win_destroy(win);
  status_line_back();
}

}  // namespace zant
