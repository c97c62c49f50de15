// The flow and request file viewer: the file's lines, teletype-style, in a window over
// the list.
#include "app/message.h"
#include "base/disk.h"
#include "base/line_reader.h"
#include "outbound/actions.h"
#include "outbound/outbound_screen.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace zant {

namespace {
constexpr const char* NOT_A_FLOW_FILE = "Selected line is not a FLOW or REQ type file.   No need to peak..";
constexpr const char* CANNOT_OPEN = "Can't open requested file: ";
constexpr int VIEW_ROWS = 15;
constexpr int VIEW_COLS = 58;
}  // namespace

void view_flow_file(const std::string& prefix, const OutboundEntry& entry) {
  const std::string_view ext = outbound_extension(entry.shown_name);
  const char last = ext.size() == 3 ? ext[2] : ' ';
  if (last != 'Q' && last != 'O') {
    message_prompt(NOT_A_FLOW_FILE, 1);
    return;
  }
  Window* win = win_create(VIEW_ROWS, VIEW_COLS, 0x70);
  BorderRecord border;
  border.type = 0x241;
  border.attr = 0x30;
  border.top_title = entry.shown_name.c_str();
  border.bottom_title = "press any key to continue";
  border.top_title_attr = 0x30;
  border.bottom_title_attr = 0x30;
  win_display(win, window_at(6, 11), VIEW_ROWS, VIEW_COLS, 0, 0, border);

  DiskInterface& disk = program_disk();
  int fd = -1;
  if (const int error = disk.open_read(entry_directory(prefix, entry) + entry.file_name, &fd); error != 0) {
    show_outbound_error(CANNOT_OPEN, error);
    win_remove(win);
    win_destroy(win);
    return;
  }
  // Lines are read whole; the window wraps a long one and scrolls past its last row, so a
  // long file leaves its last lines in view.
  LineReader reader(disk, fd);
  TextLine line;
  while (reader.next(&line)) {
    if (!line.text.empty()) win_write_tty(win, line.text.c_str(), static_cast<int>(line.text.size()), -1, -1, 0);
    if (!line.ending.empty()) win_write_tty(win, "\n", 1, -1, -1, 0);
  }
  (void)disk.close(fd);
  int scan = 0;
  key_read(&scan);
  win_remove(win);
  win_destroy(win);
}

}  // namespace zant
