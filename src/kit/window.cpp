/*
 * Keeps text windows as cell buffers and draws the shown ones over each other on the physical
 * screen. Writers change a window's buffer first and then call update, which brings the changed
 * part to the screen through the window's view. g_stack lists the shown windows bottom first, and
 * each keeps the screen cells it covered, so changing a covered window means lifting the upper
 * ones top first and putting them back bottom first. Functions that take no handle work on
 * g_current, which need not be shown.
 */
#include "kit/window.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/key_codes.h"
#include "kit/handle_table.h"
#include "kit/screen.h"
#include "base/text.h"

namespace zant {

namespace {

// Both ends are inclusive, so a single cell has top == bottom and left == right; the default, with
// bottom and right at -1, is the empty rectangle that bounding and intersects treat as nothing.
struct Rect {
  int top = 0, left = 0, bottom = -1, right = -1;
  bool empty() const { return top > bottom || left > right; }
  bool contains(int r, int c) const { return r >= top && r <= bottom && c >= left && c <= right; }
  bool intersects(const Rect& o) const {
    return !empty() && !o.empty() && top <= o.bottom && o.top <= bottom && left <= o.right && o.left <= right;
  }
};

Rect clip_to_screen(Rect r) {
  r.top = std::max(r.top, 0);
  r.left = std::max(r.left, 0);
  r.bottom = std::min(r.bottom, SCREEN_ROWS - 1);
  r.right = std::min(r.right, SCREEN_COLS - 1);
  return r;
}

// Empty operands are left out, so a missing shadow or a Dirty box with nothing in it doesn't
// stretch the result to row 0 and column 0.
Rect bounding(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
}

// Teletype control characters of the text the windows write.
constexpr std::uint8_t BELL = 7;
constexpr std::uint8_t BACK_SPACE = 8;
constexpr std::uint8_t LINE_FEED = 10;
constexpr std::uint8_t CARRIAGE_RETURN = 13;

constexpr int ARROWS_LEFT_RIGHT = 0x8001;
constexpr int ARROWS_UP_DOWN = 0x8002;
constexpr std::uint8_t ARROW_UP = 30, ARROW_DOWN = 31, ARROW_LEFT = 17, ARROW_RIGHT = 16;

}  // namespace

// The buffer lives as long as the window; the placement is filled in anew by win_display at each
// showing. The handle table owns the object, while g_stack and g_current only point at it.
struct WindowData {
  Window* handle = nullptr;  // the id the program holds: slot and generation
  int rows = 0;
  int cols = 0;
  Attr attr = 0x07;
  std::vector<Cell> cells;
  int cur_row = 0;
  int cur_col = 0;
  bool delayed = false;
  bool cursor_follows = false;
  bool stale = false;  // buffer changed while display was delayed

  bool shown = false;
  WhereRecord where{};
  int view_rows = 0, view_cols = 0, first_row = 0, first_col = 0;
  BorderRecord border{};
  std::string top_title, bottom_title;
  bool has_top_title = false, has_bottom_title = false;

  Rect saved_rect;          // screen cells this window covers (frame and shadow)
  std::vector<Cell> saved;  // what was there before it was drawn

  bool arrows_lr = false, arrows_ud = false;
  Attr arrow_attr = 0x07;
  int arrow_rows = 0, arrow_cols = 0;

  Cell& at(int r, int c) { return cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)]; }
  int style_code() const { return border.type & BT_STYLE_MASK; }
  bool has_border() const { return style_code() != 0; }
};

namespace {

HandleTable<Window, WindowData>& windows() {
  static HandleTable<Window, WindowData> table;
  return table;
}
std::vector<WindowData*> g_stack;  // shown windows, bottom first
// Set by win_display and win_select; taking a window off the screen leaves it current, and only
// win_destroy clears it.
WindowData* g_current = nullptr;

WindowData* resolve(const Window* handle) { return windows().find(handle); }

bool fail(int code) {
  kit_set_error(code);
  return false;
}

bool check(const WindowData* win) { return win != nullptr ? true : fail(KE_NOT_WINDOW); }

// where is the first data cell, and the frame lies one cell outside it: a bordered view of 3 x 20
// at row 5, column 10 fills rows 4 to 8 and columns 9 to 30.
Rect outer_rect(const WindowData* w) {
  const int b = w->has_border() ? 1 : 0;
  return {w->where.row - b, w->where.col - b, w->where.row + w->view_rows - 1 + b, w->where.col + w->view_cols - 1 + b};
}

Rect shadow_rect(const WindowData* w) {
  if (!(w->border.type & BT_SHADOW)) return {};
  const int dr = (w->border.type & BT_SHADOW_ABOVE) ? -w->border.shadow_rows : w->border.shadow_rows;
  const int dc = (w->border.type & BT_SHADOW_LEFT) ? -w->border.shadow_cols : w->border.shadow_cols;
  Rect r = outer_rect(w);
  return {r.top + dr, r.left + dc, r.bottom + dr, r.right + dc};
}

ScreenImage& screen() { return physical_screen(); }

// Must run before the window is painted and with no higher window on the screen, or their cells
// would be taken for the background. Corner cells that neither frame nor shadow touches are saved
// along with the rest.
void save_under(WindowData* w) {
  w->saved_rect = clip_to_screen(bounding(outer_rect(w), shadow_rect(w)));
  w->saved.clear();
  const Rect& r = w->saved_rect;
  if (r.empty()) return;
  w->saved.reserve(static_cast<std::size_t>((r.bottom - r.top + 1) * (r.right - r.left + 1)));
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col) w->saved.push_back(screen().at(row, col));
}

