/*
 * Checks how the text of a configuration file becomes the keyword table, and what is left behind
 * when the file cannot be read. Most tests hand a text to read_text or a name to read_config, then
 * look at values, list entries, marks and the queue of notices. A read replaces the whole table,
 * while a notice waits in the queue until it is shown or cleared. The tests on disk errors put a
 * MemoryDisk in place of the program disk before they read. The last ones take config_value alone
 * and the search for the default file name in another case.
 */
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "config_fixture.h"
#include "base/line_reader.h"
#include "support/memory_disk.h"
#include "support/table_cases.h"

namespace zant::test {
namespace {

using ConfigReader = ConfigTest;

// An expected "" is not the same as null here: "Hold ;" must leave an empty value that is present,
// a flag must leave none.
struct RowExpect {
  int row;
  const char* value;  // null: the row has no value (flags, special rows)
};

struct ListExpect {
  int row;
  std::vector<std::string> entries;
};

// The rows and lists of a case together are the exact set of marks expected. A row that gets
// marked as a side effect, such as ROW_MULTITASKING after TaskView, has to be named as well.
struct ReaderCase {
  const char* name;
  std::string file;
  std::vector<RowExpect> rows;  // every marked row that is not a list
  std::vector<ListExpect> lists;
};

// The lengths put the interesting spot at or next to character 254 of a line. "System " and 247 x
// make 254, so the "Hold " inside LONG_WITH_HOLD starts right after it; "Hold " and LONG_V also
// make 254, which puts the CR LF there. The cases keep c_str() pointers into these strings, so the
// strings have to be defined before the table and live as long as it does.
const std::string LONG_X(247, 'x');
const std::string LONG_Z(41, 'z');
const std::string LONG_V(249, 'v');
const std::string LONG_WITH_HOLD = LONG_X + "Hold " + LONG_Z;
const std::string LONG_WITH_END = LONG_X + "  more text";
// What fits a line of TEXT_LINE_MAX characters after "System ".
const std::string LONGEST_VALUE(TEXT_LINE_MAX - 7, 'w');

// A line counts when its keyword starts in the first column. Flags match by their beginning, so
// "NoZonesXYZ" sets NoZones, but a keyword with a value needs a blank or TAB after it: "HoldX y"
// is dropped, and so is "Hold" alone. CR, LF and CR LF each end a line, which makes the "b" in
// "Hold a\rb" a line of its own with an unknown keyword. The case with the NUL byte passes its
// length, 16, because a plain literal would end at the NUL.
const ReaderCase READER_CASES[] = {
    {"value after one blank", "Hold c:\\out\r\n", {{KW_HOLD, "c:\\out"}}, {}},
    {"keyword in any case", "hold a\nSYSOP Jo Bloggs\n", {{KW_HOLD, "a"}, {KW_SYSOP, "Jo Bloggs"}}, {}},
    {"blanks before a comment stay", "Hold  c:\\out   ; comment\r\n", {{KW_HOLD, "c:\\out   "}}, {}},
    {"text up to the semicolon is kept as it stands", "System My\tBBS;x\n", {{KW_SYSTEM, "My\tBBS"}}, {}},
    {"semicolon right away gives an empty value", "Hold ;\n", {{KW_HOLD, ""}}, {}},
    {"blanks only give an empty value", "Hold     \n", {{KW_HOLD, ""}}, {}},
    {"keyword alone is no value line", "Hold\nSysop", {}, {}},
    {"a TAB separates a keyword from its value", "Hold\tc:\\out\nSysop\t \tJo\n",
     {{KW_HOLD, "c:\\out"}, {KW_SYSOP, "Jo"}}, {}},
    {"white space after the blank is skipped", "Hold \t \v x y\n", {{KW_HOLD, "x y"}}, {}},
    {"long white space before the value", "Hold" + std::string(100, ' ') + "x\n", {{KW_HOLD, "x"}}, {}},
    {"control characters before the value go with the blanks", "Hold \x01 o ; x\nSysop \x02 Jo\n",
     {{KW_HOLD, "o "}, {KW_SYSOP, "Jo"}}, {}},
    {"control characters inside the value go", "System My\tB\x01" "BS \x7f \n", {{KW_SYSTEM, "MyBBS"}}, {}},
    {"code page 437 letters stay", "Sysop J\x81rgen \x8e\n", {{KW_SYSOP, "J\x81rgen \x8e"}}, {}},
    {"flag matches whatever follows", "NoZonesXYZ\n", {{KW_NOZONES, nullptr}}, {}},
    {"flag with a tab and text", "gong\tloud\nFTS-0001 yes\n", {{KW_GONG, nullptr}, {KW_FTS_0001, nullptr}}, {}},
    {"Answer is not AnswerBack", "Answer ATA|\n", {{KW_ANSWER, "ATA|"}}, {}},
    {"AnswerBack leaves Answer alone", "AnswerBack Hello there\n", {{KW_ANSWERBACK, "Hello there"}}, {}},
    {"BBS and BBSNote", "BBSNote Wait...\nBBS Spawn\n", {{KW_BBS, "Spawn"}, {KW_BBSNOTE, "Wait..."}}, {}},
    {"unknown and half keywords are dropped", "Foo bar\nHoldX y\nEND x\nnone x\nMulti-tasking\n", {}, {}},
    {"lines that do not begin with a letter", "; Hold a\n Hold b\n\tHold c\n1Hold d\n%Gong\n\n", {}, {}},
    {"empty file", "", {}, {}},
    {"comments only", "; BinkleyTerm configuration\r\n;\r\n% old\r\n", {}, {}},
    {"the later of two values wins", "Hold a\nHold b\n", {{KW_HOLD, "b"}}, {}},
    {"last line without a newline", "Gong\nHold x", {{KW_GONG, nullptr}, {KW_HOLD, "x"}}, {}},
    {"a NUL byte ends the line's text", std::string("Hold ab\0cd\nGong\n", 16), {{KW_HOLD, "ab"}, {KW_GONG, nullptr}}, {}},
    {"a lone CR ends a line", "Hold a\rb\r\n", {{KW_HOLD, "a"}}, {}},
    {"a lone CR ends a line before its comment", "Hold a\rb \r; x\r\nSysop Jo\r\r\n",
     {{KW_HOLD, "a"}, {KW_SYSOP, "Jo"}}, {}},
    {"a lone CR ends a list entry", "Dial 1-\r612- /;x\n", {}, {{KW_DIAL, {"1-"}}}},
    {"a file with lone CRs only", "Hold x\rGong\rSysop Jo\r", {{KW_HOLD, "x"}, {KW_GONG, nullptr}, {KW_SYSOP, "Jo"}}, {}},
    {"a byte order mark at the start is skipped", "\xEF\xBB\xBFHold x\r\nGong\r\n",
     {{KW_HOLD, "x"}, {KW_GONG, nullptr}}, {}},
    {"a byte order mark further on is no letter", "Gong\r\n\xEF\xBB\xBFHold x\r\n", {{KW_GONG, nullptr}}, {}},
    {"flag as the last bytes of the file", "Hold x\nNoZones", {{KW_HOLD, "x"}, {KW_NOZONES, nullptr}}, {}},
    {"special rows follow their keywords",
     "TaskView\nQuickNodeList\nColors 112 9 10 11 14 12 120 7\n",
     {{KW_COLORS, "112 9 10 11 14 12 120 7"}, {KW_QUICKNODELIST, nullptr}, {KW_TASKVIEW, nullptr},
      {ROW_MULTITASKING, nullptr}, {ROW_NODELIST_TYPE, nullptr}, {ROW_COLORS_VESTREL, nullptr}},
     {}},
    {"Vestrel, MultiLink and TBBSList mark the special rows too", "Vestrel\nMultiLink\nTBBSList\n",
     {{KW_VESTREL, nullptr}, {KW_MULTILINK, nullptr}, {KW_TBBSLIST, nullptr},
      {ROW_MULTITASKING, nullptr}, {ROW_NODELIST_TYPE, nullptr}, {ROW_COLORS_VESTREL, nullptr}},
     {}},
    {"list entries in file order", "Address 2:250/1\nDial 1-612- /\nAddress 2:250/1.5 ; point\nAddress  1:234/5\n",
     {}, {{KW_ADDRESS, {"2:250/1", "2:250/1.5 ", "1:234/5"}}, {KW_DIAL, {"1-612- /"}}}},
    {"list keyword with a TAB", "Include\tfoo.cfg\n", {}, {{KW_INCLUDE, {"foo.cfg"}}}},
    {"list entry may be empty", "Shell \n", {}, {{KW_SHELL, {""}}}},
    // A line is read whole: a keyword inside a long value never becomes a line of its own.
    {"line of 301 characters is one line", "System " + LONG_X + "Hold " + LONG_Z + "\n",
     {{KW_SYSTEM, LONG_WITH_HOLD.c_str()}}, {}},
    {"a long value keeps its end", "System " + LONG_X + "  more text\n",
     {{KW_SYSTEM, LONG_WITH_END.c_str()}}, {}},
    {"CR LF after a long value", "Hold " + LONG_V + "\r\nGong\r\n",
     {{KW_HOLD, LONG_V.c_str()}, {KW_GONG, nullptr}}, {}},
    {"CR LF after a value one shorter", "Hold " + LONG_V.substr(1) + "\r\nGong\r\n",
     {{KW_HOLD, LONG_V.c_str() + 1}, {KW_GONG, nullptr}}, {}},
    {"a long value after a longer keyword", "Sysop " + LONG_V + "\r\nGong\r\n",
     {{KW_SYSOP, LONG_V.c_str()}, {KW_GONG, nullptr}}, {}},
    {"a line of the longest length is read whole", "System " + LONGEST_VALUE + "\r\nGong\r\n",
     {{KW_SYSTEM, LONGEST_VALUE.c_str()}, {KW_GONG, nullptr}}, {}},
    {"the rest of a longer line is skipped to its end",
     "System " + LONGEST_VALUE + "Hold x" + std::string(5000, 'y') + "Hold y\r\nGong\r\n",
     {{KW_SYSTEM, LONGEST_VALUE.c_str()}, {KW_GONG, nullptr}}, {}},
};

// Each case is checked both ways: the named rows hold what is expected, and the rows not named
// hold nothing.
TEST_F(ConfigReader, ReadsEachCaseIntoItsRows) {
  for_each_case(READER_CASES, [&](const auto& c) {
    reset();
    read_text(c.file);
    std::set<int> expected_marks;
    for (const auto& r : c.rows) {
      expected_marks.insert(r.row);
      const char* stored = value(r.row);
      if (r.value) {
        // The ASSERT has to come first, since building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(stored, nullptr) << keyword_text(r.row);
        EXPECT_EQ(std::string(stored), r.value) << keyword_text(r.row);
      } else {
        EXPECT_EQ(stored, nullptr) << keyword_text(r.row);
      }
    }
    for (const auto& l : c.lists) {
      expected_marks.insert(l.row);
      EXPECT_EQ(entries(l.row), l.entries) << keyword_text(l.row);
      ASSERT_NE(value(l.row), nullptr);
      // A list row's value is its last index as text, so three Address lines give "2". A case must
      // therefore list at least one entry: with none, the unsigned size() - 1 would wrap around.
      EXPECT_EQ(std::string(value(l.row)),
                std::to_string(l.entries.size() - 1));
    }
    // Comparing whole sets also catches a mark too many, for instance one set by a keyword found
    // inside a long value.
    EXPECT_EQ(marked_rows(), expected_marks);
    // Rows nobody named keep no value, lists no entries.
    for (int row = 0; row < KEYWORD_TABLE_ROWS; ++row) {
      if (!expected_marks.count(row)) {
        EXPECT_EQ(value(row), nullptr) << keyword_text(row);
      }
    }
    EXPECT_TRUE(pending_config_notices().empty());
  });
}

TEST_F(ConfigReader, CrLfAndLfFilesGiveTheSameTable) {
  const std::string lf =
      "; node\nAddress 2:250/1\nAddress 2:250/2\nHold outbound/ ; here\nGong\nSystem The Board\n";
  std::string crlf;
  // Every LF becomes CR LF and the other characters are copied, so the two texts differ in their
  // line ends alone.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  read_text(lf);
  // A copy is needed, because the next read overwrites cfg_.
  const ConfigFile from_lf = cfg_;
  reset();
  read_text(crlf);
  for (int row = 0; row < KEYWORD_TABLE_ROWS; ++row) {
    SCOPED_TRACE(keyword_text(row));
    EXPECT_EQ(cfg_.keyword_marked(row), from_lf.keyword_marked(row));
    EXPECT_EQ(cfg_.row(row).value, from_lf.row(row).value);
    EXPECT_EQ(entries(row).size(), from_lf.list(row).size());
  }
  // The blank before the semicolon belongs to the value, while the CR of the second file must not.
  EXPECT_STREQ(value(KW_HOLD), "outbound/ ");
  EXPECT_STREQ(value(KW_SYSTEM), "The Board");
}

TEST_F(ConfigReader, TwelveDialLinesKeepTenAndQueueTwoMessages) {
  std::string file;
  // The lines are "0-" to "11-". The first ten fill the list; "10-" and "11-" are refused.
  for (int i = 0; i < 12; ++i) file += "Dial " + std::to_string(i) + "-\n";
  read_text(file);
  const auto dials = entries(KW_DIAL);
  // ASSERT stops the test here on a wrong size, so the loop below cannot index past the end.
  ASSERT_EQ(dials.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(dials[static_cast<std::size_t>(i)], std::to_string(i) + "-");
  EXPECT_STREQ(value(KW_DIAL), "9");
  const std::string message =
      "You have to many DIAL's. Move perminate ones to your nodelist compiler..";
  // Each refused line queues its own notice; equal ones are not merged.
  EXPECT_EQ(pending_config_notices(), (std::vector<std::string>{message, message}));

  // Once the screen is there the program shows them, one after the other.
  collect_notices();
  show_pending_config_notices();
  EXPECT_EQ(shown_, (std::vector<std::string>{message, message}));
  // Showing the notices empties the queue, so they do not come up a second time.
  EXPECT_TRUE(pending_config_notices().empty());
}

TEST_F(ConfigReader, EachListHasItsOwnLimitMessageShownInFileOrder) {
  struct Limit {
    const char* keyword;
    const char* message;
  };
  static const Limit limits[] = {
      {"Macro", "Your Config file has to many Macro's defined. Only 10 allowed. We will use the first 10. "},
      {"Dial", "You have to many DIAL's. Move perminate ones to your nodelist compiler.."},
      {"Shell", "Your config file has to many Shells defined. Only 10 allowed.  We will use the first 10. "},
      {"Protocol", "Presently I can only handle ten external protocols. we will use the first ten assigned.."},
      {"Application", "Your config file contains more then 10 Applications entrys. Only first ten will be used. "},
      {"Address", "Your config file contains more then ten Address's. Only the first ten will be saved.. "},
      {"Include", "Your config file contains more then ten Include's. Only the first ten will be saved... "},
      {"ModemTrans", "Your config file contains more then ten Modemtrans's. Only the first ten will be saved... "},
      {"ExtrnMail", "Your config file contains more then ten ExtrnMail's. Only the first ten will be saved... "},
  };
  std::string file;
  std::vector<std::string> expected;
  for (const auto& limit : limits) {
    // Eleven lines are one more than a list takes, so each keyword adds exactly one notice. The
    // nine keywords follow each other in the file, and the queue must keep that order.
    for (int i = 0; i < 11; ++i) file += std::string(limit.keyword) + " e" + std::to_string(i) + "\n";
    expected.emplace_back(limit.message);
  }
  read_text(file);
  // The texts are compared letter for letter, spelling and double blanks included, so a change to
  // a message has to be made here as well.
  EXPECT_EQ(pending_config_notices(), expected);
}

// A second read starts from the table as built: no list grows, no mark or value of the
// first file stays, the special rows included.
TEST_F(ConfigReader, ReadingAgainStartsFromAnEmptyTable) {
  read_text("Dial a-\nDial b-\nHold x\nNewNodeList\nTaskView\n");
  // This mark is set by hand, with no line in the file behind it, and still has to go with the
  // next read.
  set_mark(ROW_COLORS_VESTREL);
  read_text("Dial c-\nGong\n");
  EXPECT_EQ(entries(KW_DIAL), std::vector<std::string>{"c-"});
  // One Dial entry gives the last index "0". Had the list grown across reads, the three entries
  // would give "2".
  EXPECT_STREQ(value(KW_DIAL), "0");
  EXPECT_EQ(value(KW_HOLD), nullptr);
  EXPECT_EQ(marked_rows(), (std::set<int>{KW_DIAL, KW_GONG}));

  // And one that fails leaves an empty table, not the last file's.
  EXPECT_FALSE(read_config(dir_.file("no-such.cfg")));
  // Gong and Dial came from the read before; the failed read must have cleared the table and not
  // just returned false.
  EXPECT_TRUE(marked_rows().empty());
  EXPECT_TRUE(entries(KW_DIAL).empty());
}

// The reader never prints: its notice waits for the message window.
TEST_F(ConfigReader, MissingFileSaysSoAndLeavesTheTableEmpty) {
  testing::internal::CaptureStdout();
  EXPECT_FALSE(read_config(dir_.file("no-such.cfg")));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(pending_config_notices(), std::vector<std::string>{"could not find config file"});
  EXPECT_TRUE(marked_rows().empty());
  // Saving later creates the file under that name.
  set_mark(KW_GONG);
  EXPECT_TRUE(write_config());
  // The failed read still leaves its name as the place to save to. With no earlier text to follow,
  // the new line ends in CR LF.
  EXPECT_EQ(dir_.read("no-such.cfg"), "Gong\r\n");
}

// Nothing that is not a regular file is read: a directory, a FIFO without a writer (which
// would hang the start before any screen) and a device that never ends (which would fill
// the memory) all count as a file that cannot be found.
TEST_F(ConfigReader, WhatIsNoRegularFileCountsAsMissing) {
  // Opening a FIFO for reading normally waits for a writer, and there is none here: a reader that
  // opened it that way would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(dir_.file("fifo.cfg").c_str(), 0600), 0);
  for (const std::string& name : {dir_.path(), dir_.file("fifo.cfg"), std::string("/dev/zero")}) {
    SCOPED_TRACE(name);
    // Notices pile up across reads, so the queue is emptied for each name to make the check for
    // exactly one hold.
    clear_pending_config_notices();
    EXPECT_FALSE(read_config(name));
    EXPECT_EQ(pending_config_notices(), std::vector<std::string>{"could not find config file"});
    EXPECT_TRUE(marked_rows().empty());
  }
}

// A read that fails half way leaves no half configuration to be saved over the file.
TEST_F(ConfigReader, ReadErrorHalfWayIsAFileThatCannotBeRead) {
  MemoryDisk disk;
  // Hold stands at the very start and Gong at the very end. Hold is therefore in the part read
  // before the error, and an unmarked table proves that this part was thrown away.
  std::string file = "Hold x\r\n";
  while (file.size() < 200000) file += "; filler line of a large configuration file\r\n";
  file += "Gong\r\n";
  disk.put("big.cfg", file);
  set_program_disk(&disk);
  // The second read call fails with EIO. The file of more than 200000 bytes is there so that one
  // call does not take it all and the second one comes.
  disk.fail("read", EIO, 2);
  EXPECT_FALSE(read_config("big.cfg"));
  EXPECT_TRUE(marked_rows().empty());
  EXPECT_EQ(pending_config_notices(), std::vector<std::string>{"could not find config file"});
  // The descriptor has to be closed on the failing path too, not just after a complete read.
  EXPECT_EQ(disk.open_count(), 0u);

  // Read whole, the same file gives its rows, and the descriptor is closed.
  clear_pending_config_notices();
  EXPECT_TRUE(read_config("big.cfg"));
  EXPECT_EQ(marked_rows(), (std::set<int>{KW_HOLD, KW_GONG}));
  EXPECT_EQ(disk.open_count(), 0u);
}

// A configuration that exists but could not be read was never shown, so a later save must
// not replace it with the empty table: the save says "bad file" and the file stays.
TEST_F(ConfigReader, FileThatCouldNotBeReadIsNotSavedOver) {
  struct Case {
    const char* name;
    const char* call;
    int error;
    int nth;
  };
  // One case fails before a single byte arrives, the other after the file was opened. To the save
  // they are the same: the file exists and its contents are not known.
  const Case cases[] = {
      {"no rights to read it", "open_read", EACCES, 1},
      {"a read error half way", "read", EIO, 1},
  };
  const std::string old_text = "Hold x\r\nGong\r\n";
  for_each_case(cases, [&](const auto& c) {
    MemoryDisk disk;
    disk.put("binkley.cfg", old_text);
    set_program_disk(&disk);
    clear_pending_config_notices();
    disk.fail(c.call, c.error, c.nth);
    EXPECT_FALSE(read_config("binkley.cfg"));
    // The mark gives the table something to write, so the refusal below does not come from there
    // being nothing to save.
    set_mark(KW_GONG);
    // Compare a file that is missing: there the save goes ahead and creates it. Here it returns
    // false and touches neither the file nor a backup.
    EXPECT_FALSE(write_config());
    EXPECT_EQ(disk.get("binkley.cfg"), old_text);
    EXPECT_FALSE(disk.has("binkley.cfg.bak"));

    // Read again once it can be, the same file saves as usual.
    clear_pending_config_notices();
    EXPECT_TRUE(read_config("binkley.cfg"));
    set_mark(KW_NOZONES);
    EXPECT_TRUE(write_config());
    // NoZones has no line in the file yet, so it is added at the end while the old text stays as
    // it was and also goes into the .bak file.
    EXPECT_EQ(disk.get("binkley.cfg"), old_text + "NoZones\r\n");
    EXPECT_EQ(disk.get("binkley.cfg.bak"), old_text);
    // The disk is local to the case and is destroyed when it ends, so the program must not keep a
    // pointer to it.
    set_program_disk(nullptr);
  });
}

// A note the program itself writes, longer than the old 254-character pieces and holding
// a keyword further on, reads back as the one value it was, setting nothing else.
TEST_F(ConfigReader, LongValueComesBackAsItWasWritten) {
  std::string note = std::string(251, 'n') + "Hold x" + std::string(242, 'm');
  // 251 + 6 + 242 = 499. With "BBSNote " in front, the "Hold x" inside the note starts at offset
  // 259 of the line.
  ASSERT_EQ(note.size(), 499u);
  // The file does not exist yet; the failed read starts an empty table and sets the name that
  // write_config uses.
  ASSERT_FALSE(read_config(dir_.file("note.cfg")));
  set_keyword_value(KW_BBSNOTE, note);
  set_mark(KW_BBSNOTE);
  ASSERT_TRUE(write_config());
  ASSERT_TRUE(read_config(dir_.file("note.cfg")));
  ASSERT_NE(value(KW_BBSNOTE), nullptr);
  EXPECT_EQ(std::string(value(KW_BBSNOTE)), note);
  // A mark on Hold here would mean that the note had been split and its second part read as a
  // line.
  EXPECT_EQ(marked_rows(), std::set<int>{KW_BBSNOTE});
}

// A file with lone CRs keeps them; a line written anew gets CR LF.
TEST_F(ConfigReader, LoneCrFileKeepsItsLinesAndGetsCrLfForNewOnes) {
  read_text("Gong\rHold x\r");
  set_keyword_value(KW_HOLD, "y");
  ASSERT_TRUE(write_config());
  // Gong was not touched and keeps its lone CR. Hold was written anew, so its CR is replaced by CR
  // LF.
  EXPECT_EQ(dir_.read("in.cfg"), "Gong\rHold y\r\n");
}

// The second argument is how many characters to skip for the keyword; one beyond the end of the
// line, such as 9 for "Hold", gives an empty value.
TEST(ConfigValue, SkipsWhiteSpaceAndCleansOrCutsAtSemicolon) {
  struct Case {
    const char* line;
    std::size_t length;
    const char* value;
  };
  // A semicolon decides how the text is treated. With one, what stands before the first semicolon
  // is kept as it is, trailing blanks and control characters included: "ATZ|  ;x;y" gives "ATZ|
  // ". Without one, control characters are dropped and blanks at the end are cut: "A\tT Z \t"
  // gives "AT Z". In both, leading white space is skipped, a CR there included, while a CR after
  // the value has begun ends it, so "a\r;b" gives "a".
  static const Case cases[] = {
      {"Hold c:\\out\n", 4, "c:\\out"},
      {"Hold  c:\\out   ; comment\n", 4, "c:\\out   "},
      {"Hold ;\n", 4, ""},
      {"Hold   \n", 4, ""},
      {"Hold", 4, ""},
      {"Init ATZ|  ;x;y\n", 4, "ATZ|  "},
      {"Init A\tT Z \t\n", 4, "AT Z"},
      {"Hold \f\v\r x\n", 4, "x"},
      {"Hold a\r;b\n", 4, "a"},
      {"Hold a;", 4, "a"},
      {"Hold", 9, ""},
      {"BBSNote \xB0 Hi \x7f;", 7, "\xB0 Hi \x7f"},
  };
  test::for_each_case(cases, [](const auto& c) { return c.line; }, [&](const auto& c) {
    EXPECT_EQ(config_value(c.line, c.length), c.value);
  });
}

TEST_F(ConfigReader, DefaultNameFindsTheFileInAnotherCase) {
  dir_.write("BINKLEY.CFG", "Hold OUT/\r\n");
  const std::string lower = dir_.file("binkley.cfg");
  // The flag tells that the name is the default and was not given by the operator; that is what
  // allows the search for another spelling.
  const std::string resolved = resolve_config_file_name(lower, true);
  EXPECT_EQ(resolved, dir_.file("BINKLEY.CFG"));
  // A name the operator gave is taken as it stands.
  EXPECT_EQ(resolve_config_file_name(lower, false), lower);

  ASSERT_TRUE(read_config(resolved));
  EXPECT_STREQ(value(KW_HOLD), "OUT/");
  set_keyword_value(KW_HOLD, "outbound/");
  // The table remembers the name as found on disk. Saving under the lower-case name would leave
  // two files that differ in case alone, which the last check rules out.
  EXPECT_EQ(cfg_.path(), resolved);
  ASSERT_TRUE(write_config());
  EXPECT_EQ(dir_.read("BINKLEY.CFG"), "Hold outbound/\r\n");
  EXPECT_FALSE(dir_.exists("binkley.cfg"));
}

TEST_F(ConfigReader, DefaultNameKeepsAnExactFileOrANewName) {
  const std::string lower = dir_.file("binkley.cfg");
  EXPECT_EQ(resolve_config_file_name(lower, true), lower);  // nothing there: created later
  dir_.write("binkley.cfg", "");
  dir_.write("BINKLEY.CFG", "");
  // The exact name wins even though another spelling is there too.
  EXPECT_EQ(resolve_config_file_name(lower, true), lower);
  // A directory whose name matches apart from case is no candidate. With the exact file removed,
  // the search must pass over it and settle on BINKLEY.CFG.
  std::filesystem::create_directory(dir_.file("Binkley.Cfg"));
  std::filesystem::remove(lower);
  EXPECT_EQ(resolve_config_file_name(lower, true), dir_.file("BINKLEY.CFG"));
}

TEST_F(ConfigReader, DefaultNameInTheCurrentDirectory) {
  dir_.write("Binkley.Cfg", "Gong\n");
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  const std::string resolved = resolve_config_file_name(DEFAULT_CONFIG_FILE_NAME, true);
  // The current directory belongs to the whole process, so it is put back before the check, and
  // the tests that follow run where they expect to.
  std::filesystem::current_path(here);
  // A name without a directory comes back without one, with no "./" put in front.
  EXPECT_EQ(resolved, "Binkley.Cfg");
}

}  // namespace
}  // namespace zant::test
