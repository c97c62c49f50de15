/*
 * Runs the screen and keyboard on a real terminal: frames go through the painter to standard
 * output, and bytes from standard input go through the decoder to become keys. The last frame is
 * kept, so draw can repaint it after a resize, a stop or a redraw key without the caller's help.
 * The resize and continue flags are acted on in the main flow, when present, next_key or
 * flush_keys runs. open prepares the restore bytes before the terminal is taken; close gives it
 * back and then removes the job-signal handlers.
 */
#include "term/terminal_backend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "base/exit.h"
#include "base/locale_text.h"
#include "kit/screen.h"
#include "term/term_caps.h"
#include "term/term_colors.h"
#include "term/term_input.h"
#include "term/term_painter.h"
#include "term/term_restore.h"

namespace zant {

namespace {

std::int64_t now_ms() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // Monotonic, so a change of the wall clock cannot upset the decoder's deadlines: 12 s and
  // 345678901 ns give 12345.
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

constexpr std::uint8_t CTRL_C = keys::CTRL_C.ch;
constexpr std::uint8_t CTRL_Z = keys::CTRL_Z.ch;

class TerminalBackend : public Backend {
 public:
  TerminalBackend(TermCaps caps, ColorDepth depth, bool utf8)
      : depth_(depth),
        painter_(std::move(caps), depth, utf8, no_utf8_acs_from_env(std::getenv("NCURSES_NO_UTF8_ACS"))),
        decoder_(painter_.caps().keys, esc_delay_from_env(std::getenv("ESCDELAY")), utf8) {}

  ~TerminalBackend() override { close(); }
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  bool open(std::string* error) {
    if (!install_job_signal_handlers(error)) return false;
    query_size();
    // Built here because query_size leaves them alone while opened_ is false, and needed before
    // the terminal is taken.
    build_restore_bytes();
    // Every signal that ends the process gives the terminal back first.
    set_terminal_release(release_terminal);
    install_exit_signal_handlers();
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
    // Lowered first, so the destructor's call after an explicit close does nothing.
    opened_ = false;
    std::string out;
    painter_.reset_pen(out);
    write_all(TTY_OUT, out.data(), out.size());
    release_terminal();
    set_terminal_release(nullptr);
    remove_job_signal_handlers();
  }

  void set_pen_hint(const PenHint& hint) override { painter_.set_pen_hint(hint); }

  void present(const ScreenImage& screen, const CursorState& cursor) override {
    // Stored before the signal flags are handled, so a redraw they cause shows this frame and not
    // the last one.
    screen_ = screen;
    cursor_ = cursor;
    have_frame_ = true;
    handle_signal_flags();
    draw();
  }

