/*
 * Shows the banner and main menu, waits for a choice, and hands control to the matching callback
 * until Quit or Esc ends the loop. The windows, borders and positions are prepared once; each turn
 * of the loop displays both windows, reads the menu, and takes both down before acting on the
 * result. The callbacks arrive in MainMenuScreens, and so does the optional extra banner line,
 * which characters_note builds beforehand from the code page and the configuration file's
 * encoding.
 */
#include "app/main_menu.h"

#include "app/startup.h"
#include "dialog/colors.h"
#include "dialog/help.h"
#include "dialog/menu_loop.h"
#include "dialog/message.h"
#include "help/help_viewer.h"
#include "kit/menu.h"
#include "kit/screen.h"
#include "kit/window.h"

namespace zant {

namespace {

constexpr const char* BANNER_LINES[3] = {
    "             Zantara",
    "                        Version 1.00",
    "         Linux edition by the zant developers",
};

// The row has two uses: it places the item in the menu window, and it is the value menu_read gives
// back for the choice, so the ROW_ constants must stay distinct.
struct MainItem {
  int row;
  const char* label;
  const char* hotkeys;
};
constexpr int ROW_OPTIONS = 1;
constexpr int ROW_OUTBOUND = 2;
constexpr int ROW_EVENTS = 3;
constexpr int ROW_QUIT = 4;
constexpr MainItem MAIN_ITEMS[4] = {
    {ROW_OPTIONS, "Binkley Installation", "Bb"},
    {ROW_OUTBOUND, "Outbound Maintenance", "Oo"},
    {ROW_EVENTS, "Event Maintenance   ", "Ee"},
    {ROW_QUIT, "Quit ZANT           ", "Qq"},
};
constexpr int ITEM_COL = 10;

// The menu's reads: start where the user left it, leave the chosen item highlighted.
constexpr int MAIN_MENU_READ = MR_START_AT | MR_RESUME | MR_DESCRIPTIONS | MR_KEEP_HIGHLIGHT;
// A hot key highlights its item and ends the read returning it.
constexpr int HOT_KEY_ACTION = MA_END_READ;

// Border types: the banner's frame of line style 16; the menu's frame of line style 8
// with its title centred on the top line.
constexpr int BANNER_BORDER = BT_DOUBLE;
constexpr int MENU_BORDER = BT_DOUBLE_BUT_BOTTOM | BT_TOP_CENTER;


}  // namespace

std::string characters_note(CodePage page, TextEncoding config_encoding, const std::string& config_name) {
  if (page == CodePage::Cp437 && config_encoding == TextEncoding::CodePage) return {};
  // Just the last path component is shown. A path ending in a slash leaves it empty, and a name
  // over 20 bytes is too long, so both become the word "configuration".
  const std::size_t slash = config_name.rfind('/');
  std::string name = slash == std::string::npos ? config_name : config_name.substr(slash + 1);
  if (name.empty() || name.size() > 20) name = "configuration";
  // For "Screen in CP866, binkley.cfg in UTF-8", 37 bytes long, the padding below is (60 - 37) / 2
  // = 11 blanks. With the name held to 20 bytes the note is at most 46 bytes, so it fits the
  // banner.
  const std::string note = std::string("Screen in ") + codepage_name(page) + ", " + name + " in " +
                           (config_encoding == TextEncoding::Utf8 ? "UTF-8" : codepage_name(page));
  // Centred in the banner's 60 columns.
  return std::string(note.size() < 60 ? (60 - note.size()) / 2 : 0, ' ') + note;
}

int main_menu(const MainMenuScreens& screens) {
  int mode = 0, cols = 0, page = 0;
  const int device = video_mode_get(&mode, &cols, &page);

  BorderRecord banner_border;
  banner_border.type = BANNER_BORDER;
  banner_border.attr = window_color(ColorRole::MainFrame);
  WhereRecord banner_where;
  banner_where.device = static_cast<std::int16_t>(device);
  banner_where.page = static_cast<std::int16_t>(page);
  banner_where.row = 3;
  banner_where.col = 10;

  BorderRecord menu_border;
  menu_border.type = MENU_BORDER;
  menu_border.attr = window_color(ColorRole::MainFrame);
  menu_border.top_title = "[ ZANT ver 1.00 ]";
  menu_border.top_title_attr = window_color(ColorRole::MainFrame);
  // Kept as a copy, because window_at returns a reference to one static record that its next call
  // overwrites.
  const WhereRecord menu_where = window_at(15, 20);

  paint_desktop();

  const int attr = window_color(ColorRole::MainWindow);
  const MenuOwner menu_owner(menu_create(6, 40, attr, 15, attr | 8, attr));
  Menu* menu = menu_owner.get();
  for (const auto& item : MAIN_ITEMS) {
    menu_add_item(menu, item.row, ITEM_COL, 0, item.label, item.hotkeys, HOT_KEY_ACTION);
  }
  // Esc leaves the menu; F1 ends the read so that the help can be shown.
  menu_key(menu, 0, 0, keys::ESC.ch, keys::ESC.scan, MA_ABORT_READ | MA_END_READ, MK_BIND);
  menu_key(menu, 0, 0, keys::F1.ch, keys::F1.scan, MA_END_READ, MK_BIND);

  const WindowOwner banner_owner(win_create(7, 60, attr));
  Window* banner = banner_owner.get();
  win_set_option(banner, WO_DELAYED_DISPLAY, 1);
  win_select(banner);
  for (int i = 0; i < 3; ++i) win_put_text(2 + i, 0, 0, BANNER_LINES[i], -1, -1, 4);
  // The three fixed lines take rows 2 to 4, so the note goes on row 5 of the 7-row window.
  if (!screens.characters.empty()) win_put_text(5, 0, 0, screens.characters.c_str(), -1, -1, 4);
  win_set_option(banner, WO_DELAYED_DISPLAY, 0);

  show_title_and_status();

  for (;;) {
    win_display(banner, banner_where, 7, 60, 0, 0, banner_border);
    menu_display(menu, menu_where, 6, 40, 0, 0, menu_border);
    int row = 0, col = 0, ch = 0, scan = 0;
    menu_read(menu, 0, 0, &row, &col, &ch, &scan, MAIN_MENU_READ);
    win_remove(banner);
    win_remove(menu_window(menu));
    key_flush();

    // The key is tested before the row, so Esc and F1 act the same whichever item is highlighted.
    // A hot key or Enter passes both tests and is told apart by row.
    const KeyEvent key{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)};
    if (key == keys::ESC) break;
    if (key == keys::F1) {
      show_help("opening");
      continue;
    }
    if (row == ROW_OPTIONS) {
      // With a null callback nothing runs, and the next turn of the loop puts banner and menu
      // back.
      if (screens.options_menu) screens.options_menu();
    } else if (row == ROW_OUTBOUND) {
      if (screens.outbound_screen) {
        screens.outbound_screen();
        // Uses the device and page read at the start of main_menu, before the outbound screen ran.
        screen_redraw(device, page);
      }
    } else if (row == ROW_EVENTS) {
      if (screens.event_screen) screens.event_screen();
    } else {
      // Quit ends here, and so does a row that matches none of the three screens.
      break;
    }
  }

  return 0;
}

}  // namespace zant
