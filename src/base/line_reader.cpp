/*
 * Splits the bytes of a descriptor into lines through one fixed buffer: next consumes it from pos_
 * to end_ and calls fill when the two meet, so a line may span several reads. End of file and read
 * errors are final; no further read is tried.
 */
#include "base/line_reader.h"

#include <algorithm>

namespace zant {

namespace {
constexpr std::size_t CHUNK = 64 * 1024;
}

LineReader::LineReader(DiskInterface& disk, int fd, std::size_t limit)
    : disk_(disk), fd_(fd), limit_(limit), buffer_(CHUNK) {}

bool LineReader::fill() {
  if (eof_ || error_) return false;
  std::size_t got = 0;
  error_ = disk_.read(fd_, buffer_.data(), buffer_.size(), &got);
  if (error_ || got == 0) {
    eof_ = true;
    return false;
  }
  pos_ = 0;
  end_ = got;
  return true;
}

bool LineReader::next(TextLine* line) {
  line->text.clear();
  line->ending.clear();
  line->cut = false;
  line->length = 0;
  bool any = false;
  for (;;) {
    if (pos_ == end_ && !fill()) return any && !error_;
    any = true;
    // The text up to the next line end (or the end of what is buffered) in one piece.
    const char* from = buffer_.data() + pos_;
    const char* to = buffer_.data() + end_;
    const char* stop = std::find_if(from, to, [](char c) { return c == '\n' || c == '\r'; });
    const std::size_t run = static_cast<std::size_t>(stop - from);
    // With limit 10 and 8 characters stored, a run of 5 has room for 2; the other 3 count only in
    // length.
    const std::size_t room = limit_ == 0 ? run : std::min(run, limit_ - std::min(limit_, line->text.size()));
    line->text.append(from, room);
    if (room < run) line->cut = true;
    line->length += run;
    pos_ += run;
    if (stop == to) continue;
    const char c = buffer_[pos_++];
    ++line->length;
    if (c == '\n') {
      line->ending.assign(1, '\n');
      return true;
    }
    line->ending.assign(1, '\r');
    // The CR may be the last byte buffered, so its LF needs a refill; at end of file the lone CR
    // still ends a line.
    if (pos_ == end_ && !fill()) return !error_;
    if (buffer_[pos_] == '\n') {
      ++pos_;
      ++line->length;
      line->ending.push_back('\n');
    }
    return true;
  }
}

}  // namespace zant
