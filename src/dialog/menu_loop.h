#pragma once
// The modal menu loop every screen shares, and owners that take windows and menus off the
// screen and destroy them however a screen is left.
#include <functional>

#include "base/key_codes.h"
#include "kit/menu.h"
#include "kit/window.h"

namespace zant {

// How a menu read ended: the item under the bar (-1: none) and the key that ended it.
struct MenuChoice {
  int row = -1;
  int col = -1;
  KeyEvent key{};
};

// Where a read after F1's help starts: on the item the bar was on, or where the first read
// started.
enum class AfterHelp { Resume, Restart };

// Reads menu from (row, col) with read options until a key other than F1 ends the read;
// typed-ahead keys are flushed after each read. F1 (bound by the caller to end the read)
// shows the help topic of the item under the bar, topic_of(row), and the read goes on.
// Without topic_of (or when it gives null) F1 ends the read like any other key: for a
// screen that takes its menu off before it shows help.
// before_read (when given) runs before each read with the item it starts on (to highlight
// it, or to make the menu's window the current one again).
MenuChoice run_menu(Menu* menu, int row, int col, int options, const std::function<const char*(int row)>& topic_of,
                    AfterHelp after_help = AfterHelp::Resume,
                    const std::function<void(int row)>& before_read = nullptr);

// A window that is taken off the screen (when shown) and destroyed with its owner.
class WindowOwner {
 public:
  explicit WindowOwner(Window* win = nullptr) : win_(win) {}
  ~WindowOwner() { reset(); }
  WindowOwner(const WindowOwner&) = delete;
  WindowOwner& operator=(const WindowOwner&) = delete;
  Window* get() const { return win_; }
  explicit operator bool() const { return win_ != nullptr; }
  void reset(Window* win = nullptr);

 private:
  Window* win_;
};

// A menu that is taken off the screen (when shown) and destroyed with its owner.
class MenuOwner {
 public:
  explicit MenuOwner(Menu* menu = nullptr) : menu_(menu) {}
  ~MenuOwner() { reset(); }
  MenuOwner(const MenuOwner&) = delete;
  MenuOwner& operator=(const MenuOwner&) = delete;
  Menu* get() const { return menu_; }
  explicit operator bool() const { return menu_ != nullptr; }
  void reset(Menu* menu = nullptr);

 private:
  Menu* menu_;
};

}  // namespace zant
