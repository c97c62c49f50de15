#pragma once
// The painter: turns the terminal's capabilities and two frames (what the terminal shows,
// what it should show) into the bytes that bring it there, only for the cells that
// changed: the shortest cursor moves, the smallest attribute changes, erasing to the end
// of a row where that pays. Pure: it writes into a string and never touches a terminal.
#include <memory>
#include <string>
#include <string_view>

#include "kit/cell.h"
#include "term/term_caps.h"
#include "term/term_colors.h"
#include "term/term_glyphs.h"

namespace zant {

class PainterImpl;

// The bytes that give a terminal of term_rows rows back to the shell: leave the line-drawing
// set (line_set_off), plain colours, the keypad reset, the cursor shown and the main screen.
// Without an alternate screen (the Linux console, vt100) the program's screen would stay
// behind with the shell's prompt in its status line: it is cleared and the cursor left at
// the start of the last line.
std::string terminal_restore_bytes(const TermCaps& caps, const std::string& line_set_off, int term_rows);

class TermPainter {
 public:
  // utf8: the locale's character set is UTF-8; no_utf8_acs: see build_glyph_table.
  TermPainter(TermCaps caps, ColorDepth depth, bool utf8, bool no_utf8_acs = false);
  ~TermPainter();
  TermPainter(const TermPainter&) = delete;
  TermPainter& operator=(const TermPainter&) = delete;

  const TermCaps& caps() const;
  const Glyph& glyph(std::uint8_t ch) const;
  // What leaves the line-drawing set (empty when it is not used).
  const std::string& line_set_off() const;

  // Geometry: the rows of the 80x25 screen shown (shown_rows from first_row) on a
  // terminal of term_rows x term_cols, with the top-left cell at (top, left).
  void set_geometry(int term_rows, int term_cols, int first_row, int shown_rows, int top, int left);
  // Forgets what the terminal shows; the next paint clears it and draws everything.
  void invalidate();
  // The colours the frames painted from now on should leave the pen in (see PenHint).
  void set_pen_hint(const PenHint& hint);
  // Appends the bytes that show screen and cursor.
  void paint(const ScreenImage& screen, const CursorState& cursor, std::string& out);
  // One line of text on a cleared terminal of cols columns (too small for the screen); it
  // stops short of the last column so that it cannot wrap.
  void notice(std::string_view text, int cols, std::string& out);
  // Before the terminal is given back: leave the line-drawing set; what the terminal
  // shows is forgotten.
  void reset_pen(std::string& out);
  // True once a paint has changed the cursor's shape (the shape reset is then due on the
  // way out).
  bool cursor_shape_changed() const;

 private:
  std::unique_ptr<PainterImpl> impl_;
};

}  // namespace zant
