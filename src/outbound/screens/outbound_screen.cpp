// The outbound list screen and its command loop.
#include "outbound/screens/outbound_screen.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "base/key_codes.h"
#include "base/locale_text.h"
#include "base/path.h"
#include "dialog/colors.h"
#include "dialog/help.h"
#include "dialog/menu_loop.h"
#include "dialog/message.h"
#include "help/help_viewer.h"
#include "kit/backend.h"
#include "kit/item_painter.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "outbound/model/actions.h"
#include "outbound/model/zones.h"

namespace zant {

namespace {

constexpr const char* LIST_TOP_TITLE =
    "[ Address     Type    Flavor      Date       Time       Size     FileName      ]";
constexpr const char* LIST_BOTTOM_TITLE = "[ Use \x18\x19 to highlite item to change. ]";
constexpr const char* EMPTY_MESSAGE = "     Outbound is empty, nothing selected";
constexpr const char* HELP_TOPIC = "outbound";
constexpr const char* FLAVOUR_HELP_TOPIC = "flavor";

constexpr const char* ASK_KILL = "     Are your sure you (Y/N)?  ";
constexpr const char* ASK_POLL = " Who do you wish to poll??  ";
constexpr const char* ASK_REQUEST_FROM = "Who do you you wish to request from? ";
constexpr const char* ASK_REQUEST_FILE = "What file do you want to request?? ";
constexpr const char* ASK_SEND_TO = "Who do you you wish to send to??  ";
constexpr const char* ASK_SEND_FILE = "What file do you want to send(full path name)??  ";
constexpr const char* ASK_UPDATE_FROM = "Who do you you wish an update from? ";
constexpr const char* ASK_UPDATE_FILE = "What file are we updating(full path required)?? ";
constexpr const char* ASK_DELETE_AFTER = "Do you wish to delete file after send(Y/N)?? ";
constexpr const char* ASK_OWN_ADDRESS = "That is this node's own address. Go on (Y/N)?  ";

// Answer sizes, the terminating NUL included: an address of up to 23 characters, the
// request's file name 13, the send and update paths 44 (what the window holds), yes/no 1.
constexpr int ADDRESS_SIZE = 24;
constexpr int REQUEST_SIZE = 14;
constexpr int PATH_SIZE = 45;
constexpr int YES_NO_SIZE = 2;

struct FlavourItem {
  const char* label;
  const char* keys;
};
constexpr FlavourItem FLAVOUR_ITEMS[4] = {
    {"     Normal      ", "Rr"},
    {"     Crash       ", "Uu"},
    {"     Direct      ", "Ss"},
    {"     Hold        ", "Pp"},
};

constexpr int LIST_COLS = 78;
constexpr int LIST_VIEW_ROWS = 18;
constexpr int LIST_ATTR = 0x0B;
constexpr int LIST_HIGHLIGHT_ATTR = 0x70;
constexpr int FRAME_ATTR = 0x30;
constexpr std::uint8_t FRAME_FILL = 0xB0;
constexpr int COMMAND_ATTR = 0x17;

struct CommandText {
  int row;
  int col;
  const char* text;
};
constexpr CommandText COMMAND_TEXTS[] = {
    {0, 4, "---Change item to..---"},
    {0, 33, "----Add an item..----"},
    {1, 5, "<C>rash"},
    {1, 16, "<D>irect"},
    {2, 5, "<H>old"},
    {2, 16, "<N>ormal"},
    {1, 33, "<P>oll"},
    {1, 44, "<R>equest"},
    {2, 33, "<S>end"},
    {2, 44, "<U>pdate"},
    {1, 65, "<K>ill"},
    {2, 65, "<Q>uit"},
    {3, 11, "<ENTER>to expand an item and display contents"},
};

int upper_key(int ch) { return (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch; }

bool needs_a_line(int ch) {
  return ch == 'K' || ch == 'C' || ch == 'H' || ch == 'D' || ch == 'N' || ch == keys::ENTER.ch;
}

Window* open_command_window() {
  Window* win = win_create(4, LIST_COLS, COMMAND_ATTR);
  BorderRecord border;
  border.type = BT_SINGLE;
  border.attr = FRAME_ATTR;
  win_display(win, window_at(20, 1), 4, LIST_COLS, 0, 0, border);
  for (const CommandText& t : COMMAND_TEXTS) win_put_text(t.row, t.col, 0, t.text, -1, -1, 0);
  return win;
}

void display_list(Menu* menu) {
  BorderRecord border;
  border.type = BT_FILL_FRAME | BT_TOP_CENTER | BT_BOTTOM_CENTER;
  border.attr = FRAME_ATTR;
  border.fill = FRAME_FILL;
  border.top_title = LIST_TOP_TITLE;
  border.bottom_title = LIST_BOTTOM_TITLE;
  border.top_title_attr = FRAME_ATTR;
  border.bottom_title_attr = FRAME_ATTR;
  menu_display(menu, window_at(1, 1), LIST_VIEW_ROWS, LIST_COLS, 0, 0, border);
}

// Lines 0..count-1 from the table; the lines from count to previous_count - 1 go.
void load_lines(Menu* menu, const std::vector<OutboundEntry>& table, int previous_count) {
  Window* win = menu_window(menu);
  // Thousands of lines change at once: the screen catches up once, afterwards.
  win_set_option(win, WO_DELAYED_DISPLAY, 1);
  const int count = static_cast<int>(table.size());
  std::string line;
  for (int i = 0; i < count; ++i) {
    const OutboundEntry& entry = table[static_cast<std::size_t>(i)];
    format_outbound_line(entry, &line);
    // Names come from the disk in the locale's character set; the cells are the node's.
    if (std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
      line = locale_to_cells(line);
    menu_item_set_line(menu, i, 0, line, outbound_line_attr(entry));
  }
  // From the last line up: a menu deletes its last item at no cost.
  for (int i = previous_count - 1; i >= count; --i) menu_item_set(menu, i, 0, 0, nullptr);
  win_set_option(win, WO_DELAYED_DISPLAY, 0);
}

// A yes/no question: Y or y is yes, anything else no; Esc cancels (nullopt).
std::optional<bool> ask_yes_no(const char* question) {
  bool cancelled = false;
  const std::string answer = message_prompt(question, YES_NO_SIZE, &cancelled);
  if (cancelled) return std::nullopt;
  return !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y');
}

// The outbound's messages name files as the disk does, in the locale's character set;
// the message window shows cells.
void show_if_failed(const ActionResult& result) {
  if (!result.done()) message_prompt(locale_to_cells(result.message), 1);
}

// A command that found its line already there: it says so (nothing was added), naming the
// folder of a point's or another zone's file.
void show_if_already_listed(const ActionResult& result) {
  if (!result.queued_in.empty()) {
    message_prompt(locale_to_cells(result.line + " is already listed in " + result.folder + result.queued_in +
                                   "; nothing was added"),
                   1);
  }
}

// A question of an adding command: the answer, or nullopt when it was left empty or Esc
// cancelled the command.
std::optional<std::string> ask_text(const char* question, int size) {
  bool cancelled = false;
  std::string answer = message_prompt(question, size, &cancelled);
  if (cancelled || answer.empty()) return std::nullopt;
  return answer;
}

// "Zone 3 is in no Address line. Go on (Y/N)?  "
std::string unlisted_zone_question(int zone) {
  return "Zone " + std::to_string(zone) + " is in no Address line. Go on (Y/N)?  ";
}

// The destination question of an adding command: the checked address, or nullopt when
// the answer was empty or cancelled (nothing said), not an address that can be used (the
// reason shown), or the node's own address and the operator did not say go on.
std::optional<FidoAddress> ask_destination(const OutboundSettings& settings, const char* question) {
  const auto answer = ask_text(question, ADDRESS_SIZE);
  if (!answer) return std::nullopt;
  const DestinationCheck check = check_destination(*answer, settings);
  if (!check.fault.empty()) {
    message_prompt(check.fault, 1);
    return std::nullopt;
  }
  // A zone no Address line lists may be a typing error: its folder is made only when the
  // operator says so.
  if (check.unlisted_zone && ask_yes_no(unlisted_zone_question(check.address->zone).c_str()) != true) {
    return std::nullopt;
  }
  if (check.own && ask_yes_no(ASK_OWN_ADDRESS) != true) return std::nullopt;
  return check.address;
}

// Each command returns whether the list is to be rebuilt from the disk.
bool kill_command(const std::string& prefix, const OutboundEntry& entry) {
  if (ask_yes_no(ASK_KILL) != true) return false;
  // A file that changed since the list was drawn is left: the message says so and the
  // list is read again.
  show_if_failed(kill_outbound_file(prefix, entry));
  return true;
}

bool poll_command(const OutboundSettings& settings, const std::string& prefix) {
  const auto to = ask_destination(settings, ASK_POLL);
  if (!to) return false;
  const int flavour = choose_flavour();
  if (flavour < 0) return false;
  show_if_failed(outbound_poll(prefix, *to, flavour, settings.zone));
  return true;
}

bool request_command(const OutboundSettings& settings, const std::string& prefix) {
  const auto to = ask_destination(settings, ASK_REQUEST_FROM);
  if (!to) return false;
  const auto file = ask_text(ASK_REQUEST_FILE, REQUEST_SIZE);
  if (!file) return false;
  const int flavour = choose_flavour();
  if (flavour < 0) return false;
  // Written as --request writes it: in the locale's character set.
  const ActionResult result = outbound_request(prefix, *to, flavour, cells_to_locale(*file), settings.zone);
  show_if_already_listed(result);
  show_if_failed(result);
  return true;
}

bool send_command(const OutboundSettings& settings, const std::string& prefix) {
  const auto to = ask_destination(settings, ASK_SEND_TO);
  if (!to) return false;
  const auto typed = ask_text(ASK_SEND_FILE, PATH_SIZE);
  if (!typed) return false;
  // The mailer reads the line as a whole path: a typed name beginning with "^", "#" or
  // "~" would otherwise be read as the mailer's own mark in front of another file.
  // Typed in the screen's cells; looked up and written as the disk names it.
  const std::string path = absolute_path(cells_to_locale(*typed));
  if (const std::string fault = file_to_send_fault(path); !fault.empty()) {
    message_prompt(fault, 1);
    return false;
  }
  const int flavour = choose_flavour();
  if (flavour < 0) return false;
  const auto delete_after = ask_yes_no(ASK_DELETE_AFTER);
  if (!delete_after) return false;
  const ActionResult result = outbound_send(prefix, *to, flavour, path, *delete_after, settings.zone);
  show_if_already_listed(result);
  show_if_failed(result);
  return true;
}

bool update_command(const OutboundSettings& settings, const std::string& prefix) {
  const auto to = ask_destination(settings, ASK_UPDATE_FROM);
  if (!to) return false;
  const auto typed = ask_text(ASK_UPDATE_FILE, PATH_SIZE);
  if (!typed) return false;
  // Typed in the screen's cells; looked up and written as the disk names it.
  const std::optional<std::string> path = cells_to_locale(*typed);
  // The file is looked at before the flavour is asked: nothing is written for a file
  // that cannot be updated.
  int error = 0;
  (void)update_request_line(*path, &error);
  if (error != 0) {
    if (error == EINVAL) {
      message_prompt(std::string(OP_UPDATE) + "not a regular file", 1);
    } else {
      show_outbound_error(OP_UPDATE, error);
    }
    return false;
  }
  const int flavour = choose_flavour();
  if (flavour < 0) return false;
  const ActionResult result = outbound_update(prefix, *to, flavour, *path, settings.zone);
  show_if_already_listed(result);
  show_if_failed(result);
  return true;
}

// "Hold outbound/: Permission denied": why the list is empty.
std::string listing_fault(const std::string& prefix, int error) {
  std::string hold = prefix;
  // A value longer than the message window shows its two ends.
  constexpr std::size_t SHOWN = 60;
  if (hold.size() > SHOWN) hold = hold.substr(0, SHOWN / 2 - 2) + "..." + hold.substr(hold.size() - (SHOWN / 2 - 1));
  return locale_to_cells("Hold " + hold + ": " + outbound_list_fault(prefix, error));
}

}  // namespace

void show_outbound_error(const char* operation, int error) {
  message_prompt(outbound_error_text(operation, error), 1);
}

int choose_flavour() {
  const MenuOwner owner(menu_create(4, 18, 0x70, 7, 7, 7));
  Menu* menu = owner.get();
  if (menu == nullptr) return -1;
  for (int row = 0; row < 4; ++row) {
    menu_add_item(menu, row, 1, 0, FLAVOUR_ITEMS[row].label, FLAVOUR_ITEMS[row].keys, MA_END_READ);
  }
  menu_key(menu, 0, 1, keys::F1.ch, keys::F1.scan, MA_END_READ, MK_BIND);
  BorderRecord border;
  border.type = BT_SINGLE | BT_TOP_CENTER;
  border.attr = FRAME_ATTR;
  border.top_title = "[ flavor ]";
  border.top_title_attr = FRAME_ATTR;
  menu_display(menu, window_at(10, 30), 4, 18, 0, 0, border);
  key_flush();
  // Every read starts on Normal, also the one after help; Esc cancels the command.
  const MenuChoice choice =
      run_menu(menu, 0, 1, MR_START_AT, [](int) { return FLAVOUR_HELP_TOPIC; }, AfterHelp::Restart);
  return choice.key.ch == keys::ESC.ch ? -1 : choice.row;
}

int build_outbound_list(const OutboundSettings& settings, int previous_count, Menu* menu,
                        std::vector<OutboundEntry>* table, std::string* fault) {
  int error = 0;
  read_whole_outbound(settings, table, &error);
  if (fault != nullptr) *fault = error != 0 ? listing_fault(settings.prefix, error) : std::string();
  load_lines(menu, *table, previous_count);
  return static_cast<int>(table->size());
}

void outbound_screen(const ConfigFile& cfg) {
  const OutboundSettings settings = outbound_settings(cfg);
  // On a 24-row terminal this screen gives up the status row: its row 0 holds the titles.
  ScopedShortTerminalRows rows_policy(ShortTerminalRows::DropStatusRow);
  Window* command_window = open_command_window();

  std::vector<OutboundEntry> table;
  int error = 0;
  read_whole_outbound(settings, &table, &error);
  // An outbound that cannot be listed is no empty one: the reason is shown, on the way in
  // and wherever a command needs a line.
  std::string fault = error != 0 ? listing_fault(settings.prefix, error) : std::string();
  int count = static_cast<int>(table.size());
  Menu* list = menu_create(std::max(OUTBOUND_MENU_MIN_ROWS, count), LIST_COLS, LIST_ATTR, LIST_HIGHLIGHT_ATTR,
                           0, 0);
  load_lines(list, table, 0);
  display_list(list);
  if (!fault.empty()) message_prompt(fault, 1);

  int current = 0;
  for (;;) {
    int row = -1;
    int col = -1;
    int ch = 0;
    int scan = 0;
    {
      // While the list is read, its bar keeps each line's flavour colour.
      ScopedKeepItemForeground keep;
      if (kit_error() != 0) kit_set_error(0);
      menu_read(list, std::min(current, count - 1), 0, &row, &col, &ch, &scan, MR_END_UNBOUND);
    }
    if (row >= 0) current = row;
    if (kit_error() == KE_MENU_EMPTY) {
      ch = key_read(&scan);
      ch = upper_key(ch);
      if (needs_a_line(ch)) {
        message_prompt(fault.empty() ? std::string(EMPTY_MESSAGE) : fault, 1);
        continue;
      }
    }
    key_flush();
    if (KeyEvent{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)} == keys::F1) {
      show_help(HELP_TOPIC);
      continue;
    }
    ch = upper_key(ch);
    if (ch == keys::ESC.ch || ch == 'Q') break;
    const std::string& prefix = settings.prefix;
    const bool have_line = count > 0 && current >= 0 && current < count;
    bool rebuild = false;
    switch (ch) {
      case keys::ENTER.ch:
        if (have_line) view_flow_file(prefix, table[static_cast<std::size_t>(current)]);
        break;
      case 'C':
      case 'D':
      case 'H':
      case 'N':
        if (have_line) show_if_failed(change_flavour(prefix, table[static_cast<std::size_t>(current)], static_cast<char>(ch)));
        rebuild = true;
        break;
      case 'K':
        rebuild = have_line && kill_command(prefix, table[static_cast<std::size_t>(current)]);
        break;
      case 'P':
      case 'R':
      case 'S':
      case 'U':
        // Without an outbound directory nothing can be added (rather than written into
        // the current directory).
        if (prefix.empty()) {
          message_prompt(MSG_NO_HOLD, 1);
        } else if (ch == 'P') {
          rebuild = poll_command(settings, prefix);
        } else if (ch == 'R') {
          rebuild = request_command(settings, prefix);
        } else if (ch == 'S') {
          rebuild = send_command(settings, prefix);
        } else {
          rebuild = update_command(settings, prefix);
        }
        break;
      default:
        break;
    }
    if (rebuild) count = build_outbound_list(settings, count, list, &table, &fault);
  }

  win_remove(command_window);
  win_destroy(command_window);
  win_remove(menu_window(list));
  menu_destroy(list);
}

}  // namespace zant
