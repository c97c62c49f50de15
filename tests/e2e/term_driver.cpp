// A small program for the terminal backend's end-to-end tests: draws a kit screen through
// the real terminal backend and shows every key it reads as "key CH/SCAN".
//   term_driver [--outbound] [--pid-file PATH] [--dump PATH] [--hold-file PATH]
// --outbound keeps rows 0-23 on a 24-row terminal (as the outbound list does).
// --hold-file creates PATH at the start and removes it on the way out, as the program does
// with a temporary save file.
// Keys: q ends with status 0; b switches Ctrl-Break checking off and on again; l makes Ctrl-L
// a key (a ScopedCtrlLKey) and a redraw request again; c shows and
// hides a block cursor in the keys window (row 2, column 5); r scatters
// random blocks of text and colours over the screen and, with --dump, writes the screen it
// meant to show (a count, 25 rows of UTF-8 text, 25 rows of attribute bytes in hex); g draws
// all 256 codes, 32 a row, on rows 15-22 from column 0 (and dumps like r); d ends with a
// fatal diagnostic as the heap wrappers do (status 1, one line on standard error); h (when
// built with the heap wrappers) makes a checked allocation fail, the real diagnostic path.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#ifdef ZANT_DRIVER_HEAP
#include "base/heap.h"
#endif
#include "kit/backend.h"
#include "base/cp437.h"
#include "term/terminal_backend.h"
#include "base/exit.h"
#include "kit/screen.h"
#include "kit/window.h"

namespace {

std::uint32_t g_random = 12345;

int next_random(int n) {
  g_random = g_random * 1103515245u + 12345u;
  return static_cast<int>((g_random >> 16) % static_cast<std::uint32_t>(n));
}

// Blocks of one character and colour, of text runs and of single cells: runs for REP, gaps
// for the painter's skips, line-drawing and UTF-8 characters side by side.
void scatter() {
  static const std::uint8_t CHARS[] = {' ', 'a', 'q', 'x', '_', '~', 'Z', 177, 176, 196, 179, 205, 186,
                                       201, 218, 0x82, 0xFB, 0, 0xFF, 1, 250, 248};
  zant::ScreenImage& screen = zant::physical_screen();
  const int blocks = 1 + next_random(6);
  for (int b = 0; b < blocks; ++b) {
    const int top = next_random(25), left = next_random(80);
    const int rows = 1 + next_random(4), cols = 1 + next_random(next_random(2) ? 80 : 6);
    const std::uint8_t ch = CHARS[next_random(sizeof CHARS)];
    const auto attr = static_cast<zant::Attr>(next_random(256));
    const bool mixed = next_random(3) == 0;
    for (int r = top; r < top + rows && r < 25; ++r)
      for (int c = left; c < left + cols && c < 80; ++c) {
        zant::Cell& cell = screen.at(r, c);
        cell.ch = mixed ? CHARS[next_random(sizeof CHARS)] : ch;
        cell.attr = mixed && next_random(2) ? static_cast<zant::Attr>(next_random(256)) : attr;
      }
  }
}

// Written beside and renamed, so a reader never sees half a dump.
void dump(const char* path, int count) {
  const std::string temp = std::string(path) + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "w");
  if (!f) return;
  std::fprintf(f, "%d\n", count);
  const zant::ScreenImage& screen = zant::physical_screen();
  for (int r = 0; r < 25; ++r) {
    std::string line;
    for (int c = 0; c < 80; ++c) line += zant::cp437_glyph_utf8(screen.at(r, c).ch);
    std::fprintf(f, "%s\n", line.c_str());
  }
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) std::fprintf(f, "%02x", screen.at(r, c).attr);
    std::fprintf(f, "\n");
  }
  std::fclose(f);
  std::rename(temp.c_str(), path);
}