// Reads saved in the order save_under filled it. The result is right only while this window is the
// topmost one still on the screen, since it overwrites whatever is there now.
void restore_under(WindowData* w) {
  const Rect& r = w->saved_rect;
  if (r.empty()) return;
  std::size_t i = 0;
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col) screen().at(row, col) = w->saved[i++];
}

void put_screen(int row, int col, Cell cell) {
  if (row >= 0 && row < SCREEN_ROWS && col >= 0 && col < SCREEN_COLS) screen().at(row, col) = cell;
}

// Draws the buffer cells of window rectangle r that lie in the view.
void paint_data(WindowData* w, Rect r) {
  // r is cut down to the view first, so callers may pass the whole buffer. With first_row 10 and
  // where.row 5, buffer row 12 lands on screen row 7.
  r.top = std::max(r.top, w->first_row);
  r.left = std::max(r.left, w->first_col);
  r.bottom = std::min(r.bottom, w->first_row + w->view_rows - 1);
  r.right = std::min(r.right, w->first_col + w->view_cols - 1);
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col)
      put_screen(w->where.row + row - w->first_row, w->where.col + col - w->first_col, w->at(row, col));
}

// Left is tested before centre and centre before right; without a matching bit nothing is drawn. A
// 7-character title centred over 20 columns starts at (20 - 7) / 2 = 6, and one wider than the
// view is cut.
void paint_title(const WindowData* w, const std::string& title, int row, int placement_left, int placement_center,
                 int placement_right, Attr attr) {
  const int width = w->view_cols;
  const int len = std::min(static_cast<int>(title.size()), width);
  if (len <= 0) return;
  int start;
  if (w->border.type & placement_left)
    start = 0;
  else if (w->border.type & placement_center)
    start = (width - len) / 2;
  else if (w->border.type & placement_right)
    start = width - len;
  else
    return;
  for (int i = 0; i < len; ++i)
    put_screen(row, w->where.col + start + i, Cell{static_cast<std::uint8_t>(title[static_cast<std::size_t>(i)]), attr});
}

// Draws in layers: shadow, frame line, titles, arrows, so later ones replace frame characters. A
// window without a border stops after the shadow and shows neither titles nor arrows.
void paint_frame(WindowData* w) {
  const Rect o = outer_rect(w);
  if (w->border.type & BT_SHADOW) {
    // The shadow darkens what lies under it; the characters stay readable.
    const Rect s = clip_to_screen(shadow_rect(w));
    for (int row = s.top; row <= s.bottom; ++row)
      for (int col = s.left; col <= s.right; ++col)
        if (!o.contains(row, col)) screen().at(row, col).attr = static_cast<Attr>(w->border.shadow_attr);
  }
  if (!w->has_border()) return;
  const Attr a = static_cast<Attr>(w->border.attr);
  const auto fill = static_cast<std::uint8_t>(w->border.fill);
  // Styles 1 to 16 stand for line styles 0 to 15, as 0 already means no border; the fill style
  // uses one character for all eight positions.
  FrameChars f{fill, fill, fill, fill, fill, fill, fill, fill};
  if (w->style_code() != BT_FILL_FRAME) f = frame_chars(w->style_code() - 1);
  put_screen(o.top, o.left, {f.top_left, a});
  put_screen(o.top, o.right, {f.top_right, a});
  put_screen(o.bottom, o.left, {f.bottom_left, a});
  put_screen(o.bottom, o.right, {f.bottom_right, a});
  for (int c = o.left + 1; c < o.right; ++c) {
    put_screen(o.top, c, {f.top, a});
    put_screen(o.bottom, c, {f.bottom, a});
  }
  for (int r = o.top + 1; r < o.bottom; ++r) {
    put_screen(r, o.left, {f.left, a});
    put_screen(r, o.right, {f.right, a});
  }
  if (w->has_top_title)
    paint_title(w, w->top_title, o.top, BT_TOP_LEFT, BT_TOP_CENTER, BT_TOP_RIGHT, static_cast<Attr>(w->border.top_title_attr));
  if (w->has_bottom_title)
    paint_title(w, w->bottom_title, o.bottom, BT_BOTTOM_LEFT, BT_BOTTOM_CENTER, BT_BOTTOM_RIGHT,
                static_cast<Attr>(w->border.bottom_title_attr));
  // Scroll arrows: up and down at the ends of the right side, left and right at the ends
  // of the bottom line, clear of the titles centred on the top line.
  const int last_row = std::clamp(w->arrow_rows > 0 ? w->arrow_rows : w->view_rows, 1, w->view_rows) - 1;
  // Arrow extents of 0 or less mean the whole view, and larger ones are held to it. In a 10-row
  // view arrow_rows 4 puts the down arrow on the fourth row, where.row + 3.
  const int last_col = std::clamp(w->arrow_cols > 0 ? w->arrow_cols : w->view_cols, 1, w->view_cols) - 1;
  if (w->arrows_ud) {
    put_screen(w->where.row, o.right, {ARROW_UP, w->arrow_attr});
    put_screen(w->where.row + last_row, o.right, {ARROW_DOWN, w->arrow_attr});
  }
  if (w->arrows_lr) {
    put_screen(o.bottom, w->where.col, {ARROW_LEFT, w->arrow_attr});
    put_screen(o.bottom, w->where.col + last_col, {ARROW_RIGHT, w->arrow_attr});
  }
}

