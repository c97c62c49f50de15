/*
 * Answers key requests from a script instead of a keyboard and turns the screens shown into text.
 * present stores a screen as a frame; next_key marks the latest frame with the key that answered
 * it and copies it to last_wait_, from which the screen and attribute texts are made. set_outputs
 * arms an exit hook, and the destructor covers a plain return; written_ keeps the two from writing
 * the same files twice.
 */
#include "kit/script_backend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/codepage.h"
#include "kit/screen.h"

namespace zant {

namespace {

// Ctrl-C as the keyboard delivers it (character 3, whatever the scan code).
constexpr std::uint8_t CTRL_C = keys::CTRL_C.ch;

// stdio rather than iostreams: the streams would bring the locale machinery into the
// program, which then costs every start of zant time and memory, script or not.
bool write_file(const std::string& path, const std::string& text, std::string* error) {
  // An empty path means this output was not asked for, which counts as success.
  if (path.empty()) return true;
  // Cleared so that the message can't carry the reason of an earlier, unrelated failure.
  errno = 0;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  bool ok = out != nullptr;
  if (out) {
    ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose stands first in the test so the file is closed even after a short write; its result
    // counts because buffered data may fail only when it is flushed here.
    ok = std::fclose(out) == 0 && ok;
  }
  if (!ok && error)
    *error = "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
  return ok;
}

bool read_file(const std::string& path, std::string* text) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  char buffer[8192];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text->append(buffer, n);
  const bool ok = std::ferror(in) == 0;
  std::fclose(in);
  return ok;
}

}  // namespace

ScriptBackend::ScriptBackend(std::vector<KeyEvent> keys) : keys_(std::move(keys)) {}

ScriptBackend::~ScriptBackend() {
  // The hook holds a this pointer, so it has to go before the object does.
  if (hook_) remove_exit_hook(hook_);
  if (!written_ && (!screen_path_.empty() || !attrs_path_.empty() || !frames_path_.empty())) {
    std::string error;
    if (!write_outputs(&error)) std::fprintf(stderr, "zant: %s\n", error.c_str());
  }
  if (current_backend() == this) set_backend(nullptr);
}

std::unique_ptr<ScriptBackend> ScriptBackend::from_text(std::string_view script, std::string* error) {
  auto keys = parse_key_script(script, error);
  if (!keys) return nullptr;
  return std::make_unique<ScriptBackend>(std::move(*keys));
}

std::unique_ptr<ScriptBackend> ScriptBackend::load(const std::string& path, std::string* error) {
  std::string text;
  if (!read_file(path, &text)) {
    if (error) *error = "cannot read key script " + path;
    return nullptr;
  }
  std::string parse_error;
  auto backend = from_text(text, &parse_error);
  if (!backend && error) *error = path + ": " + parse_error;
  return backend;
}

void ScriptBackend::set_outputs(std::string screen_path, std::string attrs_path, std::string frames_path) {
  screen_path_ = std::move(screen_path);
  attrs_path_ = std::move(attrs_path);
  frames_path_ = std::move(frames_path);
  written_ = false;
  // Without a frames path present drops the older frames; last_wait_ is a copy, so the last-wait
  // screen survives that.
  keep_all_ = !frames_path_.empty();
  if (!hook_) {
    hook_ = add_exit_hook([this] {
      // Zero tells the destructor that no hook is left to remove.
      hook_ = 0;
      std::string error;
      if (!write_outputs(&error)) std::fprintf(stderr, "zant: %s\n", error.c_str());
    });
  }
}

bool ScriptBackend::write_outputs(std::string* error) {
  if (written_) return true;
  // Set before writing, so a later call returns true and writes nothing even if this one failed;
  // outputs_failed_ keeps the real result.
  written_ = true;
  bool ok = write_file(screen_path_, screen_path_.empty() ? std::string() : screen_text(), error);
  // The call stands left of && so this file is still tried after an earlier one failed; error ends
  // up with the last failure's message.
  ok = write_file(attrs_path_, attrs_path_.empty() ? std::string() : attrs_text(), error) && ok;
  ok = write_file(frames_path_, frames_path_.empty() ? std::string() : frames_text(), error) && ok;
  outputs_failed_ = !ok;
  return ok;
}

