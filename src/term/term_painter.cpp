#include "term/term_painter.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zant {

namespace {

struct Look {
  std::uint8_t ch = ' ';  // code page 437 byte; ' ' for every blank
  TermStyle style;
  friend bool operator==(const Look&, const Look&) = default;
};

// What a blank shows is its background (or, reversed, its foreground) only. Reversed, bold
// counts too: the Linux console and many terminals brighten the foreground for bold, and
// reverse video shows that brighter colour as the blank's background.
Look blank_look(TermStyle s) {
  TermStyle k;
  k.reverse = s.reverse;
  if (s.reverse) {
    k.fg = s.fg;
    k.bold = s.bold;
  } else {
    k.bg = s.bg;
  }
  return Look{' ', k};
}

struct PenState {
  TermStyle style;
  bool style_known = false;
  bool shifted = false;  // the DEC line-drawing set is shifted in (SO)
  int row = 0, col = 0;
  bool pos_known = false;
  bool pending_wrap = false;  // just wrote the last column; the next character wraps
};

void append_number(std::string& out, int n) { out += std::to_string(n); }

void csi_n(std::string& out, int n, char final_byte) {
  out += "\x1b[";
  if (n != 1) append_number(out, n);
  out += final_byte;
}

}  // namespace

// What the terminal shows (shown_), where its cursor and pen stand, and how to reach the
// next frame from there for the fewest bytes.
class PainterImpl {
 public:
  PainterImpl(TermCaps caps, ColorDepth depth, bool utf8, bool no_utf8_acs)
      : caps_(std::move(caps)), depth_(depth), table_(build_glyph_table(caps_, utf8, no_utf8_acs)) {}

  const TermCaps& caps() const { return caps_; }
  const Glyph& glyph(std::uint8_t ch) const { return table_.glyph[ch]; }
  const std::string& line_set_off() const { return table_.shift_out; }
  bool cursor_shape_changed() const { return shape_changed_; }

  Look look_of(const Cell& cell) const {
    const TermStyle s = term_style_for(cell.attr, depth_);
    if (s.hide_text || table_.glyph[cell.ch].blank) return blank_look(s);
    return Look{cell.ch, s};
  }

  // Geometry: the part of the 80x25 screen shown and where it sits on the terminal.
  void set_geometry(int term_rows, int term_cols, int first_row, int shown_rows, int top, int left) {
    term_rows_ = term_rows;
    term_cols_ = term_cols;
    first_row_ = first_row;
    shown_rows_ = shown_rows;
    top_ = top;
    left_ = left;
  }

  // Forgets what the terminal shows; the next paint clears it and draws everything.
  void invalidate() { valid_ = false; }

  void set_pen_hint(const PenHint& hint) { hint_ = hint; }

  void paint(const ScreenImage& screen, const CursorState& cursor, std::string& out) {
    std::array<Look, SCREEN_CELLS> want;
    for (int i = 0; i < SCREEN_CELLS; ++i) want[static_cast<std::size_t>(i)] = look_of(screen.cells[static_cast<std::size_t>(i)]);
    if (!valid_) clear_for(want, out);
    // Rows go top to bottom, except that a row whose first change is already in the pen's
    // colours may go first when that comes out shorter: a bar moving down one row then
    // costs one colour change, not two.
    const int lead = row_starting_in_pen(want);
    if (lead < 0) {
      paint_rows(want, -1, out);
    } else {
      const Shown before{shown_, pen_};
      std::string in_order;
      paint_rows(want, -1, in_order);
      const Shown after_in_order{shown_, pen_};
      shown_ = before.cells;
      pen_ = before.pen;
      std::string led;
      paint_rows(want, lead, led);
      if (in_order.size() <= led.size()) {
        shown_ = after_in_order.cells;
        pen_ = after_in_order.pen;
        out += in_order;
      } else {
        out += led;
      }
    }
    place_cursor(cursor, out);
  }

