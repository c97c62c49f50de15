#include "kit/menu.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/handle_table.h"
#include "kit/item_painter.h"
#include "kit/kit.h"
#include "kit/screen.h"

namespace zant {

struct MenuItem {
  int row = 0;
  int col = 0;
  int width = 0;
  Attr attr = 0x07;
  bool has_image = false;
  // A line in one colour (menu_item_set_line): its characters are only in the window.
  bool is_line = false;
  Attr line_attr = 0x07;
  bool in_use = false;            // false: a free slot (never made, or its item deleted)
  MenuItem* next_free = nullptr;  // the free slots of a menu, linked through the slots
  std::vector<Cell> image;
};

namespace {

using Position = std::pair<int, int>;  // (row, col): the map order is reading order
using KeyCode = std::uint16_t;         // key_code(): character in the high byte, scan code in the low

KeyCode key_code(int ch, int scan) {
  return zant::key_code(KeyEvent{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)});
}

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

// The slots that hold a menu's items. Slots never move while the menu lives, since the
// program keeps item pointers (the current item, the item painter's argument); they come
// in slabs, each twice the size of the one before up to a limit, so a list of a hundred
// thousand lines costs about fifteen allocations for them, and a deleted item's slot is
// used again. A pointer is checked against the slabs by address alone, so a made-up one
// or one of another menu is refused without reading it.
class ItemSlots {
 public:
  // A free slot, in_use; may throw bad_alloc, in which case nothing changed.
  MenuItem* take() {
    if (free_ == nullptr) add_slab();
    MenuItem* item = free_;
    free_ = item->next_free;
    item->next_free = nullptr;
    item->in_use = true;
    return item;
  }

  // The slot goes back to the free ones, its image released.
  void give_back(MenuItem* item) noexcept {
    *item = MenuItem{};
    item->next_free = free_;
    free_ = item;
  }

  bool holds(const MenuItem* item) const {
    const std::less<const MenuItem*> less;
    for (std::size_t k = 0; k < slabs_.size(); ++k) {
      const MenuItem* base = slabs_[k].get();
      if (!less(item, base) && less(item, base + slab_size(k))) return item->in_use;
    }
    return false;
  }

 private:
  static constexpr std::size_t FIRST_SLAB = 8;
  static constexpr std::size_t LARGEST_SLAB = std::size_t{1} << 16;

  static std::size_t slab_size(std::size_t k) {
    return k >= 13 ? LARGEST_SLAB : std::min(LARGEST_SLAB, FIRST_SLAB << k);
  }

  void add_slab() {
    const std::size_t size = slab_size(slabs_.size());
    slabs_.reserve(slabs_.size() + 1);
    auto slab = std::make_unique<MenuItem[]>(size);
    // Linked so that the slab's first slot is taken first.
    for (std::size_t i = size; i-- > 0;) {
      slab[i].next_free = free_;
      free_ = &slab[i];
    }
    slabs_.push_back(std::move(slab));
  }

  std::vector<std::unique_ptr<MenuItem[]>> slabs_;
  MenuItem* free_ = nullptr;
};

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

struct MenuData {
  Menu* handle = nullptr;  // the id the program holds: slot and generation
  Window* win = nullptr;
  int rows = 0;
  int cols = 0;
  Attr window_attr = 0x07;
  Attr highlight_attr = 0x70;
  Attr second_attr = 0x0F;
  Attr description_attr = 0x07;

  ItemSlots slots;
  // The items in reading order (row, then column). Rows added below the last one (every
  // list is filled so) go on at the end, and so does a list set again line by line (the
  // search starts where the last one ended).
  std::vector<MenuItem*> order;
  mutable std::size_t search_hint = 0;
  // The rows that hold an item, ascending, for each column: Up/Down and the page moves.
  std::map<int, std::vector<int>> rows_of_column;

