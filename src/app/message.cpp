#include "app/message.h"

#include <cstring>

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

std::string text_with_reason(const char* text, int error) {
  std::string out = text;
  if (error != 0) {
    out += '\n';
    out += std::strerror(error);
  }
  return out;
}

int ask(const char* text) {
  // The message window's look is fixed: red on light grey, framed light grey on red.
  BorderRecord border;
  border.type = 65;
  border.attr = 0x47;
  border.top_title = "Message Window";
  border.top_title_attr = 0x47;
  const WhereRecord where = window_at(18, 10);

  Window* win = win_create(3, 60, 0x74);
  win_display(win, where, 3, 60, 0, 0, border);
  win_write_wrapped(0, text, -1, -1, 0);
  int scan = 0;
  int ch = key_read(&scan);
  win_remove(win);
  win_destroy(win);
  if (ch >= 'A' && ch <= 'Z') ch += 'a' - 'A';
  return ch;
}

}  // namespace zant
