#include "kit/item_painter.h"

#include "kit/kit.h"
#include "kit/screen.h"
#include "kit/window.h"

namespace zant {

std::uint16_t keep_item_foreground = 0;
std::uint16_t keep_item_background = 0;

Menu* paint_menu_item(Menu* menu, MenuItem* item, int highlight) {
  if (!menu_valid(menu)) {
    kit_set_error(KE_NOT_MENU);
    return nullptr;
  }
  if (item == nullptr) {
    kit_set_error(KE_BAD_ARGUMENT);
    return nullptr;
  }
  if (!menu_item_valid(menu, item)) {
    kit_set_error(KE_BAD_ITEM);
    return nullptr;
  }
  Window* win = menu_window(menu);
  const int row = menu_item_row(item);
  const int col = menu_item_col(item);
  const int width = menu_item_width(item);
  if (width <= 0) return menu;

  const Cell* image = menu_item_image(item);
  if (highlight == 0 && image != nullptr) {
    for (int i = 0; i < width; ++i) win_set_cell(win, row, col + i, image[i]);
    return menu;
  }
  // A line in one colour has its characters in the window: its colour is all it gets back.
  const int line_attr = menu_item_line_attr(item);
  if (highlight == 0 && line_attr >= 0) {
    win_attr_fill(win, row, col, row, col + width - 1, line_attr & 0x0F, line_attr >> 4, 0);
    return menu;
  }
  const Attr colour = highlight != 0 ? menu_highlight_attr(menu) : menu_item_attr(item);
  const int fg = keep_item_foreground != 0 ? -1 : (colour & 0x0F);
  const int bg = keep_item_background != 0 ? -1 : (colour >> 4);
  win_attr_fill(win, row, col, row, col + width - 1, fg, bg, 0);
  if (highlight != 0) {
    Attr item_colour = menu_item_attr(item);
    if (image != nullptr) item_colour = image[0].attr;
    if (line_attr >= 0) item_colour = static_cast<Attr>(line_attr);
    screen_hint_pen(item_colour, compose_attr(fg, bg, item_colour));
  }
  return menu;
}

}  // namespace zant
