/*
 * Repeats a menu read for as long as F1 finds a topic to show, carrying the bar's position from
 * one read to the next.
 */
#include "dialog/menu_loop.h"

#include <cstdint>

#include "dialog/help.h"
#include "kit/screen.h"

namespace zant {

MenuChoice run_menu(Menu* menu, int row, int col, int options, const std::function<const char*(int row)>& topic_of,
                    AfterHelp after_help, const std::function<void(int row)>& before_read) {
  const int first_row = row;
  const int first_col = col;
  for (;;) {
    if (before_read) before_read(row);
    MenuChoice choice;
    int ch = 0;
    int scan = 0;
    menu_read(menu, row, col, &choice.row, &choice.col, &ch, &scan, options);
    key_flush();
    choice.key = KeyEvent{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)};
    // A read that ends on no item leaves row and col at their last position, so the topic lookup
    // and the next read don't get -1.
    if (choice.row >= 0) {
      row = choice.row;
      col = choice.col;
    }
    if (choice.key != keys::F1) return choice;
    const char* topic = topic_of ? topic_of(row) : nullptr;
    if (topic == nullptr) return choice;
    show_help(topic);
    if (after_help == AfterHelp::Restart) {
      row = first_row;
      col = first_col;
    }
  }
}

// win_destroy and menu_destroy take a shown window off the screen first.
void WindowOwner::reset(Window* win) {
  // The new window must not be the one already held, which is destroyed before the pointer is
  // replaced.
  if (win_ != nullptr) win_destroy(win_);
  win_ = win;
}

void MenuOwner::reset(Menu* menu) {
  if (menu_ != nullptr) menu_destroy(menu_);
  menu_ = menu;
}

}  // namespace zant