void paint_all(WindowData* w) {
  paint_frame(w);
  paint_data(w, {0, 0, w->rows - 1, w->cols - 1});
  w->stale = false;
}

std::size_t stack_index(const WindowData* w) {
  return static_cast<std::size_t>(std::find(g_stack.begin(), g_stack.end(), w) - g_stack.begin());
}

// Takes the windows above position idx off the screen, top first.
void lift_above(std::size_t idx) {
  // Top first, because a window's saved cells include parts of the lower windows it covered;
  // another order would bring back pieces of windows already lifted. With four windows and idx 1,
  // window 3 goes first, then 2.
  for (std::size_t i = g_stack.size(); i-- > idx + 1;) restore_under(g_stack[i]);
}

// Puts the windows above position idx back, bottom first, each saving what it covers now.
void replace_above(std::size_t idx) {
  // They must save again, because what lies below them may have changed since their last save.
  for (std::size_t i = idx + 1; i < g_stack.size(); ++i) {
    save_under(g_stack[i]);
    paint_all(g_stack[i]);
  }
}

Rect screen_rect_of(const WindowData* w, Rect r) {
  return {w->where.row + r.top - w->first_row, w->where.col + r.left - w->first_col,
          w->where.row + r.bottom - w->first_row, w->where.col + r.right - w->first_col};
}

// Brings the screen up to date after the buffer cells in r changed. A window covered by
// others is drawn with those lifted off and put back over it, so its visible part is right.
void update(WindowData* w, Rect r, bool frame_too = false) {
  if (!w->shown) return;
  if (w->delayed) {
    // r is forgotten here, so stale makes the next update that does draw repaint the whole window.
    w->stale = true;
    return;
  }
  const bool whole = w->stale || frame_too;
  const std::size_t idx = stack_index(w);
  // Drawing the whole window touches its frame and shadow as well.
  const Rect on_screen = whole ? w->saved_rect : screen_rect_of(w, r);
  bool covered = false;
  for (std::size_t i = idx + 1; i < g_stack.size() && !covered; ++i)
    covered = g_stack[i]->saved_rect.intersects(on_screen);
  // Has to come before any painting of w: the lifted windows put back old cells, which would
  // overwrite the new ones.
  if (covered) lift_above(idx);
  if (whole)
    paint_all(w);
  else
    paint_data(w, r);
  if (covered) replace_above(idx);
}

void place_hardware_cursor(const WindowData* w) {
  if (!w->shown) return;
  cursor_move(w->where.row + w->cur_row - w->first_row, w->where.col + w->cur_col - w->first_col);
}

WindowData* make_window(int rows, int cols, int attr) {
  if (rows <= 0 || cols <= 0) {
    fail(KE_RANGE);
    return nullptr;
  }
  try {
    auto w = std::make_unique<WindowData>();
    w->rows = rows;
    w->cols = cols;
    w->attr = static_cast<Attr>(attr);
    w->cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), Cell{' ', w->attr});
    WindowData* made = w.get();
    made->handle = windows().add(std::move(w));
    return made;
  } catch (const std::bad_alloc&) {
    fail(KE_NO_MEMORY);
    return nullptr;
  }
}

WindowData* need_current() {
  if (!g_current) fail(KE_NOT_WINDOW);
  return g_current;
}

