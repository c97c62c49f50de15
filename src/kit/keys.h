#pragma once
// Key names for scripts and tests (the key codes themselves are base/key_codes.h).
// One notation for scripts, tests and key maps: <esc> <ret> <tab> <s-tab> <up> <f1>
// <c-left> <a-x> and plain characters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/key_codes.h"

namespace zant {

// US-keyboard scan code of a character typed without Alt (letters, digits, punctuation,
// the Ctrl-letters 1-26, Enter, Tab, Esc, Backspace); 0 for characters no key types.
std::uint8_t scan_code_for_char(std::uint8_t ch);

// Scan code of an Alt-letter or Alt-digit (Alt-1..Alt-0 are 120..129); 0 if none.
std::uint8_t alt_scan_code(char letter_or_digit);

// Parses a key script: named keys in angle brackets, every other byte one printable key.
// Line ends are ignored so scripts may be split over lines; <lt> types '<' and <space> a blank.
// A UTF-8 character that the node's code page has above 127 (an accented letter, a
// box-drawing line) is one key of that character with scan code 0, as a terminal delivers
// it; one the code page lacks is keys::REFUSED; any other byte above 127 is taken as a
// character of the code page itself.
// Names are read without regard to case. A key without a name is <k-CH-SCAN> (decimal).
// Returns nullopt and sets error on an unknown name.
std::optional<std::vector<KeyEvent>> parse_key_script(std::string_view text, std::string* error = nullptr);

// One key in the notation: a name in angle brackets, or the printable character itself
// when it carries its own key's scan code; parse_key_script(key_name(k)) gives back k.
std::string key_name(KeyEvent key);

}  // namespace zant
