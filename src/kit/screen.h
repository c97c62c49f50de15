#pragma once
// The physical screen: direct screen operations, the cursor, video state and keyboard.
#include <cstdint>
#include <vector>

#include "base/key_codes.h"
#include "base/null_guard.h"
#include "kit/cell.h"
#include "kit/kit.h"

namespace zant {

// What the user sees (windows are drawn into it by the window services).
ScreenImage& physical_screen();
CursorState& physical_cursor();

// Hands the screen to the backend (called before every key read and by screen_redraw).
void screen_present();
// A menu bar was drawn in bar over an item shown in item: the frame presented next says so
// to the backend (see PenHint), and only that frame.
void screen_hint_pen(Attr item, Attr bar);

// 1 when a colour display is in use, 0 for monochrome; mode 3 (7 mono), 80 columns, page 0.
int video_mode_get(int* mode_out, int* cols_out, int* page_out);

struct VideoState {
  int mode = 3;
  int page = 0;
  int rows = SCREEN_ROWS;
  CursorState cursor;
};
int video_state_save(VideoState* state);
int video_state_restore(const VideoState* state);

// A copy of all screen cells (packed image form) and the cursor.
struct SavedScreen {
  std::vector<std::uint8_t> packed;
  CursorState cursor;
};
int screen_save(SavedScreen* saved);     // 0, or 3 out of memory
int screen_restore(const SavedScreen* saved);  // 0, 2 bad copy, 3 out of memory

void cursor_move(int row, int col);  // clamped to the screen
// Cursor shape in scan lines as the field editor gives them: (0,13) block, (12,13) underline.
void cursor_shape_set(int start, int end);
void cursor_hide(bool hidden);

// Writes ch count times from the hardware cursor on (across rows, up to the screen's
// end); the cursor stays. fg or bg -1 keeps that half of each cell's colour.
void screen_put_char(int fg, int bg, std::uint8_t ch, int count);

// The eight frame characters of line style 0-15 (bit 0 left double, bit 1 top double,
// bit 2 right double, bit 3 bottom double).
struct FrameChars {
  std::uint8_t top_left, top, top_right, left, right, bottom_left, bottom, bottom_right;
  friend bool operator==(const FrameChars&, const FrameChars&) = default;
};
FrameChars frame_chars(int style);

// Outline of a box in line style 0-15, or every frame cell fill for a negative style;
// 1 (nothing drawn) when it is not at least 2 x 2 on the screen.
int box_draw(int top, int left, int bottom, int right, int style, std::uint8_t fill, Attr attr);
// Recolours a rectangle (clipped to the screen), characters kept; returns cells changed.
int screen_attr_fill(int top, int left, int bottom, int right, int fg, int bg);
// Scrolls the rectangle up (down 0) or down (down 1) by lines; new rows blank in attr;
// lines 0 (or more than the height) clears it. Returns lines.
int screen_scroll(int lines, Attr attr, int top, int left, int bottom, int right, int down);
// Writes text row by row into the rectangle (right clipped to the screen); count 0 = up
// to the NUL. options 0: characters in fg on bg, -1 keeping that half of the colour
// present; options 2: text holds character/attribute pairs (count in cells). Returns
// the cells written.
int screen_write(int top, int left, int bottom, int right, const char* text, int count, int fg, int bg,
                 int options);
// Draws every shown window of the page again, in stack order, over whatever the screen
// holds now (what they saved under them is kept). The backend sees the result at the
// next key wait, like every other change.
void screen_redraw(int device, int page);

// Returns the Ctrl-Break checking flag; with set 1 it becomes on (the backend is told).
int break_check_set(int set, int on);


// Ctrl-L (12/38) redraws the whole terminal wherever a key is read, so a message another
// program wrote over the screen goes away; the key itself is not delivered. A screen that
// gives Ctrl-L a meaning of its own keeps one of these alive while it reads keys: the key
// then reaches it like any other. Guards nest.
class ScopedCtrlLKey {
 public:
  ScopedCtrlLKey();
  ~ScopedCtrlLKey();
  ScopedCtrlLKey(const ScopedCtrlLKey&) = delete;
  ScopedCtrlLKey& operator=(const ScopedCtrlLKey&) = delete;
};
// True while a ScopedCtrlLKey lives (the backends ask before treating Ctrl-L as a redraw).
bool ctrl_l_is_key();
// A key the backends take as the request to draw the whole terminal again: Ctrl-L unless
// a screen reads it as a key, and Ctrl-R and Alt-L always (no screen gives them a meaning).
bool is_redraw_key(KeyEvent key);

// Waits for a key; ends the program with status 4 when a key script has run out.
int key_read(int* scan_out);
// The same key as the (character, scan code) pair every screen compares with keys::.
KeyEvent read_key();
// Discards typed-ahead keys (the backend's count); the scripted backend keeps them.
int key_flush();
void beep();

}  // namespace zant
