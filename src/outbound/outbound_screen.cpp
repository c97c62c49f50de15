// The outbound list screen and its command loop.
#include "outbound/outbound_screen.h"

#include <algorithm>

#include "app/message.h"
#include "app/startup.h"
#include "base/key_codes.h"
#include "screen/backend.h"
#include "screen/help_viewer.h"
#include "screen/item_painter.h"
#include "screen/kit.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace zant {

namespace {

// Shows the outbound as a scrolling menu above a window of command labels and runs the key loop
// until Esc or Q. The directory is read into a table, and load_lines writes entry i to menu row i.
// That shared numbering lets the loop use the current row as the table index when Enter opens an
// entry, so table, menu and count must change together.
constexpr const char* LIST_TOP_TITLE =
    "[ Address     Type    Flavor      Date       Time       Size     FileName      ]";
constexpr const char* LIST_BOTTOM_TITLE = "[ Use \x18\x19 to highlite item to change. ]";
constexpr const char* EMPTY_MESSAGE = "     Outbound is empty, nothing selected";
constexpr const char* HELP_TOPIC = "outbound";

// As wide as the line format_outbound_line builds when no field overflows.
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
// Positions are relative to the command window, whose four rows are 0 to 3. These are labels only:
// changing one does not change the key the loop tests.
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

// Expects a key already folded by upper_key; a lower-case letter would not be recognised.
bool needs_a_line(int ch) {
  return ch == 'K' || ch == 'C' || ch == 'H' || ch == 'D' || ch == 'N' || ch == keys::ENTER.ch;
}

// The caller owns the window and has to remove and destroy it.
Window* open_command_window() {
  Window* win = win_create(4, LIST_COLS, COMMAND_ATTR);
  BorderRecord border;
  border.type = 1;
  border.attr = FRAME_ATTR;
  win_display(win, window_at(20, 1), 4, LIST_COLS, 0, 0, border);
  for (const CommandText& t : COMMAND_TEXTS) win_put_text(t.row, t.col, 0, t.text, -1, -1, 0);
  return win;
}

void display_list(Menu* menu) {
  BorderRecord border;
  border.type = 0x25F;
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
  std::string cells;
  for (int i = 0; i < count; ++i) {
    const OutboundEntry& entry = table[static_cast<std::size_t>(i)];
    // The string is reused for each row; its closing 0 is what lets c_str() hand over the whole
    // image.
    make_line_cells(format_outbound_line(entry), outbound_line_attr(entry), &cells);
    menu_item_set(menu, i, 0, MI_CELLS, cells.c_str());
  }
  // After a shrink from 10 lines to 7 this clears rows 7, 8 and 9; when the list grew or kept its
  // size the loop does not run.
  for (int i = count; i < previous_count; ++i) menu_item_set(menu, i, 0, 0, nullptr);
  win_set_option(win, WO_DELAYED_DISPLAY, 0);
}

}  // namespace

// previous_count must be the number of lines the menu holds now, or old rows stay behind. The
// returned count is the value to pass next time.
int build_outbound_list(int previous_count, Menu* menu, std::vector<OutboundEntry>* table) {
  read_outbound(configured_outbound_prefix(), configured_own_address(), table);
  load_lines(menu, *table, previous_count);
  return static_cast<int>(table->size());
}

void outbound_screen() {
  // On a 24-row terminal this screen gives up the status row: its row 0 holds the titles.
  ScopedShortTerminalRows rows_policy(ShortTerminalRows::DropStatusRow);
  Window* command_window = open_command_window();

  std::vector<OutboundEntry> table;
  read_outbound(configured_outbound_prefix(), configured_own_address(), &table);
  int count = static_cast<int>(table.size());
  // The table is read before the menu is made because its length sets the number of rows; a short
  // list still gets the minimum.
  Menu* list = menu_create(std::max(OUTBOUND_MENU_MIN_ROWS, count), LIST_COLS, LIST_ATTR, LIST_HIGHLIGHT_ATTR,
                           0, 0);
  load_lines(list, table, 0);
  display_list(list);

  int current = 0;
  for (;;) {
    // -1 marks "no row reported", so current keeps its last value then.
    int row = -1;
    int col = -1;
    int ch = 0;
    int scan = 0;
    {
      // While the list is read, its bar keeps each line's flavour colour.
      ScopedKeepItemForeground keep;
      // The error is tested after the read, so one left by an earlier call has to go first or it
      // could pass for an empty menu.
      if (kit_error() != 0) kit_set_error(0);
      menu_read(list, std::min(current, count - 1), 0, &row, &col, &ch, &scan, MR_END_UNBOUND);
    }
    if (row >= 0) current = row;
    // With an empty menu the key is fetched here. A command that needs a line is answered with the
    // message and goes no further; others, such as F1 or Q, go on to the tests below.
    if (kit_error() == KE_MENU_EMPTY) {
      ch = key_read(&scan);
      ch = upper_key(ch);
      if (needs_a_line(ch)) {
        message_prompt(EMPTY_MESSAGE, 1);
        continue;
      }
    }
    key_flush();
    if (KeyEvent{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)} == keys::F1) {
      help_show(help_file_path.c_str(), HELP_TOPIC, 0, 0, HELP_REMOVE_DESTROY);
      continue;
    }
    ch = upper_key(ch);
    if (ch == keys::ESC.ch || ch == 'Q') break;
    if (ch == keys::ENTER.ch) {
      // current is 0 even when the list is empty, so without the count test table[0] would be read
      // from an empty table.
      if (count > 0) view_flow_file(configured_outbound_prefix(), table[static_cast<std::size_t>(current)]);
      continue;
    }
  }

  win_remove(command_window);
  win_destroy(command_window);
  // The list's window is asked for while the menu still exists, so menu_destroy has to come last.
  win_remove(menu_window(list));
  menu_destroy(list);
}

}  // namespace zant
