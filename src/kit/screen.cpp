#include "kit/screen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "base/codepage.h"
#include "kit/backend.h"
#include "base/exit.h"
#include "kit/packed_image.h"
#include "base/text.h"

namespace zant {

namespace {

ScreenImage g_screen{};
CursorState g_cursor{};
PenHint g_pen_hint{};
int g_kit_error = 0;
bool g_break_checking = false;
int g_ctrl_l_guards = 0;

struct Rect {
  int top, left, bottom, right;
};

// Clips a rectangle to the screen; false when nothing of it is on the screen.
bool clip(Rect& r) {
  r.top = std::max(r.top, 0);
  r.left = std::max(r.left, 0);
  r.bottom = std::min(r.bottom, SCREEN_ROWS - 1);
  r.right = std::min(r.right, SCREEN_COLS - 1);
  return r.top <= r.bottom && r.left <= r.right;
}

}  // namespace

bool break_checking_flag() { return g_break_checking; }

int kit_error() { return g_kit_error; }
void kit_set_error(int code) { g_kit_error = code; }

ScreenImage& physical_screen() { return g_screen; }
CursorState& physical_cursor() { return g_cursor; }

void screen_present() {
  if (Backend* b = current_backend()) {
    b->set_pen_hint(g_pen_hint);
    b->present(g_screen, g_cursor);
  }
  g_pen_hint = PenHint{};
}

void screen_hint_pen(Attr item, Attr bar) { g_pen_hint = PenHint{true, item, bar}; }

int video_mode_get(int* mode_out, int* cols_out, int* page_out) {
  Backend* b = current_backend();
  const bool colour = !b || b->has_color();
  if (mode_out) *mode_out = colour ? 3 : 7;
  if (cols_out) *cols_out = SCREEN_COLS;
  if (page_out) *page_out = 0;
  return colour ? 1 : 0;
}

int video_state_save(VideoState* state) {
  if (!state) {
    kit_set_error(KE_BAD_ARGUMENT);
    return -1;
  }
  int mode = 3;
  video_mode_get(&mode, nullptr, nullptr);
  state->mode = mode;
  state->page = 0;
  state->rows = SCREEN_ROWS;
  state->cursor = g_cursor;
  return 0;
}

int video_state_restore(const VideoState* state) {
  // Only the one text mode this screen has can be put back.
  if (!state || (state->mode != 3 && state->mode != 7) || state->page != 0 || state->rows != SCREEN_ROWS) {
    kit_set_error(KE_BAD_ARGUMENT);
    return -1;
  }
  g_cursor = state->cursor;
  g_cursor.row = std::clamp(g_cursor.row, 0, SCREEN_ROWS - 1);
  g_cursor.col = std::clamp(g_cursor.col, 0, SCREEN_COLS - 1);
  return 0;
}

int screen_save(SavedScreen* saved) {
  if (!saved) {
    kit_set_error(KE_BAD_ARGUMENT);
    return KE_BAD_ARGUMENT;
  }
  try {
    saved->packed = pack_image(g_screen.cells);
  } catch (const std::bad_alloc&) {
    kit_set_error(KE_NO_MEMORY);
    return 3;
  }
  saved->cursor = g_cursor;
  return 0;
}

int screen_restore(const SavedScreen* saved) {
  if (!saved || packed_image_cells(saved->packed) != static_cast<std::size_t>(SCREEN_CELLS)) {
    kit_set_error(KE_RANGE);
    return 2;
  }
  ScreenImage image{};
  if (unpack_image(saved->packed, image.cells) != static_cast<std::size_t>(SCREEN_CELLS)) {
    kit_set_error(KE_RANGE);
    return 2;
  }
  g_screen = image;
  g_cursor = saved->cursor;
  g_cursor.row = std::clamp(g_cursor.row, 0, SCREEN_ROWS - 1);
  g_cursor.col = std::clamp(g_cursor.col, 0, SCREEN_COLS - 1);
  return 0;
}

void cursor_move(int row, int col) {
  g_cursor.row = std::clamp(row, 0, SCREEN_ROWS - 1);
  g_cursor.col = std::clamp(col, 0, SCREEN_COLS - 1);
}

void cursor_shape_set(int start, int end) {
  // As on the PC: bit 5 of the start line hides the cursor; a cursor that starts in the
  // upper half of the cell is a block, otherwise it is an underline.
  if (start & 0x20) {
    g_cursor.visible = false;
    return;
  }
  g_cursor.visible = true;
  g_cursor.shape = (start <= end / 2) ? CursorShape::Block : CursorShape::Underline;
}

void cursor_hide(bool hidden) { g_cursor.visible = !hidden; }

void screen_put_char(int fg, int bg, std::uint8_t ch, int count) {
  int pos = g_cursor.row * SCREEN_COLS + g_cursor.col;
  for (int i = 0; i < count && pos < SCREEN_CELLS; ++i, ++pos) {
    Cell& cell = g_screen.cells[static_cast<std::size_t>(pos)];
    cell.ch = ch;
    cell.attr = compose_attr(fg, bg, cell.attr);
  }
}

FrameChars frame_chars(int style) {
  const bool left = style & 1, top = style & 2, right = style & 4, bottom = style & 8;
  // Corner characters by (horizontal double, vertical double).
  auto corner = [](bool horiz, bool vert, std::uint8_t ss, std::uint8_t hd, std::uint8_t vd, std::uint8_t dd) {
    return horiz ? (vert ? dd : hd) : (vert ? vd : ss);
  };
  FrameChars f{};
  f.top_left = corner(top, left, 218, 213, 214, 201);
  f.top = top ? 205 : 196;
  f.top_right = corner(top, right, 191, 184, 183, 187);
  f.left = left ? 186 : 179;
  f.right = right ? 186 : 179;
  f.bottom_left = corner(bottom, left, 192, 212, 211, 200);
  f.bottom = bottom ? 205 : 196;
  f.bottom_right = corner(bottom, right, 217, 190, 189, 188);
  // A code page without the mixed single/double corners draws the nearest it has.
  for (std::uint8_t* ch : {&f.top_left, &f.top, &f.top_right, &f.left, &f.right, &f.bottom_left, &f.bottom, &f.bottom_right})
    *ch = nearest_frame_char(node_codepage(), *ch);
  return f;
}

int box_draw(int top, int left, int bottom, int right, int style, std::uint8_t fill, Attr attr) {
  if (top < 0 || left < 0 || bottom >= SCREEN_ROWS || right >= SCREEN_COLS || bottom <= top || right <= left ||
      style > 15) {
    kit_set_error(KE_RANGE);
    return 1;
  }
  FrameChars f{fill, fill, fill, fill, fill, fill, fill, fill};
  if (style >= 0) f = frame_chars(style);
  auto put = [&](int r, int c, std::uint8_t ch) { g_screen.at(r, c) = Cell{ch, attr}; };
  put(top, left, f.top_left);
  put(top, right, f.top_right);
  put(bottom, left, f.bottom_left);
  put(bottom, right, f.bottom_right);
  for (int c = left + 1; c < right; ++c) {
    put(top, c, f.top);
    put(bottom, c, f.bottom);
  }
  for (int r = top + 1; r < bottom; ++r) {
    put(r, left, f.left);
    put(r, right, f.right);
  }
  return 0;
}

int screen_attr_fill(int top, int left, int bottom, int right, int fg, int bg) {
  Rect r{top, left, bottom, right};
  if (!clip(r)) {
    kit_set_error(KE_RANGE);
    return 0;
  }
  int changed = 0;
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col, ++changed) {
      Cell& cell = g_screen.at(row, col);
      cell.attr = compose_attr(fg, bg, cell.attr);
    }
  return changed;
}

