/*
 * Shows a text in a small window and waits for a key. Questions, failures and the missing-help
 * notice all go through message_window, which owns its window for the length of the call. F1 there
 * leads to show_help, which can come back through the missing-help hook and open a second message
 * window; a flag in the hook stops it going deeper.
 */
#include "dialog/message.h"

#include <cstring>

#include "base/key_codes.h"
#include "dialog/menu_loop.h"
#include "help/help_viewer.h"
#include "kit/screen.h"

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

// A static inside the function is built on first use, whatever order the program's globals are
// initialised in.
std::string& missing_help_text() {
  static std::string text;
  return text;
}

// The message window's look is fixed: red on light grey, framed light grey on red. Shows
// the lines (the first wrapped, the second on the row after it) and waits for a key that
// is not F1 (F1 shows the topic).
int message_window(const char* first, const char* second, const char* topic) {
  BorderRecord border;
  border.type = BT_SINGLE | BT_TOP_CENTER;
  border.attr = 0x47;
  border.top_title = "Message Window";
  border.top_title_attr = 0x47;
  const WhereRecord where = window_at(18, 10);

  const WindowOwner owner(win_create(3, 60, 0x74));
  Window* win = owner.get();
  win_display(win, where, 3, 60, 0, 0, border);
  win_write_wrapped(0, first, -1, -1, 0);
  if (second != nullptr) {
    int row = 0;
    int col = 0;
    win_cursor(win, &row, &col);
    // A first text that fills its row can leave the cursor at (1, 0), already a fresh row; from
    // (0, 8) the second text moves down to row 1.
    win_cursor_move(col == 0 && row > 0 ? row : row + 1, 0);
    win_write_wrapped(0, second, -1, -1, 0);
  }
  KeyEvent key = read_key();
  while (key == keys::F1) {
    show_help(topic != nullptr ? topic : QUESTION_TOPIC);
    win_select(win);
    key = read_key();
  }
  int ch = key.ch;
  if (ch >= 'A' && ch <= 'Z') ch += 'a' - 'A';
  return ch;
}

}  // namespace

int ask(const char* text, const char* topic) { return message_window(text, nullptr, topic); }

int ask_failure(const char* text, int error) {
  return message_window(text, error != 0 ? std::strerror(error) : nullptr, nullptr);
}

void set_help_missing_text(std::string text) {
  missing_help_text() = std::move(text);
  // Tests the stored copy, as text has been moved from.
  if (missing_help_text().empty()) {
    set_help_missing_hook(nullptr);
    return;
  }
  set_help_missing_hook([] {
    // F1 on this notice must not ask for it again.
    static bool showing = false;
    if (showing) return;
    showing = true;
    message_window(missing_help_text().c_str(), nullptr, nullptr);
    showing = false;
  });
}

std::string help_missing_text(const std::string& path_env, const std::vector<std::string>& extra_dirs) {
  std::string text = std::string("No help: ") + HELP_FILE_NAME + " is not in the current folder";
  if (!path_env.empty()) text += ", the PATH folders";
  for (std::size_t i = 0; i < extra_dirs.size(); ++i) {
    // Two folders A and B give ", A or B"; a single one gives " or A".
    text += i + 1 == extra_dirs.size() ? " or " : ", ";
    text += extra_dirs[i];
  }
  return text;
}

void show_notices(const std::vector<std::string>& notices) {
  const std::string* skipping = nullptr;
  for (const std::string& text : notices) {
    // A different text ends the skipping: after Esc on the first of A, A, B, A, the second A is
    // passed over but the last is shown.
    if (skipping != nullptr && text == *skipping) continue;
    skipping = nullptr;
    if (ask(text.c_str()) == keys::ESC.ch) skipping = &text;
  }
}

}  // namespace zant
