#include "events/screens/event_screen.h"

#include <string>
#include <vector>

#include "base/disk.h"
#include "base/heap.h"
#include "base/key_codes.h"
#include "base/line_reader.h"
#include "dialog/colors.h"
#include "dialog/desktop.h"
#include "dialog/help.h"
#include "dialog/message.h"
#include "events/model/event_file.h"
#include "help/help_viewer.h"
#include "kit/field_editor.h"
#include "kit/screen.h"
#include "kit/window.h"

namespace zant {

namespace {

// Row 24 while the screen runs: 79 characters, the last column keeps what it held.
constexpr char EVENT_HINT[] =
    " press F1 for event help, F2 for edit help, F10 to quit and save ESC to abort  ";
static_assert(sizeof EVENT_HINT == 80, "the hint fills columns 0 to 78");

constexpr const char* EVENT_TITLE = "[ Edit Binkley Event file ]";
constexpr int WINDOW_COLS = 70;
constexpr int FIELD_COLS = 69;
// Every line the file can give a slot fits the field whole; a longer one scrolls
// sideways inside its 69 columns.
constexpr int FIELD_CAPACITY = static_cast<int>(TEXT_LINE_MAX);

// A row shows the first characters its field shows; the rest of the row is blank, and a
// longer text ends in the field's mark of more text. The text is written as it is, so a
// percent sign is a percent sign.
void show_row(const std::string& text, int row) {
  std::string shown = text.substr(0, FIELD_COLS);
  if (text.size() > static_cast<std::size_t>(FIELD_COLS)) shown.back() = static_cast<char>(FIELD_MORE_RIGHT);
  shown.resize(WINDOW_COLS, ' ');
  win_put_text(row, 0, WINDOW_COLS, shown.c_str(), -1, -1, 0);
}

// The screen's keys on top of the field editor's map. F10 comes first: without it the
// screen cannot save, so its failure ends the screen.
bool bind_event_keys() {
  if (edit_key_define(keys::F10, {EC_ACCEPT}) != 0) return false;
  for (const KeyEvent key : {keys::DOWN, keys::UP, keys::F1, keys::F2}) {
    static_cast<void>(edit_key_define(key, {EC_ACCEPT}));
  }
  const KeyEvent grey_ctrl_right{224, keys::CTRL_RIGHT.scan};
  const KeyEvent grey_ctrl_left{224, keys::CTRL_LEFT.scan};
  for (const KeyEvent key : {keys::CTRL_RIGHT, grey_ctrl_right}) {
    static_cast<void>(edit_key_define(key, {EC_WORD_RIGHT}));
  }
  for (const KeyEvent key : {keys::CTRL_LEFT, grey_ctrl_left}) {
    static_cast<void>(edit_key_define(key, {EC_WORD_LEFT}));
  }
  static_cast<void>(edit_key_define(keys::CTRL_L, {EC_BLANK_ROW}));
  return true;
}

// A page key ends the edit (to be acted on) or does nothing, its grey twin alike.
void bind_page_key(KeyEvent key, bool ends_edit) {
  for (const KeyEvent k : {key, keys::grey(key)}) {
    if (ends_edit) {
      static_cast<void>(edit_key_define(k, {EC_ACCEPT}));
    } else {
      static_cast<void>(edit_key_define(k, 0, nullptr));
    }
  }
}

FieldSpec event_field(int row) {
  FieldSpec spec;
  spec.row = static_cast<std::int16_t>(row);
  spec.col = 0;
  spec.rows = 1;
  spec.cols = FIELD_COLS;
  spec.attr = 0;
  spec.cursor_over_start = 0;
  spec.cursor_over_end = 13;
  spec.cursor_ins_start = 12;
  spec.cursor_ins_end = 13;
  spec.options = FE_START_INSERT;
  spec.capacity = FIELD_CAPACITY;
  return spec;
}

void status_line_back() { screen_write(24, 0, 24, 79, status_line, 0, 0, 3, 0); }

// The event window with the slots of one page: rows first to first + 18. A schedule that
// needs more than one page says on the bottom line of the frame which events are shown.
class EventWindow {
 public:
  EventWindow(const EventFile& events, int color)
      : events_(events), color_(color), win_(win_create(EVENT_SLOTS, WINDOW_COLS, color)) {}
  ~EventWindow() { win_destroy(win_); }
  EventWindow(const EventWindow&) = delete;
  EventWindow& operator=(const EventWindow&) = delete;

