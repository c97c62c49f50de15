#include "kit/backend.h"

namespace zant {

bool break_checking_flag();  // screen.cpp

namespace {
Backend* g_backend = nullptr;
ShortTerminalRows g_short_rows = ShortTerminalRows::DropTitleRow;
}  // namespace

Backend* current_backend() { return g_backend; }

void set_backend(Backend* backend) {
  g_backend = backend;
  // A backend chosen after break_check_set still learns the program's setting.
  if (g_backend) g_backend->set_break_checking(break_checking_flag());
}

ShortTerminalRows short_terminal_rows() { return g_short_rows; }
void set_short_terminal_rows(ShortTerminalRows rows) { g_short_rows = rows; }

}  // namespace zant
