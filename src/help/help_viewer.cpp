#include "help/help_viewer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "kit/window.h"

namespace zant {

namespace {

struct LoadedIndex {
  bool loaded = false;
  std::string path;  // absolute, lexically normal: names one file however it was written
  HelpIndex index;
};

LoadedIndex& loaded_index() {
  static LoadedIndex state;
  return state;
}

HelpFileOpener& opener() {
  static HelpFileOpener fn;
  return fn;
}

int index_loads = 0;

int fail(int code) {
  kit_set_error(code);
  return code;
}

std::unique_ptr<HelpFileSource> open_file(const std::string& path, int* code) {
  *code = 0;
  if (opener()) return opener()(path, code);
  return open_help_file(path, code);
}

// The help file's name made absolute and tidied lexically ("a/./b/../c" is "a/c"), so one
// file reached by two spellings keeps one index. Plain string work: std::filesystem would
// bring the iostreams and locale machinery into the program.
std::string full_path(const std::string& path) {
  std::string whole = path;
  if (path.empty() || path[0] != '/') {
    std::unique_ptr<char, void (*)(void*)> cwd(::getcwd(nullptr, 0), std::free);
    if (!cwd) return path;
    whole = std::string(cwd.get()) + "/" + path;
  }
  std::vector<std::string_view> parts;
  const std::string_view rest(whole);
  std::size_t pos = 0;
  while (pos <= rest.size()) {
    std::size_t end = rest.find('/', pos);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view part = rest.substr(pos, end - pos);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = end + 1;
  }
  std::string out;
  for (const std::string_view part : parts) {
    out += '/';
    out += part;
  }
  return out.empty() ? "/" : out;
}

// The border as the topic record describes it: 0-15 a line style, 255 none, any other
// value a frame of that character.
BorderRecord topic_border(const HelpTopic& t) {
  BorderRecord b;
  if (t.border == HELP_NO_BORDER) {
    b.type = BT_NONE;
  } else if (t.border >= 0 && t.border <= 15) {
    b.type = static_cast<std::uint16_t>(t.border + 1);
  } else {
    b.type = BT_FILL_FRAME;
    b.fill = static_cast<std::uint16_t>(t.border & 0xFF);
  }
  b.attr = t.border_attr();
  if (b.type == 0 || t.title.empty()) return b;
  static constexpr std::uint16_t PLACE_BITS[] = {BT_TOP_CENTER,    BT_TOP_RIGHT,     BT_TOP_LEFT,
                                                  BT_BOTTOM_CENTER, BT_BOTTOM_RIGHT, BT_BOTTOM_LEFT};
  if (t.title_place < 0 || t.title_place >= static_cast<int>(std::size(PLACE_BITS))) return b;
  b.type = static_cast<std::uint16_t>(b.type | PLACE_BITS[t.title_place]);
  if (t.title_place < HELP_TITLE_BOTTOM_CENTER) {
    b.top_title = t.title.c_str();
    b.top_title_attr = t.title_attr();
  } else {
    b.bottom_title = t.title.c_str();
    b.bottom_title_attr = t.title_attr();
  }
  return b;
}

// Where the visible part goes for a key, kept inside the image.
struct View {
  int rows, cols;            // visible size
  int image_rows, image_cols;
  int row, col;              // first image row and column shown
};

void clamp_view(View& v) {
  v.row = std::clamp(v.row, 0, v.image_rows - v.rows);
  v.col = std::clamp(v.col, 0, v.image_cols - v.cols);
}

// False when the key does not move the view.
bool move_view(View& v, std::uint8_t scan) {
  switch (scan) {
    case keys::LEFT.scan: --v.col; break;
    case keys::RIGHT.scan: ++v.col; break;
    case keys::UP.scan: --v.row; break;
    case keys::DOWN.scan: ++v.row; break;
    case keys::CTRL_LEFT.scan: v.col -= v.cols; break;
    case keys::CTRL_RIGHT.scan: v.col += v.cols; break;
    case keys::PGUP.scan: v.row -= v.rows; break;
    case keys::PGDN.scan: v.row += v.rows; break;
    case keys::CTRL_HOME.scan: v.col = 0; break;
    case keys::CTRL_END.scan: v.col = v.image_cols - v.cols; break;
    case keys::HOME.scan: v.row = 0; break;
    case keys::END.scan: v.row = v.image_rows - v.rows; break;
    default: return false;
  }
  clamp_view(v);
  return true;
}

int show_topic(const HelpTopic& topic) {
  std::vector<Cell> image = unpack_help_topic(topic);
  Window* win = win_create(topic.image_rows, topic.image_cols, topic.text_attr());
  if (win == nullptr) return kit_error();
  for (int r = 0; r < topic.image_rows; ++r)
    for (int c = 0; c < topic.image_cols; ++c)
      win_set_cell(win, r, c, image[static_cast<std::size_t>(r) * static_cast<std::size_t>(topic.image_cols) + static_cast<std::size_t>(c)]);

  int mode = 0, cols = 0, page = 0;
  WhereRecord where;
  where.device = static_cast<std::int16_t>(video_mode_get(&mode, &cols, &page));
  where.page = static_cast<std::int16_t>(page);
  where.row = static_cast<std::int16_t>(topic.top);
  where.col = static_cast<std::int16_t>(topic.left);

  // A visible part larger than the image would show cells that are not in it.
  View view{std::min(topic.bottom - topic.top + 1, topic.image_rows),
            std::min(topic.right - topic.left + 1, topic.image_cols),
            topic.image_rows,
            topic.image_cols,
            topic.first_row,
            topic.first_col};
  clamp_view(view);

  // Help text is read, not typed into: the hardware cursor stays out of sight while the
  // topic is shown (it would otherwise blink on the first cell, or on the frame once the
  // view scrolls), and afterwards it is back where the screen underneath had it.
  const CursorState cursor_before = physical_cursor();
  auto restore_cursor = [&] {
    cursor_move(cursor_before.row, cursor_before.col);
    cursor_hide(!cursor_before.visible);
  };
  BorderRecord border = topic_border(topic);
  if (win_display(win, where, view.rows, view.cols, view.row, view.col, border) == nullptr) {
    int code = kit_error();
    win_destroy(win);
    restore_cursor();
    return code;
  }
  cursor_hide(true);

  for (;;) {
    int scan = 0;
    int ch = key_read(&scan);
    if (ch == keys::ESC.ch || ch == keys::ENTER.ch) break;
    // Extended keys come with character 0, the grey cursor block with 224.
    if (ch != 0 && ch != keys::GREY) continue;
    if (move_view(view, static_cast<std::uint8_t>(scan))) win_scroll_view(win, view.row, view.col);
  }
  win_remove(win);
  win_destroy(win);
  restore_cursor();
  return 0;
}

}  // namespace

void set_help_file_opener(HelpFileOpener fn) { opener() = std::move(fn); }

namespace {

std::function<void()>& help_missing_hook() {
  static std::function<void()> hook;
  return hook;
}

// No help file: the program's notice, then the code as always.
int missing(int code) {
  if (code == KE_HELP_NOT_FOUND && help_missing_hook()) help_missing_hook()();
  return fail(code);
}

}  // namespace

void set_help_missing_hook(std::function<void()> hook) { help_missing_hook() = std::move(hook); }

int help_index_loads() { return index_loads; }

void help_forget_index() {
  LoadedIndex& state = loaded_index();
  state.loaded = false;
  state.path.clear();
  state.index.clear();
}

int help_show(const char* help_path, const char* topic, int /*reserved1*/, int /*reserved2*/, int /*options*/) {
  if (help_path == nullptr || *help_path == '\0') return missing(KE_HELP_NOT_FOUND);
  try {
    LoadedIndex& state = loaded_index();
    const std::string path = full_path(help_path);
    if (!state.loaded || state.path != path) {
      help_forget_index();
      int code = 0;
      auto file = open_file(path, &code);
      if (!file) return missing(code);
      ++index_loads;
      // A file that fails its checks keeps no index, so the next request tries it again.
      if (int err = load_help_index(*file, &state.index); err != 0) {
        state.index.clear();
        return fail(err);
      }
      state.loaded = true;
      state.path = path;
    }

    const HelpIndexEntry* entry = state.index.find(help_topic_key(topic == nullptr ? "" : topic));
    if (entry == nullptr) return fail(KE_HELP_NO_TOPIC);

    int code = 0;
    auto file = open_file(path, &code);
    if (!file) return fail(code);
    HelpTopic record;
    if (int err = read_help_topic(*file, *entry, &record); err != 0) return fail(err);
    file.reset();
    int shown = show_topic(record);
    return shown == 0 ? 0 : fail(shown);
  } catch (const std::bad_alloc&) {
    return fail(KE_NO_MEMORY);
  }
}

}  // namespace zant
