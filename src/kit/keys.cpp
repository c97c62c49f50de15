#include "kit/keys.h"

#include <array>
#include <cctype>
#include <charconv>

#include "base/codepage.h"
#include "base/cp437.h"

namespace zant {
namespace {

// Scan codes of the US keyboard for the printable characters 0x20-0x7E; shifted and
// unshifted characters of one key share its code.
constexpr std::array<std::uint8_t, 95> PRINTABLE_SCAN = {
    57, 2,  40, 4,  5,  6,  8,  40, 10, 11, 9,  13, 51, 12, 52, 53,  // ' ' ! " # $ % & ' ( ) * + , - . /
    11, 2,  3,  4,  5,  6,  7,  8,  9,  10, 39, 39, 51, 13, 52, 53,  // 0-9 : ; < = > ?
    3,  30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24,  // @ A-O
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 26, 43, 27, 7,  12,  // P-Z [ \ ] ^ _
    41, 30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24,  // ` a-o
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 26, 43, 27, 41,      // p-z { | } ~
};

std::uint8_t letter_scan(char letter) { return PRINTABLE_SCAN[static_cast<std::size_t>(letter - ' ')]; }

struct NamedKey {
  std::string name;
  KeyEvent key;
};

// The one table of key names; key_name prints the first entry that matches a key, so
// a name listed earlier wins.
std::vector<NamedKey> build_names() {
  using keys::grey;
  std::vector<NamedKey> t = {
      {"esc", keys::ESC},
      {"ret", keys::ENTER},
      {"kp-ret", keys::KP_ENTER},
      {"tab", keys::TAB},
      {"s-tab", keys::SHIFT_TAB},
      {"bs", keys::BACKSPACE},
      {"space", {' ', scan_code_for_char(' ')}},
      {"lt", {'<', scan_code_for_char('<')}},
      {"home", keys::HOME},
      {"up", keys::UP},
      {"pgup", keys::PGUP},
      {"left", keys::LEFT},
      {"right", keys::RIGHT},
      {"end", keys::END},
      {"down", keys::DOWN},
      {"pgdn", keys::PGDN},
      {"ins", keys::INS},
      {"del", keys::DEL},
      {"c-left", keys::CTRL_LEFT},
      {"c-right", keys::CTRL_RIGHT},
      {"c-end", keys::CTRL_END},
      {"c-pgdn", keys::CTRL_PGDN},
      {"c-home", keys::CTRL_HOME},
      {"c-pgup", keys::CTRL_PGUP},
      {"kp-minus", keys::GREY_MINUS},
      {"kp-plus", keys::GREY_PLUS},
      {"g-home", grey(keys::HOME)},
      {"g-up", grey(keys::UP)},
      {"g-pgup", grey(keys::PGUP)},
      {"g-left", grey(keys::LEFT)},
      {"g-right", grey(keys::RIGHT)},
      {"g-end", grey(keys::END)},
      {"g-down", grey(keys::DOWN)},
      {"g-pgdn", grey(keys::PGDN)},
      {"g-ins", grey(keys::INS)},
      {"g-del", grey(keys::DEL)},
  };
  // The BIOS numbers the function keys in four runs: F1-F10 plain, shifted, with Ctrl and
  // with Alt, then F11 and F12 in the same four ways.
  for (int i = 0; i < 12; ++i) {
    const std::string n = std::to_string(i + 1);
    const auto plain = static_cast<std::uint8_t>(i < 10 ? 59 + i : 133 + (i - 10));
    const auto shift = static_cast<std::uint8_t>(i < 10 ? 84 + i : 135 + (i - 10));
    const auto ctrl = static_cast<std::uint8_t>(i < 10 ? 94 + i : 137 + (i - 10));
    const auto alt = static_cast<std::uint8_t>(i < 10 ? 104 + i : 139 + (i - 10));
    t.push_back({"f" + n, {0, plain}});
    t.push_back({"s-f" + n, {0, shift}});
    t.push_back({"c-f" + n, {0, ctrl}});
    t.push_back({"a-f" + n, {0, alt}});
  }
  for (char c = 'a'; c <= 'z'; ++c) {
    t.push_back({std::string("c-") + c, {static_cast<std::uint8_t>(c - 'a' + 1), letter_scan(c)}});
    t.push_back({std::string("a-") + c, {0, letter_scan(c)}});
  }
  for (char d = '0'; d <= '9'; ++d) t.push_back({std::string("a-") + d, {0, alt_scan_code(d)}});
  return t;
}

const std::vector<NamedKey>& names() {
  static const std::vector<NamedKey> table = build_names();
  return table;
}

// Any key the table has no name for is written <k-CH-SCAN> (decimal), so every key
// event survives a round trip through the notation.
std::optional<KeyEvent> parse_raw(std::string_view name) {
  if (name.substr(0, 2) != "k-") return std::nullopt;
  name.remove_prefix(2);
  const auto dash = name.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  unsigned ch = 0, scan = 0;
  const auto a = std::from_chars(name.data(), name.data() + dash, ch);
  const auto b = std::from_chars(name.data() + dash + 1, name.data() + name.size(), scan);
  if (a.ec != std::errc{} || a.ptr != name.data() + dash || b.ec != std::errc{} ||
      b.ptr != name.data() + name.size() || ch > 255 || scan > 255)
    return std::nullopt;
  return KeyEvent{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)};
}

// A script written in a UTF-8 editor holds the PC's upper characters (accented letters,
// box drawing) as UTF-8 sequences; the one at text[i], when it is one, is that key as the
// terminal delivers it: the node's code page's character, or keys::REFUSED when the code
// page lacks it. Returns the sequence's length, 0 when there is none (the byte is then
// taken as a character of the code page itself).
std::size_t utf8_upper_key(std::string_view text, std::size_t i, KeyEvent& key) {
  char32_t cp = 0;
  const std::size_t length = utf8_decode(text, i, &cp);
  if (length < 2) return 0;
  const auto ch = unicode_to_codepage(node_codepage(), cp);
  if (!ch) {
    key = keys::REFUSED;
    return length;
  }
  if (*ch < 0x80) return 0;  // the pictures of the control codes are not typed
  key = KeyEvent{*ch, 0};
  return length;
}

}  // namespace

