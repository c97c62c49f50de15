/*
 * Checks byte for byte what a configuration save produces. A table of small edits drives the first
 * two tests: one compares the text built in memory, the other writes a file, compares it, saves a
 * second time and, where the row allows it, reads the file into a fresh ConfigFile to compare the
 * tables. The edits go through the fixture's cfg_, so its state carries from one step to the next.
 * The remaining tests cover what a single read, edit and compare does not show: edits after a
 * save, a list that is full, and values holding blanks or line breaks.
 */
#include <functional>
#include <string>

#include "config_fixture.h"
#include "support/table_cases.h"

namespace zant::test {
namespace {

using ConfigWriter = ConfigTest;

// Read in, edited, saved: the bytes a save writes.
struct SaveCase {
  const char* name;
  std::string in;
  std::function<void(ConfigFile&)> edit;
  // Also decides the expected status: where it equals the input, the tests demand that changed()
  // is false, that the save is Unchanged and that no .bak appears, even if the edit did touch the
  // table.
  std::string out;
  // The saved file read back gives the same table (not so where the file holds more than
  // the table shows: earlier Event lines, list lines beyond the tenth, an empty value).
  bool reads_back = true;
};

// A literal's bytes, NULs included.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
  // N counts the NUL the compiler appends, so N - 1 drops just that one. Building the string from
  // the pointer alone would stop at the first embedded NUL and lose the rest of the line.
  return std::string(text, N - 1);
}

// Numbers start at 0, so a line's number is also its list index: a count of 3 with "Dial" gives
// Dial 0, Dial 1, Dial 2.
std::string lines(const char* keyword, int count, const char* eol = "\r\n") {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(keyword) + " " + std::to_string(i) + eol;
  return text;
}

// The uneven spacing, the TAB and the lower-case keyword are deliberate: untouched lines must keep
// them, while a replaced line gets the table's spelling and one blank, as "hold\toutbound/"
// becomes "Hold out2/". It must be defined before SAVE_CASES, which copies it during
// initialization.
const std::string COMMENTED =
    "; BinkleyTerm configuration of 2:250/1\r\n"
    ";\r\n"
    "System   The Board\r\n"
    "Sysop Jo Bloggs ; the sysop\r\n"
    "Domain fidonet.org fidonet\r\n"
    "\r\n"
    "hold\toutbound/\r\n"
    "NoEMSI\r\n";

const SaveCase SAVE_CASES[] = {
    {"nothing changed, every byte stays", COMMENTED, [](ConfigFile&) {}, COMMENTED},
    {"a value changed replaces its line and keeps its comment", COMMENTED,
     [](ConfigFile& c) { c.set_keyword_value(KW_SYSOP, "Jane Doe"); },
     "; BinkleyTerm configuration of 2:250/1\r\n;\r\nSystem   The Board\r\nSysop Jane Doe; the sysop\r\n"
     "Domain fidonet.org fidonet\r\n\r\nhold\toutbound/\r\nNoEMSI\r\n"},
    {"a value after a TAB is read and kept, and replaced where it stood", COMMENTED,
     [](ConfigFile& c) { c.set_keyword_value(KW_HOLD, "out2/"); },
     "; BinkleyTerm configuration of 2:250/1\r\n;\r\nSystem   The Board\r\nSysop Jo Bloggs ; the sysop\r\n"
     "Domain fidonet.org fidonet\r\n\r\nHold out2/\r\nNoEMSI\r\n"},
    {"a switch turned on is added at the end", "; x\nHold out/\n",
     [](ConfigFile& c) { c.set_mark(KW_GONG); }, "; x\nHold out/\nGong\n"},
    {"a switch turned off loses its line", "Gong\nHold out/\n", [](ConfigFile& c) { c.clear_mark(KW_GONG); },
     "Hold out/\n"},
    {"a switch on two lines turned off loses both", "Gong\r\nHold out/\r\ngong loud\r\n",
     [](ConfigFile& c) { c.clear_mark(KW_GONG); }, "Hold out/\r\n"},
    {"keywords set anew come at the end in table order", "; x\r\n",
     [](ConfigFile& c) {
       // Set in the order System, Hold, Address, Gong but expected as Gong, Hold, System, Address,
       // so the order of the calls cannot be what decides. A value needs its mark as well to be
       // written; the list entry is written without one.
       c.set_keyword_value(KW_SYSTEM, "B");
       c.set_mark(KW_SYSTEM);
       c.set_keyword_value(KW_HOLD, "o/");
       c.set_mark(KW_HOLD);
       c.add_list_entry(KW_ADDRESS, "2:250/1");
       c.set_mark(KW_GONG);
     },
     "; x\r\nGong\r\nHold o/\r\nSystem B\r\nAddress 2:250/1\r\n"},
    {"of three Event lines the last is changed, the others stay",
     "Event All 00:00 01:00\nEvent All 01:00 02:00\nSysop Jo\nEvent All 02:00 03:00\n",
     [](ConfigFile& c) { c.set_keyword_value(KW_EVENT, "All 02:00 04:00"); },
     "Event All 00:00 01:00\nEvent All 01:00 02:00\nSysop Jo\nEvent All 02:00 04:00\n"},
    {"an Event removed takes only its own line",
     "Event All 00:00 01:00\nEvent All 01:00 02:00\n",
     [](ConfigFile& c) {
       // The earlier Event line stays in the file, so reading it back finds an Event that the
       // edited table no longer has; hence the false at the end of this row.
       c.clear_keyword_value(KW_EVENT);
       c.clear_mark(KW_EVENT);
     },
     "Event All 00:00 01:00\n", false},
    {"a keyword given twice: the later line is the one changed", "Hold a/\nSysop Jo\nHold b/\n",
     [](ConfigFile& c) { c.set_keyword_value(KW_HOLD, "c/"); }, "Hold a/\nSysop Jo\nHold c/\n"},
    {"a keyword given twice, removed: no earlier value comes back", "Hold a/\nSysop Jo\nHold b/\n",
     [](ConfigFile& c) {
       // Both Hold lines must go here, unlike with Event: if "Hold a/" stayed, the next read would
       // bring that value back.
       c.clear_keyword_value(KW_HOLD);
       c.clear_mark(KW_HOLD);
     },
     "Sysop Jo\n"},
    {"a list of twelve: entry 3 changed, entry 5 deleted, lines 11 and 12 kept", lines("Dial", 12),
     [](ConfigFile& c) {
       // Indexes count from 0, so 2 is the third entry and 4 the fifth. Eleven lines remain, and
       // reading them back takes "Dial 10" in as the tenth entry, which the edited table does not
       // hold.
       c.set_list_entry(KW_DIAL, 2, "two");
       c.erase_list_entry(KW_DIAL, 4);
     },
     "Dial 0\r\nDial 1\r\nDial two\r\nDial 3\r\nDial 5\r\nDial 6\r\nDial 7\r\nDial 8\r\nDial 9\r\n"
     "Dial 10\r\nDial 11\r\n", false},
    {"an entry added follows the list's last line", "Address 2:250/1\r\n; points\r\nAddress 2:250/1.1\r\nGong\r\n",
     [](ConfigFile& c) { c.add_list_entry(KW_ADDRESS, "1:1/1"); },
     "Address 2:250/1\r\n; points\r\nAddress 2:250/1.1\r\nAddress 1:1/1\r\nGong\r\n"},
    {"an entry added after a deleted last entry goes where it stood", "Shell 1 a\nShell 2 b\nGong\n",
     [](ConfigFile& c) {
       c.erase_list_entry(KW_SHELL, 1);
       c.add_list_entry(KW_SHELL, "3 c");
     },
     "Shell 1 a\nShell 3 c\nGong\n"},
    {"an entry changed keeps its comment", "Address 2:250/1 ; main\n",
     [](ConfigFile& c) { c.set_list_entry(KW_ADDRESS, 0, "2:250/2"); }, "Address 2:250/2; main\n"},
    {"a list emptied loses its lines only", "Macro 1 a\n; keep\nMacro 2 b\n",
     [](ConfigFile& c) {
       // Index 0 twice, because the second entry moves down once the first is erased.
       c.erase_list_entry(KW_MACRO, 0);
       c.erase_list_entry(KW_MACRO, 0);
     },
     "; keep\n"},
    {"an LF file gets LF lines", "Sysop Jo\nGong\n",
     [](ConfigFile& c) {
       c.set_keyword_value(KW_SYSOP, "Al");
       c.set_mark(KW_NOZONES);
     },
     "Sysop Al\nGong\nNoZones\n"},
    {"a file of lone CRs gets CR LF lines", "Sysop Jo\rGong\r", [](ConfigFile& c) { c.set_mark(KW_NOZONES); },
     "Sysop Jo\rGong\rNoZones\r\n"},
    {"a last line without a line end gets one before a line added", "; x\r\nGong",
     [](ConfigFile& c) { c.set_mark(KW_NOZONES); }, "; x\r\nGong\r\nNoZones\r\n"},
    {"a last line without a line end, replaced", "; x\nSysop Jo", [](ConfigFile& c) { c.set_keyword_value(KW_SYSOP, "Al"); },
     "; x\nSysop Al\n"},
    {"a line removed between a lone CR and an empty LF line leaves two lines", "x\rHold a\r\n\nGong\r\n",
     [](ConfigFile& c) {
       // Taking out the Hold line alone would put the CR after x right before the LF of the empty
       // line, and the two would read as one line end. So x gets a full CR LF and the empty line
       // survives.
       c.clear_keyword_value(KW_HOLD);
       c.clear_mark(KW_HOLD);
     },
     "x\r\n\nGong\r\n"},
    {"a Ctrl-Z ending the file stays last", "Sysop Jo\r\n\x1A", [](ConfigFile& c) { c.set_mark(KW_GONG); },
     "Sysop Jo\r\nGong\r\n\x1A"},
    {"a byte order mark stays first when the first line goes", "\xEF\xBB\xBFGong\r\nSysop Jo\r\n",
     [](ConfigFile& c) { c.clear_mark(KW_GONG); }, "\xEF\xBB\xBFSysop Jo\r\n"},
    {"NUL and code page 437 bytes in untouched lines stay",
     bytes("; \x81\xB0\0x\r\nSysop \x8E\r\nFoo \0\r\n"),
     [](ConfigFile& c) { c.set_mark(KW_GONG); },
     bytes("; \x81\xB0\0x\r\nSysop \x8E\r\nFoo \0\r\nGong\r\n")},
    {"a long line beyond the reader's limit stays whole", "; " + std::string(5000, 'c') + "\nSysop Jo\n",
     [](ConfigFile& c) { c.set_keyword_value(KW_SYSOP, "Al"); }, "; " + std::string(5000, 'c') + "\nSysop Al\n"},
    {"special rows never appear", "Hold o/\n",
     [](ConfigFile& c) {
       // Marking these rows must not count as a change either, since the resulting text equals the
       // input.
       c.set_mark(ROW_MULTITASKING);
       c.set_mark(ROW_COLORS_VESTREL);
     },
     "Hold o/\n"},
    {"a marked row without a value is the keyword and one blank", "",
     [](ConfigFile& c) { c.set_mark(KW_SYSOP); }, "Sysop \r\n", false},
    {"a value kept but unmarked is not written", "", [](ConfigFile& c) { c.set_keyword_value(KW_HOLD, "o/"); }, ""},
};

TEST_F(ConfigWriter, SaveChangesOnlyWhatWasChanged) {
  for_each_case(SAVE_CASES, [&](const auto& c) {
    cfg_.read_bytes(c.in);
    c.edit(cfg_);
    EXPECT_EQ(cfg_.config_text(), c.out);
    EXPECT_EQ(cfg_.changed(), c.in != c.out);
  });
}

// What a save writes reads back to the table that was saved, and a second save of it
// writes nothing more.
TEST_F(ConfigWriter, SavedFileReadsBackAndSavesUnchanged) {
  for (const auto& c : SAVE_CASES) {
    SCOPED_TRACE(c.name);
    reset();
    // A backup left by the previous row would make the check for .bak fail on a row that saves
    // nothing.
    std::filesystem::remove(dir_.file("in.cfg.bak"));
    dir_.write("in.cfg", c.in);
    ASSERT_TRUE(read_config(dir_.file("in.cfg")));
    c.edit(cfg_);
    const SaveOutcome first = cfg_.write_config(program_disk());
    EXPECT_EQ(first.status, c.in == c.out ? SaveStatus::Unchanged : SaveStatus::Saved);
    EXPECT_EQ(dir_.read("in.cfg"), c.out);
    EXPECT_EQ(dir_.exists("in.cfg.bak"), c.in != c.out);
    // The file as written is the file as read: saving again changes nothing.
    EXPECT_FALSE(cfg_.changed());
    EXPECT_EQ(cfg_.write_config(program_disk()).status, SaveStatus::Unchanged);
    if (!c.reads_back) continue;
    // A fresh object, so that a value lost in the file cannot be hidden by what cfg_ still holds.
    ConfigFile again;
    ASSERT_TRUE(again.read_config(program_disk(), dir_.file("in.cfg")));
    for (int row = 0; row < KEYWORD_COUNT; ++row) {
      SCOPED_TRACE(keyword_text(row));
      EXPECT_EQ(again.keyword_marked(row), cfg_.keyword_marked(row));
      // An unmarked row may keep a value that is never written, as in the table's last case, so
      // values are compared for marked rows only.
      if (cfg_.keyword_marked(row)) {
        EXPECT_EQ(again.row(row).value, cfg_.row(row).value);
      }
      EXPECT_EQ(again.list(row), cfg_.list(row));
    }
  }
}

// After a save further edits still find their lines: the layout of the file as written.
TEST_F(ConfigWriter, EditsAfterASaveFindTheLinesAsWritten) {
  dir_.write("c.cfg", "; top\nAddress 2:250/1\nAddress 2:250/2\nSysop Jo\n");
  ASSERT_TRUE(read_config(dir_.file("c.cfg")));
  // Erasing index 0 moves 2:250/2 down to it, and the added 2:250/3 becomes index 1.
  cfg_.erase_list_entry(KW_ADDRESS, 0);
  cfg_.add_list_entry(KW_ADDRESS, "2:250/3");
  set_mark(KW_GONG);
  ASSERT_EQ(cfg_.write_config(program_disk()).status, SaveStatus::Saved);
  EXPECT_EQ(dir_.read("c.cfg"), "; top\nAddress 2:250/2\nAddress 2:250/3\nSysop Jo\nGong\n");
  // This entry and the Gong line below had no line in the file first read. The edits can find them
  // only if the save took over the layout it wrote.
  cfg_.set_list_entry(KW_ADDRESS, 1, "2:250/4");
  clear_mark(KW_GONG);
  set_keyword_value(KW_SYSOP, "Al");
  ASSERT_EQ(cfg_.write_config(program_disk()).status, SaveStatus::Saved);
  EXPECT_EQ(dir_.read("c.cfg"), "; top\nAddress 2:250/2\nAddress 2:250/4\nSysop Al\n");
  // The backup is the result of the first save, not the file the test began with.
  EXPECT_EQ(dir_.read("c.cfg.bak"), "; top\nAddress 2:250/2\nAddress 2:250/3\nSysop Jo\nGong\n");
}

// A line the file holds beyond a list's tenth is nobody's: it stays, and the list editor's
// changes go around it.
TEST_F(ConfigWriter, ListLinesBeyondTheTenthStay) {
  cfg_.read_bytes(lines("Macro", 12, "\n"));
  ASSERT_EQ(cfg_.list(KW_MACRO).size(), 10u);
  cfg_.add_list_entry(KW_MACRO, "new");  // full: refused
  // Index 9 is the last entry the list holds. Erasing it makes room, and the next entry takes its
  // place ahead of "Macro 10" instead of going to the end of the file.
  cfg_.erase_list_entry(KW_MACRO, 9);
  cfg_.add_list_entry(KW_MACRO, "new");
  EXPECT_EQ(cfg_.config_text(), lines("Macro", 9, "\n") + "Macro new\nMacro 10\nMacro 11\n");
}

// A value's line is written so that it reads back as the value: the comment follows with
// no blank between, and control characters never reach the file as line breaks.
TEST_F(ConfigWriter, ValuesAreWrittenVerbatim) {
  // One blank separates keyword and value, so the value's own two make three in the line; its
  // trailing blank stays too.
  set_keyword_value(KW_BANNER, "  Welcome \xB0 ");
  set_mark(KW_BANNER);
  EXPECT_EQ(config_text(), "Banner   Welcome \xB0 \r\n");
  // Written as they are, these breaks would turn one value into three lines and switch on NoZones
  // and Gong at the next read. They are dropped, and the pieces join up.
  set_keyword_value(KW_SYSOP, "Jo\rNoZones\nGong");
  set_mark(KW_SYSOP);
  EXPECT_EQ(config_text(), "Banner   Welcome \xB0 \r\nSysop JoNoZonesGong\r\n");
}

}  // namespace
}  // namespace zant::test
