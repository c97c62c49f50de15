#pragma once
// Key events as the PC BIOS delivers them: (character, scan code). Extended keys have
// character 0; the grey cursor keys of an enhanced keyboard have character 224.
// One notation for scripts, tests and key maps: <esc> <ret> <tab> <s-tab> <up> <f1>
// <c-left> <a-x> and plain characters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// US-keyboard scan code of a character typed without Alt (letters, digits, punctuation,
// the Ctrl-letters 1-26, Enter, Tab, Esc, Backspace); 0 for characters no key types.
std::uint8_t scan_code_for_char(std::uint8_t ch);

// Scan code of an Alt-letter or Alt-digit (Alt-1..Alt-0 are 120..129); 0 if none.
std::uint8_t alt_scan_code(char letter_or_digit);

// Parses a key script: named keys in angle brackets, every other byte one printable key.
// Line ends are ignored so scripts may be split over lines; <lt> types '<' and <space> a blank.
// A UTF-8 character that code page 437 has above 127 (an accented letter, a box-drawing
// line) is one key of that CP437 character with scan code 0, as a terminal delivers it;
// any other byte above 127 is taken as a CP437 character itself.
// Names are read without regard to case. A key without a name is <k-CH-SCAN> (decimal).
// Returns nullopt and sets error on an unknown name.
std::optional<std::vector<KeyEvent>> parse_key_script(std::string_view text, std::string* error = nullptr);

// One key in the notation: a name in angle brackets, or the printable character itself
// when it carries its own key's scan code; parse_key_script(key_name(k)) gives back k.
std::string key_name(KeyEvent key);

}  // namespace zant
