#pragma once
// Turns the bytes a terminal sends into PC key events (character, scan code). Pure: the
// caller feeds bytes with the time they arrived and asks when a lone Esc is due, so the
// Esc-versus-Alt decision is testable without a clock.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/keys.h"

namespace zant {

struct KeySequence {
  std::string bytes;
  KeyEvent key;
};

// The xterm, vt220, rxvt and Linux-console forms of the keys the program knows.
const std::vector<KeySequence>& builtin_key_sequences();

// Milliseconds to wait after Esc for the rest of a sequence: ESCDELAY when it is a
// number, else DEFAULT_ESC_DELAY_MS.
int esc_delay_from_env(const char* escdelay);

// A terminal sends a key's sequence in one write, and a pty, ssh or tmux hands it on in
// one piece, so its bytes come within a millisecond or two; a serial line at 9600 baud
// needs about 3 ms for three bytes. 20 ms keeps a wide margin over that while a lone Esc
// still answers at once to the eye.
constexpr int DEFAULT_ESC_DELAY_MS = 20;

class KeyDecoder {
 public:
  // extra: sequences of the terminal in use (from its terminfo entry); they win over the
  // built-in ones with the same bytes. utf8: the terminal sends UTF-8 text (otherwise
  // bytes above 127 are characters of the locale's one-byte set, base/locale_text.h).
  // Text becomes the node's code page; a character it lacks comes out as REFUSED, for
  // the backend to beep at (never dropped without a sound, never replaced).
  explicit KeyDecoder(const std::vector<KeySequence>& extra = {}, int esc_delay_ms = DEFAULT_ESC_DELAY_MS,
                      bool utf8 = true);

  static constexpr KeyEvent REFUSED = keys::REFUSED;

  void feed(std::string_view bytes, std::int64_t now_ms);
  // Settles an Esc whose wait is over (the caller's poll timed out).
  void advance(std::int64_t now_ms);
  // When advance() must be called, if an Esc or the start of a UTF-8 character waits for the
  // rest of its bytes.
  std::optional<std::int64_t> deadline() const;

  bool next(KeyEvent& key);
  bool has_key() const { return !keys_.empty(); }
  // Drops decoded keys and unfinished input; returns how many keys were dropped.
  int discard();

 private:
  enum class Match { Complete, NeedMore, None };
  void decode(bool esc_timed_out);
  Match match_escape(std::size_t* length, std::optional<KeyEvent>* key) const;
  bool decode_text();  // false: waits for more bytes of a UTF-8 character
  void push(KeyEvent key) { keys_.push_back(key); }

  std::map<std::string, KeyEvent, std::less<>> table_;
  std::size_t longest_ = 0;
  int esc_delay_ms_;
  bool utf8_;
  std::string buffer_;
  std::int64_t esc_time_ = 0;  // when the Esc at the start of buffer_ arrived
  std::deque<KeyEvent> keys_;
};

}  // namespace zant
