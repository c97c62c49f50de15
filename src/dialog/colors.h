#pragma once
// The program's own window colours: eight text attributes chosen once at start-up (the
// colour set, or the monochrome one of /m), each with its role.
#include <array>
#include <cstdint>

namespace zant {

// The eight attributes; start-up fills them, the screens read them through window_color.
extern std::array<std::uint16_t, 8> color_table;

// What each entry colours.
enum class ColorRole : int {
  MainFrame = 0,     // the banner's and the main menu's frames
  MainWindow = 1,    // the banner and the main menu
  Menu = 2,          // the options menu, the forms, the list editors, the choice windows
  EditWindow = 3,    // the value edit windows, their frames, and the event window
  OptionsFrame = 6,  // the frames and titles of the options menu, the forms and the choice windows
};

inline int window_color(ColorRole role) { return color_table[static_cast<std::size_t>(role)]; }

}  // namespace zant
