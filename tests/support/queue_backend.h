#pragma once
// A backend for unit tests: keys come from a queue, frames are counted, beeps counted.
#include <deque>
#include <string_view>

#include "kit/backend.h"
#include "kit/keys.h"

namespace zant::test {

class QueueBackend : public Backend {
 public:
  QueueBackend() { set_backend(this); }
  ~QueueBackend() override { set_backend(nullptr); }
  QueueBackend(const QueueBackend&) = delete;
  QueueBackend& operator=(const QueueBackend&) = delete;

  void push(KeyEvent key) { keys_.push_back(key); }
  // Keys in the script notation, e.g. "ab<left><ret>".
  void push_script(std::string_view script) {
    auto parsed = parse_key_script(script);
    if (parsed) keys_.insert(keys_.end(), parsed->begin(), parsed->end());
  }
  std::size_t pending() const { return keys_.size(); }

  void present(const ScreenImage& screen, const CursorState& cursor) override {
    last_screen = screen;
    last_cursor = cursor;
    ++frames;
  }
  bool next_key(KeyEvent& key) override {
    if (keys_.empty()) return false;
    key = keys_.front();
    keys_.pop_front();
    return true;
  }
  int flush_keys() override { return 0; }  // typed-ahead keys are the test's own script
  void beep() override { ++beeps; }

  ScreenImage last_screen{};
  CursorState last_cursor{};
  int frames = 0;
  int beeps = 0;

 private:
  std::deque<KeyEvent> keys_;
};

}  // namespace zant::test
