#include "options/list_editor.h"

#include <algorithm>
#include <vector>

#include "base/exit.h"
#include "base/null_guard.h"
#include "base/text.h"
#include "config/config_file.h"
#include "config/keywords.h"
#include "dialog/colors.h"
#include "dialog/help.h"
#include "dialog/edit_line.h"
#include "dialog/menu_loop.h"
#include "dialog/message.h"
#include "help/help_viewer.h"
#include "kit/field_editor.h"
#include "kit/menu.h"
#include "kit/screen.h"
#include "options/edit_tools.h"

namespace zant {

namespace {

constexpr const char* NOT_DEFINED = "Not Defined";
constexpr int LIST_COLS = 70;
constexpr int ENTRY_WIDTH = 65;
constexpr int ENTRY_SIZE = 59;  // at most 58 characters

// Ties a list keyword to its window title, its help topic and the format hint shown above the
// entry line. A keyword without a row here can't be edited by edit_list, which returns at once
// when look_of finds nothing.
struct ListLook {
  int keyword;
  const char* title;
  const char* topic;
  const char* format;
};

constexpr ListLook LIST_LOOKS[] = {
    {KW_DIAL, " Dial's ", "dial", " -match string- -new prefix-/-new suffix- "},
    {KW_APPLICATION, " Application's ", "application", " -app name- -any parm's- "},
    {KW_SHELL, " Shell's ", "shell", " -#- -command line- "},
    {KW_MACRO, " Macro's ", "macro", " -#- -macro string- "},
    {KW_PROTOCOL, " Protocol's ", "protocol", " -file spec- "},
    {KW_ADDRESS, " Address's ", "address", "  -zone-:-net-/-node-.-point- "},
    {KW_INCLUDE, " Include's ", "include", " -file spec- "},
    {KW_MODEMTRANS, " Modem Trans's ", "ModemTrans", " -#- -modem init prefix-  -modem init suffix- "},
    {KW_EXTRNMAIL, " External Mail ", "extrnmail", " -error level- -string- "},
};

const ListLook* look_of(int index) {
  for (const ListLook& look : LIST_LOOKS) {
    if (look.keyword == index) return &look;
  }
  return nullptr;
}

// A menu row shows its entry; an empty entry (a keyword line with nothing after it) is a
// blank, so that its row can still be chosen.
const char* row_text(const std::vector<ListEntry>& list, int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= list.size()) return NOT_DEFINED;
  const std::string& entry = list[static_cast<std::size_t>(slot)].text;
  return entry.empty() ? " " : entry.c_str();
}

}  // namespace

std::string& edit_line(std::string& text, int screen_row, int screen_column, int max_length, int width,
                       const char* title) {
  int rows = max_length / width + 1;
  int options = FE_JUSTIFY_LEFT | FE_WORD_WRAP | FE_START_INSERT | CT_REMOVE_TRAILING_WS;
  // A hand-made entry longer than the line is edited whole, one row scrolling sideways.
  const LongValueField long_field = long_value_field(text, std::min(max_length - 1, rows * width), width);
  if (long_field.capacity != 0) {
    rows = 1;
    options &= ~FE_WORD_WRAP;
  }
  const WindowOwner win(open_titled_window(width, rows, title, screen_row, screen_column));
  if (!win) return text;
  FieldSpec spec = edit_line_field(rows, width, options);
  spec.capacity = static_cast<std::uint16_t>(long_field.capacity);
  const int size = long_field.capacity != 0 ? long_field.size : max_length;
  const int capacity = long_field.capacity != 0 ? long_field.capacity : std::min(max_length - 1, rows * width);
  // An entry accepted as it was shown stays as it is (whole, when it is longer than even a
  // long field holds).
  const EditedLine edited = zant::edit_line(win.get(), text, spec, size, capacity);
  if (edited.accepted) text = edited.text;
  return text;
}

void edit_list_keyword(ConfigFile& cfg, int index) {
  if (is_list_keyword(index)) edit_list(cfg, index);
}

void edit_list(ConfigFile& cfg, int index) {
  const ListLook* look = look_of(index);
  if (look == nullptr) return;
  const std::vector<ListEntry>& list = cfg.list(index);
  int last = cfg.list_last_index(index);
  int current = 0;

  const int attr = window_color(ColorRole::Menu);
  Menu* menu = menu_create(LIST_MAX, LIST_COLS, attr, 15, attr, attr);
  if (menu == nullptr) return;
  for (int r = 0; r < LIST_MAX; ++r) menu_item_set(menu, r, 1, 0, row_text(list, r));
  menu_key(menu, 0, 0, keys::F1.ch, keys::F1.scan, MA_END_READ, MK_BIND);
  menu_display(menu, window_at(6, 5), LIST_MAX, LIST_COLS, 0, 0, options_border(attr, look->title));

  for (;;) {
    const MenuChoice choice = run_menu(
        menu, current, 1, MR_START_AT | MR_RESUME, [look](int) { return look->topic; }, AfterHelp::Resume,
        [menu](int) { win_select(menu_window(menu)); });
    if (choice.row >= 0 && choice.row < LIST_MAX) current = choice.row;
    if (choice.key.ch == keys::ESC.ch) {
      win_remove(menu_window(menu));
      menu_destroy(menu);
      return;
    }

    if (current <= last && !list[static_cast<std::size_t>(current)].shown_exactly()) {
      // Its characters the screen cannot show would be lost to the first key.
      ask(cfg.unshowable_notice(index).c_str());
      continue;
    }
    WindowOwner format(open_titled_window(ENTRY_WIDTH, 1, "format", 9, 8));
    if (format) win_write_tty(format.get(), look->format, 0, -1, -1, 0);
    std::string scratch;
    if (current > last) {
      // A new entry goes right after the last one, whichever empty row was chosen.
      last = last + 1;
      current = last;
    } else {
      scratch = list[static_cast<std::size_t>(current)].text;
    }
    edit_line(scratch, 12, 8, ENTRY_SIZE, ENTRY_WIDTH, look->title);
    if (null_check() != 0) program_exit(3, "\nabnormal program termination\n");
    if (scratch.empty()) {
      // An emptied entry is deleted and the later ones move up.
      if (static_cast<std::size_t>(current) < list.size()) {
        cfg.erase_list_entry(index, current);
        for (int j = current; j < LIST_MAX; ++j) menu_item_set(menu, j, 1, 0, row_text(list, j));
      }
      last = cfg.list_last_index(index);
    } else {
      cfg.set_list_entry(index, current, scratch);
    }
    format.reset();
    key_flush();
    menu_item_set(menu, current, 1, 0, row_text(list, current));
    menu_highlight(menu, current, 1, 1);
  }
}

const char* list_editor_topic(int index) {
  const ListLook* look = look_of(index);
  return look != nullptr ? look->topic : nullptr;
}

const char* list_editor_title(int index) {
  const ListLook* look = look_of(index);
  return look != nullptr ? look->title : nullptr;
}

}  // namespace zant
