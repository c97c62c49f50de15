#pragma once
// clean_text: in-place text clean-up used by the reader, the writer and the editors.
#include <cstddef>
#include <string>

namespace zant {

// Flags as plain int constants, so they combine with other option bits without casts.
inline constexpr int CT_REMOVE_ALL_WS = 0x01;
inline constexpr int CT_REMOVE_LEADING_WS = 0x02;
inline constexpr int CT_REMOVE_TRAILING_WS = 0x04;
inline constexpr int CT_COLLAPSE_WS = 0x08;
inline constexpr int CT_KEEP_QUOTED = 0x10;
inline constexpr int CT_TO_UPPER = 0x20;
inline constexpr int CT_TO_LOWER = 0x40;
inline constexpr int CT_REMOVE_CONTROL = 0x80;

// White space: blank, TAB, LF, VT, FF and CR.
constexpr bool is_white(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
// Control characters: codes 0-31 and 127.
constexpr bool is_control(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 0x20 || code == 0x7F;
}
// Only a-z become A-Z (and A-Z a-z): comparisons without regard to case take no part of
// the locale.
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_ascii_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_ascii_letter(char c) { return is_ascii_upper(c) || is_ascii_lower(c); }

// White space is what is_white takes.
char* clean_text(char* text, int flags);
std::string& clean_text(std::string& text, int flags);

// The number of cells a text argument of the screen services holds: count 0 means the
// whole NUL-terminated text (with pairs, up to the first pair whose character is NUL); a
// count longer than a plain text stops at its NUL rather than reading past it. Pair data
// takes the count as given.
std::size_t text_cells(const char* text, int count, bool pairs);

}  // namespace zant
