/*
 * Keeps menus of labelled items inside windows and runs the key loop with which a user moves a
 * highlight bar over them. A caller holds an opaque handle, which the functions taking one first
 * turn into a MenuData record through a shared table. Items are placed by row and column, and the
 * same change updates the indexes that the move functions search. A key is looked up in the menu's
 * bindings, whose action names a move plus flags that beep, end or abort the read. menu_read ties
 * this together: it picks a start item, applies one binding per key, repaints the bar, scrolls the
 * view after it and reports the item and key at the end.
 */
#include "screen/menu.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "screen/handle_table.h"
#include "screen/item_painter.h"
#include "screen/kit.h"
#include "screen/screen.h"

namespace zant {

struct MenuData;

// One label in a menu. Its row and col repeat the key it is stored under and stay fixed after
// creation, because the neighbour functions find an item's place in the map from them without
// testing for a miss.
struct MenuItem {
  const MenuData* owner = nullptr;
  int row = 0;
  int col = 0;
  // Cells actually occupied, after the label has been cut at the menu's right edge.
  int width = 0;
  Attr attr = 0x07;
  bool has_image = false;
  // Filled just for items set with MI_CELLS; a text label leaves it empty.
  std::vector<Cell> image;
};

namespace {

using Position = std::pair<int, int>;  // (row, col): the map order is reading order
using KeyCode = std::uint16_t;         // key_code(): character in the high byte, scan code in the low

// Cuts both values to one byte, so callers must keep them within 0..255: menu_key rejects others,
// menu_read masks them, and menu_add_item passes single bytes.
KeyCode key_code(int ch, int scan) {
  return zant::key_code(KeyEvent{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)});
}

// What a key does. The bits under MA_KIND_MASK select one move; the bits outside it are flags such
// as MA_BEEP, MA_END_READ and MA_ABORT_READ, so one key can both move the bar and end the read.
struct Binding {
  int action = 0;
  int row = 0;  // target of kind MA_GO_TO_ITEM
  int col = 0;
};

struct DefaultKey {
  KeyEvent key;
  int action;
};

using keys::grey;

// Bound by menu_create, in this order (a lookup takes the first binding of a key, so these
// come before anything a screen adds).
constexpr DefaultKey DEFAULT_KEYS[] = {
    {keys::UP, MA_UP},
    {keys::DOWN, MA_DOWN},
    {keys::RIGHT, MA_RIGHT},
    {keys::LEFT, MA_LEFT},
    {keys::HOME, MA_FIRST},
    {keys::END, MA_LAST},
    {keys::TAB, MA_NEXT},
    {keys::SHIFT_TAB, MA_PREVIOUS},
    {keys::ENTER, MA_END_READ},
    {keys::ESC, MA_ABORT_READ},
    {grey(keys::UP), MA_UP},
    {grey(keys::DOWN), MA_DOWN},
    {grey(keys::RIGHT), MA_RIGHT},
    {grey(keys::LEFT), MA_LEFT},
    {grey(keys::HOME), MA_FIRST},
    {grey(keys::END), MA_LAST},
    {keys::KP_ENTER, MA_END_READ},
    {keys::PGUP, MA_PAGE_UP},
    {grey(keys::PGUP), MA_PAGE_UP},
    {keys::PGDN, MA_PAGE_DOWN},
    {grey(keys::PGDN), MA_PAGE_DOWN},
    {keys::CTRL_RIGHT, MA_PAGE_RIGHT},
    {grey(keys::CTRL_RIGHT), MA_PAGE_RIGHT},
    {keys::CTRL_LEFT, MA_PAGE_LEFT},
    {grey(keys::CTRL_LEFT), MA_PAGE_LEFT},
};


}  // namespace

// State of one menu. items, rows_of_column and item_handles describe the same set of items and
// must change together, as they do in set_item and delete_item. The same holds for the go-to
// entries in bindings and keys_of_target.
struct MenuData {
  Menu* handle = nullptr;  // the id the program holds: slot and generation
  Window* win = nullptr;
  int rows = 0;
  int cols = 0;
  // Used for text labels and for cells blanked when an item shrinks or goes.
  Attr window_attr = 0x07;
  Attr highlight_attr = 0x70;
  Attr second_attr = 0x0F;
  Attr description_attr = 0x07;

  // Owns the items; the other item pointers in this record only refer to them.
  std::map<Position, std::unique_ptr<MenuItem>> items;
  std::map<int, std::set<int>> rows_of_column;  // for Up/Down and the page moves
  // Lets menu_item_valid test a pointer without reading through it.
  std::unordered_set<const MenuItem*> item_handles;