  bool next_key(KeyEvent& key) override {
    for (;;) {
      handle_signal_flags();
      KeyEvent k;
      while (decoder_.next(k)) {
        if (k == KeyDecoder::REFUSED) {  // a character the node's code page lacks
          beep();
          continue;
        }
        if (k.ch == CTRL_C && break_checking_) program_exit(EXIT_INTERRUPTED);
        if (k.ch == CTRL_Z) {  // suspend like a shell job
          suspend();
          continue;
        }
        if (showing_notice()) continue;  // see drop_keys_under_notice
        if (is_redraw_key(k)) {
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
    // Takes at most 64 reads of 256 bytes, 16384 in all, so input that never pauses cannot hold
    // the caller here.
    for (int reads = 0; reads < 64 && wait_for_input(false); ++reads) {
    }
    KeyEvent k;
    int n = 0;
    while (decoder_.next(k)) {
      if (k.ch == CTRL_C && break_checking_) program_exit(EXIT_INTERRUPTED);
      ++n;
    }
    return n + decoder_.discard();
  }

  void beep() override {
    // Either branch yields a temporary string, which the reference keeps alive until the function
    // returns.
    const std::string& bel = painter_.caps().bel.empty() ? std::string("\a") : painter_.caps().bel;
    write_all(TTY_OUT, bel.data(), bel.size());
  }

  bool has_color() const override { return depth_ != ColorDepth::Mono; }
  void set_break_checking(bool on) override { break_checking_ = on; }

 private:
  // What gives the terminal back, for the size the terminal has now.
  void build_restore_bytes() {
    set_restore_bytes(terminal_restore_bytes(painter_.caps(), painter_.line_set_off(), rows_));
    set_restore_shape(painter_.caps().cursor_reset);
  }

  void take_terminal() {
    // Raw mode comes first: it raises the taken flag, so a signal during the write below already
    // gives the terminal back. The size is asked again because it may have changed during a stop.
    take_terminal_modes();
    const std::string enter = painter_.caps().smcup + painter_.caps().smkx;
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
    // SIGCONT has set the flag by now; left up, it would make handle_signal_flags take the
    // terminal a second time.
    take_continue_flag();
    take_terminal();
    draw();
  }

  void handle_signal_flags() {
    if (take_continue_flag()) {
      std::string out;
      painter_.reset_pen(out);
      take_terminal();
      draw();
    }
    if (take_resize_flag()) {
      query_size();
      painter_.invalidate();
      draw();
    }
  }

  void query_size() {
    struct winsize ws;
    // A failed call or a size of zero keeps the last known size. A new size also renews the
    // restore bytes, which depend on the number of rows.
    if (::ioctl(TTY_OUT, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        (ws.ws_row != rows_ || ws.ws_col != cols_)) {
      rows_ = ws.ws_row;
      cols_ = ws.ws_col;
      if (opened_) build_restore_bytes();
    }
  }

  bool showing_notice() const { return notice_rows_ >= 0; }

  // Keys typed while the size notice hides the screen would act on what the user cannot
  // see: they are dropped as they come (Ctrl-C still ends the program, Ctrl-Z suspends).
  void drop_keys_under_notice() {
    bool stop = false;
    KeyEvent k;
    while (decoder_.next(k)) {
      if (k.ch == CTRL_C && break_checking_) program_exit(EXIT_INTERRUPTED);
      if (k.ch == CTRL_Z) stop = true;
    }
    if (stop) suspend();
  }

  void draw() {
    if (!terminal_taken()) return;
    std::string out;
    if (cols_ < SCREEN_COLS || rows_ < SCREEN_ROWS - 1) {
      if (notice_rows_ != rows_ || notice_cols_ != cols_) {
        const std::string size = std::to_string(cols_) + "x" + std::to_string(rows_);
        std::string text = "zant needs a terminal of at least 80x24 (this one is " + size + ")";
        // The text has to be shorter than the width, as notice leaves the last column free. At
        // 60x20 the long text has 59 characters and fits; at 59x20 it has 59 too, and the short
        // one is used.
        if (static_cast<int>(text.size()) >= cols_) text = "zant needs 80x24, not " + size;
        painter_.notice(text, cols_, out);
        notice_rows_ = rows_;
        notice_cols_ = cols_;
      }
    } else {
      // -1 means that no notice is up, so keys reach the caller again and a later notice is drawn
      // anew.
      notice_rows_ = notice_cols_ = -1;
      int first_row = 0;
      int shown = SCREEN_ROWS;
      if (rows_ < SCREEN_ROWS) {
        // 24 rows: most screens give up the title line, the outbound list its status line.
        shown = SCREEN_ROWS - 1;
        first_row = short_terminal_rows() == ShortTerminalRows::DropTitleRow ? 1 : 0;
      }
      // Another first row shifts the content of the lines, so what the painter remembers no longer
      // holds. The start value -1 makes the first draw do this too.
      if (first_row != first_row_) painter_.invalidate();
      first_row_ = first_row;
      // Centres the screen: 30 rows by 100 columns give top (30 - 25) / 2 = 2 and left (100 - 80)
      // / 2 = 10.
      painter_.set_geometry(rows_, cols_, first_row, shown, (rows_ - shown) / 2, (cols_ - SCREEN_COLS) / 2);
      if (have_frame_) painter_.paint(screen_, cursor_, out);
      // Noted before the bytes are written, so a signal just after the write already sends the
      // shape reset.
      if (painter_.cursor_shape_changed()) note_cursor_shape_changed();
    }
    write_all(TTY_OUT, out.data(), out.size());
  }

  // Reads what the terminal sent; with block, waits until a key or a signal comes.
  // True when bytes came.
  bool wait_for_input(bool block) {
    int timeout = 0;
    if (block) {
      timeout = -1;
      // With a deadline of 5000 and the clock at 4980 the wait is 20 ms. A deadline already past
      // gives 0, as a negative timeout would wait for ever.
      if (auto d = decoder_.deadline()) timeout = static_cast<int>(std::max<std::int64_t>(0, *d - now_ms()));
    }
    struct pollfd fds[2] = {{TTY_IN, POLLIN, 0}, {wakeup_fd(), POLLIN, 0}};
    const int r = ::poll(fds, 2, timeout);
    if (r < 0) {
      if (errno == EINTR) return false;
      program_exit(1, std::string("zant: cannot read the terminal: ") + std::strerror(errno));
    }
    if (fds[1].revents & POLLIN) drain_wakeup();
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

  ColorDepth depth_;
  // Has to stay declared before decoder_, which is constructed from painter_.caps().
  TermPainter painter_;
  KeyDecoder decoder_;
  bool opened_ = false;
  bool break_checking_ = true;
  ScreenImage screen_{};
  CursorState cursor_{};
  // False until the first present; a draw caused by a signal before then has no frame to paint.
  bool have_frame_ = false;
  int rows_ = SCREEN_ROWS, cols_ = SCREEN_COLS;
  int first_row_ = -1;
  int notice_rows_ = -1, notice_cols_ = -1;
};

}  // namespace

std::unique_ptr<Backend> open_terminal_backend(std::string* error) {
  if (!::isatty(TTY_IN) || !::isatty(TTY_OUT)) {
    if (error) *error = "zant needs a terminal: standard input and output must be one";
    return nullptr;
  }
  if (terminal_taken()) {
    if (error) *error = "the terminal is already in use";
    return nullptr;
  }
  init_locale_charset();
  const bool utf8 = locale_is_utf8();
  auto caps = load_term_caps(nullptr, TTY_OUT, error);
  if (!caps) return nullptr;
  caps->rep_multibyte = caps->ansi_rep && rep_multibyte_from_env(std::getenv("XTERM_VERSION"), std::getenv("TMUX"),
                                                                    std::getenv("STY"));
  caps->rep_wraps = caps->rep_multibyte;
  caps->multiplexer = multiplexer_from_env(std::getenv("TERM"), std::getenv("TMUX"), std::getenv("STY"));
  const char* no_color = std::getenv("NO_COLOR");
  const bool has_color_strings = !caps->fg_param[0].empty() && !caps->bg_param[0].empty();
  // NO_COLOR counts only when it is set and not empty.
  ColorDepth depth = choose_color_depth(caps->colors, has_color_strings, no_color != nullptr && *no_color != '\0');
  // Sixteen colours need a foreground string for colour 15; without it the depth falls to eight.
  if (depth == ColorDepth::Sixteen && caps->fg_param[15].empty()) depth = ColorDepth::Eight;
  auto backend = std::make_unique<TerminalBackend>(std::move(*caps), depth, utf8);
  // A failed open leaves opened_ false, so the destructor's close returns at once.
  if (!backend->open(error)) return nullptr;
  return backend;
}

}  // namespace zant
