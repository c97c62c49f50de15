#pragma once
// clean_text: in-place text clean-up used by the reader, the writer and the editors.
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

// White space is blank, TAB, LF, VT, FF and CR.
char* clean_text(char* text, int flags);
std::string& clean_text(std::string& text, int flags);

}  // namespace zant
