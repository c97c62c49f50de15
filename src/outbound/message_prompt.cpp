// The outbound's message window: a message and a one-line answer.
#include <vector>

#include "app/message.h"
#include "base/text.h"
#include "outbound/outbound_screen.h"
#include "screen/window.h"

namespace zant {

namespace {
constexpr int PROMPT_COLS = 48;
}  // namespace

std::string message_prompt(const std::string& message, int size) {
  std::string text = message;
  clean_text(text, CT_REMOVE_CONTROL);
  // The height comes from the length before cleaning, with one row added after the division: 100
  // characters give 3 rows, and exactly 48 give 2.
  const int rows = static_cast<int>(message.size() / PROMPT_COLS) + 1;

  BorderRecord border;
  border.type = 0x41;
  border.attr = 0x30;
  border.top_title = "[ Message ]";
  border.top_title_attr = 0x30;
  const WhereRecord where = window_at(15, 15);
  Window* win = win_create(rows, PROMPT_COLS, 0x70);
  win_display(win, where, rows, PROMPT_COLS, 0, 0, border);
  win_write_tty(win, text.c_str(), static_cast<int>(text.size()), -1, -1, 0);

  // A size below 1 still gives one zeroed byte, so there is a buffer to pass on and a string to
  // read back.
  std::vector<char> answer(static_cast<std::size_t>(size < 1 ? 1 : size), '\0');
  int scan = 0;
  win_read_line(answer.data(), static_cast<int>(answer.size()), &scan);
  std::string result = answer.data();
  clean_text(result, CT_REMOVE_LEADING_WS | CT_REMOVE_TRAILING_WS);

  win_remove(win);
  win_destroy(win);
  return result;
}

void show_outbound_error(const char* operation, int error) {
  // The prompt serves as a pause here: the smallest buffer is asked for and whatever is answered
  // is dropped.
  message_prompt(outbound_error_text(operation, error), 1);
}

}  // namespace zant
