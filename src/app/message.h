#pragma once
// The message window for notices and yes/no questions, and window placement.
#include <string>

#include "screen/window.h"

namespace zant {

// The placement record for a screen position, on the display in use. One static record,
// overwritten by every call: callers copy it before the next call.
const WhereRecord& window_at(int row, int col);

// Shows text in the "Message Window", waits for one key and returns its character with
// A-Z turned into a-z (extended keys give 0). Works before any other screen exists.
int ask(const char* text);

// text, then on the next line of the message window the system's description of error.
std::string text_with_reason(const char* text, int error);

}  // namespace zant
