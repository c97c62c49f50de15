#pragma once
// The main screen: shaded background, title and status lines, banner and main menu.
#include <functional>

#include "dialog/desktop.h"

namespace zant {

// Screens reached from the main menu; each returns when the user leaves it. Until a
// screen exists its entry is null and choosing it leaves the main menu as it is.
struct MainMenuScreens {
  std::function<void()> options_menu;
  std::function<void()> outbound_screen;
  std::function<void()> event_screen;
};

// Runs the main menu until the user quits; returns the exit status (0). The caller ends
// the program with it after the start-up state was restored.
int main_menu(const MainMenuScreens& screens);

}  // namespace zant
