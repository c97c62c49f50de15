#pragma once
// The terminal backend: shows the 80x25 screen on a real terminal (described by its
// terminfo entry through ncursesw) and reads its keys.
#include <memory>
#include <string>

#include "kit/backend.h"

namespace zant {

// Takes the terminal: alternate screen, raw mode with flow control off, application
// keypad, and the terminal release of the exit layer (base/exit.h), so that every way out
// (normal end, fatal diagnostics, every signal that ends the process) gives the user's
// screen back. Ctrl-L redraws the whole screen unless a ScopedCtrlLKey lives.
// Destroying the backend gives the terminal back as well (doing so twice is harmless).
// Returns null and sets *error when standard input or output is not a terminal or the
// terminal type is unknown.
std::unique_ptr<Backend> open_terminal_backend(std::string* error);

}  // namespace zant
