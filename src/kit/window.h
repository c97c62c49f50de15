#pragma once
// Windows: off-screen buffers of cells shown with a border, titles and a shadow, kept in a
// stack of shown windows that restores what each one covered.
#include <cstdint>

#include "kit/cell.h"
#include "kit/kit.h"

namespace zant {

struct Window;  // opaque; a null handle means failure

struct WhereRecord {
  std::int16_t device = 1;  // 1 colour display, 0 monochrome
  std::int16_t page = 0;
  std::int16_t row = 0;     // screen position of the data area's top-left cell
  std::int16_t col = 0;
};
using where_record = WhereRecord;

// Border type bits.
inline constexpr int BT_STYLE_MASK = 0x1F;        // 0 none, 1-16 line style + 1, 31 fill-character frame
inline constexpr int BT_FILL_FRAME = 31;
// Line styles: style n + 1, the bits of n telling which sides are double (1 left, 2 top,
// 4 right, 8 bottom); the others are single.
inline constexpr int BT_NONE = 0;
inline constexpr int BT_SINGLE = 1;                // style 0: single lines all round
inline constexpr int BT_DOUBLE_BUT_BOTTOM = 8;     // style 7: double left, top and right
inline constexpr int BT_DOUBLE = 16;               // style 15: double lines all round
inline constexpr int BT_TOP_LEFT = 0x20;
inline constexpr int BT_TOP_CENTER = 0x40;
inline constexpr int BT_TOP_RIGHT = 0x80;
inline constexpr int BT_BOTTOM_LEFT = 0x100;
inline constexpr int BT_BOTTOM_CENTER = 0x200;
inline constexpr int BT_BOTTOM_RIGHT = 0x400;
inline constexpr int BT_SHADOW_ABOVE = 0x1000;
inline constexpr int BT_SHADOW = 0x2000;
inline constexpr int BT_SHADOW_LEFT = 0x4000;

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
using border_record = BorderRecord;

// Window options.
inline constexpr int WO_DELAYED_DISPLAY = 9;
inline constexpr int WO_CURSOR_FOLLOWS = 34;

// A hidden window of rows x cols blank cells in attr, cursor at (0, 0). Fails (code 2)
// when rows x cols reaches 32768 or a size is not positive; code 1 without memory.
Window* win_create(int rows, int cols, int attr);
// Like win_create without the 32768-cell limit, for menus with one row per item. Memory
// grows with the rows held; drawing costs only the rows shown.
Window* win_create_large(int rows, int cols, int attr);
// Shows the window with its data area's top-left cell at where.row, where.col, saving
// the screen cells it covers (frame and shadow included); it becomes the top window and
// the current window and the hardware cursor goes to its cursor. view_rows x view_cols
// (0 or too large = the whole window) is the part shown, from (first_row, first_col).
// Parts off the screen are clipped. Code 8 when already shown, 14 for a line style
// 17-30.
Window* win_display(Window* win, const WhereRecord& where, int view_rows, int view_cols, int first_row,
                    int first_col, const BorderRecord& border);
// Takes a shown window off the screen and restores what it covered; windows above it
// stay where they are, over what it had covered. Contents are kept. Code 9 when hidden.
Window* win_remove(Window* win);
// Makes the window rows tall in place (never shorter): its cells, view, place in the
// stack and the windows above it stay as they are; the new rows are blank in the window
// colour. Code 2 for fewer rows than it has, 1 without memory (the window unchanged).
Window* win_grow_rows(Window* win, int rows);
// Removes the window if shown and frees it: 0, or 4 for a bad handle.
int win_destroy(Window* win);
// Makes it the current window; a shown window also gets the hardware cursor.
Window* win_select(Window* win);
// Puts a shown window back on top, drawn over whatever covered it, with the hardware
// cursor at its cursor; the current window is not changed.
Window* win_activate(Window* win);
// WO_DELAYED_DISPLAY 1: writes change only the buffer; 0: back to drawing, the screen
// catches up at once. WO_CURSOR_FOLLOWS 1: the hardware cursor follows win_write_tty.
// Any other option: code 12.
Window* win_set_option(Window* win, int option, int value);
// Moves the current window's cursor (and the hardware cursor when it is shown).
Window* win_cursor_move(int row, int col);
// Writes text at (row, col) of the current window, continuing on the next rows and
// stopping at the last cell; count 0 = up to the NUL. fg, bg -1 = the window colour's
// half. options: 2 text holds character/attribute pairs (count = cells; 0 = up to a NUL
// character); cursor afterwards: 0 at (row, col), 1 after the text (the last cell when
// it filled the window), 4 unchanged. Returns the cells written.
int win_put_text(int row, int col, int count, const char* text, int fg, int bg, int options);
// printf (at most 1023 characters) through win_write_tty at the current window's cursor.
int win_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Teletype output at the window cursor: 7 beeps, 8 one column back (not past 0), 10 next
// row column 0, 13 column 0; at the right edge output goes on in the next row; below the
// last row the window scrolls up one row (a blank row in the window colour). count 0 =
// up to the NUL; a larger count also stops at the NUL.
void win_write_tty(Window* win, const char* text, int count, int fg, int bg, int options);
// Like win_write_tty on the current window, word-wrapped: a word that does not fit on
// the rest of the row starts the next one (a word longer than a row is broken), TAB and
// 127 are blanks, a blank at column 0 is not written, and text beyond the last row is
// cut off (no scrolling).
void win_write_wrapped(int count, const char* text, int fg, int bg, int options);
// Reads a line at the current window's cursor: stores and echoes at most size - 1 characters and
// only while the window has room, else beeps; Backspace removes the last one; Enter, 10 or an extended key (0, or 224
// with a scan code) ends it unstored and is returned, its scan code in scan_out.
int win_read_line(char* buffer, int size, int* scan_out);
// Recolours a rectangle of the window, characters kept; fg or bg -1 keeps that half.
Window* win_attr_fill(Window* win, int top, int left, int bottom, int right, int fg, int bg, int options);
// Copies data row by row into the rectangle: with options bit 2 (value 4) data holds
// character/attribute pairs, otherwise characters written in fg, bg (-1 = window colour).
// data must hold exactly one entry per cell of the rectangle.
Window* win_put_cells(Window* win, int top, int left, int bottom, int right, const void* data, int fg, int bg,
                      int options);
// Scroll marks on the frame (drawn now if shown, and at every display): which 0x8001
// puts a left and a right arrow on the bottom line, under data columns 0 and cols - 1;
// 0x8002 an up and a down arrow on the right side, beside data rows 0 and rows - 1.
// rows, cols 0 (or larger than the view) mean the view's size; attr -1 = 7.
Window* win_add_arrows(Window* win, int rows, int cols, int attr, int which);

// Accessors for the kit's own services (menus, field editor, help viewer).
Window* current_window();
bool win_valid(const Window* win);
bool win_shown(const Window* win);
int win_rows(const Window* win);
int win_cols(const Window* win);
// The top title the window is shown with now; "" when it is hidden or shown without one.
const char* win_top_title(const Window* win);
Attr win_attr(const Window* win);
Cell win_cell(const Window* win, int row, int col);
// Changes one cell of the buffer; the screen follows unless display is delayed.
void win_set_cell(Window* win, int row, int col, Cell cell);
void win_cursor(const Window* win, int* row, int* col);
// The visible part of a shown window: its size and its first image row and column (a
// hidden window reports its whole size from (0, 0)).
void win_view(const Window* win, int* view_rows, int* view_cols, int* first_row, int* first_col);
// Moves the visible part over the buffer (clamped so it never leaves it) and redraws.
Window* win_scroll_view(Window* win, int first_row, int first_col);
// Draws a shown window again, frame and all, even while its display is delayed
// (no-op when hidden).
void win_refresh(Window* win);

}  // namespace zant