  // Every key's bindings in the order they were made; the first one is in force.
  std::map<KeyCode, std::vector<Binding>> bindings;
  // The keys with a go-to binding for each position, removed with the item there.
  std::map<Position, std::set<KeyCode>> keys_of_target;

  // delete_item clears this and last when their item goes, so neither is left pointing at a freed
  // item.
  MenuItem* current = nullptr;  // highlighted item
  MenuItem* last = nullptr;     // current item when the last read ended
};

namespace {

// Created on first use and shared by the functions below; it owns the MenuData records.
HandleTable<Menu, MenuData>& menus() {
  static HandleTable<Menu, MenuData> table;
  return table;
}

// A null result means the handle names no menu; callers then report KE_NOT_MENU or return a
// neutral value.
MenuData* resolve(const Menu* handle) { return menus().find(handle); }

// The nullptr_t result converts to any pointer type, so functions returning Menu* and those
// returning MenuData* can both write "return fail(code)".
std::nullptr_t fail(int code) {
  kit_set_error(code);
  return nullptr;
}

MenuItem* find_item(const MenuData* menu, int row, int col) {
  auto it = menu->items.find({row, col});
  return it == menu->items.end() ? nullptr : it->second.get();
}

// Gives a changeable item even from a const menu, since a const unique_ptr does not make the
// object it points to const.
MenuItem* item_of(const std::map<Position, std::unique_ptr<MenuItem>>::const_iterator it) {
  return it->second.get();
}

// Accepts a null item and does nothing, so callers can repaint menu->current without checking that
// there is one.
void paint(MenuData* menu, MenuItem* item, int highlight) {
  if (item != nullptr) paint_menu_item(menu->handle, item, highlight);
}

// Moves the bar. The old item is painted plain before the new one is highlighted, so the new bar
// is drawn last. When the item is already current it is just painted again, without passing
// through the plain state.
void set_current(MenuData* menu, MenuItem* item) {
  if (menu->current == item) {
    paint(menu, item, 1);
    return;
  }
  paint(menu, menu->current, 0);
  menu->current = item;
  paint(menu, item, 1);
}

// The row of the lowest item (items are kept in reading order); -1 without items.
int last_item_row(const MenuData* menu) {
  return menu->items.empty() ? -1 : menu->items.rbegin()->first.first;
}

// Moves the view of a shown menu by (shift_rows, shift_cols) and then as little as needed
// to keep the current item in it.
void follow_highlight(MenuData* menu, int shift_rows = 0, int shift_cols = 0) {
  // A hidden window has no view to scroll; menu_display calls this again once the window is up.
  if (menu->current == nullptr || !win_shown(menu->win)) return;
  int view_rows = 0;
  int view_cols = 0;
  int first_row = 0;
  int first_col = 0;
  win_view(menu->win, &view_rows, &view_cols, &first_row, &first_col);
  if (view_rows <= 0 || view_cols <= 0) return;
  const MenuItem& item = *menu->current;
  int row = first_row + shift_rows;
  int col = first_col + shift_cols;
  if (item.row < row) row = item.row;
  // Puts the item on the bottom line of the view. With 18 view rows starting at row 0 and the item
  // on row 25, row becomes 25 - 18 + 1 = 8, showing rows 8..25.
  if (item.row >= row + view_rows) row = item.row - view_rows + 1;
  // No blank rows below the last item while items above the view are out of sight: a page
  // down in a list of five lines keeps all five in a view of eighteen, and so does a list
  // that has shrunk while its view was at the end.
  row = std::min(row, std::max(0, last_item_row(menu) - view_rows + 1));
  const int item_end = item.col + (item.width > 0 ? item.width : 1);
  // The right edge is brought in first and the left edge second, so an item wider than the view
  // shows its beginning. For an item at column 10, 30 wide, in a 20-column view at 0, col becomes
  // 40 - 20 = 20 and then 10.
  if (item_end > col + view_cols) col = item_end - view_cols;
  if (item.col < col) col = item.col;
  // The outer max comes last, so a menu smaller than its view gives 0 rather than a negative
  // origin.
  row = std::max(0, std::min(row, menu->rows - view_rows));
  col = std::max(0, std::min(col, menu->cols - view_cols));
  if (row != first_row || col != first_col) win_scroll_view(menu->win, row, col);
}

// Length of a page move: the height of the view, or of the whole menu while it is not shown. At
// least 1, so a page move always looks past the current row.
int page_rows(const MenuData* menu) {
  int view_rows = menu->rows;
  int view_cols = 0;
  int first_row = 0;
  int first_col = 0;
  if (win_shown(menu->win)) win_view(menu->win, &view_rows, &view_cols, &first_row, &first_col);
  return std::max(1, view_rows);
}

// The sideways counterpart of page_rows.
int page_cols(const MenuData* menu) {
  int view_rows = 0;
  int view_cols = menu->cols;
  int first_row = 0;
  int first_col = 0;
  if (win_shown(menu->win)) win_view(menu->win, &view_rows, &view_cols, &first_row, &first_col);
  return std::max(1, view_cols);
}

MenuItem* first_item(const MenuData* menu) {
  return menu->items.empty() ? nullptr : menu->items.begin()->second.get();
}

MenuItem* last_item(const MenuData* menu) {
  return menu->items.empty() ? nullptr : menu->items.rbegin()->second.get();
}

// INT_MIN sorts before any real column, so lower_bound lands on the row's first item, or on a
// later row when this one is empty; the row test tells these apart.
MenuItem* first_in_row(const MenuData* menu, int row) {
  auto it = menu->items.lower_bound({row, INT_MIN});
  if (it == menu->items.end() || it->first.first != row) return nullptr;
  return item_of(it);
}

// Steps back from the start of the next row. row + 1 cannot overflow for an item's row, because
// set_item refuses INT_MAX.
MenuItem* last_in_row(const MenuData* menu, int row) {
  auto it = menu->items.lower_bound({row + 1, INT_MIN});
  if (it == menu->items.begin()) return nullptr;
  --it;
  return it->first.first == row ? item_of(it) : nullptr;
}

// The topmost item in the column, or null when the column has none.
MenuItem* first_in_column(const MenuData* menu, int col) {
  auto column = menu->rows_of_column.find(col);
  if (column == menu->rows_of_column.end() || column->second.empty()) return nullptr;
  return find_item(menu, *column->second.begin(), col);
}

// Nearest item above or below in exactly the same column, wrapping at the ends. With items on rows
// 2, 5 and 9, down from 9 gives 2 and up from 2 gives 9; a lone item gives itself. from must be in
// the menu, since at() throws for an unknown column.
MenuItem* vertical_neighbour(const MenuData* menu, const MenuItem& from, bool down) {
  const std::set<int>& rows = menu->rows_of_column.at(from.col);
  auto it = rows.find(from.row);
  int row;
  if (down) {
    ++it;
    row = it == rows.end() ? *rows.begin() : *it;
  } else {
    row = it == rows.begin() ? *rows.rbegin() : *std::prev(it);
  }
  return find_item(menu, row, from.col);
}

// Neighbour in the same row, wrapping within that row. The map runs on into the next row, so
// leaving the row is noticed by comparing row numbers as well as by reaching the end of the map.
MenuItem* horizontal_neighbour(const MenuData* menu, const MenuItem& from, bool right) {
  auto it = menu->items.find({from.row, from.col});
  if (right) {
    ++it;
    if (it == menu->items.end() || it->first.first != from.row) return first_in_row(menu, from.row);
    return item_of(it);
  }
  if (it == menu->items.begin() || std::prev(it)->first.first != from.row) {
    return last_in_row(menu, from.row);
  }
  return item_of(std::prev(it));
}

// Neighbour in reading order across rows, wrapping from the last item of the menu to the first and
// back.
MenuItem* reading_neighbour(const MenuData* menu, const MenuItem& from, bool next) {
  auto it = menu->items.find({from.row, from.col});
  if (next) {
    ++it;
    return it == menu->items.end() ? first_item(menu) : item_of(it);
  }
  return it == menu->items.begin() ? last_item(menu) : item_of(std::prev(it));
}

// One page down (or up) in the same column: the farthest item within a page, or the
// nearest one beyond it when the page holds none; no wrapping.
MenuItem* page_vertical(const MenuData* menu, const MenuItem& from, bool down) {
  const std::set<int>& rows = menu->rows_of_column.at(from.col);
  const int page = page_rows(menu);
  if (down) {
    // The current row is itself in the set, so there is always an element before beyond. With rows
    // 0, 5, 12, 30 and a page of 10, from 5 the bound lies at 30 and the move goes to 12; from 12
    // nothing else is within 22, so it goes on to 30; from 30 it returns null.
    auto beyond = rows.upper_bound(from.row + page);
    int row = *std::prev(beyond);
    if (row == from.row) {
      if (beyond == rows.end()) return nullptr;
      row = *beyond;
    }
    return find_item(menu, row, from.col);
  }
  // The mirror case: lower_bound stops at the current row at the latest. In the same example, up
  // from 30 finds nothing from row 20 on but 30 itself and so steps back to 12.
  auto within = rows.lower_bound(from.row - page);
  int row = *within;
  if (row == from.row) {
    if (within == rows.begin()) return nullptr;
    row = *std::prev(within);
  }
  return find_item(menu, row, from.col);
}

// Follows the rule of page_vertical along one row. The row checks are needed because the item map
// holds the other rows too, and its neighbouring entry may belong to one of them.
MenuItem* page_horizontal(const MenuData* menu, const MenuItem& from, bool right) {
  const int page = page_cols(menu);
  if (right) {
    auto beyond = menu->items.upper_bound({from.row, from.col + page});
    auto farthest = std::prev(beyond);
    if (farthest->first.second == from.col) {
      if (beyond == menu->items.end() || beyond->first.first != from.row) return nullptr;
      return item_of(beyond);
    }
    return item_of(farthest);
  }
  auto within = menu->items.lower_bound({from.row, from.col - page});
  if (within->first.first != from.row || within->first.second == from.col) {
    auto here = menu->items.find({from.row, from.col});
    if (here == menu->items.begin() || std::prev(here)->first.first != from.row) return nullptr;
    return item_of(std::prev(here));
  }
  return item_of(within);
}

// Applies the kind of a binding; returns the new current item (or the old one).
MenuItem* apply_kind(MenuData* menu, MenuItem* from, const Binding& binding, int* shift_rows, int* shift_cols) {
  MenuItem* to = nullptr;
  switch (binding.action & MA_KIND_MASK) {
    case MA_UP: to = vertical_neighbour(menu, *from, false); break;
    case MA_DOWN: to = vertical_neighbour(menu, *from, true); break;
    case MA_RIGHT: to = horizontal_neighbour(menu, *from, true); break;
    case MA_LEFT: to = horizontal_neighbour(menu, *from, false); break;
    case MA_NEXT: to = reading_neighbour(menu, *from, true); break;
    case MA_PREVIOUS: to = reading_neighbour(menu, *from, false); break;
    case MA_FIRST: to = first_item(menu); break;
    case MA_LAST: to = last_item(menu); break;
    case MA_GO_TO_ITEM: to = find_item(menu, binding.row, binding.col); break;
    case MA_PAGE_UP: to = page_vertical(menu, *from, false); break;
    case MA_PAGE_DOWN: to = page_vertical(menu, *from, true); break;
    case MA_PAGE_RIGHT: to = page_horizontal(menu, *from, true); break;
    case MA_PAGE_LEFT: to = page_horizontal(menu, *from, false); break;
    default: break;
  }
  // Reached by a kind without a move, a go-to target where no item stands, and a page move with
  // nowhere to go. The bar then stays, and the binding's flags still take effect in menu_read.
  if (to == nullptr) return from;
  const int kind = binding.action & MA_KIND_MASK;
  // A page move scrolls the view with the bar, so the bar keeps its place in the view.
  if (kind == MA_PAGE_UP || kind == MA_PAGE_DOWN) *shift_rows = to->row - from->row;
  if (kind == MA_PAGE_LEFT || kind == MA_PAGE_RIGHT) *shift_cols = to->col - from->col;
  return to;
}

void blank_cells(MenuData* menu, int row, int col, int width) {
  for (int i = 0; i < width; ++i) win_set_cell(menu->win, row, col + i, Cell{' ', menu->window_attr});
}

// Removes just the go-to bindings for this position. Other bindings of the same key move up: if a
// key led to (1,0) and then to (4,0), deleting the item at (1,0) makes it lead to (4,0).
void remove_item_keys(MenuData* menu, Position pos) {
  auto targets = menu->keys_of_target.find(pos);
  if (targets == menu->keys_of_target.end()) return;
  for (KeyCode code : targets->second) {
    auto list = menu->bindings.find(code);
    if (list == menu->bindings.end()) continue;
    std::erase_if(list->second, [&](const Binding& b) {
      return (b.action & MA_KIND_MASK) == MA_GO_TO_ITEM && b.row == pos.first && b.col == pos.second;
    });
    // An empty list is dropped, because menu_read treats a key found in the map as bound and takes
    // the front of its list.
    if (list->second.empty()) menu->bindings.erase(list);
  }
  menu->keys_of_target.erase(targets);
}

// The item is freed by the last statement, so its position is copied first and the pointers,
// cells, keys and indexes that depend on it are dealt with before that.
void delete_item(MenuData* menu, MenuItem* item) {
  const Position pos{item->row, item->col};
  if (menu->current == item) menu->current = nullptr;
  if (menu->last == item) menu->last = nullptr;
  blank_cells(menu, item->row, item->col, item->width);
  remove_item_keys(menu, pos);
  auto column = menu->rows_of_column.find(item->col);
  column->second.erase(item->row);
  if (column->second.empty()) menu->rows_of_column.erase(column);
  menu->item_handles.erase(item);
  menu->items.erase(pos);
}

// Makes room for rows 0..needed-1: the window grows in place, so a menu under another
// window stays under it and its view stays where it was. Rows are added in steps that
// double the menu, so adding rows one by one costs a constant amount per row.
bool grow_rows(MenuData* menu, int needed) {
  if (needed <= menu->rows) return true;
  const int doubled = menu->rows > INT_MAX / 2 ? INT_MAX : menu->rows * 2;
  // Falls back to the exact number when the doubled size cannot be had: with 10 rows and 11 needed
  // it tries 20, then 11.
  if (win_grow_rows(menu->win, std::max(needed, doubled)) == nullptr &&
      win_grow_rows(menu->win, needed) == nullptr) {
    return false;
  }
  menu->rows = win_rows(menu->win);
  return true;
}

// Adds the item at (row, col) or gives the one there a new text or image.
MenuData* set_item(MenuData* menu, int row, int col, int options, const char* label) {
  // Columns are fixed when the menu is created, while rows grow on demand. INT_MAX is refused
  // because row + 1 is computed below.
  if (row < 0 || col < 0 || col >= menu->cols || row == INT_MAX) return fail(KE_RANGE);
  std::vector<Cell> cells;
  const bool image = (options & MI_CELLS) != 0;
  try {
    cells.reserve(static_cast<std::size_t>(menu->cols - col));
    if (image) {
      // Here the label is a sequence of character and attribute bytes, ended by a zero in the
      // character place.
      for (const char* p = label; *p != '\0'; p += 2) {
        cells.push_back(Cell{static_cast<std::uint8_t>(p[0]), static_cast<Attr>(p[1])});
        if (p[1] == '\0') break;  // an odd end: the character's attribute byte is the terminator
      }
    } else {
      for (const char* p = label; *p != '\0'; ++p) cells.push_back(Cell{static_cast<std::uint8_t>(*p), menu->window_attr});
    }
    // Growing comes before any change to the items, so a failure here leaves the existing ones as
    // they were.
    if (!grow_rows(menu, row + 1)) return fail(KE_NO_MEMORY);
  } catch (const std::bad_alloc&) {
    return fail(KE_NO_MEMORY);
  }
  // A label that runs past the right edge is cut: in an 80-column menu, 15 characters at column 70
  // keep 10.
  const int width = std::min<int>(static_cast<int>(cells.size()), menu->cols - col);
  cells.resize(static_cast<std::size_t>(width));

  // An existing item is updated in place, so its pointer, its key bindings and its role as current
  // item survive the new label.
  MenuItem* item = find_item(menu, row, col);
  if (item == nullptr) {
    auto owned = std::make_unique<MenuItem>();
    item = owned.get();
    item->owner = menu;
    item->row = row;
    item->col = col;
    menu->items.emplace(Position{row, col}, std::move(owned));
    menu->rows_of_column[col].insert(row);
    menu->item_handles.insert(item);
  } else if (item->width > width) {
    blank_cells(menu, row, col + width, item->width - width);  // the rest is written over below
  }
  item->width = width;
  item->attr = win_attr(menu->win);
  item->has_image = image;
  // One copy of the whole label: the outbound list sets a hundred thousand of them.
  static_assert(sizeof(Cell) == 2, "cells are character/attribute pairs");
  if (width > 0) win_put_cells(menu->win, row, col, row, col + width - 1, cells.data(), -1, -1, 4);
  if (image) {
    item->image = std::move(cells);
  } else {
    item->image.clear();
  }
  // The write above has covered the bar with plain cells, so it is painted again.
  if (menu->current == item) paint(menu, item, 1);
  return menu;
}

// Guards menu_read against a loop no key could leave. A menu starts with Enter and Esc as end
// keys, but menu_key can remove them. Only the first binding of each key counts, because it is the
// one menu_read applies.
bool can_end_read(const MenuData* menu, int options) {
  if ((options & (MR_END_UNBOUND | MR_SINGLE_KEY)) != 0) return true;
  for (const auto& [code, list] : menu->bindings) {
    if ((list.front().action & (MA_END_READ | MA_ABORT_READ)) != 0) return true;
  }
  return false;
}

// Chooses where the bar starts. MR_RESUME prefers the current item, then the last one; otherwise
// an exact match at (row, col) is tried first. With MR_START_AT or MR_RESUME a miss goes to the
// top of the column, then the start of the row; without them it goes to the current or last item.
// The first item of the menu is the final choice, so null means an empty menu.
MenuItem* start_item(const MenuData* menu, int row, int col, int options) {
  const bool search = (options & (MR_START_AT | MR_RESUME)) != 0;
  MenuItem* start = nullptr;
  if ((options & MR_RESUME) != 0) start = menu->current != nullptr ? menu->current : menu->last;
  if (start == nullptr) start = find_item(menu, row, col);
  if (start == nullptr && search) start = first_in_column(menu, col);
  if (start == nullptr && search) start = first_in_row(menu, row);
  if (start == nullptr && !search) start = menu->current != nullptr ? menu->current : menu->last;
  if (start == nullptr) start = first_item(menu);
  return start;
}

}  // namespace