// Moves a teletype cursor one row down, scrolling the window up when it leaves the last
// row; returns true when the whole window changed.
bool tty_newline(WindowData* w) {
  // A new row starts at column 0, so a line feed alone also does the work of a carriage return.
  w->cur_col = 0;
  if (++w->cur_row < w->rows) return false;
  w->cur_row = w->rows - 1;
  // Row-by-row storage makes scrolling one move by cols cells; the last row still holds its old
  // text and is blanked next. With a single row only the blanking has an effect.
  std::move(w->cells.begin() + w->cols, w->cells.end(), w->cells.begin());
  std::fill(w->cells.end() - w->cols, w->cells.end(), Cell{' ', w->attr});
  return true;
}

// Bounding box of changed cells, in window coordinates.
struct Dirty {
  // Starts empty; once all has set it to the full window, add can't shrink it, so a scroll isn't
  // forgotten.
  Rect r;
  void add(int row, int col) { r = bounding(r, Rect{row, col, row, col}); }
  void all(const WindowData* w) { r = {0, 0, w->rows - 1, w->cols - 1}; }
};

}  // namespace

Window* win_create(int rows, int cols, int attr) {
  // The product is taken in long long so that it can't overflow int. 200 x 163 = 32600 cells pass,
  // 200 x 164 = 32800 are refused; a zero size is left to make_window.
  if (static_cast<long long>(rows) * cols >= 32768) {
    fail(KE_RANGE);
    return nullptr;
  }
  WindowData* w = make_window(rows, cols, attr);
  return w != nullptr ? w->handle : nullptr;
}

Window* win_create_large(int rows, int cols, int attr) {
  WindowData* w = make_window(rows, cols, attr);
  return w != nullptr ? w->handle : nullptr;
}

Window* win_display(Window* handle, const WhereRecord& where, int view_rows, int view_cols, int first_row,
                    int first_col, const BorderRecord& border) {
  WindowData* win = resolve(handle);
  if (!check(win)) return nullptr;
  if (win->shown) {
    fail(KE_ALREADY_SHOWN);
    return nullptr;
  }
  const int style = border.type & BT_STYLE_MASK;
  if (style > 16 && style != BT_FILL_FRAME) {
    fail(KE_BAD_ARGUMENT);
    return nullptr;
  }
  // The titles are copied before the placement changes, so running out of memory here leaves the
  // window hidden and off the stack.
  try {
    win->top_title = border.top_title ? border.top_title : "";
    win->bottom_title = border.bottom_title ? border.bottom_title : "";
  } catch (const std::bad_alloc&) {
    fail(KE_NO_MEMORY);
    return nullptr;
  }
  win->has_top_title = border.top_title != nullptr;
  win->has_bottom_title = border.bottom_title != nullptr;
  win->border = border;
  win->border.top_title = nullptr;  // the copies above are used; the caller's text may go away
  win->border.bottom_title = nullptr;
  win->where = where;
  win->view_rows = (view_rows <= 0 || view_rows > win->rows) ? win->rows : view_rows;
  win->view_cols = (view_cols <= 0 || view_cols > win->cols) ? win->cols : view_cols;
  // Needs the final view size. In a 50-row buffer with a 10-row view, first_row 45 becomes 40, so
  // the last row sits at the bottom of the view.
  win->first_row = std::clamp(first_row, 0, win->rows - win->view_rows);
  win->first_col = std::clamp(first_col, 0, win->cols - win->view_cols);
  save_under(win);
  g_stack.push_back(win);
  win->shown = true;
  paint_all(win);
  g_current = win;
  place_hardware_cursor(win);
  return handle;
}

// Takes the window off the screen but keeps its buffer. It stays current if it was, so writes
// still reach the buffer and win_display can show it again.
Window* win_remove(Window* handle) {
  WindowData* win = resolve(handle);
  if (!check(win)) return nullptr;
  if (!win->shown) {
    fail(KE_WRONG_STATE);
    return nullptr;
  }
  const std::size_t idx = stack_index(win);
  lift_above(idx);
  restore_under(win);
  g_stack.erase(g_stack.begin() + static_cast<std::ptrdiff_t>(idx));
  win->shown = false;
  win->saved.clear();
  win->saved_rect = {};
  // The windows that were above it go back, now over what it had covered.
  if (idx > 0)
    replace_above(idx - 1);
  else
    for (WindowData* w : g_stack) {
      save_under(w);
      paint_all(w);
    }
  return handle;
}

// New rows are appended to the row-by-row buffer, so the old cells keep their index; another width
// would move them. Pointers into cells may be invalid afterwards.
Window* win_grow_rows(Window* handle, int rows) {
  WindowData* win = resolve(handle);
  if (!check(win)) return nullptr;
  if (rows < win->rows) {
    fail(KE_RANGE);
    return nullptr;
  }
  try {
    win->cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(win->cols), Cell{' ', win->attr});
  } catch (const std::bad_alloc&) {
    fail(KE_NO_MEMORY);
    return nullptr;
  }
  // The view keeps its size: rows below it are out of sight until the view moves there.
  win->rows = rows;
  return handle;
}

