// A small program for the terminal backend's end-to-end tests: draws a kit screen through
// the real terminal backend and shows every key it reads as "key CH/SCAN".
//   term_driver [--outbound] [--pid-file PATH]
// --outbound keeps rows 0-23 on a 24-row terminal (as the outbound list does).
// Keys: q ends with status 0; b switches Ctrl-Break checking off and on again.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "screen/backend.h"
#include "screen/curses_backend.h"
#include "screen/screen.h"
#include "screen/window.h"

int main(int argc, char** argv) {
  bool outbound = false;
  const char* pid_file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--outbound") == 0) outbound = true;
    else if (std::strcmp(argv[i], "--pid-file") == 0 && i + 1 < argc) pid_file = argv[++i];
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
  for (;;) {
    zant::win_select(keys_win);
    zant::cursor_hide(true);
    int scan = 0;
    const int ch = zant::key_read(&scan);
    ++count;
    char line[64];
    std::snprintf(line, sizeof line, "last key %d/%d         ", ch, scan);
    zant::win_put_text(0, 1, 0, line, -1, -1, 0);
    std::snprintf(line, sizeof line, "keys read %d  ", count);
    zant::win_put_text(1, 1, 0, line, -1, -1, 0);
    if (ch == 'q') break;
    if (ch == 'b') {
      breaking = !breaking;
      zant::break_check_set(1, breaking ? 1 : 0);
    }
  }
  zant::win_destroy(info);
  zant::win_destroy(keys_win);
  zant::screen_present();
  return 0;
}