  // Writes one line of text on a cleared terminal of cols columns (too small for the
  // screen); the text stops short of the last column so that it cannot wrap.
  void notice(std::string_view text, int cols, std::string& out) {
    if (pen_.shifted) out += table_.shift_out;
    out += caps_.sgr0;
    out += caps_.clear;
    out += caps_.civis;
    out.append(text.substr(0, static_cast<std::size_t>(cols > 1 ? cols - 1 : 0)));
    pen_ = PenState{};
    cursor_visible_.reset();
    valid_ = false;
  }

  // Before the terminal is given back: shift in and reset colours so the shell's text
  // comes out plain.
  void reset_pen(std::string& out) {
    if (pen_.shifted) out += table_.shift_out;
    pen_ = PenState{};
    cursor_visible_.reset();
    cursor_shape_.reset();
  }

 private:
  // -- SGR ----------------------------------------------------------------------------

  static void add_param(std::string& p, std::string_view v) {
    if (!p.empty()) p += ';';
    p += v;
  }

  std::string color_params(const TermStyle& from, const TermStyle& to) const {
    std::string p;
    if (from.bold != to.bold) add_param(p, to.bold ? "1" : "22");
    if (from.reverse != to.reverse) add_param(p, to.reverse ? "7" : "27");
    if (from.fg != to.fg) add_param(p, to.fg < 0 ? std::string("39") : caps_.fg_param[static_cast<std::size_t>(to.fg)]);
    if (from.bg != to.bg) add_param(p, to.bg < 0 ? std::string("49") : caps_.bg_param[static_cast<std::size_t>(to.bg)]);
    return p;
  }

  // The shortest way from one style to another: the changes alone, or a reset first.
  void sgr(const PenState& pen, const TermStyle& to, std::string& out) const {
    if (caps_.ansi_sgr) {
      if (pen.style_known && pen.style == to) return;
      std::string best;
      if (pen.style_known) best = "\x1b[" + color_params(pen.style, to) + "m";
      const std::string reset_params = color_params(TermStyle{}, to);
      std::string reset = reset_params.empty() ? std::string("\x1b[m") : "\x1b[;" + reset_params + "m";
      if (best.empty() || reset.size() < best.size()) best = reset;
      out += best;
      return;
    }
    if (pen.style_known && pen.style == to) return;
    out += caps_.sgr0;
    if (to.bold) out += caps_.bold;
    if (to.reverse) out += caps_.rev;
    if (to.fg >= 0) out += "\x1b[" + caps_.fg_param[static_cast<std::size_t>(to.fg)] + "m";
    if (to.bg >= 0) out += "\x1b[" + caps_.bg_param[static_cast<std::size_t>(to.bg)] + "m";
  }

  // -- cursor motion -------------------------------------------------------------------

  std::string cup(int row, int col) const {
    if (!caps_.ansi_cursor) return cap_param(caps_.cup, row, col);
    std::string s = "\x1b[";
    if (row) append_number(s, row + 1);
    if (col) {
      s += ';';
      append_number(s, col + 1);
    }
    s += 'H';
    return s;
  }

  std::string horizontal(int c0, int c1) const {
    if (c0 == c1) return {};
    // CHA only where the entry has it (hpa): the VT100 and VT220 do not.
    std::string best;
    if (caps_.ansi_hpa) {
      best = "\x1b[";
      if (c1) append_number(best, c1 + 1);
      best += 'G';
    }
    auto consider = [&](std::string s) {
      if (best.empty() || s.size() < best.size()) best = std::move(s);
    };
    if (c1 == 0) consider("\r");
    if (c1 > c0) {
      std::string s;
      csi_n(s, c1 - c0, 'C');
      consider(s);
    } else {
      consider(std::string(static_cast<std::size_t>(c0 - c1), '\b'));
      std::string s;
      csi_n(s, c0 - c1, 'D');
      consider(std::move(s));
      std::string from_start(1, '\r');
      if (c1) csi_n(from_start, c1, 'C');
      consider(std::move(from_start));
    }
    return best;
  }

