#pragma once
// The message window for notices and yes/no questions, and window placement.
#include <string>
#include <vector>

#include "dialog/help.h"
#include "kit/window.h"

namespace zant {

// The placement record for a screen position, on the display in use. One static record,
// overwritten by every call: callers copy it before the next call.
const WhereRecord& window_at(int row, int col);

// The help topic of the message window's questions and notices.
inline constexpr const char* QUESTION_TOPIC = "question";

// Shows text in the "Message Window", waits for one key and returns its character with
// A-Z turned into a-z (extended keys give 0). F1 is no answer: it shows the help topic
// (QUESTION_TOPIC when none is given) and the question waits on. Works before any other
// screen exists.
int ask(const char* text, const char* topic = nullptr);

// A failure the operator can act on: text (the program's message, "bad file") on the
// message window's first line and, on its next line, the system's description of error
// (an errno value; 0 shows text alone). Waits for one key and returns it as ask does.
int ask_failure(const char* text, int error);

// Shows notices one after another, each waiting for a key. Esc on one skips the notices
// after it that repeat its text (the reader's limit message of one list keyword comes once
// for every line too many); Enter or any other key shows the next one.
void show_notices(const std::vector<std::string>& notices);

}  // namespace zant
