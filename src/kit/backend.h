#pragma once
// The one seam between the screen kit and the outside world. A backend shows the cells
// and the cursor and delivers key events; the terminal backend and the scripted backend
// are its two implementations.
#include "kit/cell.h"
#include "kit/keys.h"

namespace zant {

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the screen; a terminal sends only the cells that changed since the last call.
  virtual void present(const ScreenImage& screen, const CursorState& cursor) = 0;
  // Given just before present: the colours the frame's next change most likely needs.
  virtual void set_pen_hint(const PenHint& /*hint*/) {}
  // Waits for the next key. False when no key can ever come (a key script ran out).
  virtual bool next_key(KeyEvent& key) = 0;
  // Discards keys typed ahead; returns how many.
  virtual int flush_keys() { return 0; }
  virtual void beep() {}
  // True when the display shows colours (the kit's "colour adapter").
  virtual bool has_color() const { return true; }
  // DOS Ctrl-Break checking: with it on, Ctrl-C ends the program at once.
  virtual void set_break_checking(bool /*on*/) {}
};

// The backend in use; null until start-up chooses one (the kit then draws to memory only,
// and key_read ends the program with status 4). set_backend tells the new backend the
// kit's Ctrl-Break checking flag (break_check_set).
Backend* current_backend();
void set_backend(Backend* backend);

// Which rows a 24-row terminal keeps for the screen now in use.
ShortTerminalRows short_terminal_rows();
void set_short_terminal_rows(ShortTerminalRows rows);

// Sets the short-terminal row policy for the life of a screen and puts the previous one
// back however the screen is left.
class ScopedShortTerminalRows {
 public:
  explicit ScopedShortTerminalRows(ShortTerminalRows rows) : previous_(short_terminal_rows()) {
    set_short_terminal_rows(rows);
  }
  ~ScopedShortTerminalRows() { set_short_terminal_rows(previous_); }
  ScopedShortTerminalRows(const ScopedShortTerminalRows&) = delete;
  ScopedShortTerminalRows& operator=(const ScopedShortTerminalRows&) = delete;

 private:
  ShortTerminalRows previous_;
};

}  // namespace zant
