#pragma once
// The main screen: shaded background, title and status lines, banner and main menu.
#include <functional>
#include <string>

#include "base/codepage.h"

#include "dialog/desktop.h"

namespace zant {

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
