#include "help/help_source.h"

#include <gtest/gtest.h>

#include "base/cp437.h"
#include "support/table_cases.h"

namespace zant {
namespace {

struct Compiled {
  bool ok = false;
  std::vector<HelpFileTopic> topics;
  std::vector<HelpSourceError> errors;
};

Compiled compile(const std::string& source) {
  Compiled c;
  c.ok = compile_help_source(source, &c.topics, &c.errors);
  return c;
}

// Row r of a compiled topic as UTF-8 text and as two-digit attributes.
std::string text_row(const HelpTopic& t, int r) {
  std::string row;
  std::vector<Cell> cells = unpack_help_topic(t);
  for (int c = 0; c < t.image_cols; ++c) row += static_cast<char>(cells[static_cast<std::size_t>(r * t.image_cols + c)].ch);
  return cp437_to_utf8(row);
}
std::string attr_row(const HelpTopic& t, int r) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string row;
  std::vector<Cell> cells = unpack_help_topic(t);
  for (int c = 0; c < t.image_cols; ++c) {
    Attr a = cells[static_cast<std::size_t>(r * t.image_cols + c)].attr;
    row += HEX[a >> 4];
    row += HEX[a & 15];
  }
  return row;
}

TEST(HelpCompiler, TopicTakesItsSettings) {
  const Compiled c = compile(R"(# a comment
=== Edit Line
title: " Editing "
title-place: bottom-right
colors: yellow on blue
border: style 10
border-colors: 15 on 1
title-colors: lightred on black
at: 4 6
view: 2 5
start: 2 3
width: 9
note: the field editor
---
one
two
three
)");
  ASSERT_TRUE(c.ok) << c.errors[0].message;
  ASSERT_EQ(c.topics.size(), 1u);
  const HelpTopic& t = c.topics[0].topic;
  EXPECT_EQ(t.name, "EDIT LINE");
  EXPECT_EQ(t.title, " Editing ");
  EXPECT_EQ(t.title_place, HELP_TITLE_BOTTOM_RIGHT);
  EXPECT_EQ(t.text_attr(), 0x1E);
  EXPECT_EQ(t.border, 10);
  EXPECT_EQ(t.border_attr(), 0x1F);
  EXPECT_EQ(t.title_attr(), 0x0C);
  EXPECT_EQ(t.top, 3);
  EXPECT_EQ(t.left, 5);
  EXPECT_EQ(t.bottom, 4);
  EXPECT_EQ(t.right, 9);
  EXPECT_EQ(t.first_row, 1);
  EXPECT_EQ(t.first_col, 2);
  EXPECT_EQ(t.image_rows, 3);
  EXPECT_EQ(t.image_cols, 9);
  EXPECT_EQ(c.topics[0].index_text, "the field editor");
  EXPECT_EQ(text_row(t, 2), "three    ");
}

TEST(HelpCompiler, DefaultsApplyUntilChanged) {
  const Compiled c = compile(R"(colors: black on cyan
=== first
---
a
=== @defaults
colors: white on red
border: none
=== second
border: single
---
b
=== third
---
c
)");
  ASSERT_TRUE(c.ok);
  ASSERT_EQ(c.topics.size(), 3u);
  EXPECT_EQ(c.topics[0].topic.text_attr(), 0x30);
  EXPECT_EQ(c.topics[0].topic.border, 15);
  EXPECT_EQ(c.topics[0].topic.border_attr(), 0x30);  // the text colours
  EXPECT_EQ(c.topics[1].topic.text_attr(), 0x4F);
  EXPECT_EQ(c.topics[1].topic.border, 0);
  EXPECT_EQ(c.topics[2].topic.border, HELP_NO_BORDER);
}

TEST(HelpCompiler, MarkupColoursPartsOfALine) {
  const Compiled c = compile("colors: black on cyan\n=== m\n---\na{yellow}b{white on red}c{}d{on blue}e{{f}\n");
  ASSERT_TRUE(c.ok) << c.errors[0].message;
  const HelpTopic& t = c.topics[0].topic;
  EXPECT_EQ(text_row(t, 0), "abcde{f}");
  EXPECT_EQ(attr_row(t, 0), "30" "3E" "4F" "30" "10" "10" "10" "10");
}

TEST(HelpCompiler, ImageIsPackedWithAttributeMarksAndRepeats) {
  // An attribute mark wherever the colour changes (the first cell included, since packing
  // starts from attribute 0), a repeat for each run of two or more equal cells and for a
  // single cell holding a marker byte (\u25A0 is 0xFE, the no-break space 0xFF), any other
  // cell as its character.
  const Compiled c = compile("colors: black on cyan\n=== p\n---\naa{yellow}ab\u25A0\u25A0c\u00A0\n");
  ASSERT_TRUE(c.ok) << c.errors[0].message;
  const std::vector<std::uint8_t> expected = {
      0xFE, 0xFF, 16, 0,                         // markers, 8 cells of 2 bytes
      0xFE, 0x30, 0xFF, 2, 0, 'a',               // aa
      0xFE, 0x3E, 'a', 'b', 0xFF, 2, 0, 0xFE,    // ab and the two blocks
      'c', 0xFF, 1, 0, 0xFF,                     // c and the no-break space
  };
  EXPECT_EQ(c.topics[0].topic.image, expected);
}

TEST(HelpCompiler, CharactersOfCodePage437BecomeTheirBytes) {
  const Compiled c = compile("=== a\ntitle: \u00e9t\u00e9\n---\n\u00e9\u00f1\u00df\u2591\u263a\u00b0?\n");
  ASSERT_TRUE(c.ok) << c.errors[0].message;
  const std::vector<Cell> cells = unpack_help_topic(c.topics[0].topic);
  std::string bytes;
  for (const Cell& cell : cells) bytes += static_cast<char>(cell.ch);
  EXPECT_EQ(bytes, "\x82\xA4\xE1\xB0\x01\xF8?");
  EXPECT_EQ(c.topics[0].topic.title, "\x82t\x82");
}

TEST(HelpCompiler, BoxCharactersAndTabsBecomeCells) {
  const Compiled c = compile("=== box\n---\n╔═╗\t│\n\\=== x\n\\\\y\n\n\n");
  ASSERT_TRUE(c.ok);
  const HelpTopic& t = c.topics[0].topic;
  ASSERT_EQ(t.image_rows, 3);  // blank lines at the end are dropped
  std::vector<Cell> cells = unpack_help_topic(t);
  EXPECT_EQ(cells[0].ch, 201);
  EXPECT_EQ(cells[1].ch, 205);
  EXPECT_EQ(cells[8].ch, 179);  // after the tab, at column 8
  EXPECT_EQ(text_row(t, 1).substr(0, 5), "=== x");
  EXPECT_EQ(text_row(t, 2).substr(0, 2), "\\y");
}

TEST(HelpCompiler, WindowIsCentredAndLimitedToTheScreen) {
  std::string tall = "=== tall\n---\n";
  for (int i = 0; i < 40; ++i) tall += std::string(100, 'x') + "\n";
  const Compiled c = compile("=== short\n---\nabcd\nefgh\n" + tall);
  ASSERT_TRUE(c.ok);
  const HelpTopic& s = c.topics[0].topic;
  EXPECT_EQ(s.top, 11);   // (25 - 2) / 2
  EXPECT_EQ(s.left, 38);  // (80 - 4) / 2
  EXPECT_EQ(s.bottom, 12);
  EXPECT_EQ(s.right, 41);
  const HelpTopic& t = c.topics[1].topic;
  EXPECT_EQ(t.bottom - t.top + 1, 21);
  EXPECT_EQ(t.right - t.left + 1, 76);
  EXPECT_EQ(t.image_rows, 40);
  EXPECT_EQ(t.image_cols, 100);
}

TEST(HelpCompiler, ViewLargerThanTheTextPadsIt) {
  const Compiled c = compile("=== pad\nview: 3 6\n---\nab\n");
  ASSERT_TRUE(c.ok);
  const HelpTopic& t = c.topics[0].topic;
  EXPECT_EQ(t.image_rows, 3);
  EXPECT_EQ(t.image_cols, 6);
  EXPECT_EQ(text_row(t, 2), "      ");
}

TEST(HelpCompiler, MistakesAreReportedWithTheirLines) {
  const struct {
    const char* source;
    int line;
    const char* message_part;
  } cases[] = {
      {"=== a\ncolour: red\n---\nx\n", 2, "unknown setting"},
      {"=== a\ncolors: purple on red\n---\nx\n", 2, "bad value for 'colors'"},
      {"=== a\nborder: char \x01\n---\nx\n", 2, "bad value for 'border'"},
      {"=== a\nborder: style 16\n---\nx\n", 2, "bad value for 'border'"},
      {"=== a\nat: 0 1\n---\nx\n", 2, "bad value for 'at'"},
      {"=== a\ntitle-place: middle\n---\nx\n", 2, "bad value for 'title-place'"},
      {"=== a\njust words\n---\nx\n", 2, "expected 'name: value'"},
      {"=== a\n---\nx{blink}y\n", 3, "bad colour"},
      {"=== a\n---\nx{yellow\n", 3, "without '}'"},
      {"=== a\nx: 1\n", 2, "unknown setting"},
      {"=== a\ntitle: t\n", 1, "no '---'"},
      {"=== a\n---\n\n\n", 1, "has no text"},
      {"===\n---\nx\n", 1, "without a name"},
      {"---\n", 1, "outside a topic"},
      {"=== a\n---\nx\n=== A\n---\ny\n", 4, "repeats the name"},
      {"=== ExtractProtocol\n---\nx\n=== ExtractProtoZ\n---\ny\n", 4, "only the first 12"},
      {"=== a\nwidth: 3\n---\nabcd\n", 1, "wider than its width"},
      {"=== a\nat: 24 1\n---\nx\ny\n", 1, "does not fit"},
      {"=== a\nborder: none\nat: 25 80\nview: 1 2\n---\nx\n", 1, "does not fit"},
      {"=== a\nview: 2 2\nstart: 3 1\n---\nx\ny\nz\n", 1, "start"},
      {"=== a\nview: 10 10\nwidth: 4000\n---\nx\n", 1, "more than 32767"},
      {"=== a\n---\nok\nan \u2014 dash\n", 4, "'\u2014' is not a character of code page 437"},
      {"=== a\ntitle: \u201cHi\u201d\n---\nx\n", 2, "'\u201c' is not a character of code page 437"},
      {"=== a\nnote: \u2713 done\n---\nx\n", 2, "not a character of code page 437"},
      {"=== a\n---\nx\xC3(\n", 3, "not UTF-8"},
      {"=== a\n---\n\x80\n", 3, "not UTF-8"},
      {"=== a\nborder: char \u20ac\n---\nx\n", 2, "bad value for 'border'"},
  };
  test::for_each_case(cases, [](const auto& c) { return c.source; }, [&](const auto& c) {
    const Compiled r = compile(c.source);
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors[0].line, c.line);
    EXPECT_NE(r.errors[0].message.find(c.message_part), std::string::npos) << r.errors[0].message;
  });
}