// Order matters: g_stack and g_current hold plain pointers, so both must drop the window before
// the table removes it. Unlike the functions returning a handle, this one returns the error code
// itself.
int win_destroy(Window* handle) {
  WindowData* win = resolve(handle);
  if (!check(win)) return KE_NOT_WINDOW;
  if (win->shown) win_remove(handle);
  if (g_current == win) g_current = nullptr;
  windows().remove(handle);
  return 0;
}

// Makes the window current without raising it. A hidden one will do too, so its buffer can be
// filled before it is shown.
Window* win_select(Window* handle) {
  WindowData* win = resolve(handle);
  if (!check(win)) return nullptr;
  g_current = win;
  place_hardware_cursor(win);
  return handle;
}

// Raises a shown window to the top of the stack. It moves the hardware cursor there but leaves
// g_current alone; changing that is win_select's part.
Window* win_activate(Window* handle) {
  WindowData* win = resolve(handle);
  if (!check(win)) return nullptr;
  if (!win->shown) {
    fail(KE_WRONG_STATE);
    return nullptr;
  }
  const std::size_t idx = stack_index(win);
  if (idx + 1 < g_stack.size()) {
    // With four windows and idx 1, windows 3 and 2 are lifted and 1 is taken off; then the old 2,
    // 3 and 1 are saved and painted in that order.
    lift_above(idx);
    restore_under(win);
    g_stack.erase(g_stack.begin() + static_cast<std::ptrdiff_t>(idx));
    g_stack.push_back(win);
    // Everything from the old position up is drawn again, with this window last.
    for (std::size_t i = idx; i < g_stack.size(); ++i) {
      save_under(g_stack[i]);
      paint_all(g_stack[i]);
    }
  } else if (win->stale) {
    // Activating draws the window, so writes held back by delayed display show now,
    // as they do when the window had to be brought up from under others.
    paint_all(win);
  }
  place_hardware_cursor(win);
  return handle;
}

Window* win_set_option(Window* handle, int option, int value) {
  WindowData* win = resolve(handle);
  if (!check(win)) return nullptr;
  switch (option) {
    case WO_DELAYED_DISPLAY:
      win->delayed = value != 0;
      // An empty rectangle is enough, because stale makes update paint the whole window.
      if (!win->delayed && win->stale) update(win, {});
      return handle;
    case WO_CURSOR_FOLLOWS:
      win->cursor_follows = value != 0;
      return handle;
    default:
      fail(KE_NO_OPTION);
      return nullptr;
  }
}

Window* win_cursor_move(int row, int col) {
  WindowData* w = need_current();
  if (!w) return nullptr;
  if (row < 0 || row >= w->rows || col < 0 || col >= w->cols) {
    fail(KE_RANGE);
    return nullptr;
  }
  w->cur_row = row;
  w->cur_col = col;
  place_hardware_cursor(w);
  return w->handle;
}

// Stores the bytes as plain cells from row, col on, running over row ends without acting on
// control characters or scrolling; what passes the last cell is cut off. In options, 2 means
// character/attribute pairs and 4 leaves the cursor alone.
int win_put_text(int row, int col, int count, const char* text, int fg, int bg, int options) {
  WindowData* w = need_current();
  if (!w) return 0;
  if (!text) {
    fail(KE_BAD_ARGUMENT);
    return 0;
  }
  if (row < 0 || row >= w->rows || col < 0 || col >= w->cols) {
    fail(KE_RANGE);
    return 0;
  }
  const bool pairs = options & 2;
  const std::size_t available = text_cells(text, count, pairs);
  const Attr a = compose_attr(fg, bg, w->attr);
  const std::size_t total = w->cells.size();
  std::size_t pos = static_cast<std::size_t>(row) * static_cast<std::size_t>(w->cols) + static_cast<std::size_t>(col);
  const std::size_t start = pos;
  std::size_t i = 0;
  for (; i < available && pos < total; ++i, ++pos) {
    if (pairs)
      w->cells[pos] = Cell{static_cast<std::uint8_t>(text[2 * i]), static_cast<Attr>(text[2 * i + 1])};
    else
      w->cells[pos] = Cell{static_cast<std::uint8_t>(text[i]), a};
  }
  if (i > 0) {
    const int first_row = row;
    // pos is one past the last cell written. With 80 columns, 20 characters from row 2, column 70
    // fill cells 230 to 249, and 249 / 80 gives row 3; a text over several rows repaints those
    // rows in full.
    const int last_row = static_cast<int>((pos - 1) / static_cast<std::size_t>(w->cols));
    Rect r{first_row, 0, last_row, w->cols - 1};
    if (first_row == last_row) r = {row, col, row, static_cast<int>((pos - 1) % static_cast<std::size_t>(w->cols))};
    update(w, r);
  }
  if (!(options & 4)) {
    // Option 1: the cell after the text, or the last cell when the text reached the end.
    const std::size_t cursor = (options & 1) ? std::min(pos, total - 1) : start;
    w->cur_row = static_cast<int>(cursor / static_cast<std::size_t>(w->cols));
    w->cur_col = static_cast<int>(cursor % static_cast<std::size_t>(w->cols));
    if (w == g_current) place_hardware_cursor(w);
  }
  return static_cast<int>(i);
}

