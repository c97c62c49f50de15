// libFuzzer target for the help file reader: the input is written to an in-memory file
// and read as ZANT.HLP would be: header and index chain, every indexed topic record, and
// the unpacking of each topic's image.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "help/help_file.h"

namespace {

// Aborting is what makes libFuzzer report the input as a crash and keep it.
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "help fuzz: %s\n", what);
    std::abort();
  }
}

// One descriptor serves all runs, so callers must not close it. Cutting the file to zero first
// keeps the tail of a longer earlier input from following a shorter one.
int input_file(const std::uint8_t* data, std::size_t size) {
  static const int fd = ::memfd_create("help", 0);
  check(fd >= 0, "memfd_create");
  check(::ftruncate(fd, 0) == 0, "ftruncate");
  std::size_t done = 0;
  // pwrite may take fewer bytes than asked, so the loop goes on from what was written; an empty
  // input skips it and leaves an empty file.
  while (done < size) {
    ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    check(n > 0, "pwrite");
    done += static_cast<std::size_t>(n);
  }
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = input_file(data, size);
  int code = 0;
  auto file = zant::open_help_file("/proc/self/fd/" + std::to_string(fd), &code);
  check(file != nullptr, "the input file does not open");
  check(file->size() == size, "file size");

  zant::HelpIndex index;
  // Refusing a damaged file is a normal result, provided the index is left empty.
  if (zant::load_help_index(*file, &index) != 0) {
    check(index.entries().empty(), "a failed load kept entries");
    return 0;
  }
  for (const zant::HelpIndexEntry& entry : index.entries()) {
    check(entry.name.size() <= zant::HELP_NAME_MAX, "name longer than 12");
    check(entry.text.size() <= size, "index text larger than the file");
    check(index.find(entry.name) != nullptr, "indexed name not found");
    zant::HelpTopic topic;
    // A bad record costs only its own topic; the remaining entries are still read.
    if (zant::read_help_topic(*file, entry, &topic) != 0) continue;
    check(topic.name == entry.name, "topic of another name");
    check(topic.top >= 0 && topic.top <= topic.bottom && topic.bottom < zant::SCREEN_ROWS, "rows off the screen");
    check(topic.left >= 0 && topic.left <= topic.right && topic.right < zant::SCREEN_COLS, "columns off the screen");
    check(topic.image.size() + topic.title.size() <= size, "data larger than the file");
    // Widened before multiplying, so the product is not formed in int. The limit is checked before
    // unpacking, which bounds the size of the image asked for.
    const long cells = static_cast<long>(topic.image_rows) * topic.image_cols;
    check(cells > 0 && cells <= zant::HELP_IMAGE_CELL_LIMIT, "image size");
    const std::vector<zant::Cell> image = zant::unpack_help_topic(topic);
    check(static_cast<long>(image.size()) == cells, "unpacked image size");
  }
  return 0;
}
