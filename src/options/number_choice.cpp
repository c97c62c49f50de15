#include "options/number_choice.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/text.h"
#include "config/config_file.h"
#include "config/keywords.h"
#include "dialog/colors.h"
#include "dialog/help.h"
#include "dialog/menu_loop.h"
#include "dialog/message.h"
#include "help/help_viewer.h"
#include "kit/field_editor.h"
#include "kit/menu.h"
#include "kit/screen.h"
#include "options/edit_tools.h"

namespace zant {

// The position matters as well as the text: edit_choice_value treats index 0 as removal of the
// value and passes any other entry to set_keyword_value with its padding. Slots without an
// initialiser are null and so end the list.
const char* const BAUD_LIST[CHOICE_SLOTS] = {
    "-Delete-", "  300   ", "  1200  ", "  2400  ", "  9600  ", "  14400 ", "  19200 ", "  38400 ", nullptr,
};
const char* const BBS_LIST[CHOICE_SLOTS] = {"not-used", " Exit   ", " Batch  ", " Spawn  "};
const char* const SCREEN_BLANK_LIST[CHOICE_SLOTS] = {"    not-used   ", "    Key        ", "    Call       "};

namespace {

// The number field: five characters in a six-cell window.
constexpr int NUMBER_FIELD_SIZE = 6;
constexpr int NUMBER_FIELD_ATTR = 0x17;
// As a value line but without word wrap: trailing white space removed, left-justified,
// insert mode to start.
constexpr int NUMBER_FIELD_OPTIONS = FE_JUSTIFY_LEFT | FE_START_INSERT | CT_REMOVE_TRAILING_WS;

// The limits are held in 64 bits so that sums and negations can go past the 32-bit range before
// saturated brings them back.
constexpr std::int64_t NUMBER_MIN = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t NUMBER_MAX = std::numeric_limits<std::int32_t>::max();

std::int32_t saturated(std::int64_t n) { return static_cast<std::int32_t>(std::clamp(n, NUMBER_MIN, NUMBER_MAX)); }

// The three baud keywords share one list. A null result tells edit_choice_value that the keyword
// has no choices.
const char* const* choice_list_of(int index) {
  switch (index) {
    case KW_BAUD:
    case KW_LOCKBAUD:
    case KW_JANUSBAUD:
      return BAUD_LIST;
    case KW_BBS:
      return BBS_LIST;
    case KW_SCREENBLANK:
      return SCREEN_BLANK_LIST;
    default:
      return nullptr;
  }
}

int list_length(const char* const* items) {
  int n = 0;
  while (n < CHOICE_SLOTS && items[n] != nullptr && items[n][0] != '\0') ++n;
  return n;
}

// Uses rows 0, 1, 5 and 6 of the seven-row panel. Rows 2 to 4 stay free for the field window,
// whose line sits at screen row 11, three below the panel's 8, with a frame around it.
void show_number_panel_text(Window* panel) {
  win_select(panel);
  win_put_text(0, 1, 0, "  Enter number directly or   ", 7, -1, 4);
  win_put_text(1, 1, 0, " Use arrow keys as described ", 7, -1, 4);
  win_put_text(5, 1, 0, " \x12  will increase/decrease 1 ", 7, -1, 4);
  win_put_text(6, 1, 0, " \x1D  will increase/decrease 10", 7, -1, 4);
}

// The text with blanks around it removed and A-Z in lower case.
std::string folded(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

}  // namespace

int choice_matching(const char* const* items, const char* value) {
  const std::string wanted = folded(value != nullptr ? value : "");
  if (wanted.empty()) return -1;
  const int count = list_length(items);
  int found = -1;
  for (int i = 0; i < count; ++i) {
    const std::string item = folded(items[i]);
    if (item == wanted) return i;
    if (item.find(wanted) != std::string::npos) found = i;
  }
  return found;
}

// "  -12x" reads as -12: blanks are skipped, the sign is consumed, and the x ends the digits.
std::int32_t read_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + (text[i] - '0');
    // Capping on each digit also keeps n from overflowing 64 bits on a very long text. The cap is
    // 2147483648, which negates to exactly the 32-bit minimum and otherwise clamps to 2147483647.
    if (n > NUMBER_MAX + 1) n = NUMBER_MAX + 1;  // enough to saturate either way
  }
  return saturated(negative ? -n : n);
}

