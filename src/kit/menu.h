#pragma once
// Menus: a window of items at fixed positions, a current (highlighted) item moved with the
// menu's keys, and key bindings that end a read. Items are kept in position order, so a
// menu of thousands of rows (the outbound list) costs per key only what its view shows.
// Items added below the last one, set again in reading order, or the last one deleted cost
// a constant amount each; adding or deleting one above moves the positions of those after it.
#include <cstdint>
#include <string_view>

#include "kit/cell.h"
#include "kit/keys.h"
#include "kit/window.h"

namespace zant {

struct Menu;      // opaque; a null handle means failure
struct MenuItem;  // one item of a menu, handed to the item painter

// Action word of a key binding: a kind in bits 0-3 and flags.
inline constexpr int MA_KIND_MASK = 0x0F;
inline constexpr int MA_NONE = 0;
inline constexpr int MA_UP = 1;           // nearest item above in the same column, wrapping
inline constexpr int MA_DOWN = 2;         // nearest item below in the same column, wrapping
inline constexpr int MA_RIGHT = 3;        // nearest item to the right in the same row, wrapping
inline constexpr int MA_LEFT = 4;         // nearest item to the left in the same row, wrapping
inline constexpr int MA_NEXT = 5;         // next item in reading order, wrapping
inline constexpr int MA_PREVIOUS = 6;     // previous item in reading order, wrapping
inline constexpr int MA_FIRST = 7;
inline constexpr int MA_LAST = 8;
inline constexpr int MA_GO_TO_ITEM = 9;   // the item at the binding's row and column (hot keys)
inline constexpr int MA_PAGE_UP = 10;     // one view height up in the same column
inline constexpr int MA_PAGE_DOWN = 11;
inline constexpr int MA_PAGE_RIGHT = 12;  // one view width right in the same row
inline constexpr int MA_PAGE_LEFT = 13;
inline constexpr int MA_END_READ = 0x10;   // end the read returning the current item (result 0)
inline constexpr int MA_BEEP = 0x20;
inline constexpr int MA_ABORT_READ = 0x100;  // end the read as aborted (result 110)

// menu_read options.
inline constexpr int MR_REMOVE = 0x01;          // take the menu off the screen before returning
inline constexpr int MR_DESTROY = 0x03;         // ... and destroy it (bit 0x02 destroys)
inline constexpr int MR_KEEP_HIGHLIGHT = 0x04;  // leave the chosen item highlighted
inline constexpr int MR_SINGLE_KEY = 0x08;      // return after one key
inline constexpr int MR_BEEP_UNBOUND = 0x10;    // beep on a key without binding
inline constexpr int MR_END_UNBOUND = 0x20;     // a key without binding ends the read with 111
// Start at (row, col), else the first item in column col, in row row, the first item.
inline constexpr int MR_START_AT = 0x1000;
inline constexpr int MR_RESUME = 0x2000;        // start at the item current when the menu was last left
inline constexpr int MR_DESCRIPTIONS = 0x4000;  // show the current item's description (no item has one)

// menu_item_set / menu_add_item options: the label is character/attribute pairs ending at
// a 0 character byte, kept as the item's image.
inline constexpr int MI_CELLS = 0x02;

// menu_key modes.
inline constexpr int MK_BIND = 0;
inline constexpr int MK_REMOVE = 2;

Menu* menu_create(int rows, int cols, int window_attr, int highlight_attr, int second_attr,
                  int description_attr);
// Adds (or replaces the text of) the item at (row, col) and binds each character of hotkeys,
// with the scan code of its key, to go to this item with the flags of action. A menu grows
// to hold an item added below its last row.
Menu* menu_add_item(Menu* menu, int row, int col, int options, const char* label, const char* hotkeys,
                    int action);
// Adds or replaces the item at (row, col); a null or empty label deletes it with its item keys.
Menu* menu_item_set(Menu* menu, int row, int col, int options, const char* label);
// The same for a line of text in the one colour attr, shown as MI_CELLS would show the
// text's characters each followed by attr (a 0 character shows as a blank); empty deletes.
// A line keeps no image of its own: its characters are those in the menu's window, and the
// painter gives the line its colour back (a list of a hundred thousand lines keeps one copy).
Menu* menu_item_set_line(Menu* menu, int row, int col, std::string_view text, int attr);
// mode 0 binds the key (an existing binding of it keeps its kind and takes the flags of
// action), mode 2 removes every binding of the key. row and col matter only for kind 9.
Menu* menu_key(Menu* menu, int row, int col, int ch, int scan, int action, int mode);
// Shows the menu's window; a view smaller than the menu follows the highlight.
Menu* menu_display(Menu* menu, const WhereRecord& where, int view_rows, int view_cols, int first_row,
                   int first_col, const BorderRecord& border);
// 0 when a key with MA_END_READ ended the read (or the single key of MR_SINGLE_KEY was
// read), 110 aborted, 111 unbound key (MR_END_UNBOUND), else a kit_error code: 100 not a
// menu, 101 no item to start at (no key is read), 106 no key can end the read, 130 no
// current item at the end. row_out/col_out receive the current item (-1, -1 if none),
// char_out/scan_out the key that ended the read (0, 0 when none was read). Outputs may be null.
int menu_read(Menu* menu, int row, int col, int* row_out, int* col_out, int* char_out, int* scan_out,
              int options);
// options 1: the item at (row, col) becomes current and highlighted; options 0: no item
// stays highlighted.
Menu* menu_highlight(Menu* menu, int row, int col, int options);
// 0, or 100 when menu is not a menu.
int menu_destroy(Menu* menu);

// Accessors for the screens and the item painter.
bool menu_valid(const Menu* menu);
Window* menu_window(const Menu* menu);
Attr menu_highlight_attr(const Menu* menu);
int menu_item_count(const Menu* menu);
// The item at (row, col), or null.
MenuItem* menu_item_at(const Menu* menu, int row, int col);
// The current (highlighted) item, or null.
MenuItem* menu_current_item(const Menu* menu);
bool menu_item_valid(const Menu* menu, const MenuItem* item);
int menu_item_row(const MenuItem* item);
int menu_item_col(const MenuItem* item);
int menu_item_width(const MenuItem* item);
// The colour the item was created in (the window colour at that moment).
Attr menu_item_attr(const MenuItem* item);
// The item's character/attribute image, or null for a plain text item; width cells long.
const Cell* menu_item_image(const MenuItem* item);
// The colour of an item set with menu_item_set_line, or -1 for any other item.
int menu_item_line_attr(const MenuItem* item);

}  // namespace zant