// Codes 0-255 in order, 32 to a row, yellow on blue.
void all_codes() {
  zant::ScreenImage& screen = zant::physical_screen();
  for (int code = 0; code < 256; ++code) {
    zant::Cell& cell = screen.at(15 + code / 32, code % 32);
    cell.ch = static_cast<std::uint8_t>(code);
    cell.attr = 0x1E;
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool outbound = false;
  const char* pid_file = nullptr;
  const char* dump_file = nullptr;
  const char* hold_file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--outbound") == 0) outbound = true;
    else if (std::strcmp(argv[i], "--pid-file") == 0 && i + 1 < argc) pid_file = argv[++i];
    else if (std::strcmp(argv[i], "--dump") == 0 && i + 1 < argc) dump_file = argv[++i];
    else if (std::strcmp(argv[i], "--hold-file") == 0 && i + 1 < argc) hold_file = argv[++i];
  }
  if (hold_file != nullptr) {
    if (FILE* f = std::fopen(hold_file, "w")) std::fclose(f);
    zant::register_exit_unlink(hold_file);
  }
  if (pid_file != nullptr) {
    if (FILE* f = std::fopen(pid_file, "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
    }
  }
  std::string error;
  std::unique_ptr<zant::Backend> backend = zant::open_terminal_backend(&error);
  if (!backend) {
    std::fprintf(stderr, "term_driver: %s\n", error.c_str());
    return 1;
  }
  zant::set_backend(backend.get());
  zant::break_check_set(1, 1);
  if (outbound) zant::set_short_terminal_rows(zant::ShortTerminalRows::DropStatusRow);

  zant::cursor_move(0, 0);
  zant::screen_put_char(0, 1, 177, 2000);
  zant::screen_write(0, 0, 0, 79, "TITLE ROW 0                                                                     ", 0,
                     0, 3, 0);
  zant::screen_write(24, 0, 24, 79, "STATUS ROW 24                                                                   ",
                     0, 0, 3, 0);
  zant::Window* keys_win = zant::win_create(3, 30, 0x1F);
  zant::WhereRecord where;
  where.row = 5;
  where.col = 10;
  zant::BorderRecord border;
  border.type = 0x2050;
  border.attr = 0x1F;
  border.top_title = " Keys ";
  border.top_title_attr = 0x1F;
  border.shadow_cols = 2;
  border.shadow_rows = 1;
  border.shadow_attr = 0;
  zant::win_display(keys_win, where, 3, 30, 0, 0, border);
  zant::win_put_text(0, 1, 0, "last key none", -1, -1, 0);

  zant::Window* info = zant::win_create(2, 24, 0x71);
  where.row = 12;
  where.col = 44;
  border.type = 0x41;
  border.attr = 0x71;
  border.top_title = " Info ";
  border.top_title_attr = 0x71;
  zant::win_display(info, where, 2, 24, 0, 0, border);
  zant::win_put_text(0, 1, 0, "blue on grey", -1, -1, 0);
  zant::win_put_text(1, 1, 0, "\xC9\xCD\xBB \xB0\xB1\xB2 \x82\x9A\xE1 \xFB", -1, -1, 0);

  int count = 0;
  bool breaking = true;
  bool cursor_shown = false;
  std::optional<zant::ScopedCtrlLKey> ctrl_l_key;
  for (;;) {
    zant::win_select(keys_win);
    if (cursor_shown) {
      zant::win_cursor_move(2, 5);
      zant::cursor_shape_set(0, 13);
    } else {
      zant::cursor_hide(true);
    }
    int scan = 0;
    const int ch = zant::key_read(&scan);
    ++count;
    char line[64];
    std::snprintf(line, sizeof line, "last key %d/%d         ", ch, scan);
    zant::win_put_text(0, 1, 0, line, -1, -1, 0);
    std::snprintf(line, sizeof line, "keys read %d  ", count);
    zant::win_put_text(1, 1, 0, line, -1, -1, 0);
    if (ch == 'q') break;
    if (ch == 'r') {
      scatter();
      zant::screen_present();
      if (dump_file != nullptr) dump(dump_file, count);
    }
    if (ch == 'g') {
      all_codes();
      zant::screen_present();
      if (dump_file != nullptr) dump(dump_file, count);
    }
    if (ch == 'd') zant::program_exit(1, "term_driver: fatal diagnostic after the terminal is given back");
#ifdef ZANT_DRIVER_HEAP
    if (ch == 'h') {
      zant::set_alloc_failure([](std::size_t) { return true; });
      zant::checked_alloc("term_driver", 1234, 64);
    }
#endif
    if (ch == 'c') cursor_shown = !cursor_shown;
    if (ch == 'l') {
      if (ctrl_l_key) ctrl_l_key.reset();
      else ctrl_l_key.emplace();
    }
    if (ch == 'b') {
      breaking = !breaking;
      zant::break_check_set(1, breaking ? 1 : 0);
    }
  }
  zant::win_destroy(info);
  zant::win_destroy(keys_win);
  zant::screen_present();
  zant::run_exit_hooks();
  return 0;
}
