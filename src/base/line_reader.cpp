#include "base/line_reader.h"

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
    const char c = buffer_[pos_++];
    ++line->length;
    if (c == '\n') {
      line->ending = "\n";
      return true;
    }
    if (c == '\r') {
      line->ending = "\r";
      if (pos_ == end_ && !fill()) return !error_;
      if (buffer_[pos_] == '\n') {
        ++pos_;
        ++line->length;
        line->ending = "\r\n";
      }
      return true;
    }
    if (limit_ == 0 || line->text.size() < limit_)
      line->text.push_back(c);
    else
      line->cut = true;
  }
}

}  // namespace zant