  Window* win() const { return win_; }

  // Shows the page that starts at slot first (the frame's title follows it).
  void show(int first) {
    first_ = first;
    const std::string title = page_title();
    if (title != shown_title_ || !win_shown(win_)) {
      if (win_shown(win_)) win_remove(win_);
      BorderRecord border;
      border.type = BT_DOUBLE | BT_TOP_CENTER;
      border.attr = static_cast<std::uint16_t>(color_);
      border.top_title = EVENT_TITLE;
      border.top_title_attr = static_cast<std::uint16_t>(color_);
      border.bottom_title_attr = static_cast<std::uint16_t>(color_);
      if (!title.empty()) {
        border.type |= BT_BOTTOM_CENTER;
        border.bottom_title = title.c_str();
      }
      win_display(win_, window_at(3, 4), EVENT_SLOTS, WINDOW_COLS, 0, 0, border);
      shown_title_ = title;
    }
    win_select(win_);
    for (int row = 0; row < EVENT_SLOTS; ++row) show_row(events_.slots[static_cast<std::size_t>(first + row)], row);
  }

  // After a row's edit: the row again, and the frame when the count of events changed.
  void row_edited(int row) {
    if (page_title() != shown_title_) {
      show(first_);
      return;
    }
    win_select(win_);
    show_row(events_.slots[static_cast<std::size_t>(first_ + row)], row);
  }

 private:
  // " events 20-25 of 25 "; nothing while every event fits the first page.
  std::string page_title() const {
    const int count = events_.count();
    if (first_ == 0 && count <= EVENT_SLOTS && events_.slots.size() <= static_cast<std::size_t>(EVENT_SLOTS)) return {};
    if (count <= first_) return " new events after " + std::to_string(count) + " ";
    const int last = std::min(count, first_ + EVENT_SLOTS);
    return " events " + std::to_string(first_ + 1) + "-" + std::to_string(last) + " of " + std::to_string(count) +
           " ";
  }