  std::string move_bytes(const PenState& pen, int row, int col) const {
    if (pen.pos_known && !pen.pending_wrap && pen.row == row && pen.col == col) return {};
    // Writing on wraps to the start of the next row.
    if (pen.pos_known && pen.pending_wrap && row == pen.row + 1 && col == 0) return {};
    std::string best = cup(row, col);
    if (!caps_.ansi_cursor || !pen.pos_known) return best;
    std::string s = pen.pending_wrap ? "\r" : "";
    const int c0 = pen.pending_wrap ? 0 : pen.col;
    const int dv = row - pen.row;
    if (dv > 0) {
      std::string v;
      csi_n(v, dv, 'B');
      if (dv <= static_cast<int>(v.size())) v = std::string(static_cast<std::size_t>(dv), '\n');
      s += v;
    } else if (dv < 0) {
      csi_n(s, -dv, 'A');
    }
    s += horizontal(c0, col);
    if (s.size() < best.size()) best = std::move(s);
    return best;
  }

  void move_to(PenState& pen, int row, int col, std::string& out) const {
    out += move_bytes(pen, row, col);
    pen.row = row;
    pen.col = col;
    pen.pos_known = true;
    pen.pending_wrap = false;
  }

  // -- cells ---------------------------------------------------------------------------

  // Writes one cell at the pen (which must stand on it) and advances the pen. A blank
  // takes the style of the text after it (ahead) when that shows the same background,
  // so one SGR serves both.
  void put_cell(PenState& pen, const Look& look, std::string& out, const Look* ahead = nullptr) const {
    const Glyph& g = table_.glyph[look.ch];
    const bool blank = look.ch == ' ';
    if (blank) {
      set_blank_style(pen, look, out, ahead);
    } else if (!(pen.style_known && pen.style == look.style)) {
      sgr(pen, look.style, out);
      pen.style = look.style;
      pen.style_known = true;
    }
    if (g.line_set && !pen.shifted) {
      out += table_.shift_in;
      pen.shifted = true;
    } else if (!g.line_set && pen.shifted && !(table_.ascii_in_line_set && same_in_line_set(g.bytes))) {
      out += table_.shift_out;
      pen.shifted = false;
    }
    out += g.bytes;
    advance(pen);
  }

  // A blank needs only its background right: change as little of the pen as that takes.
  void set_blank_style(PenState& pen, const Look& look, std::string& out, const Look* ahead = nullptr) const {
    if (pen.style_known && blank_look(pen.style) == look) return;
    if (ahead != nullptr && ahead->ch != ' ' && blank_look(ahead->style) == look) {
      sgr(pen, ahead->style, out);
      pen.style = ahead->style;
      pen.style_known = true;
      return;
    }
    TermStyle t = pen.style_known ? pen.style : look.style;
    t.reverse = look.style.reverse;
    if (t.reverse) {
      t.fg = look.style.fg;
      t.bold = look.style.bold;
    } else {
      t.bg = look.style.bg;
    }
    sgr(pen, t, out);
    pen.style = t;
    pen.style_known = true;
  }

  // ASCII 0x20-0x5E look the same in the DEC line-drawing set, but for + , - . and 0:
  // the Linux console, tmux and others show those as arrows and a block there (terminfo's
  // ACS names them so), though the VT100 itself left them alone.
  static bool same_in_line_set(const std::string& bytes) {
    if (bytes.size() != 1 || bytes[0] < 0x20 || bytes[0] > 0x5E) return false;
    return bytes[0] != '+' && bytes[0] != ',' && bytes[0] != '-' && bytes[0] != '.' && bytes[0] != '0';
  }

  void advance(PenState& pen) const {
    if (pen.col + 1 >= term_cols_) {
      if (caps_.am && caps_.xenl) pen.pending_wrap = true;
      else pen.pos_known = false;
    } else {
      ++pen.col;
    }
  }

  int index(int r, int c) const { return r * SCREEN_COLS + c; }

  // REP may run on from the last column into the next row: where it wraps as text does,
  // and the screen's rows are the terminal's (as wide as the screen, at its left).
  bool repeat_wraps() const {
    return caps_.rep_wraps && caps_.am && caps_.xenl && left_ == 0 && term_cols_ == SCREEN_COLS;
  }

