#include "kit/field_editor.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/screen.h"
#include "base/text.h"

namespace zant {

namespace {

using KeyCode = std::uint16_t;  // key_code(): character in the high byte, scan code in the low
using keys::grey;

struct DefaultBinding {
  KeyEvent key;
  std::uint16_t command;
};

// The grey cursor keys (character 224) do what their keypad twins do.
constexpr DefaultBinding DEFAULT_MAP[] = {
    {keys::ESC, EC_ABORT},
    {keys::ENTER, EC_ACCEPT},
    {keys::KP_ENTER, EC_ACCEPT},
    {keys::LEFT, EC_CHAR_LEFT},
    {grey(keys::LEFT), EC_CHAR_LEFT},
    {keys::RIGHT, EC_CHAR_RIGHT},
    {grey(keys::RIGHT), EC_CHAR_RIGHT},
    {keys::UP, EC_ROW_UP},
    {grey(keys::UP), EC_ROW_UP},
    {keys::DOWN, EC_ROW_DOWN},
    {grey(keys::DOWN), EC_ROW_DOWN},
    {keys::HOME, EC_FIELD_START},
    {grey(keys::HOME), EC_FIELD_START},
    {keys::END, EC_TEXT_END},
    {grey(keys::END), EC_TEXT_END},
    {keys::CTRL_END, EC_TEXT_END},
    {grey(keys::CTRL_END), EC_TEXT_END},
    {keys::INS, EC_TOGGLE_INSERT},
    {grey(keys::INS), EC_TOGGLE_INSERT},
    {keys::DEL, EC_DELETE_CHAR},
    {grey(keys::DEL), EC_DELETE_CHAR},
    {keys::BACKSPACE, EC_DELETE_LEFT},
    {keys::CTRL_H, EC_DELETE_LEFT},
    {keys::CTRL_T, EC_DELETE_WORD},
    {keys::CTRL_HOME, EC_CLEAR_FIELD},
    {grey(keys::CTRL_HOME), EC_CLEAR_FIELD},
    {keys::CTRL_RIGHT, EC_BLANK_ROW},
    {grey(keys::CTRL_RIGHT), EC_BLANK_ROW},
    {keys::CTRL_F, EC_WORD_RIGHT},
    {keys::CTRL_A, EC_WORD_LEFT},
    {keys::F1, EC_WORD_LEFT},
    {keys::F2, EC_WORD_RIGHT},
    {keys::F3, EC_WORD_END_LEFT},
    {keys::F4, EC_WORD_END_RIGHT},
    {keys::GREY_MINUS, EC_WORD_LEFT},
    {keys::GREY_PLUS, EC_WORD_RIGHT},
    {keys::ALT_E, EC_INSERT_ON},
    {keys::ALT_R, EC_OVERWRITE_ON},
    {keys::ALT_X, EC_RESTORE},
};

using KeyMap = std::map<KeyCode, std::vector<std::uint16_t>>;

KeyMap default_map() {
  KeyMap map;
  for (const DefaultBinding& b : DEFAULT_MAP) map[key_code(b.key)] = {b.command};
  return map;
}

KeyMap& key_map() {
  static KeyMap map = default_map();
  return map;
}

bool map_can_end_edit() {
  for (const auto& [code, commands] : key_map()) {
    for (std::uint16_t c : commands) {
      if (c == EC_ABORT || c == EC_ACCEPT) return true;
    }
  }
  return false;
}

// A key types its character when it is a printable code page 437 character. Control codes
// never reach a stored value; 224 with a scan code is a grey cursor key, not the glyph.
bool typeable(KeyEvent key) {
  constexpr std::uint8_t FIRST_PRINTABLE = ' ';
  constexpr std::uint8_t DEL_CHAR = 127;
  if (key.ch < FIRST_PRINTABLE || key.ch == DEL_CHAR) return false;
  return !(key.ch == keys::GREY && key.scan != 0);
}

bool is_blank(char c) { return c == ' '; }

class FieldEditor {
 public:
  FieldEditor(Window* win, const FieldSpec& spec, int capacity, std::string initial)
      : win_(win),
        spec_(spec),
        capacity_(capacity),
        rows_(spec.rows),
        cols_(spec.cols),
        // A one-row field holding more than its cells is one long row seen through them.
        width_(spec.rows == 1 ? std::max<int>(spec.cols, capacity) : spec.cols),
        wrap_((spec.options & FE_WORD_WRAP) != 0 && spec.rows > 1),
        insert_((spec.options & FE_START_INSERT) != 0),
        attr_(spec.attr != 0 ? static_cast<Attr>(spec.attr) : win_attr(win)),
        initial_(std::move(initial)),
        text_(initial_),
        fresh_(spec.typing_replaces),
        pos_(spec.start_at_end ? static_cast<int>(text_.size()) : 0) {}

