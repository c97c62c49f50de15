#include "screen/curses_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "base/exit.h"
#include "screen/screen.h"
#include "screen/term_colors.h"
#include "screen/term_input.h"

namespace zant {

namespace {

// ---------------------------------------------------------------------------------------
// What the terminfo entry says, reduced to what the painter uses. Filled by
// load_term_caps() at the end of this file: <term.h> defines a macro for every capability
// name (lines, columns, bell, tab, ...), so it is included after all other code.

struct TermCaps {
  std::string smcup, rmcup, smkx, rmkx, civis, cnorm, sgr0, bold, rev, bel, clear, el;
  std::string enacs, smacs, rmacs, acsc;
  std::string cursor_block, cursor_underline, cursor_reset;  // DECSCUSR or empty
  // SGR parameters (the text between ESC [ and m) of each colour, when setaf/setab are
  // ANSI sequences; empty when the terminal has no such colours.
  std::array<std::string, 16> fg_param, bg_param;
  bool ansi_sgr = false;     // bold, rev, sgr0 and colours all ANSI SGR: combine them
  bool ansi_cursor = false;  // cup is ESC [ r ; c H, so the ANSI relative moves work too
  bool ansi_rep = false;     // rep is ESC [ n b (REP)
  bool bce = false, am = false, xenl = false, u8 = false;
  int colors = 0;
  std::vector<KeySequence> keys;
};

std::optional<TermCaps> load_term_caps(std::string* error);
std::string term_cup(int row, int col);  // through the terminfo entry's cup

// ---------------------------------------------------------------------------------------
// State shared with the signal handlers. Everything a handler needs to give the terminal
// back is prepared beforehand, so it only calls write(2) and tcsetattr(3).

constexpr int TTY_IN = 0;
constexpr int TTY_OUT = 1;

char g_restore_bytes[512];
std::size_t g_restore_length = 0;
// The cursor style reset, sent only when the program changed the style.
char g_restore_shape[64];
std::size_t g_restore_shape_length = 0;
volatile std::sig_atomic_t g_shape_changed = 0;
struct termios g_saved_termios;
volatile std::sig_atomic_t g_taken = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_continued = 0;
int g_wake_pipe[2] = {-1, -1};

constexpr int OTHER_SIGNALS[] = {SIGWINCH, SIGCONT, SIGTSTP};
struct sigaction g_old_actions[NSIG];

void write_all(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        struct pollfd p = {fd, POLLOUT, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      return;
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Gives the terminal back: main screen, cursor, modes. Async-signal-safe; idempotent.
void release_terminal() {
  if (!g_taken) return;
  g_taken = 0;
  if (g_shape_changed) write_all(TTY_OUT, g_restore_shape, g_restore_shape_length);
  write_all(TTY_OUT, g_restore_bytes, g_restore_length);
  ::tcsetattr(TTY_IN, TCSAFLUSH, &g_saved_termios);
}

void wake_main_loop() {
  if (g_wake_pipe[1] >= 0) {
    const int saved = errno;
    const char c = 0;
    [[maybe_unused]] ssize_t n = ::write(g_wake_pipe[1], &c, 1);
    errno = saved;
  }
}

void on_resize_signal(int) {
  g_resized = 1;
  wake_main_loop();
}

void on_continue_signal(int) {
  g_continued = 1;
  wake_main_loop();
}

void on_stop_signal(int) {
  const int saved = errno;
  const bool was_taken = g_taken != 0;
  release_terminal();
  ::raise(SIGSTOP);
  if (was_taken) g_continued = 1;  // take the terminal again once running
  wake_main_loop();
  errno = saved;
}

void install_handler(int sig, void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, &g_old_actions[sig]);
}

void restore_handler(int sig) { ::sigaction(sig, &g_old_actions[sig], nullptr); }

// Uses the monotonic clock, so a change of the system time cannot stretch or cut the decoder's
// deadlines. For example, 2 s and 345678901 ns give 2345.
std::int64_t now_ms() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// ---------------------------------------------------------------------------------------
// Glyphs: how each code page 437 byte is written to the terminal.

struct Glyph {
  std::string bytes;  // in the charset below
  bool line_set = false;  // a character of the DEC line-drawing set (shifted out)
  bool blank = false;     // shows nothing but its background
};

// Characters whose DEC special graphics form is the same glyph: (code page 437, DEC byte).
constexpr std::pair<std::uint8_t, char> DEC_SAME_GLYPH[] = {
    {177, 'a'}, {248, 'f'}, {241, 'g'}, {217, 'j'}, {191, 'k'}, {218, 'l'}, {192, 'm'},
    {197, 'n'}, {196, 'q'}, {195, 't'}, {180, 'u'}, {193, 'v'}, {194, 'w'}, {179, 'x'},
    {243, 'y'}, {242, 'z'}, {227, '{'}, {156, '}'}, {250, '~'},
};

// Without UTF-8, double and mixed lines become single ones and the shades the
// checkerboard: (code page 437, DEC byte).
constexpr std::pair<std::uint8_t, char> DEC_NEAREST_GLYPH[] = {
    {181, 'u'}, {182, 'u'}, {183, 'k'}, {184, 'k'}, {185, 'u'}, {186, 'x'}, {187, 'k'},
    {188, 'j'}, {189, 'j'}, {190, 'j'}, {198, 't'}, {199, 't'}, {200, 'm'}, {201, 'l'},
    {202, 'v'}, {203, 'w'}, {204, 't'}, {205, 'q'}, {206, 'n'}, {207, 'v'}, {208, 'v'},
    {209, 'w'}, {210, 'w'}, {211, 'm'}, {212, 'm'}, {213, 'l'}, {214, 'l'}, {215, 'n'},
    {216, 'n'}, {176, 'a'}, {178, 'a'},
};

// Plain ASCII for every code page 437 byte, for terminals that are not UTF-8.
constexpr std::string_view ASCII_STAND_IN =
    " oo****.ooomfdd*><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--24!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#_||-"
    "aBgpSsutFTOd8fen=+><()/~o..Vn2o ";
static_assert(ASCII_STAND_IN.size() == 256);

// ---------------------------------------------------------------------------------------
// The painter: keeps what the terminal shows and writes the cheapest bytes it finds to
// bring it to the new frame, only for cells that changed.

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

class Painter {
 public:
  Painter(const TermCaps& caps, ColorDepth depth, bool utf8) : caps_(caps), depth_(depth) {
    build_glyphs(utf8);
  }

  const Glyph& glyph(std::uint8_t ch) const { return glyphs_[ch]; }
  // What leaves the line-drawing set (empty when it is not used).
  const std::string& line_set_off() const { return shift_out_; }

  Look look_of(const Cell& cell) const {
    const TermStyle s = term_style_for(cell.attr, depth_);
    if (s.hide_text || glyphs_[cell.ch].blank) return blank_look(s);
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

  void paint(const ScreenImage& screen, const CursorState& cursor, std::string& out) {
    std::array<Look, SCREEN_CELLS> want;
    for (int i = 0; i < SCREEN_CELLS; ++i) want[static_cast<std::size_t>(i)] = look_of(screen.cells[static_cast<std::size_t>(i)]);
    if (!valid_) clear_for(want, out);
    for (int r = first_row_; r < first_row_ + shown_rows_; ++r) paint_row(want, r, out);
    place_cursor(cursor, out);
  }

  // Writes one line of text on a cleared terminal of cols columns (too small for the
  // screen); the text stops short of the last column so that it cannot wrap.
  void notice(std::string_view text, int cols, std::string& out) {
    if (pen_.shifted) out += shift_out_;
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
    if (pen_.shifted) out += shift_out_;
    pen_ = PenState{};
    cursor_visible_.reset();
    cursor_shape_.reset();
  }

 private:
  void build_glyphs(bool utf8) {
    // The DEC line-drawing set is shifted in with SO after designating it as G1: one
    // byte per switch. xterm's entry designates G0 instead (ESC ( 0), which works the
    // same but costs three bytes each way.
    const bool has_line_set = !caps_.acsc.empty() && !caps_.smacs.empty() && !caps_.rmacs.empty();
    if (has_line_set) {
      if (caps_.smacs == "\x1b(0" && caps_.rmacs == "\x1b(B") {
        shift_in_ = "\x0e";
        shift_out_ = "\x0f";
        designate_ = "\x1b)0";
      } else {
        shift_in_ = caps_.smacs;
        shift_out_ = caps_.rmacs;
        designate_ = caps_.enacs;
      }
    }
    auto acs_byte = [&](char name) -> std::optional<char> {
      for (std::size_t i = 0; i + 1 < caps_.acsc.size(); i += 2)
        if (caps_.acsc[i] == name) return caps_.acsc[i + 1];
      return std::nullopt;
    };
    // In UTF-8 the line-drawing set only saves bytes; terminals that garble it in UTF-8
    // mode say so with U8 (the Linux console, screen, tmux) or the user sets
    // NCURSES_NO_UTF8_ACS.
    const char* no_utf8_acs = std::getenv("NCURSES_NO_UTF8_ACS");
    const bool line_set_in_utf8 =
        has_line_set && !caps_.u8 && !(no_utf8_acs != nullptr && std::strcmp(no_utf8_acs, "0") != 0 && *no_utf8_acs);
    for (int c = 0; c < 256; ++c) {
      Glyph& g = glyphs_[static_cast<std::size_t>(c)];
      if (utf8) {
        g.bytes = c == 0 ? std::string(" ") : cp437_glyph_utf8(static_cast<std::uint8_t>(c));
      } else {
        g.bytes = std::string(1, ASCII_STAND_IN[static_cast<std::size_t>(c)]);
      }
      g.blank = c == 0 || c == ' ' || c == 0xFF;
      if (g.blank) g.bytes = " ";
    }
    auto use_line_set = [&](std::uint8_t c, char name) {
      if (auto b = acs_byte(name)) {
        glyphs_[c].bytes = std::string(1, *b);
        glyphs_[c].line_set = true;
      }
    };
    if (utf8 ? line_set_in_utf8 : has_line_set)
      for (const auto& [c, name] : DEC_SAME_GLYPH) use_line_set(c, name);
    if (!utf8 && has_line_set)
      for (const auto& [c, name] : DEC_NEAREST_GLYPH) use_line_set(c, name);
  }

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
    if (!caps_.ansi_cursor) return term_cup(row, col);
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
    std::string best = "\x1b[";
    if (c1) append_number(best, c1 + 1);
    best += 'G';
    auto consider = [&](std::string s) {
      if (s.size() < best.size()) best = std::move(s);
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
      consider(s);
      s = "\r";
      if (c1) csi_n(s, c1, 'C');
      consider(s);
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
    const Glyph& g = glyphs_[look.ch];
    const bool blank = look.ch == ' ';
    if (blank) {
      set_blank_style(pen, look, out, ahead);
    } else if (!(pen.style_known && pen.style == look.style)) {
      sgr(pen, look.style, out);
      pen.style = look.style;
      pen.style_known = true;
    }
    if (g.line_set && !pen.shifted) {
      out += shift_in_;
      pen.shifted = true;
    } else if (!g.line_set && pen.shifted && !same_in_line_set(g.bytes)) {
      out += shift_out_;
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

  // ASCII 0x20-0x5E look the same in the DEC line-drawing set.
  static bool same_in_line_set(const std::string& bytes) {
    return bytes.size() == 1 && bytes[0] >= 0x20 && bytes[0] <= 0x5E;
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

  // Clears the terminal, to the colour of the commonest blank when that pays.
  void clear_for(const std::array<Look, SCREEN_CELLS>& want, std::string& out) {
    if (pen_.shifted) out += shift_out_;
    pen_ = PenState{};
    out += designate_;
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
      // A run of the same cell: REP repeats the last character. Only single bytes:
      // tmux (and so every terminal seen through it) repeats nothing after UTF-8.
      if (caps_.ansi_rep && !pen_.pending_wrap && glyphs_[look.ch].bytes.size() == 1) {
        int n = 0;
        int last_changed = 0;
        while (c + n < SCREEN_COLS && want[static_cast<std::size_t>(index(r, c + n))] == look) {
          ++n;
          if (changed(c + n - 1)) last_changed = n;
        }
        n = last_changed;
        std::string rep;
        csi_n(rep, n, 'b');
        if (n > 0 && rep.size() < static_cast<std::size_t>(n)) {
          out += rep;
          for (int k = 0; k < n; ++k) shown_[static_cast<std::size_t>(index(r, c + k))] = look;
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

  void place_cursor(const CursorState& cursor, std::string& out) {
    const bool on_screen = cursor.row >= first_row_ && cursor.row < first_row_ + shown_rows_ && cursor.col >= 0 &&
                           cursor.col < SCREEN_COLS;
    const bool visible = cursor.visible && on_screen;
    if (visible) {
      move_to(pen_, top_ + cursor.row - first_row_, left_ + cursor.col, out);
      if (cursor_shape_ != cursor.shape) {
        const std::string& shape = cursor.shape == CursorShape::Block ? caps_.cursor_block : caps_.cursor_underline;
        out += shape;
        if (!shape.empty()) g_shape_changed = 1;
        cursor_shape_ = cursor.shape;
      }
    }
    if (cursor_visible_ != visible) {
      out += visible ? caps_.cnorm : caps_.civis;
      cursor_visible_ = visible;
    }
  }

  const TermCaps& caps_;
  ColorDepth depth_;
  std::array<Glyph, 256> glyphs_;
  std::string shift_in_, shift_out_, designate_;
  int term_rows_ = SCREEN_ROWS, term_cols_ = SCREEN_COLS;
  int first_row_ = 0, shown_rows_ = SCREEN_ROWS, top_ = 0, left_ = 0;
  bool valid_ = false;
  std::array<Look, SCREEN_CELLS> shown_{};
  PenState pen_;
  std::optional<bool> cursor_visible_;
  std::optional<CursorShape> cursor_shape_;
};

// ---------------------------------------------------------------------------------------

class TerminalBackend : public Backend {
 public:
  TerminalBackend(TermCaps caps, ColorDepth depth, bool utf8)
      : caps_(std::move(caps)),
        depth_(depth),
        painter_(caps_, depth, utf8),
        decoder_(caps_.keys, esc_delay_from_env(std::getenv("ESCDELAY")), utf8) {}

  ~TerminalBackend() override { close(); }
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  bool open(std::string* error) {
    if (::pipe(g_wake_pipe) != 0) {
      if (error) *error = std::string("cannot create a pipe: ") + std::strerror(errno);
      return false;
    }
    for (int fd : g_wake_pipe) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    build_restore_bytes();
    // Every signal that ends the process gives the terminal back first.
    set_terminal_release(release_terminal);
    install_exit_signal_handlers();
    install_handler(SIGWINCH, on_resize_signal, SA_RESTART);
    install_handler(SIGCONT, on_continue_signal, SA_RESTART);
    install_handler(SIGTSTP, on_stop_signal, SA_RESTART);
    static bool atexit_registered = false;
    if (!atexit_registered) {
      std::atexit(release_terminal);
      atexit_registered = true;
    }
    opened_ = true;
    take_terminal();
    return true;
  }

  void close() {
    if (!opened_) return;
    opened_ = false;
    std::string out;
    painter_.reset_pen(out);
    write_all(TTY_OUT, out.data(), out.size());
    release_terminal();
    set_terminal_release(nullptr);
    for (int sig : OTHER_SIGNALS) restore_handler(sig);
    for (int& fd : g_wake_pipe) {
      ::close(fd);
      fd = -1;
    }
  }

  void present(const ScreenImage& screen, const CursorState& cursor) override {
    screen_ = screen;
    cursor_ = cursor;
    // Set before the signal flags are handled, because that step may already draw the new frame.
    have_frame_ = true;
    handle_signal_flags();
    draw();
  }

  bool next_key(KeyEvent& key) override {
    for (;;) {
      handle_signal_flags();
      KeyEvent k;
      while (decoder_.next(k)) {
        if (k.ch == 3 && break_checking_) program_exit(EXIT_INTERRUPTED);
        if (k.ch == 26) {  // Ctrl-Z: suspend like a shell job
          suspend();
          continue;
        }
        if (showing_notice()) continue;  // see drop_keys_under_notice
        if (k == keys::CTRL_L && !ctrl_l_is_key()) {
          // Draw everything again: another program (wall, a kernel message) may have
          // written over the screen.
          painter_.invalidate();
          draw();
          continue;
        }
        key = k;
        return true;
      }
      wait_for_input(true);
    }
  }

  int flush_keys() override {
    handle_signal_flags();
    for (int reads = 0; reads < 64 && wait_for_input(false); ++reads) {
    }
    KeyEvent k;
    int n = 0;
    while (decoder_.next(k)) {
      if (k.ch == 3 && break_checking_) program_exit(EXIT_INTERRUPTED);
      ++n;
    }
    return n + decoder_.discard();
  }

  void beep() override {
    const std::string& bel = caps_.bel.empty() ? std::string("\a") : caps_.bel;
    write_all(TTY_OUT, bel.data(), bel.size());
  }

  bool has_color() const override { return depth_ != ColorDepth::Mono; }
  void set_break_checking(bool on) override { break_checking_ = on; }

 private:
  void build_restore_bytes() {
    std::string r;
    r += painter_.line_set_off();
    r += caps_.sgr0;
    r += caps_.cnorm;
    r += caps_.rmkx;
    r += caps_.rmcup;
    g_restore_length = std::min(r.size(), sizeof g_restore_bytes);
    std::memcpy(g_restore_bytes, r.data(), g_restore_length);
    g_restore_shape_length = std::min(caps_.cursor_reset.size(), sizeof g_restore_shape);
    std::memcpy(g_restore_shape, caps_.cursor_reset.data(), g_restore_shape_length);
  }

  void take_terminal() {
    // Keep the user's modes; after a stop from outside the terminal is still ours and
    // still raw, so what was saved first stays.
    struct termios saved;
    if (!g_taken && ::tcgetattr(TTY_IN, &saved) == 0) g_saved_termios = saved;
    struct termios raw = g_saved_termios;
    // Raw: every key comes as its bytes (Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q included),
    // and LF moves straight down (no output processing).
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(TTY_IN, TCSAFLUSH, &raw);
    g_taken = 1;
    const std::string enter = caps_.smcup + caps_.smkx;
    write_all(TTY_OUT, enter.data(), enter.size());
    painter_.invalidate();
    query_size();
  }

  void suspend() {
    std::string out;
    painter_.reset_pen(out);
    write_all(TTY_OUT, out.data(), out.size());
    release_terminal();
    ::raise(SIGSTOP);
    g_continued = 0;
    take_terminal();
    draw();
  }

  void handle_signal_flags() {
    if (g_continued) {
      g_continued = 0;
      std::string out;
      painter_.reset_pen(out);
      take_terminal();
      draw();
    }
    if (g_resized) {
      g_resized = 0;
      query_size();
      painter_.invalidate();
      draw();
    }
  }

  bool showing_notice() const { return notice_rows_ >= 0; }

  // Keys typed while the size notice hides the screen would act on what the user cannot
  // see: they are dropped as they come (Ctrl-C still ends the program, Ctrl-Z suspends).
  void drop_keys_under_notice() {
    bool stop = false;
    KeyEvent k;
    while (decoder_.next(k)) {
      if (k.ch == 3 && break_checking_) program_exit(EXIT_INTERRUPTED);
      if (k.ch == 26) stop = true;
    }
    if (stop) suspend();
  }

  void query_size() {
    struct winsize ws;
    if (::ioctl(TTY_OUT, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      rows_ = ws.ws_row;
      cols_ = ws.ws_col;
    }
  }

  void draw() {
    if (!g_taken) return;
    std::string out;
    if (cols_ < SCREEN_COLS || rows_ < SCREEN_ROWS - 1) {
      if (notice_rows_ != rows_ || notice_cols_ != cols_) {
        const std::string size = std::to_string(cols_) + "x" + std::to_string(rows_);
        std::string text = "zant needs a terminal of at least 80x24 (this one is " + size + ")";
        if (static_cast<int>(text.size()) >= cols_) text = "zant needs 80x24, not " + size;
        painter_.notice(text, cols_, out);
        notice_rows_ = rows_;
        notice_cols_ = cols_;
      }
    } else {
      notice_rows_ = notice_cols_ = -1;
      int first_row = 0;
      int shown = SCREEN_ROWS;
      if (rows_ < SCREEN_ROWS) {
        // 24 rows: most screens give up the title line, the outbound list its status line.
        shown = SCREEN_ROWS - 1;
        first_row = short_terminal_rows() == ShortTerminalRows::DropTitleRow ? 1 : 0;
      }
      if (first_row != first_row_) painter_.invalidate();
      first_row_ = first_row;
      painter_.set_geometry(rows_, cols_, first_row, shown, (rows_ - shown) / 2, (cols_ - SCREEN_COLS) / 2);
      if (have_frame_) painter_.paint(screen_, cursor_, out);
    }
    write_all(TTY_OUT, out.data(), out.size());
  }

  // Reads what the terminal sent; with block, waits until a key or a signal comes.
  // True when bytes came.
  bool wait_for_input(bool block) {
    int timeout = 0;
    if (block) {
      timeout = -1;
      if (auto d = decoder_.deadline()) timeout = static_cast<int>(std::max<std::int64_t>(0, *d - now_ms()));
    }
    struct pollfd fds[2] = {{TTY_IN, POLLIN, 0}, {g_wake_pipe[0], POLLIN, 0}};
    const int r = ::poll(fds, 2, timeout);
    if (r < 0) {
      if (errno == EINTR) return false;
      program_exit(1, std::string("zant: cannot read the terminal: ") + std::strerror(errno));
    }
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (::read(g_wake_pipe[0], drain, sizeof drain) > 0) {
      }
    }
    bool got = false;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[256];
      const ssize_t n = ::read(TTY_IN, buf, sizeof buf);
      if (n > 0) {
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), now_ms());
        got = true;
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal went away (hang-up without SIGHUP): end as SIGHUP would.
        release_terminal();
        program_exit(128 + SIGHUP);
      }
    }
    decoder_.advance(now_ms());
    if (got && showing_notice()) drop_keys_under_notice();
    if (!block) {
      // A lone Esc typed ahead counts as typed.
      decoder_.advance(std::numeric_limits<std::int64_t>::max() / 2);
    }
    return got;
  }

  TermCaps caps_;
  ColorDepth depth_;
  Painter painter_;
  KeyDecoder decoder_;
  bool opened_ = false;
  bool break_checking_ = true;
  ScreenImage screen_{};
  CursorState cursor_{};
  bool have_frame_ = false;
  int rows_ = SCREEN_ROWS, cols_ = SCREEN_COLS;
  // Matches neither possible first row (0 or 1), so the first full draw invalidates the painter.
  int first_row_ = -1;
  int notice_rows_ = -1, notice_cols_ = -1;
};

}  // namespace

std::unique_ptr<Backend> open_terminal_backend(std::string* error) {
  if (!::isatty(TTY_IN) || !::isatty(TTY_OUT)) {
    if (error) *error = "zant needs a terminal: standard input and output must be one";
    return nullptr;
  }
  if (g_taken) {
    if (error) *error = "the terminal is already in use";
    return nullptr;
  }
  std::setlocale(LC_ALL, "");
  const char* codeset = ::nl_langinfo(CODESET);
  const bool utf8 = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  auto caps = load_term_caps(error);
  if (!caps) return nullptr;
  const char* no_color = std::getenv("NO_COLOR");
  const bool has_color_strings = !caps->fg_param[0].empty() && !caps->bg_param[0].empty();
  ColorDepth depth = choose_color_depth(caps->colors, has_color_strings, no_color != nullptr && *no_color != '\0');
  if (depth == ColorDepth::Sixteen && caps->fg_param[15].empty()) depth = ColorDepth::Eight;
  auto backend = std::make_unique<TerminalBackend>(std::move(*caps), depth, utf8);
  if (!backend->open(error)) return nullptr;
  return backend;
}

}  // namespace zant

// ---------------------------------------------------------------------------------------
// terminfo, through ncursesw. Last in the file: <term.h> defines a macro for every
// capability name.

#include <curses.h>
#include <term.h>

namespace zant {
namespace {

std::string cap_string(const char* name) {
  char* s = ::tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

bool cap_flag(const char* name) { return ::tigetflag(const_cast<char*>(name)) > 0; }

int cap_number(const char* name) {
  const int n = ::tigetnum(const_cast<char*>(name));
  return n < 0 ? 0 : n;
}

std::string param_string(const std::string& cap, long p1, long p2 = 0) {
  if (cap.empty()) return {};
  char* s = ::tiparm(cap.c_str(), p1, p2);
  return s == nullptr ? std::string() : std::string(s);
}

// "ESC [ params m" -> params; empty when the string is something else.
std::string sgr_params(const std::string& s) {
  if (s.size() < 4 || s.compare(0, 2, "\x1b[") != 0 || s.back() != 'm') return {};
  const std::string p = s.substr(2, s.size() - 3);
  for (char c : p)
    if (!(c >= '0' && c <= '9') && c != ';') return {};
  return p;
}

std::string term_cup(int row, int col) { return param_string(cap_string("cup"), row, col); }

std::optional<TermCaps> load_term_caps(std::string* error) {
  int status = 0;
  if (::setupterm(nullptr, TTY_OUT, &status) != OK) {
    const char* term = std::getenv("TERM");
    if (error)
      *error = std::string("zant does not know the terminal type \"") + (term ? term : "") +
               "\" (set TERM to one terminfo knows, e.g. xterm-256color)";
    return std::nullopt;
  }
  if (cap_string("cup").empty()) {
    const char* term = std::getenv("TERM");
    if (error)
      *error = std::string("the terminal type \"") + (term ? term : "") +
               "\" cannot place the cursor, which zant needs (set TERM to the terminal's own type)";
    return std::nullopt;
  }
  TermCaps c;
  c.smcup = cap_string("smcup");
  c.rmcup = cap_string("rmcup");
  c.smkx = cap_string("smkx");
  c.rmkx = cap_string("rmkx");
  c.civis = cap_string("civis");
  c.cnorm = cap_string("cnorm");
  c.sgr0 = cap_string("sgr0");
  c.bold = cap_string("bold");
  c.rev = cap_string("rev");
  c.bel = cap_string("bel");
  c.clear = cap_string("clear");
  c.el = cap_string("el");
  c.enacs = cap_string("enacs");
  c.smacs = cap_string("smacs");
  c.rmacs = cap_string("rmacs");
  c.acsc = cap_string("acsc");
  const std::string ss = cap_string("Ss");
  if (!ss.empty()) {
    c.cursor_block = param_string(ss, 2);
    c.cursor_underline = param_string(ss, 4);
    c.cursor_reset = cap_string("Se");
    if (c.cursor_reset.empty()) c.cursor_reset = param_string(ss, 0);
  }
  c.bce = cap_flag("bce");
  c.am = cap_flag("am");
  c.xenl = cap_flag("xenl");
  c.u8 = cap_number("U8") > 0;
  c.colors = cap_number("colors");
  const std::string setaf = cap_string("setaf");
  const std::string setab = cap_string("setab");
  bool ansi_colors = !setaf.empty() && !setab.empty();
  for (int i = 0; i < 16 && i < c.colors; ++i) {
    c.fg_param[static_cast<std::size_t>(i)] = sgr_params(param_string(setaf, i));
    c.bg_param[static_cast<std::size_t>(i)] = sgr_params(param_string(setab, i));
    if (c.fg_param[static_cast<std::size_t>(i)].empty() || c.bg_param[static_cast<std::size_t>(i)].empty()) {
      if (i < 8) ansi_colors = false;
      c.fg_param[static_cast<std::size_t>(i)].clear();
      c.bg_param[static_cast<std::size_t>(i)].clear();
      if (i >= 8) break;
    }
  }
  if (!ansi_colors) {
    for (auto& p : c.fg_param) p.clear();
    for (auto& p : c.bg_param) p.clear();
  }
  const bool sgr0_plain = c.sgr0.find("\x1b[m") != std::string::npos || c.sgr0.find("\x1b[0m") != std::string::npos;
  c.ansi_sgr = sgr0_plain && c.bold == "\x1b[1m" && c.rev == "\x1b[7m";
  if (c.ansi_sgr) {
    // sgr0 may also reset the character set (xterm: ESC ( B); the painter tracks that
    // itself, so its own reset is the plain one.
    c.sgr0 = "\x1b[m";
  }
  c.ansi_cursor = cap_string("cup") == "\x1b[%i%p1%d;%p2%dH";
  c.ansi_rep = param_string(cap_string("rep"), 'x', 5) == "x\x1b[4b";
  if (c.clear.empty()) c.clear = c.ansi_cursor ? "\x1b[H\x1b[J" : "";

  struct KeyCap {
    const char* name;
    KeyEvent key;
  };
  static constexpr KeyCap KEY_CAPS[] = {
      {"kf1", keys::F1}, {"kf2", keys::F2}, {"kf3", keys::F3}, {"kf4", keys::F4},
      {"kf5", {0, 63}}, {"kf6", {0, 64}}, {"kf7", {0, 65}}, {"kf8", {0, 66}},
      {"kf9", {0, 67}}, {"kf10", keys::F10}, {"kf11", {0, 133}}, {"kf12", {0, 134}},
      {"khome", keys::HOME}, {"kend", keys::END}, {"kpp", keys::PGUP}, {"knp", keys::PGDN},
      {"kich1", keys::INS}, {"kdch1", keys::DEL}, {"kcuu1", keys::UP}, {"kcud1", keys::DOWN},
      {"kcub1", keys::LEFT}, {"kcuf1", keys::RIGHT}, {"kcbt", keys::SHIFT_TAB}, {"kent", keys::KP_ENTER},
      {"kLFT5", keys::CTRL_LEFT}, {"kRIT5", keys::CTRL_RIGHT}, {"kHOM5", keys::CTRL_HOME},
      {"kEND5", keys::CTRL_END}, {"kPRV5", {0, 132}}, {"kNXT5", {0, 118}},
  };
  for (const auto& k : KEY_CAPS) {
    std::string s = cap_string(k.name);
    if (!s.empty()) c.keys.push_back(KeySequence{std::move(s), k.key});
  }
  return c;
}

}  // namespace
}  // namespace zant
