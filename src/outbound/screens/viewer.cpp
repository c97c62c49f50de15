// The flow and request file viewer: the file's lines, teletype-style, in a window over
// the list, every byte shown.
#include <string>
#include <vector>

#include "dialog/menu_loop.h"
#include "dialog/message.h"
#include "base/disk.h"
#include "base/line_reader.h"
#include "base/locale_text.h"
#include "outbound/model/actions.h"
#include "outbound/screens/outbound_screen.h"
#include "kit/screen.h"
#include "kit/window.h"

namespace zant {

namespace {
constexpr const char* NOT_A_FLOW_FILE = "Selected line is not a FLOW or REQ type file.   No need to peak..";
constexpr const char* CANNOT_OPEN = "Can't open requested file: ";
constexpr int VIEW_ROWS = 15;
constexpr int VIEW_COLS = 58;

// The viewer's rows as a teletype fills them: a row that is full goes on in the next one,
// and below the last row everything moves up one row.
class ViewGrid {
 public:
  void put(char c) {
    rows_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(col_)] = c;
    if (++col_ >= VIEW_COLS) new_row();
  }
  void new_row() {
    col_ = 0;
    if (++row_ < VIEW_ROWS) return;
    row_ = VIEW_ROWS - 1;
    rows_.erase(rows_.begin());
    rows_.emplace_back(VIEW_COLS, ' ');
  }
  const std::string& row(int r) const { return rows_[static_cast<std::size_t>(r)]; }

 private:
  std::vector<std::string> rows_ = std::vector<std::string>(VIEW_ROWS, std::string(VIEW_COLS, ' '));
  int row_ = 0;
  int col_ = 0;
};
}  // namespace

void view_flow_file(const std::string& prefix, const OutboundEntry& entry) {
  const std::string_view ext = outbound_extension(entry.shown_name);
  const char last = ext.size() == 3 ? ext[2] : ' ';
  if (last != 'Q' && last != 'O') {
    message_prompt(NOT_A_FLOW_FILE, 1);
    return;
  }
  const WindowOwner owner(win_create(VIEW_ROWS, VIEW_COLS, 0x70));
  Window* win = owner.get();
  BorderRecord border;
  border.type = BT_SINGLE | BT_TOP_CENTER | BT_BOTTOM_CENTER;
  border.attr = 0x30;
  const std::string title = locale_to_cells(entry.shown_name);  // the disk's name, for the screen
  border.top_title = title.c_str();
  border.bottom_title = "press any key to continue";
  border.top_title_attr = 0x30;
  border.bottom_title_attr = 0x30;
  win_display(win, window_at(6, 11), VIEW_ROWS, VIEW_COLS, 0, 0, border);

  DiskInterface& disk = program_disk();
  int fd = -1;
  if (const int error = disk.open_read(entry_directory(prefix, entry) + entry.file_name, &fd); error != 0) {
    show_outbound_error(CANNOT_OPEN, error);
    return;
  }
  // Lines are read whole and laid out as a teletype would (a long line wraps, the window
  // scrolls past its last row, so a long file leaves its last lines in view), but every
  // byte of a line is shown as its code page 437 glyph: a BEL, a backspace or a NUL in a
  // path cannot hide which file the mailer will send. The line ends keep their meaning.
  ViewGrid grid;
  LineReader reader(disk, fd);
  TextLine line;
  while (reader.next(&line)) {
    // The lines name files as the disk does, in the locale's character set.
    for (const char c : locale_to_cells(line.text)) grid.put(c);
    if (!line.ending.empty()) grid.new_row();
  }
  win_select(win);
  for (int row = 0; row < VIEW_ROWS; ++row) {
    const std::string cells = make_line_cells(grid.row(row), 0x70);
    win_put_text(row, 0, VIEW_COLS, cells.data(), -1, -1, 2);
  }
  (void)disk.close(fd);
  (void)read_key();
}

}  // namespace zant
