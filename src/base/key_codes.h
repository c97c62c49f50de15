#pragma once
// Key events as the PC BIOS delivers them: (character, scan code). Extended keys have
// character 0; the grey cursor keys of an enhanced keyboard have character 224 with the
// scan code of their keypad twin. Every room compares keys through these names.
#include <cstdint>

namespace zant {

struct KeyEvent {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

namespace keys {
constexpr KeyEvent ESC{27, 1};
constexpr KeyEvent ENTER{13, 28};
constexpr KeyEvent KP_ENTER{13, 224};
constexpr KeyEvent TAB{9, 15};
constexpr KeyEvent SHIFT_TAB{0, 15};
constexpr KeyEvent BACKSPACE{8, 14};
constexpr KeyEvent F1{0, 59};
constexpr KeyEvent F2{0, 60};
constexpr KeyEvent F3{0, 61};
constexpr KeyEvent F4{0, 62};
constexpr KeyEvent F10{0, 68};
constexpr KeyEvent HOME{0, 71};
constexpr KeyEvent UP{0, 72};
constexpr KeyEvent PGUP{0, 73};
constexpr KeyEvent LEFT{0, 75};
constexpr KeyEvent RIGHT{0, 77};
constexpr KeyEvent END{0, 79};
constexpr KeyEvent DOWN{0, 80};
constexpr KeyEvent PGDN{0, 81};
constexpr KeyEvent INS{0, 82};
constexpr KeyEvent DEL{0, 83};
constexpr KeyEvent CTRL_LEFT{0, 115};
constexpr KeyEvent CTRL_RIGHT{0, 116};
constexpr KeyEvent CTRL_END{0, 117};
constexpr KeyEvent CTRL_HOME{0, 119};
constexpr KeyEvent GREY_MINUS{'-', 74};
constexpr KeyEvent GREY_PLUS{'+', 78};
constexpr KeyEvent CTRL_L{12, 38};
}  // namespace keys

}  // namespace zant
