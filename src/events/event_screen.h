#pragma once
// The event screen: the lines of the event schedule in a window of one row per slot, each
// edited in place; F10 saves them and leaves, Esc leaves without saving.

namespace zant {

// Runs the screen until F10 or Esc; the main menu redraws what it needs afterwards.
void event_screen();

}  // namespace zant
