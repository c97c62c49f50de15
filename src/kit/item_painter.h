#pragma once
// The program's own menu item painter: the menu service calls it whenever an item changes
// between normal and highlighted. It changes only the menu window's buffer; the menu
// service brings the screen up to date afterwards.
#include <cstdint>

#include "kit/menu.h"

namespace zant {

// While set, the highlight bar keeps each cell's own foreground (the outbound list shows its
// lines in their flavour colours under the bar); keep_item_background likewise keeps the
// background. Both start at 0.
extern std::uint16_t keep_item_foreground;
extern std::uint16_t keep_item_background;

// Sets keep_item_foreground for its life and puts the previous value back however the
// screen is left.
class ScopedKeepItemForeground {
 public:
  ScopedKeepItemForeground() : previous_(keep_item_foreground) { keep_item_foreground = 1; }
  ~ScopedKeepItemForeground() { keep_item_foreground = previous_; }
  ScopedKeepItemForeground(const ScopedKeepItemForeground&) = delete;
  ScopedKeepItemForeground& operator=(const ScopedKeepItemForeground&) = delete;

 private:
  std::uint16_t previous_;
};

// highlight 1: the item's cells take the menu's highlight colour; highlight 0: an item with
// an image gets its image back, a line (menu_item_set_line) its one colour, any other item
// its own colour. Returns menu, or null with
// kit_error 100 (not a menu), 14 (item null) or 105 (item not of this menu).
Menu* paint_menu_item(Menu* menu, MenuItem* item, int highlight);

}  // namespace zant