// Writes through win_write_tty, so control characters take effect. Output is cut to 1023
// characters, and the return value counts what was passed on, not the full formatted length.
int win_printf(const char* format, ...) {
  WindowData* w = need_current();
  if (!w || !format) return -1;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return -1;
  const int len = std::min(n, static_cast<int>(sizeof buffer) - 1);
  if (len > 0) win_write_tty(w->handle, buffer, len, -1, -1, 0);
  return len;
}

// Changes buffer and cursor character by character but draws only once at the end, from the box
// collected in dirty. The cursor stays with the window, so the next call goes on where this one
// stopped.
void win_write_tty(Window* handle, const char* text, int count, int fg, int bg, int /*options*/) {
  WindowData* win = resolve(handle);
  if (!check(win)) return;
  if (!text) {
    fail(KE_BAD_ARGUMENT);
    return;
  }
  const std::size_t n = text_cells(text, count, false);
  const Attr a = compose_attr(fg, bg, win->attr);
  Dirty dirty;
  for (std::size_t i = 0; i < n; ++i) {
    const auto ch = static_cast<std::uint8_t>(text[i]);
    switch (ch) {
      case BELL:
        beep();
        break;
      case BACK_SPACE:
        if (win->cur_col > 0) --win->cur_col;
        break;
      case LINE_FEED:
        if (tty_newline(win)) dirty.all(win);
        break;
      case CARRIAGE_RETURN:
        win->cur_col = 0;
        break;
      default:
        win->at(win->cur_row, win->cur_col) = Cell{ch, a};
        dirty.add(win->cur_row, win->cur_col);
        // Filling the last column wraps at once: with 80 columns, a character at column 79 makes
        // cur_col 80 and the cursor goes to column 0 of the next row. If that scrolls, the whole
        // window has to be redrawn.
        if (++win->cur_col >= win->cols && tty_newline(win)) dirty.all(win);
        break;
    }
    if (win->cursor_follows) place_hardware_cursor(win);
  }
  if (!dirty.r.empty()) update(win, dirty.r);
}

// Breaks lines between words and doesn't scroll. Inside the loop cur_row may reach rows, one past
// the end, so a cell may be written only after a fresh test of it.
void win_write_wrapped(int count, const char* text, int fg, int bg, int /*options*/) {
  WindowData* w = need_current();
  if (!w) return;
  if (!text) {
    fail(KE_BAD_ARGUMENT);
    return;
  }
  const std::size_t n = text_cells(text, count, false);
  const Attr a = compose_attr(fg, bg, w->attr);
  Dirty dirty;
  auto blank_like = [](std::uint8_t c) { return c == ' ' || c == '\t' || c == 127; };
  auto next_row = [&]() {
    w->cur_col = 0;
    ++w->cur_row;
  };
  // Output stops for good once the cursor has left the last row: the rest is cut off.
  std::size_t i = 0;
  while (i < n && w->cur_row < w->rows) {
    const auto ch = static_cast<std::uint8_t>(text[i]);
    if (ch == BELL) {
      beep();
      ++i;
    } else if (ch == BACK_SPACE) {
      if (w->cur_col > 0) --w->cur_col;
      ++i;
    } else if (ch == LINE_FEED) {
      next_row();
      ++i;
    } else if (ch == CARRIAGE_RETURN) {
      w->cur_col = 0;
      ++i;
    } else if (blank_like(ch)) {
      // Blanks at the start of a row are dropped, so a word wrapped to a new row begins at column
      // 0. A tab counts as one space.
      if (w->cur_col > 0) {
        w->at(w->cur_row, w->cur_col) = Cell{' ', a};
        dirty.add(w->cur_row, w->cur_col);
        if (++w->cur_col >= w->cols) next_row();
      }
      ++i;
    } else {
      std::size_t end = i;
      while (end < n) {
        const auto c = static_cast<std::uint8_t>(text[end]);
        if (blank_like(c) || c == BELL || c == BACK_SPACE || c == LINE_FEED || c == CARRIAGE_RETURN) break;
        ++end;
      }
      const int len = static_cast<int>(end - i);
      // In a 20-column window at column 15, a word of 5 still fits (20 is not above 20) and one of
      // 6 starts the next row. At column 0 a new row would gain nothing.
      if (w->cur_col > 0 && w->cur_col + len > w->cols) next_row();
      // A word longer than a whole row is broken where the row ends.
      for (; i < end && w->cur_row < w->rows; ++i) {
        w->at(w->cur_row, w->cur_col) = Cell{static_cast<std::uint8_t>(text[i]), a};
        dirty.add(w->cur_row, w->cur_col);
        if (++w->cur_col >= w->cols) next_row();
      }
    }
  }
  // The window's cursor never points outside it.
  if (w->cur_row >= w->rows) {
    w->cur_row = w->rows - 1;
    w->cur_col = w->cols - 1;
  }
  if (w->cursor_follows) place_hardware_cursor(w);
  if (!dirty.r.empty()) update(w, dirty.r);
}