// The record and its default bindings are built before the window, so running out of memory there
// leaves no window to destroy.
Menu* menu_create(int rows, int cols, int window_attr, int highlight_attr, int second_attr,
                  int description_attr) {
  if (rows < 1 || cols < 1) return fail(KE_RANGE);
  std::unique_ptr<MenuData> menu;
  try {
    menu = std::make_unique<MenuData>();
    menu->rows = rows;
    menu->cols = cols;
    menu->window_attr = static_cast<Attr>(window_attr);
    menu->highlight_attr = static_cast<Attr>(highlight_attr);
    menu->second_attr = static_cast<Attr>(second_attr);
    menu->description_attr = static_cast<Attr>(description_attr);
    for (const DefaultKey& key : DEFAULT_KEYS) {
      menu->bindings[zant::key_code(key.key)].push_back(Binding{key.action, 0, 0});
    }
  } catch (const std::bad_alloc&) {
    return fail(KE_NO_MEMORY);
  }
  menu->win = win_create_large(rows, cols, window_attr);
  if (menu->win == nullptr) return nullptr;  // the window service has set kit_error
  try {
    MenuData* made = menu.get();
    made->handle = menus().add(std::move(menu));
    return made->handle;
  } catch (const std::bad_alloc&) {
    win_destroy(menu->win);
    return fail(KE_NO_MEMORY);
  }
}

