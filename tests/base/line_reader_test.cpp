/*
 * Feeds files held in a MemoryDisk through LineReader and compares the text and ending of each
 * line, and for long lines also the cut flag and the length. The table cases open a descriptor,
 * call next until it returns false and then close the descriptor themselves. A failed read makes
 * next return false as well, so error() is what tells it from the end of the file.
 */
#include "support/memory_disk.h"
#include "base/line_reader.h"
#include "support/table_cases.h"
#include <gtest/gtest.h>
namespace zant::test {
namespace {

TEST(LineReader, EndingsAndLimit) {
  struct Case { const char* name; std::string data; std::size_t limit; std::vector<std::string> texts; std::vector<std::string> endings; };
  // CR LF counts as one ending, so "\n\r\n\r" is three empty lines (LF, CR LF, CR), and no further
  // line follows a final ending. The limit applies to the text alone: "abcdef" with limit 3 gives
  // "abc" with its "\n", and "def" does not come back as a line.
  const Case cases[] = {
    {"crlf", "a\r\nbb\r\n", 10, {"a", "bb"}, {"\r\n", "\r\n"}},
    {"lf and last without ending", "a\nb", 10, {"a", "b"}, {"\n", ""}},
    {"lone cr ends a line", "a\rb\r", 10, {"a", "b"}, {"\r", "\r"}},
    {"empty lines", "\n\r\n\r", 10, {"", "", ""}, {"\n", "\r\n", "\r"}},
    {"long line cut, rest skipped", "abcdef\nxy\n", 3, {"abc", "xy"}, {"\n", "\n"}},
    {"empty file", "", 10, {}, {}},
  };
  for_each_case(cases, [&](const auto& c) {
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
  });
}

// The reader takes the file in chunks of 64 KiB: lines, line ends and the limit across the
// seams between them.
TEST(LineReader, LinesAcrossChunksAreWhole) {
  constexpr std::size_t CHUNK = 64 * 1024;
  struct Line { std::size_t size; std::string ending; bool cut; std::uint64_t length; };
  struct Case { const char* name; std::string data; std::size_t limit; std::vector<Line> lines; };
  // The length is what the line takes in the file, with its ending and any skipped rest: 70000 + 2
  // = 70002 with CR LF, and 70000 + 1 = 70001 for the line cut to 4095. A limit of 0 cuts nothing.
  // With CHUNK - 1 letters the CR is the last byte of the first chunk, so whether an LF belongs to
  // it shows only in the next one.
  const Case cases[] = {
    {"a line longer than a chunk", std::string(70000, 'x') + "\r\nend", 0,
     {{70000, "\r\n", false, 70002}, {3, "", false, 3}}},
    {"CR LF split by the seam", std::string(CHUNK - 1, 'x') + "\r\ny", 0,
     {{CHUNK - 1, "\r\n", false, CHUNK + 1}, {1, "", false, 1}}},
    {"a lone CR at the end of a chunk", std::string(CHUNK - 1, 'x') + "\ry\n", 0,
     {{CHUNK - 1, "\r", false, CHUNK}, {1, "\n", false, 2}}},
    {"cut at the limit, the rest skipped across the seam", std::string(70000, 'x') + "\nz", 4095,
     {{4095, "\n", true, 70001}, {1, "", false, 1}}},
    {"exactly the limit is not cut", std::string(CHUNK - 2, 'x') + "\n", CHUNK - 2,
     {{CHUNK - 2, "\n", false, CHUNK - 1}}},
  };
  for_each_case(cases, [&](const auto& c) {
    MemoryDisk disk;
    disk.put("f", c.data);
    int fd = -1;
    ASSERT_EQ(disk.open_read("f", &fd), 0);
    LineReader reader(disk, fd, c.limit);
    TextLine line;
    for (const Line& want : c.lines) {
      ASSERT_TRUE(reader.next(&line));
      EXPECT_EQ(line.text.size(), want.size);
      // The data uses no other letters, so a CR or LF left in the text is found here.
      EXPECT_EQ(line.text.find_first_not_of("xyzend"), std::string::npos);
      EXPECT_EQ(line.ending, want.ending);
      EXPECT_EQ(line.cut, want.cut);
      EXPECT_EQ(line.length, want.length);
    }
    EXPECT_FALSE(reader.next(&line));
    EXPECT_EQ(disk.close(fd), 0);
  });
}

TEST(LineReader, ReadErrorStopsAndIsReported) {
  MemoryDisk disk;
  disk.put("f", "a\nb\n");
  int fd = -1;
  ASSERT_EQ(disk.open_read("f", &fd), 0);
  // Set after the open, so the reader's first read fails and neither of the two lines comes back.
  disk.fail("read", EIO);
  LineReader reader(disk, fd);
  TextLine line;
  EXPECT_FALSE(reader.next(&line));
  EXPECT_EQ(reader.error(), EIO);
}

}  // namespace
}  // namespace zant::test
