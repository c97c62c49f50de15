#include "app/main_menu.h"

#include "app/message.h"
#include "app/startup.h"
#include "screen/help_viewer.h"
#include "screen/menu.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace zant {

namespace {

constexpr const char* BANNER_LINES[3] = {
    "             Zantara",
    "                        Version 1.00",
    "         Linux edition by the zant developers",
};

struct MainItem {
  int row;
  const char* label;
  const char* hotkeys;
};
constexpr MainItem MAIN_ITEMS[4] = {
    {1, "Binkley Installation", "Bb"},
    {2, "Outbound Maintenance", "Oo"},
    {3, "Event Maintenance   ", "Ee"},
    {4, "Quit ZANT           ", "Qq"},
};

}  // namespace

int main_menu(const MainMenuScreens& screens) {
  int mode = 0, cols = 0, page = 0;
  const int device = video_mode_get(&mode, &cols, &page);

  BorderRecord banner_border;
  banner_border.type = 16;
  banner_border.attr = color_table[0];
  WhereRecord banner_where;
  banner_where.device = static_cast<std::int16_t>(device);
  banner_where.page = static_cast<std::int16_t>(page);
  banner_where.row = 3;
  banner_where.col = 10;

  BorderRecord menu_border;
  menu_border.type = 72;
  menu_border.attr = color_table[0];
  menu_border.top_title = "[ ZANT ver 1.00 ]";
  menu_border.top_title_attr = color_table[0];
  const WhereRecord menu_where = window_at(15, 20);

  cursor_move(0, 0);
  screen_put_char(0, 1, 177, 2000);

  Menu* menu = menu_create(6, 40, color_table[1], 15, color_table[1] | 8, color_table[1]);
  for (const auto& item : MAIN_ITEMS) menu_add_item(menu, item.row, 10, 0, item.label, item.hotkeys, 16);
  menu_key(menu, 0, 0, 27, 1, 0x110, 0);
  menu_key(menu, 0, 0, 0, 59, 0x10, 0);

  Window* banner = win_create(7, 60, color_table[1]);
  win_set_option(banner, WO_DELAYED_DISPLAY, 1);
  win_select(banner);
  for (int i = 0; i < 3; ++i) win_put_text(2 + i, 0, 0, BANNER_LINES[i], -1, -1, 4);
  win_set_option(banner, WO_DELAYED_DISPLAY, 0);

  screen_write(24, 0, 24, 79, status_line, 0, 0, 3, 0);
  screen_write(0, 0, 0, 79, title_line, 0, 0, 3, 0);

  for (;;) {
    win_display(banner, banner_where, 7, 60, 0, 0, banner_border);
    menu_display(menu, menu_where, 6, 40, 0, 0, menu_border);
    int row = 0, col = 0, ch = 0, scan = 0;
    menu_read(menu, 0, 0, &row, &col, &ch, &scan, 0x7004);
    win_remove(banner);
    win_remove(menu_window(menu));
    key_flush();

    if (ch == 27) break;
    if (scan == 59) {
      help_show(help_file_path.c_str(), "opening", 0, 0, 0x30);
      continue;
    }
    if (row == 1) {
      if (screens.options_menu) screens.options_menu();
    } else if (row == 2) {
      if (screens.outbound_screen) {
        screens.outbound_screen();
        screen_redraw(device, page);
      }
    } else if (row == 3) {
      if (screens.event_screen) screens.event_screen();
    } else {
      break;
    }
  }

  menu_destroy(menu);
  win_destroy(banner);
  return 0;
}

}  // namespace zant
