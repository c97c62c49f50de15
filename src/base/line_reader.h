#pragma once
// Reads a text file line by line through the disk seam, so memory does not grow with the
// file. A line ends at CR LF, LF or a lone CR; the last line may have no ending at all.
// Lines are read whole up to a limit (the rest of a longer line is skipped up to its line
// end, never handed out as a line of its own).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/disk.h"

namespace zant {

// The longest line the configuration and the other text files are read with; every line
// the program writes fits.
constexpr std::size_t TEXT_LINE_MAX = 4095;

struct TextLine {
  std::string text;     // the line without its ending (at most the limit)
  std::string ending;   // "\r\n", "\n", "\r" or "" (the last line without one)
  bool cut = false;     // the line was longer than the limit; text holds its first part
  std::uint64_t length = 0;  // bytes the whole physical line took, its ending included
};

class LineReader {
 public:
  // Reads from fd (which stays the caller's to close). limit 0 reads lines of any length.
  LineReader(DiskInterface& disk, int fd, std::size_t limit = TEXT_LINE_MAX);

  // The next line; false at the end of the file or after a read error (error() tells).
  bool next(TextLine* line);
  int error() const { return error_; }

 private:
  bool fill();

  DiskInterface& disk_;
  int fd_;
  std::size_t limit_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  int error_ = 0;
};

}  // namespace zant