  // Runs the edit; returns 0 or FE_ABORTED and the key that ended it.
  int run(KeyEvent* ended_by) {
    show_cursor_shape();
    for (;;) {
      draw();
      int scan = 0;
      const int ch = key_read(&scan);
      const KeyEvent key{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)};
      *ended_by = key;
      if (spec_.key_hook != nullptr && !spec_.key_hook(win_, key)) continue;
      const int end = act(key);
      if (end >= 0) {
        draw();
        return end;
      }
    }
  }

  const std::string& text() const { return text_; }

 private:
  struct Place {
    int row;
    int col;
  };

  // The first offset of every row the text occupies. Word wrap keeps words whole where it
  // can; a text whose wrapped form would not fit in the rows is shown cut at the row ends
  // instead, so every character always has a cell.
  std::vector<int> layout() const {
    const int len = static_cast<int>(text_.size());
    std::vector<int> starts{0};
    if (wrap_) {
      int s = 0;
      while (len - s > width_) {
        int next = s + width_;
        // A line that ends right before a blank keeps its words whole as it is; otherwise
        // it ends after its last blank (never a line of the blank alone).
        if (!is_blank(text_[static_cast<std::size_t>(next)])) {
          for (int b = s + width_ - 1; b > s; --b) {
            if (is_blank(text_[static_cast<std::size_t>(b)])) {
              next = b + 1;
              break;
            }
          }
        }
        starts.push_back(next);
        s = next;
      }
      if (static_cast<int>(starts.size()) <= rows_) return starts;
      starts.assign(1, 0);
    }
    for (int s = width_; s < len; s += width_) starts.push_back(s);
    return starts;
  }

  static int row_of(const std::vector<int>& starts, int pos) {
    auto it = std::upper_bound(starts.begin(), starts.end(), pos);
    return static_cast<int>(it - starts.begin()) - 1;
  }

  Place place_of(const std::vector<int>& starts, int pos) const {
    const int row = row_of(starts, pos);
    int col = pos - starts[static_cast<std::size_t>(row)];
    if (col < width_ && width_ > cols_) return {row, col};  // the cell after the text while there is room
    if (col < cols_) return {row, col};
    // Right after a full row: the start of the next row, or the very last cell of the field.
    if (row + 1 < rows_) return {row + 1, 0};
    return {row, width_ - 1};
  }

  int row_end(const std::vector<int>& starts, int row) const {
    const auto next = static_cast<std::size_t>(row + 1);
    return next < starts.size() ? starts[next] : static_cast<int>(text_.size());
  }

  // A one-row field that scrolls sideways marks hidden text at its edges; too narrow a
  // field has no room for the marks.
  bool edge_marks() const { return rows_ == 1 && width_ > cols_ && cols_ >= 3; }
  bool hidden_right(int scroll) const { return len() > scroll + cols_; }

  // Keeps the cursor's column of a sideways-scrolling field inside its cells, showing as
  // much of the text as fits: no hidden text on the left while cells on the right are free.
  // With edge marks the cursor stays off the cells a mark takes.
  void follow_cursor(int col) {
    scroll_ = std::min(scroll_, std::max(0, len() + 1 - cols_));
    if (!edge_marks()) {
      if (col < scroll_) scroll_ = col;
      if (col >= scroll_ + cols_) scroll_ = col - cols_ + 1;
    } else {
      if (col < (scroll_ > 0 ? scroll_ + 1 : 0)) scroll_ = std::max(0, col - 1);
      if (col > scroll_ + cols_ - (hidden_right(scroll_) ? 2 : 1)) {
        scroll_ = col - cols_ + 1;
        if (hidden_right(scroll_)) scroll_ = col - cols_ + 2;
      }
    }
    scroll_ = std::clamp(scroll_, 0, std::max(0, width_ - cols_));
  }