// Echoes keys into the current window until an ending key comes, and returns that key. At most
// size - 1 characters are taken, which leaves room for the NUL; once buffer or window is full,
// further ones only beep.
int win_read_line(char* buffer, int size, int* scan_out) {
  WindowData* w = need_current();
  if (!w) return 0;
  if (!buffer || size < 1) {
    fail(KE_BAD_ARGUMENT);
    return 0;
  }
  const std::size_t total = w->cells.size();
  std::size_t pos = static_cast<std::size_t>(w->cur_row) * static_cast<std::size_t>(w->cols) + static_cast<std::size_t>(w->cur_col);
  int len = 0;
  auto set_cursor = [&]() {
    const std::size_t p = std::min(pos, total - 1);
    w->cur_row = static_cast<int>(p / static_cast<std::size_t>(w->cols));
    w->cur_col = static_cast<int>(p % static_cast<std::size_t>(w->cols));
    place_hardware_cursor(w);
  };
  // The user types where the echo appears, from the first key on.
  set_cursor();
  for (;;) {
    int scan = 0;
    const int ch = key_read(&scan);
    // GREY ends the line only with a scan code; with scan code 0 it goes on to the tests below
    // like a typed character.
    if (ch == keys::ENTER.ch || ch == LINE_FEED || ch == 0 || (ch == keys::GREY && scan != 0)) {
      buffer[len] = '\0';
      if (scan_out) *scan_out = scan;
      return ch;
    }
    if (ch == BELL) {
      beep();
    } else if (ch == keys::BACKSPACE.ch) {
      if (len == 0) {
        beep();
        continue;
      }
      --len;
      --pos;
      w->cells[pos] = Cell{' ', w->attr};
      const int r = static_cast<int>(pos / static_cast<std::size_t>(w->cols));
      const int c = static_cast<int>(pos % static_cast<std::size_t>(w->cols));
      update(w, {r, c, r, c});
      set_cursor();
    } else if (len < size - 1 && pos < total) {
      buffer[len++] = static_cast<char>(ch);
      w->cells[pos] = Cell{static_cast<std::uint8_t>(ch), w->attr};
      const int r = static_cast<int>(pos / static_cast<std::size_t>(w->cols));
      const int c = static_cast<int>(pos % static_cast<std::size_t>(w->cols));
      ++pos;
      update(w, {r, c, r, c});
      set_cursor();
    } else {
      beep();
    }
  }
}

// Starts from each cell's own attribute rather than the window's, so a colour half given as -1
// stays as it was cell by cell.
Window* win_attr_fill(Window* handle, int top, int left, int bottom, int right, int fg, int bg, int /*options*/) {
  WindowData* win = resolve(handle);
  if (!check(win)) return nullptr;
  if (top < 0 || left < 0 || bottom >= win->rows || right >= win->cols || top > bottom || left > right) {
    fail(KE_RANGE);
    return nullptr;
  }
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      Cell& cell = win->at(r, c);
      cell.attr = compose_attr(fg, bg, cell.attr);
    }
  update(win, {top, left, bottom, right});
  return handle;
}

