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

// One number for a key, character in the high byte and scan code in the low: the key
// of the key maps of the menus and the field editor.
constexpr std::uint16_t key_code(KeyEvent key) {
  return static_cast<std::uint16_t>((key.ch << 8) | key.scan);
}

namespace keys {
// The character an enhanced keyboard's grey cursor keys carry, with their keypad twin's scan.
constexpr std::uint8_t GREY = 224;
constexpr KeyEvent grey(KeyEvent keypad) { return KeyEvent{GREY, keypad.scan}; }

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
// Redraw the whole terminal everywhere, also where Ctrl-L is a key of its own.
constexpr KeyEvent CTRL_R{18, 19};
constexpr KeyEvent ALT_L{0, 38};
// Control characters with the scan code of their letter, and Alt-letters (character 0
// with the letter's scan code), that the field editor binds.
constexpr KeyEvent CTRL_A{1, 30};
constexpr KeyEvent CTRL_F{6, 33};
constexpr KeyEvent CTRL_H{8, 35};
constexpr KeyEvent CTRL_T{20, 20};
constexpr KeyEvent ALT_E{0, 18};
constexpr KeyEvent ALT_R{0, 19};
constexpr KeyEvent ALT_X{0, 45};
// Keys the terminal decoder knows although no screen binds them (yet).
constexpr KeyEvent F5{0, 63};
constexpr KeyEvent F6{0, 64};
constexpr KeyEvent F7{0, 65};
constexpr KeyEvent F8{0, 66};
constexpr KeyEvent F9{0, 67};
constexpr KeyEvent F11{0, 133};
constexpr KeyEvent F12{0, 134};
constexpr KeyEvent CTRL_PGUP{0, 132};
constexpr KeyEvent CTRL_PGDN{0, 118};
constexpr KeyEvent CTRL_UP{0, 141};
constexpr KeyEvent CTRL_DOWN{0, 145};
// The numeric keypad with Num Lock on (a terminal's application keypad mode).
constexpr KeyEvent KP_STAR{'*', 55};
constexpr KeyEvent KP_SLASH{'/', 224};
constexpr KeyEvent KP_DOT{'.', 83};
constexpr KeyEvent KP_0{'0', 82};
constexpr KeyEvent KP_1{'1', 79};
constexpr KeyEvent KP_2{'2', 80};
constexpr KeyEvent KP_3{'3', 81};
constexpr KeyEvent KP_4{'4', 75};
constexpr KeyEvent KP_5{'5', 76};
constexpr KeyEvent KP_6{'6', 77};
constexpr KeyEvent KP_7{'7', 71};
constexpr KeyEvent KP_8{'8', 72};
constexpr KeyEvent KP_9{'9', 73};
// Control keys the terminal backend acts on itself; they are compared by character, the
// scan code depending on the keyboard.
constexpr KeyEvent CTRL_C{3, 46};
constexpr KeyEvent CTRL_Z{26, 44};
// A character typed that the node's code page lacks: the backends beep at it and hand
// nothing on, so it is neither lost silently nor typed as something else.
constexpr KeyEvent REFUSED{0, 0xFF};
}  // namespace keys

}  // namespace zant