TEST(HelpCompiler, EveryTopicInErrorIsReported) {
  const Compiled c = compile("=== a\nbad: 1\n---\nx\n=== b\n---\ny\n=== c\nworse: 2\n---\nz\n");
  EXPECT_FALSE(c.ok);
  ASSERT_EQ(c.errors.size(), 2u);
  EXPECT_EQ(c.errors[0].line, 2);
  EXPECT_EQ(c.errors[1].line, 9);
}

TEST(HelpCompiler, ColourNamesAndNumbers) {
  const struct {
    const char* word;
    int value;
  } cases[] = {
      {"black", 0}, {"Blue", 1}, {"light-gray", 7}, {"lightgrey", 7}, {"DarkGray", 8}, {"light_red", 12},
      {"yellow", 14}, {"white", 15}, {"0", 0}, {"15", 15}, {"16", -1}, {"-1", -1}, {"pink", -1}, {"", -1},
  };
  test::for_each_case(cases, [](const auto& c) { return c.word; }, [&](const auto& c) {
    EXPECT_EQ(help_color_value(c.word), c.value);
  });
}

TEST(HelpCompiler, SourceWithCrLfLinesCompilesTheSame) {
  const Compiled lf = compile("=== a\ntitle: T\n---\nxy\nz\n");
  const Compiled crlf = compile("=== a\r\ntitle: T\r\n---\r\nxy\r\nz\r\n");
  ASSERT_TRUE(lf.ok);
  ASSERT_TRUE(crlf.ok);
  EXPECT_EQ(write_help_file(lf.topics), write_help_file(crlf.topics));
  const Compiled bom = compile("\xEF\xBB\xBF=== a\ntitle: T\n---\nxy\nz\n");
  ASSERT_TRUE(bom.ok);
  EXPECT_EQ(write_help_file(lf.topics), write_help_file(bom.topics));
}