// data is read row by row without gaps: a 3 x 10 rectangle takes 30 bytes, or 60 when options has
// 4 set for character/attribute pairs. win_put_text uses 2 for that.
Window* win_put_cells(Window* handle, int top, int left, int bottom, int right, const void* data, int fg, int bg,
                      int options) {
  WindowData* win = resolve(handle);
  if (!check(win)) return nullptr;
  if (!data) {
    fail(KE_BAD_ARGUMENT);
    return nullptr;
  }
  if (top < 0 || left < 0 || bottom >= win->rows || right >= win->cols || top > bottom || left > right) {
    fail(KE_RANGE);
    return nullptr;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  const bool pairs = options & 4;
  const Attr a = compose_attr(fg, bg, win->attr);
  const auto width = static_cast<std::size_t>(right - left + 1);
  static_assert(sizeof(Cell) == 2, "a cell is a character byte and an attribute byte");
  for (int r = top; r <= bottom; ++r) {
    Cell* cells = &win->at(r, left);
    if (pairs) {
      // Depends on Cell holding the character first and the attribute second; the assert checks
      // the size only.
      std::memcpy(static_cast<void*>(cells), bytes, 2 * width);
      bytes += 2 * width;
    } else {
      for (std::size_t c = 0; c < width; ++c) cells[c] = Cell{bytes[c], a};
      bytes += width;
    }
  }
  update(win, {top, left, bottom, right});
  return handle;
}

// Arrows are drawn with the frame, so they need a border. One call for each kind gives both, but
// rows, cols and attr are shared and the last call wins. On a hidden window they wait for
// win_display.
Window* win_add_arrows(Window* handle, int rows, int cols, int attr, int which) {
  WindowData* win = resolve(handle);
  if (!check(win)) return nullptr;
  if (which != ARROWS_LEFT_RIGHT && which != ARROWS_UP_DOWN) {
    fail(KE_BAD_ARGUMENT);
    return nullptr;
  }
  if (which == ARROWS_LEFT_RIGHT) win->arrows_lr = true;
  if (which == ARROWS_UP_DOWN) win->arrows_ud = true;
  win->arrow_attr = static_cast<Attr>(attr < 0 ? 7 : attr);
  win->arrow_rows = rows;
  win->arrow_cols = cols;
  update(win, {}, true);
  return handle;
}

Window* current_window() { return g_current != nullptr ? g_current->handle : nullptr; }
bool win_valid(const Window* handle) { return resolve(handle) != nullptr; }

bool win_shown(const Window* handle) {
  const WindowData* win = resolve(handle);
  return win != nullptr && win->shown;
}

int win_rows(const Window* handle) {
  const WindowData* win = resolve(handle);
  return win != nullptr ? win->rows : 0;
}

int win_cols(const Window* handle) {
  const WindowData* win = resolve(handle);
  return win != nullptr ? win->cols : 0;
}

Attr win_attr(const Window* handle) {
  const WindowData* win = resolve(handle);
  return win != nullptr ? win->attr : Attr{0};
}

// The text belongs to the window, so the pointer holds only until the title is set again or the
// window is destroyed.
const char* win_top_title(const Window* handle) {
  const WindowData* win = resolve(handle);
  if (win == nullptr || !win->shown || !win->has_top_title) return "";
  return win->top_title.c_str();
}

Cell win_cell(const Window* handle, int row, int col) {
  const WindowData* win = resolve(handle);
  if (win == nullptr || row < 0 || row >= win->rows || col < 0 || col >= win->cols) return Cell{};
  return win->cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(win->cols) + static_cast<std::size_t>(col)];
}

void win_set_cell(Window* handle, int row, int col, Cell cell) {
  WindowData* win = resolve(handle);
  if (!check(win)) return;
  if (row < 0 || row >= win->rows || col < 0 || col >= win->cols) {
    fail(KE_RANGE);
    return;
  }
  win->at(row, col) = cell;
  update(win, {row, col, row, col});
}

void win_cursor(const Window* handle, int* row, int* col) {
  const WindowData* win = resolve(handle);
  if (win == nullptr) return;
  if (row) *row = win->cur_row;
  if (col) *col = win->cur_col;
}

// The view fields of a hidden window may be left from an earlier showing, so the whole buffer is
// reported instead.
void win_view(const Window* handle, int* view_rows, int* view_cols, int* first_row, int* first_col) {
  const WindowData* win = resolve(handle);
  if (win == nullptr) return;
  const bool shown = win->shown;
  if (view_rows) *view_rows = shown ? win->view_rows : win->rows;
  if (view_cols) *view_cols = shown ? win->view_cols : win->cols;
  if (first_row) *first_row = shown ? win->first_row : 0;
  if (first_col) *first_col = shown ? win->first_col : 0;
}

// Positions out of range are clamped, not refused. The data alone is passed to update, as the
// frame doesn't depend on the view's position.
Window* win_scroll_view(Window* handle, int first_row, int first_col) {
  WindowData* win = resolve(handle);
  if (!check(win)) return nullptr;
  if (!win->shown) {
    fail(KE_WRONG_STATE);
    return nullptr;
  }
  win->first_row = std::clamp(first_row, 0, win->rows - win->view_rows);
  win->first_col = std::clamp(first_col, 0, win->cols - win->view_cols);
  update(win, {0, 0, win->rows - 1, win->cols - 1});
  if (win == g_current) place_hardware_cursor(win);
  return handle;
}

// update would return early for a window with delayed display, so the option is switched off for
// this one call and then put back.
void win_refresh(Window* handle) {
  WindowData* win = resolve(handle);
  if (win == nullptr || !win->shown) return;
  const bool delayed = win->delayed;
  win->delayed = false;
  update(win, {}, true);
  win->delayed = delayed;
}

void screen_redraw(int /*device*/, int page) {
  for (WindowData* w : g_stack)
    if (w->where.page == page) paint_all(w);
  // Not presented here: the screen usually goes on changing before the next key wait,
  // and the backend is only ever shown the finished screen (key_read presents it).
}

}  // namespace zant
