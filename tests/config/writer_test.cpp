/*
 * Reads configuration text into the table, writes it out again and checks exactly which lines
 * survive. Some tests bypass the reader and put marks or heap strings into the table themselves.
 * Files come out with CRLF line ends, while config_text gives lines ending in a bare LF. The table
 * keeps its contents between reads, so a test that reads several texts calls reset in between, or
 * earlier values would mix with later ones.
 */
#include <cstring>
#include <string>

#include "config_fixture.h"

namespace zant::test {
namespace {

using ConfigWriter = ConfigTest;

struct WriterCase {
  const char* name;
  std::string in;
  std::string out;
};

// Entries are numbered from 0, so the expected text shows which ones were kept: of twelve, 0 to 9
// stay and 10 and 11 go.
std::string lines(const char* keyword, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(keyword) + " " + std::to_string(i) + "\r\n";
  return text;
}

// Each input is read into an empty table and saved. In the first row only Gong survives: leading
// blanks, a tab after the keyword or a digit before it make a line unknown. In the empty value row
// "Hold " counts as present, but "Sysop;x" has no blank after its keyword and leaves no line.
const WriterCase WRITER_CASES[] = {
    {"comments, blanks, unknown and tab-separated lines disappear",
     "; comment\r\n\r\n  Hold x\r\nFoo bar\r\nHold\tc:\\out\r\n1Gong\r\nGong\r\n", "Gong\r\n"},
    {"lines come out in table order", "Hold outbound/\nAbout about.txt\nAddress 2:250/1\n",
     "About about.txt\r\nHold outbound/\r\nAddress 2:250/1\r\n"},
    {"keywords as the table spells them", "hold a\nBOSSPWD secret\nfts-0001\n",
     "BossPwd secret\r\nHold a\r\nFTS-0001\r\n"},
    {"one blank between keyword and value", "Hold \t  outbound/  \n", "Hold outbound/\r\n"},
    {"control characters inside values go", "System The\tBig\x01 Board\n", "System TheBig Board\r\n"},
    {"a comment goes, the blanks before it stay", "Hold  c:\\out   ; comment\r\n", "Hold c:\\out   \r\n"},
    {"switches are written alone", "NoZonesXYZ 1\nGong loud\n", "Gong\r\nNoZones\r\n"},
    {"the last of two values", "Hold a\nHold b\n", "Hold b\r\n"},
    {"list entries keep their order", "Address 2:250/1\nDial 1-612- /\nAddress 2:250/2\n",
     "Dial 1-612- /\r\nAddress 2:250/1\r\nAddress 2:250/2\r\n"},
    {"entries beyond the tenth are gone", lines("Macro", 12), lines("Macro", 10)},
    {"ten entries give ten lines", lines("Shell", 10), lines("Shell", 10)},
    {"special rows never appear", "TaskView\nColors 7 7 7 7 7 7 7 7\nQuickNodeList\n",
     "Colors 7 7 7 7 7 7 7 7\r\nQuickNodeList\r\nTaskView\r\n"},
    {"empty value is the keyword and one blank", "Hold \nSysop;x\nSystem ;\n", "Hold \r\nSystem \r\n"},
    {"keywords without an editor survive",
     "BossPhone 1-612-555-1212\nBossPwd SECRET\nEvent All 00:00 24:00\nNetFile inbound/\nNoRequests\nMaxBytes 500000\n",
     "BossPhone 1-612-555-1212\r\nBossPwd SECRET\r\nEvent All 00:00 24:00\r\nNetFile inbound/\r\nNoRequests\r\n"
     "MaxBytes 500000\r\n"},
    {"nothing marked gives an empty file", "; nothing here\r\n", ""},
};

TEST_F(ConfigWriter, ReadThenWriteChangesOnlyWhatTheFormatDrops) {
  for (const auto& c : WRITER_CASES) {
    SCOPED_TRACE(c.name);
    reset();
    read_text(c.in);
    ASSERT_TRUE(write_config(dir_.file("out.cfg")));
    EXPECT_EQ(dir_.read("out.cfg"), c.out);
    // Writing leaves the table as it was: a second save gives the same file.
    ASSERT_TRUE(write_config(dir_.file("out.cfg")));
    EXPECT_EQ(dir_.read("out.cfg"), c.out);
  }
}

// The value of Hold is not written because its mark is clear, and the two marked ROW_ entries give
// no line at all. Sysop keeps the blank after its keyword even without a value, while the switch
// Gong stands alone.
TEST_F(ConfigWriter, MarkDecidesWhatIsWritten) {
  set_keyword_value(KW_HOLD, "outbound/", "pickfile", 192);  // value kept, mark cleared
  set_mark(KW_SYSOP);                                         // present without a value
  set_mark(ROW_MULTITASKING);
  set_mark(ROW_COLORS_VESTREL);
  set_mark(KW_GONG);
  EXPECT_EQ(config_text(), "Gong\nSysop \n");
}

TEST_F(ConfigWriter, ListWithAGapWritesTheEntriesThatExist) {
  read_text("Address 2:250/1\nAddress 2:250/2\nAddress 2:250/3\n");
  // Slots hold malloc memory, so the entry is freed before it is cleared. The empty slot must be
  // skipped, not taken as the end of the list, or the third address would be lost.
  std::free(address_list[1]);
  address_list[1] = nullptr;
  EXPECT_EQ(config_text(), "Address 2:250/1\nAddress 2:250/3\n");
}

// An editor that puts a text with a line break into a slot or a value itself cannot make
// a second line of it: the rest would read back as a keyword of its own.
TEST_F(ConfigWriter, LineBreaksInAnEntryOrValueNeverSplitTheLine) {
  read_text("Address 2:250/1\nShell a\nSysop Jo\n");
  std::free(address_list[0]);
  // Replacements come from strdup because the table's strings are released with free. CR and LF
  // are dropped, not turned into blanks, so the parts join as "2:250/1Hold /etc/"; the blank in
  // "Shell Gong" is just the separator.
  address_list[0] = strdup("2:250/1\r\nHold /etc/");
  std::free(shell_list[0]);
  shell_list[0] = strdup("\nGong");
  std::free(keyword_table[KW_SYSOP].value);
  keyword_table[KW_SYSOP].value = strdup("Jo\rNoZones");
  ASSERT_TRUE(write_config(dir_.file("out.cfg")));
  EXPECT_EQ(dir_.read("out.cfg"), "Shell Gong\r\nSysop JoNoZones\r\nAddress 2:250/1Hold /etc/\r\n");
}

TEST_F(ConfigWriter, ValuesAreWrittenVerbatim) {
  set_keyword_value(KW_BANNER, "  Welcome \xB0 ", "pickfile", 116);
  set_mark(KW_BANNER);
  // Three blanks follow the keyword: the separator and the two that begin the value. The trailing
  // blank and the byte B0 also pass unchanged.
  EXPECT_EQ(config_text(), "Banner   Welcome \xB0 \n");
}

// The file written reads back to the same table: a second round changes nothing more.
TEST_F(ConfigWriter, WrittenFileReadsBackToTheSameFile) {
  read_text(
      "; node\r\nAddress 2:250/1 ; main\r\nhold  outbound/   ; x\r\nSystem The\tBoard\r\n"
      "NoZonesXYZ\r\nDial 1-612- /\r\nSysop Jo\r\nColors 1 2 3\r\n");
  ASSERT_TRUE(write_config(dir_.file("one.cfg")));
  // Emptied before each read, so that what is written next can come only from the file.
  reset();
  ASSERT_TRUE(read_config(dir_.file("one.cfg")));
  ASSERT_TRUE(write_config(dir_.file("two.cfg")));
  reset();
  ASSERT_TRUE(read_config(dir_.file("two.cfg")));
  ASSERT_TRUE(write_config(dir_.file("three.cfg")));
  // The first file is not compared, since it may still differ: "outbound/   ; x" loses its comment
  // but keeps the blanks before it. With no comment behind them, those blanks go at the next read,
  // and the text is stable from the second file on.
  EXPECT_EQ(dir_.read("two.cfg"), dir_.read("three.cfg"));
  EXPECT_EQ(dir_.read("two.cfg"),
            "Colors 1 2 3\r\nDial 1-612- /\r\nHold outbound/\r\nNoZones\r\nSysop Jo\r\n"
            "System TheBoard\r\nAddress 2:250/1\r\n");
}

}  // namespace
}  // namespace zant::test
