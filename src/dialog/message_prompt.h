#pragma once
// The outbound screens' message window: a message and a one-line answer.
#include <string>

namespace zant {

// Shows message in the message window and reads an answer of at most size - 1 characters
// at its end (size 1: nothing can be typed; Enter or an extended key goes on). The answer
// comes back without the blanks around it. Esc gives an empty answer and sets *cancelled
// (when given); no control character is ever taken into an answer.
std::string message_prompt(const std::string& message, int size, bool* cancelled = nullptr);

}  // namespace zant
