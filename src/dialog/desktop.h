#pragma once
// The main screen's desktop: the shaded background and the title and status lines that
// every screen shows or puts back.

namespace zant {

// Screen row 24 while the main screen, the options menu and the forms are in use.
inline constexpr char status_line[] =
    "                     press F1 for help, ESC to back up                          ";
// Screen row 0: the program's name and version and a credit.
inline constexpr char title_line[] =
    "                    ZANT Ver 1.00 by the zant developers                        ";
static_assert(sizeof status_line == 81 && sizeof title_line == 81, "both fill one 80-column row");

// The main screen's background: every cell the shaded pattern, the cursor at the top left.
void paint_desktop();
// Rows 0 and 24 of the main screen: title_line and status_line, black on cyan.
void show_title_and_status();

}  // namespace zant