  // Clears the terminal, to the colour of the commonest blank when that pays.
  void clear_for(const std::array<Look, SCREEN_CELLS>& want, std::string& out) {
    if (pen_.shifted) out += table_.shift_out;
    pen_ = PenState{};
    out += table_.designate;
    out += caps_.sgr0;
    pen_.style_known = true;
    Look fill = blank_look(TermStyle{});
    const bool whole_terminal = left_ == 0 && top_ == 0 && term_cols_ == SCREEN_COLS && term_rows_ == shown_rows_;
    if (whole_terminal && caps_.bce && caps_.ansi_sgr) {
      std::vector<std::pair<Look, int>> counts;
      for (int r = first_row_; r < first_row_ + shown_rows_; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) {
          const Look& l = want[static_cast<std::size_t>(index(r, c))];
          if (l.ch != ' ' || l.style.reverse) continue;
          auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == l; });
          if (it == counts.end()) counts.emplace_back(l, 1);
          else ++it->second;
        }
      int best = 0;
      for (const auto& [l, n] : counts)
        if (n > best) best = n, fill = l;
      if (fill.style.bg >= 0) {
        TermStyle s;
        s.bg = fill.style.bg;
        sgr(pen_, s, out);
        pen_.style = s;
      }
    }
    out += caps_.ansi_cursor ? std::string("\x1b[H\x1b[J") : caps_.clear;
    pen_.row = pen_.col = 0;
    pen_.pos_known = true;
    shown_.fill(fill);
    valid_ = true;
  }

  // For a blank: the first cell after the run of blanks like it, when that is text.
  const Look* text_after(const std::array<Look, SCREEN_CELLS>& want, int r, int c) const {
    const Look& blank = want[static_cast<std::size_t>(index(r, c))];
    if (blank.ch != ' ') return nullptr;
    for (int k = c + 1; k < SCREEN_COLS; ++k) {
      const Look& l = want[static_cast<std::size_t>(index(r, k))];
      if (!(l == blank)) return l.ch == ' ' ? nullptr : &l;
    }
    return nullptr;
  }

  void paint_row(const std::array<Look, SCREEN_CELLS>& want, int r, std::string& out) {
    const int trow = top_ + (r - first_row_);
    auto changed = [&](int c) { return !(want[static_cast<std::size_t>(index(r, c))] == shown_[static_cast<std::size_t>(index(r, c))]); };
    auto next_changed = [&](int from) {
      while (from < SCREEN_COLS && !changed(from)) ++from;
      return from;
    };
    // Erasing to the end of the row works when the erase colour is the row's own and
    // nothing right of the screen would take it.
    auto can_erase_rest = [&](int c) {
      const Look& l = want[static_cast<std::size_t>(index(r, c))];
      if (l.ch != ' ' || l.style.reverse || caps_.el.empty() || !caps_.ansi_sgr) return false;
      if (l.style.bg >= 0 && (!caps_.bce || left_ + SCREEN_COLS != term_cols_)) return false;
      for (int k = c + 1; k < SCREEN_COLS; ++k)
        if (!(want[static_cast<std::size_t>(index(r, k))] == l)) return false;
      return true;
    };
    int c = next_changed(0);
    while (c < SCREEN_COLS) {
      move_to(pen_, trow, left_ + c, out);
      if (can_erase_rest(c)) {
        int changes = 0;
        for (int k = c; k < SCREEN_COLS; ++k) changes += changed(k) ? 1 : 0;
        if (changes >= 3) {
          const Look& l = want[static_cast<std::size_t>(index(r, c))];
          set_blank_style(pen_, l, out);
          out += caps_.el;
          for (int k = c; k < SCREEN_COLS; ++k) shown_[static_cast<std::size_t>(index(r, k))] = l;
          return;
        }
      }
      const Look& look = want[static_cast<std::size_t>(index(r, c))];
      put_cell(pen_, look, out, text_after(want, r, c));
      shown_[static_cast<std::size_t>(index(r, c))] = look;
      ++c;
      // A run of the same cell: REP repeats the last character. Only single bytes unless
      // the terminal is known to repeat UTF-8 as well: tmux (and so every terminal seen
      // through it) repeats nothing after UTF-8.
      if (caps_.ansi_rep && !pen_.pending_wrap &&
          (table_.glyph[look.ch].bytes.size() == 1 || caps_.rep_multibyte)) {
        // The run may go on over cells that already show it, and on a terminal as wide as
        // the screen, whose writing wraps, into the rows below: REP wraps as text does.
        const int start = index(r, c);
        const int limit = repeat_wraps() ? index(first_row_ + shown_rows_ - 1, SCREEN_COLS - 1) + 1 : index(r, SCREEN_COLS - 1) + 1;
        int n = 0;
        int last_changed = 0;
        while (start + n < limit && want[static_cast<std::size_t>(start + n)] == look) {
          ++n;
          if (!(shown_[static_cast<std::size_t>(start + n - 1)] == look)) last_changed = n;
        }
        n = last_changed;
        std::string rep;
        csi_n(rep, n, 'b');
        if (n > 0 && rep.size() < static_cast<std::size_t>(n) * table_.glyph[look.ch].bytes.size()) {
          out += rep;
          for (int k = 0; k < n; ++k) shown_[static_cast<std::size_t>(start + k)] = look;
          const int end = start + n;
          if (end > index(r, SCREEN_COLS)) {
            // Wrapped into the rows below: the row it stopped in is painted on from there
            // when its turn comes.
            if (end % SCREEN_COLS != 0) {
              pen_.row = top_ + (end / SCREEN_COLS - first_row_);
              pen_.col = end % SCREEN_COLS;
              pen_.pending_wrap = false;
            } else {
              pen_.row = top_ + (end / SCREEN_COLS - 1 - first_row_);
              pen_.col = term_cols_ - 1;
              pen_.pending_wrap = true;
            }
            return;
          }
          c += n;
          if (left_ + c >= term_cols_) {
            if (caps_.am && caps_.xenl) pen_.pending_wrap = true, pen_.col = term_cols_ - 1;
            else pen_.pos_known = false;
          } else {
            pen_.col = left_ + c;
          }
        }
      }
      // Over a gap of unchanged cells: write them again when that is cheaper than moving.
      const int j = next_changed(c);
      if (j >= SCREEN_COLS || j == c || pen_.pending_wrap || !pen_.pos_known) {
        c = j;
        continue;
      }
      const std::size_t move_cost = move_bytes(pen_, trow, left_ + j).size();
      PenState p = pen_;
      std::size_t write_cost = 0;
      std::string scratch;
      for (int k = c; k < j && write_cost <= move_cost; ++k) {
        put_cell(p, want[static_cast<std::size_t>(index(r, k))], scratch, text_after(want, r, k));
        write_cost = scratch.size();
      }
      if (write_cost <= move_cost) {
        for (int k = c; k < j; ++k) put_cell(pen_, want[static_cast<std::size_t>(index(r, k))], out, text_after(want, r, k));
      }
      c = j;
    }
  }

  struct Shown {
    std::array<Look, SCREEN_CELLS> cells;
    PenState pen;
  };

  // The first column of row r that changes, or -1.
  int first_change(const std::array<Look, SCREEN_CELLS>& want, int r) const {
    for (int c = 0; c < SCREEN_COLS; ++c)
      if (!(want[static_cast<std::size_t>(index(r, c))] == shown_[static_cast<std::size_t>(index(r, c))])) return c;
    return -1;
  }

  bool pen_shows(const Look& look) const {
    if (!pen_.style_known) return false;
    return look.ch == ' ' ? blank_look(pen_.style) == look : pen_.style == look.style;
  }

  // A changed row, not the first, whose first changed cell the pen can write as it is;
  // -1 when there is none.
  int row_starting_in_pen(const std::array<Look, SCREEN_CELLS>& want) const {
    bool first = true;
    for (int r = first_row_; r < first_row_ + shown_rows_; ++r) {
      const int c = first_change(want, r);
      if (c < 0) continue;
      if (!first && pen_shows(want[static_cast<std::size_t>(index(r, c))])) return r;
      first = false;
    }
    return -1;
  }

  // The shown rows top to bottom (lead, when not -1, first), then the pen left in the
  // hinted colours when it is in neither.
  void paint_rows(const std::array<Look, SCREEN_CELLS>& want, int lead, std::string& out) {
    if (lead >= 0) paint_row(want, lead, out);
    for (int r = first_row_; r < first_row_ + shown_rows_; ++r)
      if (r != lead) paint_row(want, r, out);
    leave_pen_as_hinted(want, out);
  }

  // Only while the bar is to be seen: a menu may be put away right after its bar moved.
  void leave_pen_as_hinted(const std::array<Look, SCREEN_CELLS>& want, std::string& out) {
    if (!hint_.set || !caps_.ansi_sgr || !pen_.style_known) return;
    const TermStyle item = look_of(Cell{'x', hint_.item}).style;
    const TermStyle bar = look_of(Cell{'x', hint_.bar}).style;
    if (pen_.style == item || pen_.style == bar) return;
    const auto shows_bar = [&](const Look& l) { return l.ch != ' ' && l.style == bar; };
    if (std::none_of(want.begin() + index(first_row_, 0), want.begin() + index(first_row_ + shown_rows_, 0), shows_bar))
      return;
    sgr(pen_, item, out);
    pen_.style = item;
  }

  void place_cursor(const CursorState& cursor, std::string& out) {
    const bool on_screen = cursor.row >= first_row_ && cursor.row < first_row_ + shown_rows_ && cursor.col >= 0 &&
                           cursor.col < SCREEN_COLS;
    const bool visible = cursor.visible && on_screen;
    if (visible) {
      move_to(pen_, top_ + cursor.row - first_row_, left_ + cursor.col, out);
      if (cursor_shape_ != cursor.shape) {
        const std::string& shape = cursor.shape == CursorShape::Block ? caps_.cursor_block : caps_.cursor_underline;
        out += shape;
        if (!shape.empty()) shape_changed_ = true;
        cursor_shape_ = cursor.shape;
      }
    }
    if (cursor_visible_ != visible) {
      out += visible ? caps_.cnorm : caps_.civis;
      cursor_visible_ = visible;
    }
  }

  TermCaps caps_;
  ColorDepth depth_;
  GlyphTable table_;
  bool shape_changed_ = false;
  int term_rows_ = SCREEN_ROWS, term_cols_ = SCREEN_COLS;
  int first_row_ = 0, shown_rows_ = SCREEN_ROWS, top_ = 0, left_ = 0;
  bool valid_ = false;
  std::array<Look, SCREEN_CELLS> shown_{};
  PenState pen_;
  PenHint hint_;
  std::optional<bool> cursor_visible_;
  std::optional<CursorShape> cursor_shape_;
};