bool ScriptBackend::prepare_output(const std::string& path, std::string* error) {
  return write_file(path, std::string(), error);
}

void ScriptBackend::present(const ScreenImage& screen, const CursorState& cursor) {
  if (!keep_all_) frames_.clear();
  frames_.push_back(Frame{screen, cursor, Frame::Then::Nothing, {}});
}

bool ScriptBackend::next_key(KeyEvent& key) {
  // A program may ask for a key before showing anything; the frame made here gives back()
  // something to refer to.
  if (frames_.empty()) present(physical_screen(), physical_cursor());
  Frame& frame = frames_.back();
  waited_ = true;
  if (next_ >= keys_.size()) {
    frame.then = Frame::Then::ScriptEnd;
    last_wait_ = frame;
    return false;
  }
  key = keys_[next_++];
  // Ctrl-L asks the terminal for a fresh screen unless the screen reads it as a key; here
  // the request is only counted.
  while (is_redraw_key(key) || key == keys::REFUSED) {
    if (key == keys::REFUSED)
      beep();  // a character the node's code page lacks, as the terminal backend takes it
    else
      ++redraws_;
    // Skipped keys are used up, so the script may end right here with no key delivered.
    if (next_ >= keys_.size()) {
      frame.then = Frame::Then::ScriptEnd;
      last_wait_ = frame;
      return false;
    }
    key = keys_[next_++];
  }
  // Recorded before the Ctrl-C test, so outputs written while the program exits name that key too.
  frame.then = Frame::Then::Key;
  frame.key = key;
  last_wait_ = frame;
  // With break checking on, Ctrl-C ends the program the way the terminal does.
  if (break_checking_ && key.ch == CTRL_C) program_exit(EXIT_INTERRUPTED);
  return true;
}

const ScreenImage& ScriptBackend::last_wait_screen() const {
  if (waited_) return last_wait_.screen;
  if (!frames_.empty()) return frames_.back().screen;
  return physical_screen();
}

std::string ScriptBackend::format_screen(const ScreenImage& screen) {
  std::string out;
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    std::string line;
    for (int c = 0; c < SCREEN_COLS; ++c) line += codepage_glyph_utf8(node_codepage(), screen.at(r, c).ch);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  }
  return out;
}

std::string ScriptBackend::format_attrs(const ScreenImage& screen) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  // Two digits per cell and a newline: 25 rows of 80 cells make 25 * 161 = 4025 bytes.
  out.reserve(static_cast<std::size_t>(SCREEN_ROWS * (SCREEN_COLS * 2 + 1)));
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    for (int c = 0; c < SCREEN_COLS; ++c) {
      const Attr a = screen.at(r, c).attr;
      // High half first: attribute 0x1F becomes 1F.
      out += HEX[a >> 4];
      out += HEX[a & 0x0F];
    }
    out += '\n';
  }
  return out;
}

std::string ScriptBackend::screen_text() const { return format_screen(last_wait_screen()); }
std::string ScriptBackend::attrs_text() const { return format_attrs(last_wait_screen()); }

std::string ScriptBackend::frames_text() const {
  std::string out;
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    const Frame& f = frames_[i];
    out += "--- frame " + std::to_string(i + 1);
    switch (f.then) {
      case Frame::Then::Key: out += ", then key " + key_name(f.key); break;
      case Frame::Then::ScriptEnd: out += ", then end of script"; break;
      case Frame::Then::Nothing: break;
    }
    out += '\n';
    out += format_screen(f.screen);
  }
  return out;
}

}  // namespace zant
