// Splitting paths, and the one write loop every file write goes through.
#include "base/path.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "base/disk.h"
#include "support/memory_disk.h"
#include "support/table_cases.h"

namespace zant::test {
namespace {

TEST(Path, FolderAndFilePart) {
  struct Case {
    const char* path;
    const char* directory_of;
    const char* directory_part;
    const char* file_part;
  };
  // Without a slash directory_of gives ".", which can be used as a folder, while directory_part
  // gives empty text. The root keeps its slash, a slash at the end leaves the file part empty, and
  // a backslash is an ordinary character of a name.
  static const Case cases[] = {
      {"binkley.cfg", ".", "", "binkley.cfg"},
      {"/binkley.cfg", "/", "/", "binkley.cfg"},
      {"fido/binkley.cfg", "fido", "fido", "binkley.cfg"},
      {"/srv/fido/out/", "/srv/fido/out", "/srv/fido/out", ""},
      {"", ".", "", ""},
      {"a\\b.cfg", ".", "", "a\\b.cfg"},
  };
  test::for_each_case(cases, [](const auto& c) { return c.path; }, [&](const auto& c) {
    EXPECT_EQ(directory_of(c.path), c.directory_of);
    EXPECT_EQ(directory_part(c.path), c.directory_part);
    EXPECT_EQ(file_part(c.path), c.file_part);
  });
}

// A disk that takes at most `each` bytes a write, and nothing at all after `room` bytes.
class SmallWrites : public MemoryDisk {
 public:
  std::size_t each = 3;
  std::size_t room = 1000;
  std::size_t taken = 0;
  int write(int fd, const char* data, std::size_t size, std::size_t* written) override {
    // The inner min keeps the unsigned subtraction from wrapping when taken is above room.
    const std::size_t n = std::min({size, each, room - std::min(room, taken)});
    taken += n;
    // A success that takes no bytes: a loop that only looked at the return value would try
    // forever.
    if (n == 0) {
      *written = 0;
      return 0;
    }
    return MemoryDisk::write(fd, data, n, written);
  }
};

TEST(WriteAll, ShortWritesGoOnAndAWriteThatTakesNothingIsAFullDisk) {
  SmallWrites disk;
  int fd = -1;
  ASSERT_EQ(disk.open_append("f", true, &fd), 0);
  // The text has 23 bytes, so at 3 a write it needs at least eight calls.
  EXPECT_EQ(write_all(disk, fd, "Event all 00:00 24:00\r\n"), 0);
  EXPECT_EQ(disk.get("f"), "Event all 00:00 24:00\r\n");
  // Four more bytes fit: one write takes 3, the next 1, and the one after takes none, which must
  // come back as ENOSPC.
  disk.room = disk.taken + 4;
  EXPECT_EQ(write_all(disk, fd, "more than four"), ENOSPC);
  ASSERT_EQ(disk.close(fd), 0);
}

}  // namespace
}  // namespace zant::test
