// libFuzzer target for the terminal key decoder: any bytes a terminal (or a line noise
// burst) can send, fed in pieces at increasing times. The decoder must never crash, never
// keep a key waiting once its Esc delay is over, and never hand out more keys than it
// was given bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "term/term_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte chooses the decoder's settings, the rest is split into pieces: a byte
  // below 8 after a piece ends it and says how many milliseconds pass before the next.
  const bool utf8 = (data[0] & 1) != 0;
  const int delay = (data[0] >> 1) & 0x3F;
  zant::KeyDecoder decoder({}, delay, utf8);
  std::int64_t now = 0;
  std::size_t keys = 0;
  std::size_t fed = 0;
  std::size_t start = 1;
  auto drain = [&] {
    zant::KeyEvent key;
    while (decoder.next(key)) ++keys;
  };
  for (std::size_t i = 1; i <= size; ++i) {
    const bool end = i == size;
    if (!end && data[i] >= 8) continue;
    const std::string_view piece(reinterpret_cast<const char*>(data + start), i - start);
    decoder.feed(piece, now);
    fed += piece.size();
    drain();
    now += end ? 0 : data[i] * 10;
    decoder.advance(now);
    drain();
    start = i + 1;
  }
  // Long after the last byte nothing may still be waiting.
  now += 10000;
  decoder.advance(now);
  drain();
  if (decoder.deadline().has_value()) std::abort();
  if (keys > fed) std::abort();
  return 0;
}