// Sets the item as menu_item_set does, then binds each byte of hotkeys to it. The kind in action
// is replaced by MA_GO_TO_ITEM and only its flags are kept, so passing MA_END_READ makes a hotkey
// select the item and end the read. An empty label is an error here.
Menu* menu_add_item(Menu* handle, int row, int col, int options, const char* label, const char* hotkeys,
                    int action) {
  MenuData* menu = resolve(handle);
  if (menu == nullptr) return fail(KE_NOT_MENU);
  if (label == nullptr || *label == '\0') return fail(KE_BAD_ITEM);
  if (set_item(menu, row, col, options, label) == nullptr) return nullptr;
  if (hotkeys == nullptr) return handle;
  const Position pos{row, col};
  try {
    for (const char* p = hotkeys; *p != '\0'; ++p) {
      const auto ch = static_cast<std::uint8_t>(*p);
      const KeyCode code = key_code(ch, scan_code_for_char(ch));
      std::vector<Binding>& list = menu->bindings[code];
      const bool bound = std::any_of(list.begin(), list.end(), [&](const Binding& b) {
        return (b.action & MA_KIND_MASK) == MA_GO_TO_ITEM && b.row == row && b.col == col;
      });
      if (bound) continue;  // the item given again (a form row whose mark changed)
      // Appended behind earlier bindings, so when two items share a hotkey the one added first
      // answers to it.
      list.push_back(Binding{MA_GO_TO_ITEM | (action & ~MA_KIND_MASK), row, col});
      menu->keys_of_target[pos].insert(code);
    }
  } catch (const std::bad_alloc&) {
    return fail(KE_NO_MEMORY);
  }
  return handle;
}

