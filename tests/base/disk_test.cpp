#include "base/disk.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace zant::test {
namespace {

class RealDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zant-disk-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }
  std::string file(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
  RealDiskInterface disk_;
};

// Whatever is no regular file is refused before anything is read from it: a FIFO without
// a writer would block the caller, a device such as /dev/zero would never end.
TEST_F(RealDisk, OnlyRegularFilesAreOpenedForReading) {
  ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
  std::ofstream(file("plain")) << "text";
  struct Case {
    std::string path;
    int error;
  };
  const Case cases[] = {
      {file("fifo"), EINVAL}, {"/dev/zero", EINVAL}, {dir_, EISDIR},
      {file("missing"), ENOENT}, {file("plain"), 0},
  };
  test::for_each_case(cases, [](const auto& c) { return c.path; }, [&](const auto& c) {
    int fd = -1;
    EXPECT_EQ(disk_.open_read(c.path, &fd), c.error);
    if (c.error == 0) {
      char buffer[8];
      std::size_t got = 0;
      EXPECT_EQ(disk_.read(fd, buffer, sizeof buffer, &got), 0);
      EXPECT_EQ(std::string(buffer, got), "text");
      EXPECT_EQ(disk_.close(fd), 0);
    }
    std::string contents;
    EXPECT_EQ(disk_.read_file(c.path, &contents), c.error);
    if (c.error == 0) {
      EXPECT_EQ(contents, "text");
    }
  });
}

}  // namespace
}  // namespace zant::test