  // Every key's bindings in the order they were made; the first one is in force.
  std::map<KeyCode, std::vector<Binding>> bindings;
  // The keys with a go-to binding for each position, removed with the item there.
  std::map<Position, std::set<KeyCode>> keys_of_target;

  MenuItem* current = nullptr;  // highlighted item
  MenuItem* last = nullptr;     // current item when the last read ended
};

namespace {

HandleTable<Menu, MenuData>& menus() {
  static HandleTable<Menu, MenuData> table;
  return table;
}

MenuData* resolve(const Menu* handle) { return menus().find(handle); }

std::nullptr_t fail(int code) {
  kit_set_error(code);
  return nullptr;
}

bool before(const MenuItem* item, int row, int col) {
  return item->row < row || (item->row == row && item->col < col);
}

// The index in reading order of the first item at (row, col) or after it.
std::size_t lower_index(const MenuData* menu, int row, int col) {
  const std::vector<MenuItem*>& order = menu->order;
  const std::size_t hint = menu->search_hint;
  for (std::size_t i = hint; i < order.size() && i <= hint + 1; ++i) {
    if (!before(order[i], row, col) && (i == 0 || before(order[i - 1], row, col))) {
      menu->search_hint = i;
      return i;
    }
  }
  const auto it = std::lower_bound(order.begin(), order.end(), Position{row, col},
                                   [](const MenuItem* item, const Position& pos) {
                                     return before(item, pos.first, pos.second);
                                   });
  const auto i = static_cast<std::size_t>(it - order.begin());
  menu->search_hint = i;
  return i;
}

// The index of the first item after (row, col).
std::size_t upper_index(const MenuData* menu, int row, int col) {
  const auto it = std::upper_bound(menu->order.begin(), menu->order.end(), Position{row, col},
                                   [](const Position& pos, const MenuItem* item) {
                                     return pos < Position{item->row, item->col};
                                   });
  return static_cast<std::size_t>(it - menu->order.begin());
}

MenuItem* find_item(const MenuData* menu, int row, int col) {
  const std::size_t i = lower_index(menu, row, col);
  if (i == menu->order.size()) return nullptr;
  MenuItem* item = menu->order[i];
  return item->row == row && item->col == col ? item : nullptr;
}

// The index of an item of the menu.
std::size_t index_of(const MenuData* menu, const MenuItem& item) { return lower_index(menu, item.row, item.col); }

void paint(MenuData* menu, MenuItem* item, int highlight) {
  if (item != nullptr) paint_menu_item(menu->handle, item, highlight);
}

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
  return menu->order.empty() ? -1 : menu->order.back()->row;
}

// Moves the view of a shown menu by (shift_rows, shift_cols) and then as little as needed
// to keep the current item in it.
void follow_highlight(MenuData* menu, int shift_rows = 0, int shift_cols = 0) {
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
  if (item.row >= row + view_rows) row = item.row - view_rows + 1;
  // No blank rows below the last item while items above the view are out of sight: a page
  // down in a list of five lines keeps all five in a view of eighteen, and so does a list
  // that has shrunk while its view was at the end.
  row = std::min(row, std::max(0, last_item_row(menu) - view_rows + 1));
  const int item_end = item.col + (item.width > 0 ? item.width : 1);
  if (item_end > col + view_cols) col = item_end - view_cols;
  if (item.col < col) col = item.col;
  row = std::max(0, std::min(row, menu->rows - view_rows));
  col = std::max(0, std::min(col, menu->cols - view_cols));
  if (row != first_row || col != first_col) win_scroll_view(menu->win, row, col);
}

int page_rows(const MenuData* menu) {
  int view_rows = menu->rows;
  int view_cols = 0;
  int first_row = 0;
  int first_col = 0;
  if (win_shown(menu->win)) win_view(menu->win, &view_rows, &view_cols, &first_row, &first_col);
  return std::max(1, view_rows);
}

int page_cols(const MenuData* menu) {
  int view_rows = 0;
  int view_cols = menu->cols;
  int first_row = 0;
  int first_col = 0;
  if (win_shown(menu->win)) win_view(menu->win, &view_rows, &view_cols, &first_row, &first_col);
  return std::max(1, view_cols);
}

MenuItem* first_item(const MenuData* menu) {
  return menu->order.empty() ? nullptr : menu->order.front();
}

MenuItem* last_item(const MenuData* menu) {
  return menu->order.empty() ? nullptr : menu->order.back();
}

MenuItem* first_in_row(const MenuData* menu, int row) {
  const std::size_t i = lower_index(menu, row, INT_MIN);
  if (i == menu->order.size() || menu->order[i]->row != row) return nullptr;
  return menu->order[i];
}

MenuItem* last_in_row(const MenuData* menu, int row) {
  const std::size_t i = lower_index(menu, row + 1, INT_MIN);
  if (i == 0) return nullptr;
  return menu->order[i - 1]->row == row ? menu->order[i - 1] : nullptr;
}

MenuItem* first_in_column(const MenuData* menu, int col) {
  auto column = menu->rows_of_column.find(col);
  if (column == menu->rows_of_column.end() || column->second.empty()) return nullptr;
  return find_item(menu, column->second.front(), col);
}

MenuItem* vertical_neighbour(const MenuData* menu, const MenuItem& from, bool down) {
  const std::vector<int>& rows = menu->rows_of_column.at(from.col);
  auto it = std::lower_bound(rows.begin(), rows.end(), from.row);
  int row;
  if (down) {
    ++it;
    row = it == rows.end() ? *rows.begin() : *it;
  } else {
    row = it == rows.begin() ? *rows.rbegin() : *std::prev(it);
  }
  return find_item(menu, row, from.col);
}

MenuItem* horizontal_neighbour(const MenuData* menu, const MenuItem& from, bool right) {
  const std::vector<MenuItem*>& order = menu->order;
  const std::size_t i = index_of(menu, from);
  if (right) {
    if (i + 1 == order.size() || order[i + 1]->row != from.row) return first_in_row(menu, from.row);
    return order[i + 1];
  }
  if (i == 0 || order[i - 1]->row != from.row) return last_in_row(menu, from.row);
  return order[i - 1];
}

MenuItem* reading_neighbour(const MenuData* menu, const MenuItem& from, bool next) {
  const std::vector<MenuItem*>& order = menu->order;
  const std::size_t i = index_of(menu, from);
  if (next) return i + 1 == order.size() ? first_item(menu) : order[i + 1];
  return i == 0 ? last_item(menu) : order[i - 1];
}

// One page down (or up) in the same column: the farthest item within a page, or the
// nearest one beyond it when the page holds none; no wrapping.
MenuItem* page_vertical(const MenuData* menu, const MenuItem& from, bool down) {
  const std::vector<int>& rows = menu->rows_of_column.at(from.col);
  const int page = page_rows(menu);
  if (down) {
    auto beyond = std::upper_bound(rows.begin(), rows.end(), from.row + page);
    int row = *std::prev(beyond);
    if (row == from.row) {
      if (beyond == rows.end()) return nullptr;
      row = *beyond;
    }
    return find_item(menu, row, from.col);
  }
  auto within = std::lower_bound(rows.begin(), rows.end(), from.row - page);
  int row = *within;
  if (row == from.row) {
    if (within == rows.begin()) return nullptr;
    row = *std::prev(within);
  }
  return find_item(menu, row, from.col);
}

MenuItem* page_horizontal(const MenuData* menu, const MenuItem& from, bool right) {
  const int page = page_cols(menu);
  const std::vector<MenuItem*>& order = menu->order;
  if (right) {
    const std::size_t beyond = upper_index(menu, from.row, from.col + page);
    const MenuItem* farthest = order[beyond - 1];
    if (farthest->col == from.col) {
      if (beyond == order.size() || order[beyond]->row != from.row) return nullptr;
      return order[beyond];
    }
    return order[beyond - 1];
  }
  MenuItem* within = order[lower_index(menu, from.row, from.col - page)];
  if (within->row != from.row || within->col == from.col) {
    const std::size_t here = index_of(menu, from);
    if (here == 0 || order[here - 1]->row != from.row) return nullptr;
    return order[here - 1];
  }
  return within;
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

void remove_item_keys(MenuData* menu, Position pos) {
  auto targets = menu->keys_of_target.find(pos);
  if (targets == menu->keys_of_target.end()) return;
  for (KeyCode code : targets->second) {
    auto list = menu->bindings.find(code);
    if (list == menu->bindings.end()) continue;
    std::erase_if(list->second, [&](const Binding& b) {
      return (b.action & MA_KIND_MASK) == MA_GO_TO_ITEM && b.row == pos.first && b.col == pos.second;
    });
    if (list->second.empty()) menu->bindings.erase(list);
  }
  menu->keys_of_target.erase(targets);
}

// Deleting the last item costs a constant amount; any other moves the items after it.
void delete_item(MenuData* menu, MenuItem* item) {
  const Position pos{item->row, item->col};
  if (menu->current == item) menu->current = nullptr;
  if (menu->last == item) menu->last = nullptr;
  blank_cells(menu, item->row, item->col, item->width);
  remove_item_keys(menu, pos);
  auto column = menu->rows_of_column.find(item->col);
  std::vector<int>& rows = column->second;
  rows.erase(std::lower_bound(rows.begin(), rows.end(), item->row));
  if (rows.empty()) menu->rows_of_column.erase(column);
  menu->order.erase(menu->order.begin() + static_cast<std::ptrdiff_t>(index_of(menu, *item)));
  menu->search_hint = 0;
  menu->slots.give_back(item);
}

// Room for one more element, the capacity doubled when it is full.
template <typename T>
void make_room(std::vector<T>& list) {
  if (list.size() == list.capacity()) list.reserve(std::max<std::size_t>(8, 2 * list.size()));
}

// A new item at (row, col), where there is none, in its place in reading order. May throw
// bad_alloc, in which case nothing changed.
MenuItem* insert_item(MenuData* menu, int row, int col) {
  std::vector<MenuItem*>& order = menu->order;
  const bool at_end = order.empty() || before(order.back(), row, col);
  const std::size_t index = at_end ? order.size() : lower_index(menu, row, col);
  std::vector<int>& rows = menu->rows_of_column[col];
  const bool rows_at_end = rows.empty() || rows.back() < row;
  // Room first, so that nothing below can fail half way.
  make_room(order);
  make_room(rows);
  MenuItem* item = menu->slots.take();
  item->row = row;
  item->col = col;
  order.insert(order.begin() + static_cast<std::ptrdiff_t>(index), item);
  rows.insert(rows_at_end ? rows.end() : std::lower_bound(rows.begin(), rows.end(), row), row);
  menu->search_hint = index;
  return item;
}

// Makes room for rows 0..needed-1: the window grows in place, so a menu under another
// window stays under it and its view stays where it was. Rows are added in steps that
// double the menu, so adding rows one by one costs a constant amount per row.
bool grow_rows(MenuData* menu, int needed) {
  if (needed <= menu->rows) return true;
  const int doubled = menu->rows > INT_MAX / 2 ? INT_MAX : menu->rows * 2;
  if (win_grow_rows(menu->win, std::max(needed, doubled)) == nullptr &&
      win_grow_rows(menu->win, needed) == nullptr) {
    return false;
  }
  menu->rows = win_rows(menu->win);
  return true;
}

// Where an item's cells come from: a text in the window's colour, character/attribute
// pairs, or a text in one colour of its own.
struct Label {
  enum class Kind : std::uint8_t { Text, Pairs, Line };
  Kind kind = Kind::Text;
  const char* data = nullptr;
  std::size_t cells = 0;
  Attr attr = 0x07;
};

// A label of menu_item_set: characters up to the 0 byte, or character/attribute pairs up to
// a 0 character byte (an odd end: a 0 attribute byte ends the label too, after its character).
Label label_of(const char* label, bool pairs) {
  if (!pairs) return Label{Label::Kind::Text, label, std::strlen(label), 0x07};
  std::size_t n = 0;
  for (const char* p = label; p[0] != '\0'; p += 2) {
    ++n;
    if (p[1] == '\0') break;
  }
  return Label{Label::Kind::Pairs, label, n, 0x07};
}

// Adds the item at (row, col) or gives the one there a new text or image.
MenuData* set_item(MenuData* menu, int row, int col, const Label& label) {
  if (row < 0 || col < 0 || col >= menu->cols || row == INT_MAX) return fail(KE_RANGE);
  const bool image = label.kind == Label::Kind::Pairs;
  const int width = static_cast<int>(std::min<std::size_t>(label.cells, static_cast<std::size_t>(menu->cols - col)));
  // Rows below the last item (a list being filled) need no search.
  const bool past_end = menu->order.empty() || before(menu->order.back(), row, col);
  MenuItem* item = past_end ? nullptr : find_item(menu, row, col);
  const bool made = item == nullptr;
  try {
    if (!grow_rows(menu, row + 1)) return fail(KE_NO_MEMORY);
    if (made) item = insert_item(menu, row, col);
    // The image is written in place: a list set again keeps each line's storage.
    if (image) item->image.resize(static_cast<std::size_t>(width));
  } catch (const std::bad_alloc&) {
    if (made && item != nullptr) delete_item(menu, item);
    return fail(KE_NO_MEMORY);
  }
  if (!made && item->width > width) {
    blank_cells(menu, row, col + width, item->width - width);  // the rest is written over below
  }
  item->width = width;
  item->attr = win_attr(menu->win);
  item->has_image = image;
  item->is_line = label.kind == Label::Kind::Line;
  item->line_attr = label.attr;
  if (!image) std::vector<Cell>().swap(item->image);
  static_assert(sizeof(Cell) == 2, "cells are character/attribute pairs");
  const auto cells = static_cast<std::size_t>(width);
  if (label.kind == Label::Kind::Pairs) {
    // An odd end's character keeps the 0 attribute byte that ended the label.
    std::memcpy(static_cast<void*>(item->image.data()), label.data, 2 * cells);
    if (width > 0) win_put_cells(menu->win, row, col, row, col + width - 1, item->image.data(), -1, -1, 4);
  } else if (width > 0) {
    const Attr colour = label.kind == Label::Kind::Line ? label.attr : menu->window_attr;
    const char* text = label.data;
    std::string blanked;
    if (label.kind == Label::Kind::Line && std::memchr(text, '\0', cells) != nullptr) {
      // A 0 byte, which ends the other labels, is a blank in a line.
      blanked.assign(text, cells);
      std::replace(blanked.begin(), blanked.end(), '\0', ' ');
      text = blanked.c_str();
    }
    win_put_cells(menu->win, row, col, row, col + width - 1, text, colour & 0x0F, colour >> 4, 0);
  }
  if (menu->current == item) paint(menu, item, 1);
  return menu;
}

MenuData* set_item(MenuData* menu, int row, int col, int options, const char* label) {
  return set_item(menu, row, col, label_of(label, (options & MI_CELLS) != 0));
}

bool can_end_read(const MenuData* menu, int options) {
  if ((options & (MR_END_UNBOUND | MR_SINGLE_KEY)) != 0) return true;
  for (const auto& [code, list] : menu->bindings) {
    if ((list.front().action & (MA_END_READ | MA_ABORT_READ)) != 0) return true;
  }
  return false;
}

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
      list.push_back(Binding{MA_GO_TO_ITEM | (action & ~MA_KIND_MASK), row, col});
      menu->keys_of_target[pos].insert(code);
    }
  } catch (const std::bad_alloc&) {
    return fail(KE_NO_MEMORY);
  }
  return handle;
}