// An empty or null label deletes the item at the position; doing so where there is none also
// succeeds.
Menu* menu_item_set(Menu* handle, int row, int col, int options, const char* label) {
  MenuData* menu = resolve(handle);
  if (menu == nullptr) return fail(KE_NOT_MENU);
  if (label == nullptr || *label == '\0') {
    if (MenuItem* item = find_item(menu, row, col)) delete_item(menu, item);
    return handle;
  }
  return set_item(menu, row, col, options, label) != nullptr ? handle : nullptr;
}

// MK_REMOVE takes away every binding of the key, including hotkeys of items, and fails when the
// key has none. MK_BIND adds a binding to an unbound key and otherwise changes flags only.
Menu* menu_key(Menu* handle, int row, int col, int ch, int scan, int action, int mode) {
  MenuData* menu = resolve(handle);
  if (menu == nullptr) return fail(KE_NOT_MENU);
  if (ch < 0 || ch > 255 || scan < 0 || scan > 255) return fail(KE_BAD_ARGUMENT);
  const KeyCode code = key_code(ch, scan);
  if (mode == MK_REMOVE) {
    auto list = menu->bindings.find(code);
    if (list == menu->bindings.end()) return fail(KE_BAD_KEY_BINDING);
    // Clears the reverse index before the list goes, so keys_of_target does not keep naming a key
    // that no longer leads there.
    for (const Binding& b : list->second) {
      if ((b.action & MA_KIND_MASK) != MA_GO_TO_ITEM) continue;
      auto targets = menu->keys_of_target.find({b.row, b.col});
      if (targets == menu->keys_of_target.end()) continue;
      targets->second.erase(code);
      if (targets->second.empty()) menu->keys_of_target.erase(targets);
    }
    menu->bindings.erase(list);
    return handle;
  }
  if (mode != MK_BIND) return fail(KE_BAD_ARGUMENT);
  if ((action & MA_KIND_MASK) > MA_PAGE_LEFT) return fail(KE_BAD_KEY_BINDING);
  try {
    std::vector<Binding>& list = menu->bindings[code];
    if (!list.empty()) {
      // A key already bound keeps its moves and takes just the new flags; row, col and the kind in
      // action are ignored. To give it another move, remove the key first.
      for (Binding& b : list) b.action = (b.action & MA_KIND_MASK) | (action & ~MA_KIND_MASK);
      return handle;
    }
    list.push_back(Binding{action, row, col});
    if ((action & MA_KIND_MASK) == MA_GO_TO_ITEM) menu->keys_of_target[{row, col}].insert(code);
  } catch (const std::bad_alloc&) {
    return fail(KE_NO_MEMORY);
  }
  return handle;
}

