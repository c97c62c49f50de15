#pragma once
// The main screen: shaded background, title and status lines, banner and main menu.
#include <functional>
#include <string>

#include "base/codepage.h"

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

// Screens reached from the main menu; each returns when the user leaves it. Until a
// screen exists its entry is null and choosing it leaves the main menu as it is.
struct MainMenuScreens {
  std::function<void()> options_menu;
  std::function<void()> outbound_screen;
  std::function<void()> event_screen;
  // A line of the banner below the credit: what zant assumed about the node's
  // characters (characters_note); empty, no line.
  std::string characters;
};

// "Screen in CP866, binkley.cfg in UTF-8": the node's code page and the configuration
// file's encoding, for the banner, when either is not the PC's own (a CP437 screen and a
// file in it); empty otherwise.
std::string characters_note(CodePage page, TextEncoding config_encoding, const std::string& config_name);

// Runs the main menu until the user quits; returns the exit status (0). The caller ends
// the program with it after the start-up state was restored.
int main_menu(const MainMenuScreens& screens);

}  // namespace zant
