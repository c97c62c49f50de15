#include "term/term_input.h"

#include <cstdlib>

#include "base/codepage.h"
#include "base/cp437.h"
#include "base/locale_text.h"
#include "base/text.h"

namespace zant {

namespace {

constexpr char ESC = '\x1b';

KeyEvent function_key(int n) {  // F1..F10
  static constexpr KeyEvent F_KEYS[] = {keys::F1, keys::F2, keys::F3, keys::F4, keys::F5,
                                        keys::F6, keys::F7, keys::F8, keys::F9, keys::F10};
  return F_KEYS[n - 1];
}

std::vector<KeySequence> make_builtin_sequences() {
  using namespace keys;
  std::vector<KeySequence> s = {
      // Cursor keys, normal and application cursor mode.
      {"\x1b[A", UP}, {"\x1b[B", DOWN}, {"\x1b[C", RIGHT}, {"\x1b[D", LEFT},
      {"\x1bOA", UP}, {"\x1bOB", DOWN}, {"\x1bOC", RIGHT}, {"\x1bOD", LEFT},
      {"\x1b[H", HOME}, {"\x1b[F", END}, {"\x1bOH", HOME}, {"\x1bOF", END},
      // vt220 editing keys; rxvt's Home and End.
      {"\x1b[1~", HOME}, {"\x1b[2~", INS}, {"\x1b[3~", DEL}, {"\x1b[4~", END},
      {"\x1b[5~", PGUP}, {"\x1b[6~", PGDN}, {"\x1b[7~", HOME}, {"\x1b[8~", END},
      // Function keys: xterm (SS3 P..S, CSI n~), old xterm and rxvt (CSI 11~..15~),
      // the Linux console (CSI [A..[E).
      {"\x1bOP", F1}, {"\x1bOQ", F2}, {"\x1bOR", F3}, {"\x1bOS", F4},
      {"\x1b[11~", F1}, {"\x1b[12~", F2}, {"\x1b[13~", F3}, {"\x1b[14~", F4},
      {"\x1b[15~", function_key(5)}, {"\x1b[17~", function_key(6)}, {"\x1b[18~", function_key(7)},
      {"\x1b[19~", function_key(8)}, {"\x1b[20~", function_key(9)}, {"\x1b[21~", F10},
      {"\x1b[23~", F11}, {"\x1b[24~", F12},
      {"\x1b[[A", F1}, {"\x1b[[B", F2}, {"\x1b[[C", F3}, {"\x1b[[D", F4}, {"\x1b[[E", function_key(5)},
      {"\x1b[Z", SHIFT_TAB},
      // Ctrl with the cursor keys: xterm, older xterm-alikes, rxvt.
      {"\x1b[1;5D", CTRL_LEFT}, {"\x1b[1;5C", CTRL_RIGHT}, {"\x1b[1;5A", CTRL_UP}, {"\x1b[1;5B", CTRL_DOWN},
      {"\x1b[1;5H", CTRL_HOME}, {"\x1b[1;5F", CTRL_END}, {"\x1b[5;5~", CTRL_PGUP}, {"\x1b[6;5~", CTRL_PGDN},
      {"\x1b[1;5~", CTRL_HOME}, {"\x1b[4;5~", CTRL_END},
      {"\x1b[5D", CTRL_LEFT}, {"\x1b[5C", CTRL_RIGHT},
      {"\x1bOd", CTRL_LEFT}, {"\x1bOc", CTRL_RIGHT}, {"\x1bOa", CTRL_UP}, {"\x1bOb", CTRL_DOWN},
      {"\x1b[7^", CTRL_HOME}, {"\x1b[8^", CTRL_END}, {"\x1b[5^", CTRL_PGUP}, {"\x1b[6^", CTRL_PGDN},
      // The numeric keypad in application keypad mode.
      {"\x1bOM", KP_ENTER}, {"\x1bOm", GREY_MINUS}, {"\x1bOk", GREY_PLUS},
      {"\x1bOj", KP_STAR}, {"\x1bOo", KP_SLASH}, {"\x1bOn", KP_DOT},
      {"\x1bOp", KP_0}, {"\x1bOq", KP_1}, {"\x1bOr", KP_2}, {"\x1bOs", KP_3}, {"\x1bOt", KP_4},
      {"\x1bOu", KP_5}, {"\x1bOv", KP_6}, {"\x1bOw", KP_7}, {"\x1bOx", KP_8}, {"\x1bOy", KP_9},
  };
  return s;
}

bool is_csi_final(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

}  // namespace

const std::vector<KeySequence>& builtin_key_sequences() {
  static const std::vector<KeySequence> sequences = make_builtin_sequences();
  return sequences;
}

int esc_delay_from_env(const char* escdelay) {
  if (escdelay == nullptr || *escdelay == '\0') return DEFAULT_ESC_DELAY_MS;
  char* end = nullptr;
  const long ms = std::strtol(escdelay, &end, 10);
  if (*end != '\0' || ms < 0) return DEFAULT_ESC_DELAY_MS;
  return ms > 10000 ? 10000 : static_cast<int>(ms);
}

KeyDecoder::KeyDecoder(const std::vector<KeySequence>& extra, int esc_delay_ms, bool utf8)
    : esc_delay_ms_(esc_delay_ms), utf8_(utf8) {
  for (const auto& s : builtin_key_sequences()) table_[s.bytes] = s.key;
  for (const auto& s : extra) {
    // Only escape sequences: single bytes (Backspace as ^H or DEL) are decoded below.
    if (s.bytes.size() >= 2 && s.bytes[0] == ESC) table_[s.bytes] = s.key;
  }
  for (const auto& [bytes, key] : table_) longest_ = std::max(longest_, bytes.size());
}

void KeyDecoder::feed(std::string_view bytes, std::int64_t now_ms) {
  if (bytes.empty()) return;
  // An Esc whose wait ran out before these bytes came stands alone.
  if (!buffer_.empty() && now_ms - esc_time_ >= esc_delay_ms_) decode(true);
  buffer_.append(bytes);
  decode(false);
  // What is left waits for more; its clock starts when its first byte came.
  if (!buffer_.empty() && buffer_.size() <= bytes.size()) esc_time_ = now_ms;
}

void KeyDecoder::advance(std::int64_t now_ms) {
  if (!buffer_.empty() && now_ms - esc_time_ >= esc_delay_ms_) decode(true);
}

std::optional<std::int64_t> KeyDecoder::deadline() const {
  if (buffer_.empty()) return std::nullopt;
  return esc_time_ + esc_delay_ms_;
}

bool KeyDecoder::next(KeyEvent& key) {
  if (keys_.empty()) return false;
  key = keys_.front();
  keys_.pop_front();
  return true;
}

int KeyDecoder::discard() {
  const int n = static_cast<int>(keys_.size());
  keys_.clear();
  buffer_.clear();
  return n;
}

KeyDecoder::Match KeyDecoder::match_escape(std::size_t* length, std::optional<KeyEvent>* key) const {
  const std::string_view buf(buffer_);
  if (buf.size() < 2) return Match::NeedMore;
  key->reset();
  if (buf[1] == '[') {
    // CSI: parameters 0x30-0x3F, intermediates 0x20-0x2F, one final byte. The Linux
    // console's function keys put one more letter after "[[".
    std::size_t i = 2;
    if (i < buf.size() && buf[i] == '[') {
      if (buf.size() < 4) return Match::NeedMore;
      i = 4;
    } else {
      while (i < buf.size() && static_cast<unsigned char>(buf[i]) >= 0x20 &&
             static_cast<unsigned char>(buf[i]) <= 0x3F)
        ++i;
      if (i == buf.size()) return Match::NeedMore;
      if (!is_csi_final(static_cast<unsigned char>(buf[i]))) {
        *length = i;  // broken sequence: drop what came so far
        return Match::Complete;
      }
      ++i;
    }
    *length = i;
    const std::string seq(buf.substr(0, i));
    if (auto it = table_.find(seq); it != table_.end()) {
      *key = it->second;
      return Match::Complete;
    }
    // Unknown modifier combinations fall back to the plain key: CSI 1;2A is Up,
    // CSI 3;2~ is Del, rxvt's shifted CSI 2$ is Ins.
    const char final_byte = seq.back();
    const std::string params = seq.substr(2, seq.size() - 3);
    std::string plain;
    if (const auto semi = params.find(';'); semi != std::string::npos) {
      const std::string first = params.substr(0, semi);
      plain = first == "1" ? std::string("\x1b[") + final_byte : "\x1b[" + first + final_byte;
    } else if (final_byte == '$' || final_byte == '^' || final_byte == '@') {
      plain = "\x1b[" + params + "~";
    }
    if (!plain.empty()) {
      if (auto it = table_.find(plain); it != table_.end()) *key = it->second;
    }
    return Match::Complete;  // unknown sequences are swallowed, never typed as text
  }
  // Other sequences (SS3 and whatever the terminfo entry names): the table decides.
  bool longer_exists = false;
  for (std::size_t n = std::min(buf.size(), longest_); n >= 2; --n) {
    if (auto it = table_.find(buf.substr(0, n)); it != table_.end()) {
      *length = n;
      *key = it->second;
      return Match::Complete;
    }
  }
  auto it = table_.lower_bound(buf);
  if (it != table_.end() && it->first.size() > buf.size() && it->first.compare(0, buf.size(), buf) == 0)
    longer_exists = true;
  if (longer_exists) return Match::NeedMore;
  if (buf[1] == 'O' && buf.size() < 3) return Match::NeedMore;
  if (buf[1] == 'O') {
    *length = 3;  // an SS3 key nobody knows
    return Match::Complete;
  }
  return Match::None;
}

void KeyDecoder::decode(bool esc_timed_out) {
  while (!buffer_.empty()) {
    if (buffer_[0] != ESC) {
      if (!decode_text()) {
        if (!esc_timed_out) return;
        // A character whose other bytes never came: dropped, or the wait for them would
        // never end.
        buffer_.erase(0, 1);
      }
      continue;
    }
    std::size_t length = 0;
    std::optional<KeyEvent> key;
    const Match m = match_escape(&length, &key);
    if (m == Match::Complete) {
      if (key) push(*key);
      buffer_.erase(0, length);
      continue;
    }
    if (m == Match::NeedMore && !esc_timed_out) return;
    // Esc followed by a key that starts no sequence (or nothing more in time): Alt with
    // a letter, F1-F10 for Alt-1 .. Alt-0 (desktop terminals keep F1 and F10 for
    // themselves), otherwise Esc itself.
    if (buffer_.size() >= 2) {
      const auto c = static_cast<unsigned char>(buffer_[1]);
      if (c >= '0' && c <= '9') {
        push(function_key(c == '0' ? 10 : c - '0'));
        buffer_.erase(0, 2);
        continue;
      }
      const char lower = ascii_lower(static_cast<char>(c));
      if (lower >= 'a' && lower <= 'z') {
        if (const std::uint8_t scan = alt_scan_code(lower); scan != 0) {
          push(KeyEvent{0, scan});
          buffer_.erase(0, 2);
          continue;
        }
      }
      if (m == Match::NeedMore && buffer_.size() > 2) {
        buffer_.clear();  // the rest of a sequence that never finished
        continue;
      }
    }
    push(keys::ESC);
    buffer_.erase(0, 1);
  }
}

bool KeyDecoder::decode_text() {
  const auto b = static_cast<unsigned char>(buffer_[0]);
  if (b < 0x80) {
    buffer_.erase(0, 1);
    switch (b) {
      case 0x7F:
      case 0x08: push(keys::BACKSPACE); return true;
      case 0x00: return true;  // Ctrl-Space: no PC key types it
      default: push(KeyEvent{b, scan_code_for_char(b)}); return true;
    }
  }
  char32_t cp = locale_byte_to_unicode(b);
  std::size_t length = 1;
  if (utf8_) {
    bool incomplete = false;
    length = utf8_decode(buffer_, 0, &cp, &incomplete);
    if (incomplete) return false;  // the rest of the character is still to come
    if (length == 0) {
      buffer_.erase(0, 1);  // no character: its bytes are dropped one by one
      return true;
    }
  }
  buffer_.erase(0, length);
  // Text the node's code page cannot show (or no character at all) is refused.
  if (const auto ch = cp == 0 ? std::nullopt : unicode_to_codepage(node_codepage(), cp); ch && *ch >= 0x20 && *ch != 0x7F)
    push(KeyEvent{*ch, scan_code_for_char(*ch)});
  else
    push(REFUSED);
  return true;
}

}  // namespace zant
