#include "app/message.h"

#include <cstring>

#include "base/key_codes.h"
#include "screen/screen.h"

namespace zant {

const WhereRecord& window_at(int row, int col) {
  static WhereRecord where;
  int mode = 0, cols = 0, page = 0;
  where.device = static_cast<std::int16_t>(video_mode_get(&mode, &cols, &page));
  where.page = static_cast<std::int16_t>(page);
  where.row = static_cast<std::int16_t>(row);
  where.col = static_cast<std::int16_t>(col);
  return where;
}

namespace {

// The message window's look is fixed: red on light grey, framed light grey on red. Shows
// the lines (the first wrapped, the second on the row after it) and waits for a key.
int message_window(const char* first, const char* second) {
  BorderRecord border;
  border.type = 65;
  border.attr = 0x47;
  border.top_title = "Message Window";
  border.top_title_attr = 0x47;
  const WhereRecord where = window_at(18, 10);

  Window* win = win_create(3, 60, 0x74);
  win_display(win, where, 3, 60, 0, 0, border);
  win_write_wrapped(0, first, -1, -1, 0);
  if (second != nullptr) {
    int row = 0;
    int col = 0;
    win_cursor(win, &row, &col);
    win_cursor_move(col == 0 && row > 0 ? row : row + 1, 0);
    win_write_wrapped(0, second, -1, -1, 0);
  }
  int scan = 0;
  int ch = key_read(&scan);
  win_remove(win);
  win_destroy(win);
  if (ch >= 'A' && ch <= 'Z') ch += 'a' - 'A';
  return ch;
}

}  // namespace

int ask(const char* text) { return message_window(text, nullptr); }

int ask_failure(const char* text, int error) {
  return message_window(text, error != 0 ? std::strerror(error) : nullptr);
}

void show_notices(const std::vector<std::string>& notices) {
  const std::string* skipping = nullptr;
  for (const std::string& text : notices) {
    if (skipping != nullptr && text == *skipping) continue;
    skipping = nullptr;
    if (ask(text.c_str()) == keys::ESC.ch) skipping = &text;
  }
}

}  // namespace zant