  const EventFile& events_;
  int color_;
  Window* win_;
  int first_ = 0;
  std::string shown_title_;
};

bool is_key(KeyEvent key, KeyEvent plain) { return key == plain || key == keys::grey(plain); }

// F10's save: nothing is written without a change; a file another program changed since
// it was read is replaced only when the operator agrees. True when the screen may close.
bool save_events(EventFile& events, DiskInterface& disk) {
  SaveOutcome outcome = events.save(disk);
  if (outcome.status == SaveStatus::ChangedOnDisk) {
    if (ask(EVENT_CHANGED_ON_DISK_PROMPT) != 'y') return false;
    outcome = events.save(disk, true);
  }
  switch (outcome.status) {
    case SaveStatus::Saved:
      if (!outcome.backup_kept) ask(EVENT_NO_BACKUP_NOTICE);
      return true;
    case SaveStatus::Unchanged: return true;
    case SaveStatus::ChangedOnDisk:
    case SaveStatus::Failed: break;
  }
  ask_failure("bad file", outcome.error);
  return false;
}

}  // namespace

void event_screen() {
  screen_write(24, 0, 24, 78, EVENT_HINT, 0, 0, 3, 0);
  // The module name and line the null-pointer diagnostic prints are fixed: the program's
  // own (evt_cfg, 71), whatever line this call moves to.
  null_pointer_check("evt_cfg", 71);

  const auto color = window_color(ColorRole::EditWindow);
  DiskInterface& disk = program_disk();
  EventFile events;
  EventWindow window(events, color);
  if (const int error = events.load(disk); error != 0) {
    // What the screen would show is not the file: saving it would lose the rest.
    ask_failure("bad file", error);
    status_line_back();
    return;
  }
  Window* win = window.win();
  window.show(0);

  int result = 0;
  {
    // The key map is back as it was however the loop is left.
    const ScopedEditKeys keep_keys;
    if (!bind_event_keys()) {
      win_remove(win);
      status_line_back();
      return;
    }

    std::vector<char> edited(static_cast<std::size_t>(FIELD_CAPACITY) + 1);
    int first = 0;  // the slot shown on row 0
    int current_row = 0;
    for (;;) {
      win_select(win);
      win_activate(win);
      win_cursor_move(current_row, 0);
      std::string& slot = events.slots[static_cast<std::size_t>(first + current_row)];
      // PgDn and PgUp end the row's edit only where they lead somewhere (a schedule of one
      // page keeps them as the keys that do nothing): PgDn while a later page exists or
      // the last page may fill up, PgUp after the first page.
      const bool later_page = static_cast<std::size_t>(first + EVENT_SLOTS) < events.slots.size() ||
                              current_row == EVENT_SLOTS - 1 || !events.slots.back().empty();
      bind_page_key(keys::PGDN, later_page);
      bind_page_key(keys::PGUP, first > 0);
      KeyEvent key;
      {
        // In the field Ctrl-L blanks the rest of the row instead of redrawing the terminal.
        const ScopedCtrlLKey ctrl_l_is_a_key;
        result = field_edit(win, slot.c_str(), edited.data(), static_cast<int>(edited.size()),
                            event_field(current_row), &key);
      }
      // An edit that failed returns nothing; the slot keeps its text. A line with
      // characters the screen cannot show keeps them: typing in it is refused.
      const bool unshowable = !events.slot_shown_exactly(static_cast<std::size_t>(first + current_row));
      if ((result == 0 || result == FE_ABORTED) && unshowable && slot != edited.data()) {
        ask(UNSHOWABLE_EVENT_NOTICE);
      } else if (result == 0 || result == FE_ABORTED) {
        slot.assign(edited.data());
      }
      window.row_edited(current_row);
      if (result != 0 && result != FE_ABORTED) break;  // it would fail again on every row
      if (key.scan == keys::ESC.scan || key.ch == keys::ESC.ch) break;
      if (key == keys::F10) {
        // A save that fails or is declined leaves the screen as it is, every row as typed.
        if (save_events(events, disk)) break;
        win_select(win);
        win_activate(win);
        continue;
      }
      if (is_key(key, keys::PGDN)) {
        const auto next = static_cast<std::size_t>(first + EVENT_SLOTS);
        // A full last page opens an empty one for new events.
        if (next >= events.slots.size() && !events.slots.back().empty()) events.add_page();
        if (next < events.slots.size()) {
          first += EVENT_SLOTS;
          window.show(first);
        }
      } else if (is_key(key, keys::PGUP)) {
        if (first > 0) {
          first -= EVENT_SLOTS;
          window.show(first);
        }
      } else if (key.scan == keys::UP.scan) {
        current_row = current_row == 0 ? EVENT_SLOTS - 1 : current_row - 1;
      } else if (key.scan == keys::F1.scan) {
        show_help("event");
      } else if (key.scan == keys::F2.scan) {
        show_help("event edit");
      } else {
        current_row = current_row == EVENT_SLOTS - 1 ? 0 : current_row + 1;
      }
    }
  }

  if (result != 0 && result != FE_ABORTED) ask(std::to_string(result).c_str());
  key_flush();
  win_remove(win);
  status_line_back();
}

}  // namespace zant