  void draw() {
    const std::vector<int> starts = layout();
    Place at = place_of(starts, pos_);
    follow_cursor(at.col);
    at.col -= scroll_;
    for (int r = 0; r < rows_; ++r) {
      const int begin = r < static_cast<int>(starts.size()) ? starts[static_cast<std::size_t>(r)] : -1;
      const int end = begin >= 0 ? row_end(starts, r) : -1;
      for (int c = 0; c < cols_; ++c) {
        const int i = begin + scroll_ + c;
        const char ch = begin >= 0 && i < end ? text_[static_cast<std::size_t>(i)] : ' ';
        Cell cell{static_cast<std::uint8_t>(ch), attr_};
        if (edge_marks() && c == 0 && scroll_ > 0) cell.ch = FIELD_MORE_LEFT;
        if (edge_marks() && c == cols_ - 1 && hidden_right(scroll_)) cell.ch = FIELD_MORE_RIGHT;
        if (win_cell(win_, spec_.row + r, spec_.col + c) != cell) win_set_cell(win_, spec_.row + r, spec_.col + c, cell);
      }
    }
    place_cursor(at);
  }

  void place_cursor(Place at) {
    const int row = spec_.row + at.row;
    const int col = spec_.col + at.col;
    if (win_shown(win_)) {
      // A field larger than the window's view scrolls so that the cursor stays in sight.
      int view_rows = 0;
      int view_cols = 0;
      int first_row = 0;
      int first_col = 0;
      win_view(win_, &view_rows, &view_cols, &first_row, &first_col);
      int new_row = first_row;
      int new_col = first_col;
      if (row < new_row) new_row = row;
      if (row >= new_row + view_rows) new_row = row - view_rows + 1;
      if (col < new_col) new_col = col;
      if (col >= new_col + view_cols) new_col = col - view_cols + 1;
      if (new_row != first_row || new_col != first_col) win_scroll_view(win_, new_row, new_col);
    }
    if (current_window() != win_) win_select(win_);
    win_cursor_move(row, col);
  }

  void show_cursor_shape() {
    if (insert_) {
      const bool given = spec_.cursor_ins_start >= 0 && spec_.cursor_ins_end >= 0;
      cursor_shape_set(given ? spec_.cursor_ins_start : 12, given ? spec_.cursor_ins_end : 13);
    } else {
      const bool given = spec_.cursor_over_start >= 0 && spec_.cursor_over_end >= 0;
      cursor_shape_set(given ? spec_.cursor_over_start : 0, given ? spec_.cursor_over_end : 13);
    }
  }

  int len() const { return static_cast<int>(text_.size()); }

  // Returns 0 or FE_ABORTED when the key ended the edit, -1 otherwise.
  int act(KeyEvent key) {
    const KeyMap& map = key_map();
    auto bound = map.find(key_code(key));
    if (bound == map.end()) {
      if (!typeable(key)) {
        fresh_ = false;
        return -1;
      }
      if (fresh_) {
        text_.clear();
        pos_ = 0;
        fresh_ = false;
      }
      return type(static_cast<char>(key.ch)) ? 0 : -1;
    }
    fresh_ = false;
    // Copied: a command list is short, and the map must not be read while it could change.
    const std::vector<std::uint16_t> commands = bound->second;
    for (std::uint16_t command : commands) {
      const int end = run_command(command);
      if (end >= 0) return end;
    }
    return -1;
  }

  // Stores a typed character; true when it asks for the edit to end (auto-accept).
  bool type(char ch) {
    if (pos_ >= capacity_ || (insert_ && len() >= capacity_)) {
      beep();
      return false;
    }
    const bool last_position = pos_ == capacity_ - 1;
    if (insert_ || pos_ == len()) {
      text_.insert(static_cast<std::size_t>(pos_), 1, ch);
    } else {
      text_[static_cast<std::size_t>(pos_)] = ch;
    }
    ++pos_;
    if (last_position && (spec_.options & FE_BEEP_AT_END) != 0) beep();
    return last_position && (spec_.options & FE_AUTO_ACCEPT) != 0;
  }

  int next_word_start(int p) const {
    while (p < len() && !is_blank(text_[static_cast<std::size_t>(p)])) ++p;
    while (p < len() && is_blank(text_[static_cast<std::size_t>(p)])) ++p;
    return p;
  }

  int previous_word_start(int p) const {
    while (p > 0 && is_blank(text_[static_cast<std::size_t>(p - 1)])) --p;
    while (p > 0 && !is_blank(text_[static_cast<std::size_t>(p - 1)])) --p;
    return p;
  }

  int next_word_end(int p) const {
    while (p < len() && is_blank(text_[static_cast<std::size_t>(p)])) ++p;
    while (p < len() && !is_blank(text_[static_cast<std::size_t>(p)])) ++p;
    return p;
  }