int screen_scroll(int lines, Attr attr, int top, int left, int bottom, int right, int down) {
  Rect r{top, left, bottom, right};
  if (!clip(r) || lines < 0) {
    kit_set_error(KE_RANGE);
    return 0;
  }
  const int height = r.bottom - r.top + 1;
  const int shift = (lines == 0 || lines > height) ? height : lines;
  const Cell blank{' ', attr};
  for (int i = 0; i < height; ++i) {
    // Up: row i takes row i + shift; down: walk from the bottom so nothing is read after
    // it was overwritten.
    const int row = down ? r.bottom - i : r.top + i;
    const int from = down ? row - shift : row + shift;
    const bool inside = down ? from >= r.top : from <= r.bottom;
    for (int col = r.left; col <= r.right; ++col) g_screen.at(row, col) = inside ? g_screen.at(from, col) : blank;
  }
  return lines;
}

int screen_write(int top, int left, int bottom, int right, const char* text, int count, int fg, int bg,
                 int options) {
  if (!text) {
    kit_set_error(KE_BAD_ARGUMENT);
    return 0;
  }
  Rect r{top, left, bottom, right};
  if (top < 0 || left < 0 || !clip(r)) {
    kit_set_error(KE_RANGE);
    return 0;
  }
  const bool pairs = options & 2;
  const std::size_t available = text_cells(text, count, pairs);
  int written = 0;
  std::size_t i = 0;
  for (int row = r.top; row <= r.bottom && i < available; ++row) {
    for (int col = r.left; col <= r.right && i < available; ++col, ++i, ++written) {
      Cell& cell = g_screen.at(row, col);
      if (pairs) {
        cell.ch = static_cast<std::uint8_t>(text[i * 2]);
        cell.attr = static_cast<Attr>(text[i * 2 + 1]);
      } else {
        cell.ch = static_cast<std::uint8_t>(text[i]);
        cell.attr = compose_attr(fg, bg, cell.attr);
      }
    }
  }
  return written;
}

int break_check_set(int set, int on) {
  const int previous = g_break_checking ? 1 : 0;
  if (set == 1 && previous != (on ? 1 : 0)) {
    g_break_checking = on != 0;
    if (Backend* b = current_backend()) b->set_break_checking(g_break_checking);
  }
  return previous;
}

ScopedCtrlLKey::ScopedCtrlLKey() { ++g_ctrl_l_guards; }
ScopedCtrlLKey::~ScopedCtrlLKey() { --g_ctrl_l_guards; }
bool ctrl_l_is_key() { return g_ctrl_l_guards > 0; }
bool is_redraw_key(KeyEvent key) {
  return (key == keys::CTRL_L && !ctrl_l_is_key()) || key == keys::CTRL_R || key == keys::ALT_L;
}

int key_read(int* scan_out) {
  Backend* b = current_backend();
  if (!b) program_exit(EXIT_SCRIPT_EXHAUSTED);
  screen_present();
  KeyEvent key;
  if (!b->next_key(key)) program_exit(EXIT_SCRIPT_EXHAUSTED);
  if (scan_out) *scan_out = key.scan;
  return key.ch;
}

KeyEvent read_key() {
  int scan = 0;
  const int ch = key_read(&scan);
  return KeyEvent{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)};
}

int key_flush() {
  Backend* b = current_backend();
  return b ? b->flush_keys() : 0;
}

void beep() {
  if (Backend* b = current_backend()) b->beep();
}

}  // namespace zant