Menu* menu_display(Menu* handle, const WhereRecord& where, int view_rows, int view_cols, int first_row,
                   int first_col, const BorderRecord& border) {
  MenuData* menu = resolve(handle);
  if (menu == nullptr) return fail(KE_NOT_MENU);
  if (win_display(menu->win, where, view_rows, view_cols, first_row, first_col, border) == nullptr) {
    return nullptr;
  }
  // The caller's first_row and first_col may leave the current item out of sight, so the view is
  // corrected once the window is shown.
  follow_highlight(menu);
  return handle;
}

// Returns 0 for a normal end or a KE_ code, which is also recorded with kit_set_error. On an
// unknown handle or an empty menu the position is reported as -1, -1 and the key as 0, 0.
int menu_read(Menu* handle, int row, int col, int* row_out, int* col_out, int* char_out, int* scan_out,
              int options) {
  MenuData* menu = resolve(handle);
  int end_char = 0;
  int end_scan = 0;
  // Captures the key variables by reference, so it reports the key read last at the time of the
  // call. Null output pointers are skipped.
  auto report = [&](const MenuItem* item) {
    if (row_out != nullptr) *row_out = item != nullptr ? item->row : -1;
    if (col_out != nullptr) *col_out = item != nullptr ? item->col : -1;
    if (char_out != nullptr) *char_out = end_char;
    if (scan_out != nullptr) *scan_out = end_scan;
  };
  if (menu == nullptr) {
    report(nullptr);
    kit_set_error(KE_NOT_MENU);
    return KE_NOT_MENU;
  }
  MenuItem* start = start_item(menu, row, col, options);
  if (start == nullptr) {
    report(nullptr);
    kit_set_error(KE_MENU_EMPTY);
    return KE_MENU_EMPTY;
  }
  if (!can_end_read(menu, options)) {
    report(menu->current);
    kit_set_error(KE_NO_END_KEY);
    return KE_NO_END_KEY;
  }
  set_current(menu, start);
  follow_highlight(menu);
  // The bar shows where the user is; a blinking cursor elsewhere would only distract.
  const bool cursor_was_visible = physical_cursor().visible;
  cursor_hide(true);

  int result = 0;
  for (;;) {
    int scan = 0;
    const int ch = key_read(&scan);
    end_char = ch & 0xFF;
    end_scan = scan & 0xFF;
    auto list = menu->bindings.find(key_code(end_char, end_scan));
    if (list != menu->bindings.end()) {
      const Binding binding = list->second.front();
      MenuItem* from = menu->current != nullptr ? menu->current : first_item(menu);
      if (from != nullptr) {
        int shift_rows = 0;
        int shift_cols = 0;
        // The move comes before the flags are looked at, so a key that moves and ends the read
        // reports the item it moved to.
        MenuItem* to = apply_kind(menu, from, binding, &shift_rows, &shift_cols);
        set_current(menu, to);
        follow_highlight(menu, shift_rows, shift_cols);
      }
      if ((binding.action & MA_BEEP) != 0) beep();
      if ((binding.action & MA_ABORT_READ) != 0) {
        result = KE_MENU_ABORTED;
        break;
      }
      if ((binding.action & MA_END_READ) != 0) break;
    } else {
      if ((options & MR_END_UNBOUND) != 0) {
        result = KE_MENU_UNBOUND_KEY;
        break;
      }
      if ((options & MR_BEEP_UNBOUND) != 0) beep();
    }
    // Comes after the handling of the key, so a single key still moves the bar; an unbound one
    // ends the read with result 0 unless MR_END_UNBOUND is set.
    if ((options & MR_SINGLE_KEY) != 0) break;
  }

  cursor_hide(!cursor_was_visible);
  MenuItem* chosen = menu->current;
  report(chosen);
  if (chosen == nullptr) result = KE_MENU_NO_ITEM;
  // Remembered even when the highlight is dropped below, so a later read with MR_RESUME can start
  // from the same item.
  menu->last = chosen;
  if ((options & MR_KEEP_HIGHLIGHT) == 0 && chosen != nullptr) {
    paint(menu, chosen, 0);
    menu->current = nullptr;
  }
  if ((options & MR_REMOVE) != 0 && win_shown(menu->win)) win_remove(menu->win);
  // Masking out MR_REMOVE keeps a plain remove request from destroying the menu when the two
  // options share that bit. This must follow the uses of menu and chosen, which are gone
  // afterwards.
  if ((options & (MR_DESTROY & ~MR_REMOVE)) != 0) menu_destroy(handle);
  if (result != 0) kit_set_error(result);
  return result;
}

