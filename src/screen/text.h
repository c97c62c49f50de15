#pragma once
// clean_text: in-place text clean-up used by the reader, the writer and the editors.
#include <string>

namespace zant {

enum : int {
  CT_REMOVE_ALL_WS = 0x01,
  CT_REMOVE_LEADING_WS = 0x02,
  CT_REMOVE_TRAILING_WS = 0x04,
  CT_COLLAPSE_WS = 0x08,
  CT_KEEP_QUOTED = 0x10,
  CT_TO_UPPER = 0x20,
  CT_TO_LOWER = 0x40,
  CT_REMOVE_CONTROL = 0x80,
};

// White space is blank, TAB, LF, VT, FF and CR.
char* clean_text(char* text, int flags);
std::string& clean_text(std::string& text, int flags);

}  // namespace zant