std::uint8_t scan_code_for_char(std::uint8_t ch) {
  switch (ch) {
    case 8: return 14;
    case 9: return 15;
    case 13: return 28;
    case 27: return 1;
    default: break;
  }
  if (ch >= 1 && ch <= 26) return letter_scan(static_cast<char>('a' + ch - 1));
  if (ch >= 0x20 && ch <= 0x7E) return PRINTABLE_SCAN[ch - 0x20];
  return 0;
}

std::uint8_t alt_scan_code(char letter_or_digit) {
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(letter_or_digit)));
  if (c >= 'a' && c <= 'z') return letter_scan(c);
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + (c - '1'));
  if (c == '0') return 129;
  return 0;
}

std::optional<std::vector<KeyEvent>> parse_key_script(std::string_view text, std::string* error) {
  std::vector<KeyEvent> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') continue;
    if (c != '<') {
      KeyEvent upper;
      if (const std::size_t length = utf8_upper_key(text, i, upper); length > 0) {
        out.push_back(upper);
        i += length - 1;
        continue;
      }
      const auto ch = static_cast<std::uint8_t>(c);
      out.push_back({ch, scan_code_for_char(ch)});
      continue;
    }
    const auto close = text.find('>', i + 1);
    if (close == std::string_view::npos) {
      if (error) *error = "unterminated key name at offset " + std::to_string(i);
      return std::nullopt;
    }
    std::string name(text.substr(i + 1, close - i - 1));
    for (char& n : name) n = static_cast<char>(std::tolower(static_cast<unsigned char>(n)));
    std::optional<KeyEvent> key;
    for (const auto& entry : names()) {
      if (entry.name == name) {
        key = entry.key;
        break;
      }
    }
    if (!key) key = parse_raw(name);
    if (!key) {
      if (error) *error = "unknown key name <" + name + ">";
      return std::nullopt;
    }
    out.push_back(*key);
    i = close;
  }
  return out;
}

std::string key_name(KeyEvent key) {
  // A printable character that carries its own key's scan code is written as itself.
  if (key.ch > 0x20 && key.ch < 0x7F && key.ch != '<' && key.scan == scan_code_for_char(key.ch))
    return std::string(1, static_cast<char>(key.ch));
  for (const auto& entry : names())
    if (entry.key == key) return "<" + entry.name + ">";
  return "<k-" + std::to_string(key.ch) + "-" + std::to_string(key.scan) + ">";
}

}  // namespace zant
