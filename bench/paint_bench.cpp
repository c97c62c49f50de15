// Paint driver for the terminal backend's byte counts: draws a busy screen (the shaded
// desktop, a highlighted menu bar, two framed windows with shadows) and, for every key,
// moves the menu bar's highlight one item to the right, a change of one row. 'q' ends.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "kit/backend.h"
#include "term/terminal_backend.h"
#include "kit/screen.h"
#include "kit/window.h"

namespace {

// The blanks around each name belong to the label, so the highlight reaches one cell past the name
// on both sides.
constexpr const char* MENU_ITEMS[] = {" Options ", " Outbound ", " Events ", " Colours ", " Help ", " Quit "};
// Has to equal the number of strings above: the drawing loop indexes up to it and main wraps the
// highlight with it.
constexpr int MENU_COUNT = 6;

void draw_menu_bar(int current) {
  zant::screen_write(1, 0, 1, 79, "", 0, 0, 7, 0);
  // One blank per column gives the whole row the bar's colours; the labels are then written over
  // it, leaving the gaps between them filled.
  for (int col = 0; col < 80; ++col) zant::screen_write(1, col, 1, col, " ", 0, 0, 7, 0);
  int col = 2;
  for (int i = 0; i < MENU_COUNT; ++i) {
    // The end column is inclusive, hence len - 1. " Options " is 9 long and takes columns 2 to 10;
    // the next label starts at 2 + 9 + 2 = 13.
    const int len = static_cast<int>(std::strlen(MENU_ITEMS[i]));
    const bool bar = i == current;
    zant::screen_write(1, col, 1, col + len - 1, MENU_ITEMS[i], 0, bar ? 15 : 0, bar ? 1 : 7, 0);
    col += len + 2;
  }
}

// The caller owns the window returned and ends it with win_destroy.
zant::Window* open_window(int row, int col, int rows, int cols, zant::Attr attr, std::uint16_t type, const char* title,
                 const char* const* lines, int line_count) {
  zant::Window* w = zant::win_create(rows, cols, attr);
  zant::WhereRecord where;
  where.row = static_cast<std::int16_t>(row);
  where.col = static_cast<std::int16_t>(col);
  zant::BorderRecord border;
  border.type = type;
  border.attr = attr;
  border.top_title = title;
  border.top_title_attr = attr;
  border.shadow_cols = 2;
  border.shadow_rows = 1;
  border.shadow_attr = 0;
  zant::win_display(w, where, rows, cols, 0, 0, border);
  // The call names no window, so the lines go in right after w is displayed, before another window
  // opens.
  for (int i = 0; i < line_count; ++i) zant::win_put_text(i, 1, 0, lines[i], -1, -1, 0);
  return w;
}

}  // namespace

int main() {
  std::string error;
  std::unique_ptr<zant::Backend> backend = zant::open_terminal_backend(&error);
  if (!backend) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  zant::set_backend(backend.get());
  zant::cursor_hide(true);
  zant::cursor_move(0, 0);
  // 2000 cells are 25 rows of 80, the whole screen; the title, bottom line and menu bar are
  // written over the shade afterwards.
  zant::screen_put_char(0, 1, 177, 2000);
  zant::screen_write(0, 0, 0, 79,
                     "  ZANT 1.00                  Binkley Installation Utility                       ", 0, 0, 3, 0);
  zant::screen_write(24, 0, 24, 79,
                     "  Use the arrow keys to move the bar, Enter to choose, Esc to go back          ", 0, 0, 3, 0);
  draw_menu_bar(0);
  static const char* const MAIN_LINES[] = {"Binkley Installation", "Outbound Maintenance", "Event Editor",
                                           "Colour Editor", "Quit"};
  zant::Window* main_menu = open_window(5, 8, 7, 24, 0x17, 0x2050, " Main Menu ", MAIN_LINES, 5);
  // Row 1 is the second entry, "Outbound Maintenance", and columns 0 to 23 are the window's full
  // 24. This comes before the second window opens because no window is named here either.
  zant::win_attr_fill(nullptr, 1, 0, 1, 23, 1, 7, 0);
  static const char* const INFO_LINES[] = {"Node      2:250/10", "Outbound  C:\\BINK\\OUT\\", "Config    binkley.cfg",
                                           "Events    binkley.evt", "Help      ZANT.HLP", "",
                                           "Press F1 for help on any item."};
  zant::Window* info = open_window(10, 38, 9, 36, 0x71, 0x2041, " Node Information ", INFO_LINES, 7);
  int current = 0;
  for (;;) {
    int scan = 0;
    const int ch = zant::key_read(&scan);
    if (ch == 'q') break;
    // After the last item, (5 + 1) % 6 brings the highlight back to item 0.
    current = (current + 1) % MENU_COUNT;
    // Rewrites the entire row, although only the item left and the item reached end up with other
    // colours.
    draw_menu_bar(current);
  }
  zant::win_destroy(info);
  zant::win_destroy(main_menu);
  return 0;
}