  int previous_word_end(int p) const {
    while (p > 0 && !is_blank(text_[static_cast<std::size_t>(p - 1)])) --p;
    while (p > 0 && is_blank(text_[static_cast<std::size_t>(p - 1)])) --p;
    return p;
  }

  void move_rows(int delta) {
    const std::vector<int> starts = layout();
    const Place here = place_of(starts, pos_);
    const int target = here.row + delta;
    if (target < 0 || target >= static_cast<int>(starts.size()) || target >= rows_) return;
    const int begin = starts[static_cast<std::size_t>(target)];
    const int end = row_end(starts, target);
    const bool last_row = target + 1 >= static_cast<int>(starts.size());
    // On a row that continues on the next one, the cursor stays within the row.
    const int limit = last_row ? end : std::max(begin, end - 1);
    pos_ = std::min(begin + here.col, limit);
  }

  void blank_row() {
    const std::vector<int> starts = layout();
    const int end = row_end(starts, row_of(starts, pos_));
    if (end >= len()) {
      text_.resize(static_cast<std::size_t>(pos_));  // blanks at the end of the text are no text
    } else {
      std::fill(text_.begin() + pos_, text_.begin() + end, ' ');
    }
  }

  int run_command(std::uint16_t command) {
    switch (command) {
      case EC_ABORT: return FE_ABORTED;
      case EC_ACCEPT: return 0;
      case EC_CHAR_LEFT: if (pos_ > 0) --pos_; break;
      case EC_CHAR_RIGHT: if (pos_ < len()) ++pos_; break;
      case EC_ROW_UP: move_rows(-1); break;
      case EC_ROW_DOWN: move_rows(1); break;
      case EC_FIELD_START: pos_ = 0; break;
      case EC_TEXT_END: pos_ = len(); break;
      case EC_ROW_START: {
        const std::vector<int> starts = layout();
        pos_ = starts[static_cast<std::size_t>(row_of(starts, pos_))];
        break;
      }
      case EC_ROW_END: {
        const std::vector<int> starts = layout();
        const int row = row_of(starts, pos_);
        const int end = row_end(starts, row);
        pos_ = end >= len() ? len() : std::max(starts[static_cast<std::size_t>(row)], end - 1);
        break;
      }
      case EC_TOGGLE_INSERT: insert_ = !insert_; show_cursor_shape(); break;
      case EC_INSERT_ON: insert_ = true; show_cursor_shape(); break;
      case EC_OVERWRITE_ON: insert_ = false; show_cursor_shape(); break;
      case EC_DELETE_CHAR:
        if (pos_ < len()) text_.erase(static_cast<std::size_t>(pos_), 1);
        break;
      case EC_DELETE_LEFT:
        if (pos_ > 0) text_.erase(static_cast<std::size_t>(--pos_), 1);
        break;
      case EC_DELETE_WORD:
        text_.erase(static_cast<std::size_t>(pos_), static_cast<std::size_t>(next_word_start(pos_) - pos_));
        break;
      case EC_CLEAR_FIELD: text_.clear(); pos_ = 0; break;
      case EC_WORD_RIGHT: pos_ = next_word_start(pos_); break;
      case EC_WORD_LEFT: pos_ = previous_word_start(pos_); break;
      case EC_WORD_END_RIGHT: pos_ = next_word_end(pos_); break;
      case EC_WORD_END_LEFT: pos_ = previous_word_end(pos_); break;
      case EC_BLANK_ROW: blank_row(); break;
      case EC_RESTORE: text_ = initial_; pos_ = spec_.start_at_end ? len() : 0; break;
      default: break;  // an unknown command does nothing
    }
    pos_ = std::clamp(pos_, 0, std::min(len(), capacity_));
    return -1;
  }

