#pragma once
// The scripted backend: replays a key script and keeps every frame the program showed,
// so a run can be checked (or a bug report replayed) without a terminal. Compiled into
// zant itself, not only into the tests.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backend.h"
#include "base/exit.h"

namespace zant {

class ScriptBackend : public Backend {
 public:
  struct Frame {
    ScreenImage screen;
    CursorState cursor;
    // What followed the frame: a key, the end of the script, or neither (another frame
    // came first, or the program ended).
    enum class Then : std::uint8_t { Nothing, Key, ScriptEnd } then = Then::Nothing;
    KeyEvent key{};
  };

  explicit ScriptBackend(std::vector<KeyEvent> keys);
  ~ScriptBackend() override;
  ScriptBackend(const ScriptBackend&) = delete;
  ScriptBackend& operator=(const ScriptBackend&) = delete;

  // A backend for the keys of a script text (null and error set for a bad key name), or
  // of the script in a file.
  static std::unique_ptr<ScriptBackend> from_text(std::string_view script, std::string* error);
  static std::unique_ptr<ScriptBackend> load(const std::string& path, std::string* error);

  // Files written when the program ends, however it ends (an exit hook, and the
  // destructor for a normal return); an empty path writes nothing of that form. Without
  // a frames path only the frames the other outputs need are kept, so a long script
  // does not hold every screen it ever showed.
  void set_outputs(std::string screen_path, std::string attrs_path, std::string frames_path);
  // Writes the outputs now (only once); false and error set when a file cannot be written.
  bool write_outputs(std::string* error = nullptr);
  // True when writing the outputs failed (the program then ends with a non-zero status).
  bool outputs_failed() const { return outputs_failed_; }
  // Creates path empty, or empties it, to learn before a run whether the output can be
  // written there; false and error set when it cannot.
  static bool prepare_output(const std::string& path, std::string* error);

  void present(const ScreenImage& screen, const CursorState& cursor) override;
  bool next_key(KeyEvent& key) override;
  // The script is the user's whole typing: flushing would eat keys the script means to
  // type later, so nothing is discarded.
  int flush_keys() override { return 0; }
  void beep() override { ++beeps_; }
  bool has_color() const override { return true; }
  void set_break_checking(bool on) override { break_checking_ = on; }

  // The screen the user saw when the program last waited for a key (the last frame if
  // it never waited; the current screen if nothing was shown at all).
  const ScreenImage& last_wait_screen() const;
  // --screen-out form: 25 lines of UTF-8, trailing blanks dropped, each ending in "\n".
  std::string screen_text() const;
  // --attrs-out form: 25 lines of 80 attributes as two upper-case hex digits.
  std::string attrs_text() const;
  // --frames-out form: every frame, each after a line "--- frame N, then key <name>".
  std::string frames_text() const;

  static std::string format_screen(const ScreenImage& screen);
  static std::string format_attrs(const ScreenImage& screen);

  // Every frame shown so far (only the latest after set_outputs without a frames path).
  const std::vector<Frame>& frames() const { return frames_; }
  int beeps() const { return beeps_; }
  // Ctrl-L keys taken as requests to redraw the terminal (no ScopedCtrlLKey alive).
  int redraws() const { return redraws_; }
  std::size_t keys_left() const { return keys_.size() - next_; }

 private:
  std::vector<KeyEvent> keys_;
  std::size_t next_ = 0;
  std::vector<Frame> frames_;
  bool keep_all_ = true;
  bool waited_ = false;
  Frame last_wait_{};  // the frame shown at the last key wait
  int beeps_ = 0;
  int redraws_ = 0;
  bool break_checking_ = false;
  std::string screen_path_, attrs_path_, frames_path_;
  ExitHookId hook_ = 0;
  bool written_ = false;
  bool outputs_failed_ = false;
};

}  // namespace zant