std::string terminal_restore_bytes(const TermCaps& caps, const std::string& line_set_off, int term_rows) {
  std::string r = line_set_off;
  r += caps.sgr0;
  if (caps.smcup.empty()) {
    r += caps.clear;
    r += cap_param(caps.cup, std::max(term_rows, 1) - 1, 0);
  }
  r += caps.cnorm;
  r += caps.rmkx;
  r += caps.rmcup;
  return r;
}

TermPainter::TermPainter(TermCaps caps, ColorDepth depth, bool utf8, bool no_utf8_acs)
    : impl_(std::make_unique<PainterImpl>(std::move(caps), depth, utf8, no_utf8_acs)) {}
TermPainter::~TermPainter() = default;
const TermCaps& TermPainter::caps() const { return impl_->caps(); }
const Glyph& TermPainter::glyph(std::uint8_t ch) const { return impl_->glyph(ch); }
const std::string& TermPainter::line_set_off() const { return impl_->line_set_off(); }
void TermPainter::set_geometry(int term_rows, int term_cols, int first_row, int shown_rows, int top, int left) {
  impl_->set_geometry(term_rows, term_cols, first_row, shown_rows, top, left);
}
void TermPainter::invalidate() { impl_->invalidate(); }
void TermPainter::set_pen_hint(const PenHint& hint) { impl_->set_pen_hint(hint); }
void TermPainter::paint(const ScreenImage& screen, const CursorState& cursor, std::string& out) {
  impl_->paint(screen, cursor, out);
}
void TermPainter::notice(std::string_view text, int cols, std::string& out) { impl_->notice(text, cols, out); }
void TermPainter::reset_pen(std::string& out) { impl_->reset_pen(out); }
bool TermPainter::cursor_shape_changed() const { return impl_->cursor_shape_changed(); }

}  // namespace zant