  Window* win_;
  const FieldSpec& spec_;
  int capacity_;
  int rows_;
  int cols_;
  int width_;       // characters of one row of text: cols_, or the capacity of a one-row field
  int scroll_ = 0;  // first text column shown in a sideways-scrolling field
  bool wrap_;
  bool insert_;
  Attr attr_;
  std::string initial_;  // as shown: leading blanks skipped in word-wrap mode, cut to capacity
  std::string text_;
  bool fresh_;   // no key yet: typing replaces the text
  int pos_;      // 0..length of the text; the text never exceeds the capacity
};

// The accepted text justified in the full capacity.
std::string justify(std::string text, int options, int capacity) {
  const char pad = (options & FE_PAD_ZERO) != 0 ? '0' : ' ';
  const bool left = (options & FE_JUSTIFY_LEFT) != 0;
  const bool right = !left && (options & FE_JUSTIFY_RIGHT) != 0;
  if (left || !right) {
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
  }
  if (right || !left) {
    const auto last = text.find_last_not_of(' ');
    text.resize(last == std::string::npos ? 0 : last + 1);
  }
  const int room = capacity - static_cast<int>(text.size());
  if (room <= 0) return text;
  if (left) return text + std::string(static_cast<std::size_t>(room), pad);
  if (right) return std::string(static_cast<std::size_t>(room), pad) + text;
  const int before = room / 2;
  return std::string(static_cast<std::size_t>(before), pad) + text +
         std::string(static_cast<std::size_t>(room - before), pad);
}

void store(char* result, int size, const std::string& text) {
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(result, text.data(), n);
  result[n] = '\0';
}

int failure(int code) {
  kit_set_error(code);
  return code;
}

}  // namespace

int field_edit(Window* win, const char* initial, char* result, int size, const FieldSpec& spec,
               KeyEvent* key_out) {
  if (!win_valid(win)) return failure(KE_NOT_WINDOW);
  if (result == nullptr || size < 1 || spec.rows < 1 || spec.cols < 1) return failure(KE_BAD_ARGUMENT);
  if (spec.row < 0 || spec.col < 0 || spec.row + spec.rows > win_rows(win) || spec.col + spec.cols > win_cols(win)) {
    return failure(KE_RANGE);
  }
  if (!map_can_end_edit()) return failure(KE_NO_END_KEY);

  const int cells = spec.rows * spec.cols;
  int held = spec.capacity != 0 ? spec.capacity : cells;
  if (spec.rows > 1) held = std::min(held, cells);  // only a single row scrolls sideways
  const int capacity = std::min(size - 1, held);
  KeyEvent ended_by{};
  int code = 0;
  std::string accepted;
  try {
    // Copied first: the result buffer may be the initial text itself.
    std::string original = initial != nullptr ? initial : "";
    std::string shown = original;
    if ((spec.options & FE_WORD_WRAP) != 0) shown.erase(0, std::min(shown.find_first_not_of(' '), shown.size()));
    if (static_cast<int>(shown.size()) > capacity) shown.resize(static_cast<std::size_t>(capacity));
    if (static_cast<int>(original.size()) > capacity) original.resize(static_cast<std::size_t>(capacity));

    const CursorState before = physical_cursor();
    FieldEditor editor(win, spec, capacity, shown);
    code = editor.run(&ended_by);
    if (code == 0) {
      accepted = editor.text();
      if ((spec.options & FE_CLEAN_MASK) != 0) clean_text(accepted, spec.options & FE_CLEAN_MASK);
      if ((spec.options & FE_JUSTIFY_MASK) != 0) accepted = justify(accepted, spec.options, capacity);
    } else {
      accepted = original;
    }
    cursor_shape_set(before.shape == CursorShape::Block ? 0 : 12, 13);
    cursor_hide(!before.visible);
  } catch (const std::bad_alloc&) {
    return failure(KE_NO_MEMORY);
  }
  store(result, size, accepted);
  if (key_out != nullptr) *key_out = ended_by;
  return code;
}

int edit_key_define(KeyEvent key, int count, const std::uint16_t* commands) {
  if (count < 0 || (count > 0 && commands == nullptr)) return KE_BAD_ARGUMENT;
  try {
    key_map()[key_code(key)].assign(commands, commands + count);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  return 0;
}

int edit_key_define(KeyEvent key, std::initializer_list<std::uint16_t> commands) {
  return edit_key_define(key, static_cast<int>(commands.size()), commands.begin());
}

void edit_keys_clear() { key_map().clear(); }

struct ScopedEditKeys::Saved {
  KeyMap map;
};

// Without memory for the copy the guard still restores something sound: the default map,
// which is what every screen that extends the map starts from.
ScopedEditKeys::ScopedEditKeys() {
  try {
    saved_ = new Saved{key_map()};
  } catch (const std::bad_alloc&) {
    saved_ = nullptr;
  }
}

ScopedEditKeys::~ScopedEditKeys() {
  if (saved_ == nullptr) {
    edit_keys_clear();
    edit_keys_default();
    return;
  }
  key_map().swap(saved_->map);
  delete saved_;
}

void edit_keys_default() {
  for (const DefaultBinding& b : DEFAULT_MAP) key_map()[key_code(b.key)] = {b.command};
}

}  // namespace zant