// Only bit 0 of options counts: set, it moves the bar to the item at (row, col); clear, it takes
// the bar away and ignores the position. A missing item is an error and leaves the bar where it
// was.
Menu* menu_highlight(Menu* handle, int row, int col, int options) {
  MenuData* menu = resolve(handle);
  if (menu == nullptr) return fail(KE_NOT_MENU);
  if ((options & 1) == 0) {
    paint(menu, menu->current, 0);
    menu->current = nullptr;
    return handle;
  }
  MenuItem* item = find_item(menu, row, col);
  if (item == nullptr) return fail(KE_BAD_ITEM);
  set_current(menu, item);
  follow_highlight(menu);
  return handle;
}

int menu_destroy(Menu* handle) {
  MenuData* menu = resolve(handle);
  if (menu == nullptr) {
    kit_set_error(KE_NOT_MENU);
    return KE_NOT_MENU;
  }
  // The window pointer is read from the record, so the window is destroyed before the table lets
  // go of the menu.
  win_destroy(menu->win);
  menus().remove(handle);
  return 0;
}

bool menu_valid(const Menu* handle) {
  const MenuData* menu = resolve(handle);
  return menu != nullptr;
}

Window* menu_window(const Menu* handle) {
  const MenuData* menu = resolve(handle);
  return menu != nullptr ? menu->win : nullptr;
}

