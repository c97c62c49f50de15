#include "support/memory_disk.h"
#include "base/line_reader.h"
#include <gtest/gtest.h>
namespace zant::test {
namespace {

TEST(LineReader, EndingsAndLimit) {
  struct Case { const char* name; std::string data; std::size_t limit; std::vector<std::string> texts; std::vector<std::string> endings; };
  const Case cases[] = {
    {"crlf", "a\r\nbb\r\n", 10, {"a", "bb"}, {"\r\n", "\r\n"}},
    {"lf and last without ending", "a\nb", 10, {"a", "b"}, {"\n", ""}},
    {"lone cr ends a line", "a\rb\r", 10, {"a", "b"}, {"\r", "\r"}},
    {"empty lines", "\n\r\n\r", 10, {"", "", ""}, {"\n", "\r\n", "\r"}},
    {"long line cut, rest skipped", "abcdef\nxy\n", 3, {"abc", "xy"}, {"\n", "\n"}},
    {"empty file", "", 10, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryDisk disk;
    disk.put("f", c.data);
    int fd = -1;
    ASSERT_EQ(disk.open_read("f", &fd), 0);
    LineReader reader(disk, fd, c.limit);
    TextLine line;
    std::vector<std::string> texts, endings;
    while (reader.next(&line)) { texts.push_back(line.text); endings.push_back(line.ending); }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(endings, c.endings);
    EXPECT_EQ(disk.close(fd), 0);
  }
}

TEST(LineReader, LinesAcrossChunksAreWhole) {
  MemoryDisk disk;
  std::string big(70000, 'x');
  disk.put("f", big + "\r\nend");
  int fd = -1;
  ASSERT_EQ(disk.open_read("f", &fd), 0);
  LineReader reader(disk, fd, 0);
  TextLine line;
  ASSERT_TRUE(reader.next(&line));
  EXPECT_EQ(line.text.size(), 70000u);
  EXPECT_EQ(line.length, 70002u);
  ASSERT_TRUE(reader.next(&line));
  EXPECT_EQ(line.text, "end");
  EXPECT_FALSE(reader.next(&line));
}

TEST(LineReader, ReadErrorStopsAndIsReported) {
  MemoryDisk disk;
  disk.put("f", "a\nb\n");
  int fd = -1;
  ASSERT_EQ(disk.open_read("f", &fd), 0);
  disk.fail("read", EIO);
  LineReader reader(disk, fd);
  TextLine line;
  EXPECT_FALSE(reader.next(&line));
  EXPECT_EQ(reader.error(), EIO);
}

}  // namespace
}  // namespace zant::test