// Several files make one help file: topics in file order, each file with its own
// defaults, mistakes named by file and line, and a name used twice across files refused.
TEST(HelpCompiler, SeveralFilesMakeOneHelpFile) {
  const std::vector<HelpSourceFile> files = {
      {"screens.hls", "=== @defaults\ncolors: yellow on blue\n\n=== opening\n---\nmenu\n=== outbound\n---\nlist\n"},
      {"keywords.hls", "=== Sysop\n---\nname\n"},
  };
  std::vector<HelpFileTopic> topics;
  std::vector<HelpSourceError> errors;
  ASSERT_TRUE(compile_help_sources(files, &topics, &errors)) << errors[0].message;
  ASSERT_EQ(topics.size(), 3u);
  EXPECT_EQ(topics[0].topic.name, "OPENING");
  EXPECT_EQ(topics[1].topic.name, "OUTBOUND");
  EXPECT_EQ(topics[2].topic.name, "SYSOP");
  EXPECT_EQ(topics[0].topic.text_fg, 14);
  EXPECT_EQ(topics[2].topic.text_fg, 7) << "the first file's defaults leaked into the second";
}

TEST(HelpCompiler, SeveralFilesNameTheirMistakes) {
  const std::vector<HelpSourceFile> files = {
      {"screens.hls", "=== opening\n---\nmenu\n=== Known files ..\n---\nrow\n"},
      {"keywords.hls", "=== Sysop\ncolour: red\n---\nname\n\n=== KNOWN FILES\n---\nagain\n"},
  };
  std::vector<HelpFileTopic> topics;
  std::vector<HelpSourceError> errors;
  EXPECT_FALSE(compile_help_sources(files, &topics, &errors));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].file, "keywords.hls");
  EXPECT_EQ(errors[0].line, 2);
  EXPECT_EQ(errors[1].file, "keywords.hls");
  EXPECT_EQ(errors[1].line, 6);
  EXPECT_EQ(errors[1].message, "topic KNOWN FILES is already defined at screens.hls:4");
}

}  // namespace
}  // namespace zant