Attr menu_highlight_attr(const Menu* handle) {
  const MenuData* menu = resolve(handle);
  return menu != nullptr ? menu->highlight_attr : Attr{0};
}

int menu_item_count(const Menu* handle) {
  const MenuData* menu = resolve(handle);
  return menu != nullptr ? static_cast<int>(menu->items.size()) : 0;
}

MenuItem* menu_item_at(const Menu* handle, int row, int col) {
  const MenuData* menu = resolve(handle);
  return menu != nullptr ? find_item(menu, row, col) : nullptr;
}

MenuItem* menu_current_item(const Menu* handle) {
  const MenuData* menu = resolve(handle);
  return menu != nullptr ? menu->current : nullptr;
}

// True only for an item currently in this menu; an item of another menu fails the test.
bool menu_item_valid(const Menu* handle, const MenuItem* item) {
  const MenuData* menu = resolve(handle);
  return menu != nullptr && item != nullptr && menu->item_handles.contains(item);
}

// This and the accessors below read straight through the pointer, so it must be a live item;
// menu_item_valid can check that first.
int menu_item_row(const MenuItem* item) { return item->row; }
int menu_item_col(const MenuItem* item) { return item->col; }
int menu_item_width(const MenuItem* item) { return item->width; }
Attr menu_item_attr(const MenuItem* item) { return item->attr; }
// Null for a text label. Otherwise the result points into the item's own storage, holds
// menu_item_width cells and lasts until the item is set again or deleted.
const Cell* menu_item_image(const MenuItem* item) {
  return item->has_image ? item->image.data() : nullptr;
}

}  // namespace zant
