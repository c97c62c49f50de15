#pragma once
// Windows: off-screen buffers of cells shown with a border, titles and a shadow, kept in a
// stack of shown windows that restores what each one covered.
#include <cstdint>

#include "screen/cell.h"
#include "screen/kit.h"

namespace zant {

struct Window;  // opaque; a null handle means failure

struct WhereRecord {
  std::int16_t device = 1;  // 1 colour display, 0 monochrome
  std::int16_t page = 0;
  std::int16_t row = 0;     // screen position of the data area's top-left cell
  std::int16_t col = 0;
};

// Border type bits.
enum : std::uint16_t {
  BT_STYLE_MASK = 0x1F,        // 0 none, 1-16 line style + 1, 31 fill-character frame
  BT_FILL_FRAME = 31,
  BT_TOP_LEFT = 0x20,
  BT_TOP_CENTER = 0x40,
  BT_TOP_RIGHT = 0x80,
  BT_BOTTOM_LEFT = 0x100,
  BT_BOTTOM_CENTER = 0x200,
  BT_BOTTOM_RIGHT = 0x400,
  BT_SHADOW_ABOVE = 0x1000,
  BT_SHADOW = 0x2000,
  BT_SHADOW_LEFT = 0x4000,
};

struct BorderRecord {
  std::uint16_t type = 0;
  std::uint16_t attr = 0x07;
  std::uint16_t fill = ' ';
  const char* top_title = nullptr;
  const char* bottom_title = nullptr;
  std::uint16_t top_title_attr = 0x07;
  std::uint16_t bottom_title_attr = 0x07;
  std::uint32_t reserved = 0;
  std::int16_t shadow_cols = 0;
  std::int16_t shadow_rows = 0;
  std::uint16_t shadow_attr = 0;
};

// Window options.
enum : int { WO_DELAYED_DISPLAY = 9, WO_CURSOR_FOLLOWS = 34 };

Window* win_create(int rows, int cols, int attr);
// Like win_create without the 32768-cell limit, for menus with one row per item.
Window* win_create_large(int rows, int cols, int attr);
Window* win_display(Window* win, const WhereRecord& where, int view_rows, int view_cols, int first_row,
                    int first_col, const BorderRecord& border);
Window* win_remove(Window* win);
int win_destroy(Window* win);
Window* win_select(Window* win);
Window* win_activate(Window* win);
Window* win_set_option(Window* win, int option, int value);
Window* win_cursor_move(int row, int col);
int win_put_text(int row, int col, int count, const char* text, int fg, int bg, int options);
int win_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void win_write_tty(Window* win, const char* text, int count, int fg, int bg, int options);
void win_write_wrapped(int count, const char* text, int fg, int bg, int options);
int win_read_line(char* buffer, int size, int* scan_out);
Window* win_attr_fill(Window* win, int top, int left, int bottom, int right, int fg, int bg, int options);
Window* win_put_cells(Window* win, int top, int left, int bottom, int right, const void* data, int fg, int bg,
                      int options);
Window* win_add_arrows(Window* win, int rows, int cols, int attr, int which);

// Accessors for the kit's own services (menus, field editor, help viewer).
Window* current_window();
bool win_valid(const Window* win);
bool win_shown(const Window* win);
int win_rows(const Window* win);
int win_cols(const Window* win);
Attr win_attr(const Window* win);
Cell win_cell(const Window* win, int row, int col);
// Changes one cell of the buffer; the screen follows unless display is delayed.
void win_set_cell(Window* win, int row, int col, Cell cell);
void win_cursor(const Window* win, int* row, int* col);
// The visible part of a shown window: its size and its first image row and column.
void win_view(const Window* win, int* view_rows, int* view_cols, int* first_row, int* first_col);
// Moves the visible part over the buffer (clamped so it never leaves it) and redraws.
Window* win_scroll_view(Window* win, int first_row, int first_col);
// Brings the screen up to date for a window whose buffer changed (no-op when hidden).
void win_refresh(Window* win);

}  // namespace zant
