// The outbound's message window: a message and a one-line answer.
#include "dialog/message_prompt.h"

#include "base/key_codes.h"
#include "base/text.h"
#include "dialog/menu_loop.h"
#include "dialog/message.h"
#include "kit/screen.h"
#include "kit/window.h"

namespace zant {

namespace {
constexpr int PROMPT_COLS = 48;
constexpr int LINE_FEED = 10;

// The answer, typed at cell pos of the window (row by row) and echoed there: at most
// size - 1 characters and only while the window has room, else a beep; Backspace takes
// the last one back. Enter, a LF or an extended key ends it as typed; Esc ends it with
// *cancelled set and nothing typed. Other control characters are never taken: an answer
// goes into a flow or request file line, where one would change what the mailer reads.
std::string read_answer(int pos, int total, int size, bool* cancelled) {
  std::string answer;
  const auto place = [&] { win_cursor_move(pos / PROMPT_COLS, pos % PROMPT_COLS); };
  place();
  for (;;) {
    int scan = 0;
    const int ch = key_read(&scan);
    if (ch == keys::ENTER.ch || ch == LINE_FEED || ch == 0 || (ch == keys::GREY && scan != 0)) return answer;
    if (ch == keys::ESC.ch) {
      *cancelled = true;
      return {};
    }
    if (ch == keys::BACKSPACE.ch) {
      if (answer.empty()) {
        beep();
        continue;
      }
      answer.pop_back();
      --pos;
      win_put_text(pos / PROMPT_COLS, pos % PROMPT_COLS, 1, " ", -1, -1, 4);
      place();
    } else if (ch >= 0x20 && ch != 0x7F && static_cast<int>(answer.size()) < size - 1 && pos < total) {
      const char c = static_cast<char>(ch);
      answer += c;
      win_put_text(pos / PROMPT_COLS, pos % PROMPT_COLS, 1, &c, -1, -1, 4);
      ++pos;
      place();
    } else {
      beep();
    }
  }
}

}  // namespace

std::string message_prompt(const std::string& message, int size, bool* cancelled) {
  bool esc = false;
  std::string text = message;
  clean_text(text, CT_REMOVE_CONTROL);
  const int rows = static_cast<int>(message.size() / PROMPT_COLS) + 1;

  BorderRecord border;
  border.type = BT_SINGLE | BT_TOP_CENTER;
  border.attr = 0x30;
  border.top_title = "[ Message ]";
  border.top_title_attr = 0x30;
  const WhereRecord where = window_at(15, 15);
  const WindowOwner owner(win_create(rows, PROMPT_COLS, 0x70));
  Window* win = owner.get();
  win_display(win, where, rows, PROMPT_COLS, 0, 0, border);
  win_write_tty(win, text.c_str(), static_cast<int>(text.size()), -1, -1, 0);

  win_select(win);
  std::string result = read_answer(static_cast<int>(text.size()), rows * PROMPT_COLS, size < 1 ? 1 : size, &esc);
  clean_text(result, CT_REMOVE_LEADING_WS | CT_REMOVE_TRAILING_WS);
  if (cancelled != nullptr) *cancelled = esc;
  return result;
}

}  // namespace zant