void edit_number_value(ConfigFile& cfg, int index) {
  const keyword_entry& entry = cfg.row(index);
  const std::string title = make_title(entry.name);
  // Both windows go off the screen, the field's first, however the editor is left.
  const WindowOwner panel_owner(open_titled_window(31, 7, title.c_str(), 8, 25));
  Window* panel = panel_owner.get();
  if (panel == nullptr) return;
  show_number_panel_text(panel);

  const WindowOwner field_owner(win_create(1, NUMBER_FIELD_SIZE, NUMBER_FIELD_ATTR));
  Window* field_win = field_owner.get();
  if (field_win == nullptr) return;
  BorderRecord frame;
  frame.type = BT_SINGLE;  // no title
  frame.attr = NUMBER_FIELD_ATTR;
  win_display(field_win, window_at(11, 37), 1, NUMBER_FIELD_SIZE, 0, 0, frame);

  // The arrows and F1 end the field edit and report themselves, for as long as this
  // editor runs.
  const ScopedEditKeys keep_keys;
  for (const KeyEvent k : {keys::DOWN, keys::UP, keys::LEFT, keys::RIGHT, keys::F1}) edit_key_define(k, {EC_ACCEPT});

  FieldSpec spec = edit_line_field(1, NUMBER_FIELD_SIZE, NUMBER_FIELD_OPTIONS);

  std::int64_t n = entry.value ? read_number(*entry.value) : 0;
  // A stored number too long for the field (500000) is edited whole: the field then holds
  // as many characters as it has, scrolling sideways; accepted as shown, the stored text
  // stays as it is.
  const std::string first_text = std::to_string(n);
  const LongValueField long_field =
      long_value_field(first_text, NUMBER_FIELD_SIZE - 1, NUMBER_FIELD_SIZE);
  spec.capacity = static_cast<std::uint16_t>(long_field.capacity);
  const int size = long_field.capacity != 0 ? long_field.size : NUMBER_FIELD_SIZE;
  bool untouched = true;
  std::vector<char> text(static_cast<std::size_t>(size) + 1, '\0');
  for (;;) {
    const std::string shown = std::to_string(n);
    KeyEvent key{};
    // Until the operator presses another key, a digit typed replaces the number shown.
    spec.typing_replaces = untouched;
    field_edit(field_win, shown.c_str(), text.data(), size, spec, &key);
    std::string typed = text.data();
    clean_text(typed, CT_REMOVE_TRAILING_WS);  // the field pads what it accepts
    if (typed != shown) untouched = false;
    n = read_number(text.data());
    if (key.scan == keys::F1.scan && key.ch == 0) {
      show_help(entry.name);
      continue;
    }
    const int step = key == keys::UP ? 1 : key == keys::DOWN ? -1 : key == keys::RIGHT ? 10 : key == keys::LEFT ? -10 : 0;
    if (step != 0) {
      n = saturated(n + step);
      untouched = false;
    } else if (key == keys::ENTER) {
      std::string accepted = text.data();
      clean_text(accepted, CT_REMOVE_TRAILING_WS);
      const bool kept_whole = untouched && entry.value && first_text.size() >= NUMBER_FIELD_SIZE &&
                              accepted == first_text;
      if (kept_whole) {
        cfg.set_mark(index);
      } else if (!accepted.empty()) {
        cfg.set_keyword_value(index, accepted);
        cfg.set_mark(index);
      } else if (entry.value) {
        cfg.clear_keyword_value(index);
        cfg.clear_mark(index);
      }
      break;
    } else if (key == keys::ESC) {
      break;
    }
    // Any other key that ended the edit (the keypad's Enter) shows the number as typed.
    if (!(key.ch == 0 && key.scan == keys::F1.scan)) untouched = false;
  }
}

int choice_window(int screen_row, int screen_column, const char* const* items, int current, const char* const* topics,
                  const char* title) {
  const int count = list_length(items);
  if (count == 0) return CHOICE_ESC;
  int width = static_cast<int>(std::strlen(title));
  for (int i = 0; i < count; ++i) width = std::max(width, static_cast<int>(std::strlen(items[i])));

  const int attr = window_color(ColorRole::Menu);
  const MenuOwner menu(menu_create(count, width, attr, 15, attr | 8, attr));
  if (!menu) return CHOICE_ESC;
  for (int i = 0; i < count; ++i) menu_add_item(menu.get(), i, 0, 0, items[i], "", MA_END_READ);
  menu_key(menu.get(), 0, 0, keys::F1.ch, keys::F1.scan, MA_END_READ, MK_BIND);
  menu_display(menu.get(), window_at(screen_row, screen_column), count, width, 0, 0,
               options_border(window_color(ColorRole::OptionsFrame), title));

  current = std::clamp(current, 0, count - 1);
  Menu* const shown = menu.get();
  const MenuChoice choice = run_menu(
      shown, current, 0, MR_START_AT | MR_RESUME, [topics](int row) { return topics[row]; }, AfterHelp::Resume,
      [shown](int row) { menu_highlight(shown, row, 0, 1); });
  if (choice.key.ch == keys::ESC.ch) return CHOICE_ESC;
  return choice.row >= 0 ? choice.row : current;
}

void edit_choice_value(ConfigFile& cfg, int index) {
  const char* const* list = choice_list_of(index);
  if (list == nullptr) {
    ask("unreconized verb");
    return;
  }
  const keyword_entry& entry = cfg.row(index);
  const std::string title = make_title(entry.name);
  const int count = list_length(list);
  std::vector<const char*> topics(static_cast<std::size_t>(count), entry.name);

  const int matched = entry.value ? choice_matching(list, entry.value->c_str()) : -1;
  const int current = matched > 0 ? matched : 0;
  const int r = choice_window(10, 36, list, current, topics.data(), title.c_str());
  if (r == CHOICE_ESC) return;
  // The entry that stands for the stored value keeps it as it is ("exit" stays "exit").
  if (r == matched && r > 0) {
    cfg.set_mark(index);
    return;
  }
  if (r == 0) {
    if (entry.value) {
      cfg.clear_keyword_value(index);
      cfg.clear_mark(index);
    }
    return;
  }
  cfg.set_keyword_value(index, list[r]);
  cfg.set_mark(index);
}

}  // namespace zant