Menu* menu_item_set(Menu* handle, int row, int col, int options, const char* label) {
  MenuData* menu = resolve(handle);
  if (menu == nullptr) return fail(KE_NOT_MENU);
  if (label == nullptr || *label == '\0') {
    if (MenuItem* item = find_item(menu, row, col)) delete_item(menu, item);
    return handle;
  }
  return set_item(menu, row, col, options, label) != nullptr ? handle : nullptr;
}

Menu* menu_item_set_line(Menu* handle, int row, int col, std::string_view text, int attr) {
  MenuData* menu = resolve(handle);
  if (menu == nullptr) return fail(KE_NOT_MENU);
  if (text.empty()) {
    if (MenuItem* item = find_item(menu, row, col)) delete_item(menu, item);
    return handle;
  }
  const Label label{Label::Kind::Line, text.data(), text.size(), static_cast<Attr>(attr)};
  return set_item(menu, row, col, label) != nullptr ? handle : nullptr;
}

Menu* menu_key(Menu* handle, int row, int col, int ch, int scan, int action, int mode) {
  MenuData* menu = resolve(handle);
  if (menu == nullptr) return fail(KE_NOT_MENU);
  if (ch < 0 || ch > 255 || scan < 0 || scan > 255) return fail(KE_BAD_ARGUMENT);
  const KeyCode code = key_code(ch, scan);
  if (mode == MK_REMOVE) {
    auto list = menu->bindings.find(code);
    if (list == menu->bindings.end()) return fail(KE_BAD_KEY_BINDING);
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
  follow_highlight(menu);
  return handle;
}

int menu_read(Menu* handle, int row, int col, int* row_out, int* col_out, int* char_out, int* scan_out,
              int options) {
  MenuData* menu = resolve(handle);
  int end_char = 0;
  int end_scan = 0;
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
    if ((options & MR_SINGLE_KEY) != 0) break;
  }

  cursor_hide(!cursor_was_visible);
  MenuItem* chosen = menu->current;
  report(chosen);
  if (chosen == nullptr) result = KE_MENU_NO_ITEM;
  menu->last = chosen;
  if ((options & MR_KEEP_HIGHLIGHT) == 0 && chosen != nullptr) {
    paint(menu, chosen, 0);
    menu->current = nullptr;
  }
  if ((options & MR_REMOVE) != 0 && win_shown(menu->win)) win_remove(menu->win);
  if ((options & (MR_DESTROY & ~MR_REMOVE)) != 0) menu_destroy(handle);
  if (result != 0) kit_set_error(result);
  return result;
}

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
  return menu != nullptr ? static_cast<int>(menu->order.size()) : 0;
}

MenuItem* menu_item_at(const Menu* handle, int row, int col) {
  const MenuData* menu = resolve(handle);
  return menu != nullptr ? find_item(menu, row, col) : nullptr;
}

MenuItem* menu_current_item(const Menu* handle) {
  const MenuData* menu = resolve(handle);
  return menu != nullptr ? menu->current : nullptr;
}

bool menu_item_valid(const Menu* handle, const MenuItem* item) {
  const MenuData* menu = resolve(handle);
  return menu != nullptr && item != nullptr && menu->slots.holds(item);
}

int menu_item_row(const MenuItem* item) { return item->row; }
int menu_item_col(const MenuItem* item) { return item->col; }
int menu_item_width(const MenuItem* item) { return item->width; }
Attr menu_item_attr(const MenuItem* item) { return item->attr; }
const Cell* menu_item_image(const MenuItem* item) {
  return item->has_image ? item->image.data() : nullptr;
}
int menu_item_line_attr(const MenuItem* item) { return item->is_line ? item->line_attr : -1; }

}  // namespace zant
