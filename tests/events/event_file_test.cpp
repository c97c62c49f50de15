// The event file model: what a load keeps, and the bytes a save writes after edits.
#include "events/model/event_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/memory_disk.h"
#include "support/table_cases.h"

namespace zant::test {
namespace {

// Runs an EventFile against a disk held in memory. The tests share one pattern: put a file on
// disk_, load it, assign to slots as the editor would, then look at bytes() or at the disk after a
// save.
class EventFileTest : public ::testing::Test {
 protected:
  void SetUp() override { set_program_disk(&disk_); }
  // The program's disk pointer refers to a member of this fixture, so it is cleared before the
  // fixture is destroyed.
  void TearDown() override {
    events_ = EventFile{};
    set_program_disk(nullptr);
  }

  MemoryDisk disk_;
  // 0 when the file holds the slots afterwards (saved, or nothing to save), the errno
  // value of a failure, -1 when another program's version was left alone.
  static int save_status(EventFile& events) {
    // Saves without the operator's agreement, so a file changed by someone else comes back as
    // ChangedOnDisk and is not overwritten.
    const SaveOutcome outcome = events.save(program_disk());
    if (outcome.status == SaveStatus::ChangedOnDisk) return -1;
    return outcome.status == SaveStatus::Failed ? outcome.error : 0;
  }
  EventFile events_;
};

// Both ends are included: 0 to 2 gives three lines. The number in a line equals its slot when the
// file starts at event 0.
std::string numbered_lines(int first, int last, const char* ending) {
  std::string out;
  for (int i = first; i <= last; ++i) out += "Event " + std::to_string(i) + " 00:00 24:00" + ending;
  return out;
}

// Replaces the whole text of one slot, counted from 0; an empty text clears the row.
struct Edit {
  int slot;
  std::string text;
};

struct SaveCase {
  const char* name;
  std::string input;
  std::vector<Edit> edits;
  std::string expected;
};

// Checks the bytes a save would write, without saving. Lines that were not edited must come back
// exactly, with their TABs, line ends and any byte order mark, while a changed row is written anew
// from its slot text.
TEST_F(EventFileTest, SaveRewritesTheFileLineForLine) {
  const std::string long_line = "A" + std::string(299, 'x');
  // New rows take the line end of the file's first line, or CR LF when there is none to copy. The
  // length of a row is judged before its trailing blanks are cut: "Cd" has 2 characters and
  // removes its line, but three blanks pass and leave an empty line.
  const SaveCase cases[] = {
      {"no edit gives the file back byte for byte",
       "; schedule\r\nEvent all 00:00 24:00\n\nTAB\there  \r\nlast without end", {},
       "; schedule\r\nEvent all 00:00 24:00\n\nTAB\there  \r\nlast without end"},
      {"25 events, row 3 changed: the other 24 kept", numbered_lines(0, 24, "\r\n"),
       {{3, "Event 3 changed"}},
       numbered_lines(0, 2, "\r\n") + "Event 3 changed\r\n" + numbered_lines(4, 24, "\r\n")},
      {"comments around a changed and an emptied row stay",
       "; head\r\nA1 first\r\n; middle\r\nB2 second\r\n; tail\r\n", {{0, "A1 changed"}, {1, ""}},
       "; head\r\nA1 changed\r\n; middle\r\n; tail\r\n"},
      {"a row of fewer than 3 characters removes its line", "Ab one\r\nCd two\r\nEf three\r\n",
       {{1, "Cd"}}, "Ab one\r\nEf three\r\n"},
      {"a row typed into an empty slot follows the last event line",
       "; c\r\nEv one\r\n; after\r\n", {{1, "Ev two"}, {2, "Ev three"}},
       "; c\r\nEv one\r\nEv two\r\nEv three\r\n; after\r\n"},
      {"typed rows follow a last line without line end", "Ev one", {{1, "Ev two"}},
       "Ev one\r\nEv two\r\n"},
      {"typed rows after an emptied last event", "; c\r\nEv one", {{0, ""}, {1, "Ev two"}},
       "; c\r\nEv two\r\n"},
      {"typed rows in a file without events go at its end", "; only comments\r\n",
       {{0, "Ev new"}}, "; only comments\r\nEv new\r\n"},
      {"typed rows in an empty file", "", {{0, "Ev new"}, {4, "Ev later"}}, "Ev new\r\nEv later\r\n"},
      {"typed rows of fewer than 3 characters are not written", "", {{0, "ab"}, {1, "abc"}}, "abc\r\n"},
      {"a changed row is cleaned and ends in LF in an LF file", "Ev one\nEv two\n",
       {{0, "Ev 1   "}}, "Ev 1\nEv two\n"},
      {"a row of blanks only is written as an empty line", "Ev one\r\nEv two\r\n", {{0, "   "}},
       "\r\nEv two\r\n"},
      {"a 300-character line kept whole", long_line + "\r\nEv two\r\n", {{1, "Ev 2"}},
       long_line + "\r\nEv 2\r\n"},
      {"a 300-character line edited at its end", long_line + "\r\n", {{0, long_line + "yz"}},
       long_line + "yz\r\n"},
      {"a TAB inside an unchanged line is kept", "Ev\tone\r\nEv two\r\n", {{1, "Ev 2"}},
       "Ev\tone\r\nEv 2\r\n"},
      {"the last line without line end, changed", "Ev one\r\nEv two", {{1, "Ev 2"}},
       "Ev one\r\nEv 2\r\n"},
      {"events after the 19th stay when a row changes", numbered_lines(0, 21, "\n"),
       {{18, "Event 18 new"}},
       numbered_lines(0, 17, "\n") + "Event 18 new\n" + numbered_lines(19, 21, "\n")},
      {"typed rows go after the last event line, before later comments", "Ev one\r\n; end\r\n\r\n",
       {{1, "Ev two"}}, "Ev one\r\nEv two\r\n; end\r\n\r\n"},
      {"a changed row that held TABs is written with a blank for each", "Event\tAll\t00:00\r\nEv\tkept\r\n",
       {{0, "Event All 00:00 B"}}, "Event All 00:00 B\r\nEv\tkept\r\n"},
      {"a TAB row edited back to what it showed is unchanged", "Event\tAll\r\n", {{0, "Event All"}},
       "Event\tAll\r\n"},
      {"a byte order mark stays in front of an unchanged file", "\xEF\xBB\xBF" "Ev one\r\n", {},
       "\xEF\xBB\xBF" "Ev one\r\n"},
      {"a byte order mark stays in front of a changed first row", "\xEF\xBB\xBF" "Ev one\r\nEv two\r\n",
       {{0, "Ev 1"}}, "\xEF\xBB\xBF" "Ev 1\r\nEv two\r\n"},
      {"a byte order mark before a comment, a row typed", "\xEF\xBB\xBF; c\n", {{0, "Ev new"}},
       "\xEF\xBB\xBF; c\nEv new\n"},
      {"an LF file with one row changed stays LF only", "; c\nEv one\nEv two\n", {{1, "Ev 2"}},
       "; c\nEv one\nEv 2\n"},
      {"a row typed after an LF file's last line without line end", "Ev one\nEv two", {{2, "Ev three"}},
       "Ev one\nEv two\nEv three\n"},
      {"a CR LF first line makes new rows CR LF", "Ev one\r\nEv two\n", {{2, "Ev three"}},
       "Ev one\r\nEv two\nEv three\r\n"},
      {"25 events, row 22 edited on the second page", numbered_lines(0, 24, "\r\n"), {{21, "Event 21 new"}},
       numbered_lines(0, 20, "\r\n") + "Event 21 new\r\n" + numbered_lines(22, 24, "\r\n")},
      {"25 events, a row typed after them on the second page", numbered_lines(0, 24, "\r\n"),
       {{30, "Event new"}}, numbered_lines(0, 24, "\r\n") + "Event new\r\n"},
  };
  for_each_case(cases, [&](const auto& c) {
    disk_.files.clear();
    // An empty input puts no file on the disk at all, so those cases start from a missing file,
    // which load also accepts with 0.
    if (!c.input.empty()) disk_.put(EVENT_FILE_NAME, c.input);
    ASSERT_EQ(events_.load(program_disk()), 0);
    // The slot must exist already, as nothing here grows the vector. 25 events give 38 slots, so
    // slot 30 can be typed into; the empty slots 25 to 29 before it add no lines to the result.
    for (const Edit& e : c.edits) events_.slots[static_cast<std::size_t>(e.slot)] = e.text;
    EXPECT_EQ(events_.bytes(), c.expected);
  });
}

struct LoadCase {
  const char* name;
  std::string input;
  std::vector<std::string> slots;  // the filled slots; the others must be empty
};

// A line gets a slot when it begins with a letter and has at least 3 characters, its line end
// included. So "a" with CR LF counts 3 and stays, while "b" with LF counts 2 and is dropped.
// Dropped lines leave no gap: the next kept line takes the next slot.
TEST_F(EventFileTest, LoadKeepsLinesThatBeginWithALetter) {
  const std::string long_line = "B" + std::string(299, 'y');
  // 4096 characters in all, too many for a slot, while the 300 of long_line still fit. The line
  // after it must be read as usual.
  const std::string too_long = "C" + std::string(4095, 'z');
  const LoadCase cases[] = {
      {"two letters with CR LF and with LF are kept", "ab\r\ncd\n", {"ab", "cd"}},
      {"one letter with CR LF is 3 characters and kept; with LF it is dropped", "a\r\nb\n", {"a"}},
      {"comments, blanks, digits and indented lines are dropped",
       "; note\r\n\r\n   \r\n1 Event\r\n Event\r\n\tEvent\r\nEvent kept\r\n", {"Event kept"}},
      {"a TAB inside a line is one blank, trailing blanks and TABs cut", "Ev\tone \t \r\n", {"Ev one"}},
      {"a percent sign is kept as it is", "Event %s 100%\r\n", {"Event %s 100%"}},
      {"a 300-character line is one slot", long_line + "\r\nnext\r\n", {long_line, "next"}},
      {"a line longer than the field holds gets no slot", too_long + "\r\nnext\r\n", {"next"}},
      {"the last line without line end", "ab\r\nlast", {"ab", "last"}},
      {"a lone CR ends a line", "ab\rcd\r", {"ab", "cd"}},
      {"only the first 19 events", numbered_lines(0, 24, "\r\n"), {}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    disk_.files.clear();
    disk_.put(EVENT_FILE_NAME, c.input);
    ASSERT_EQ(events_.load(program_disk()), 0);
    // An empty list marks the case with 25 numbered events. Only the first page of 19 slots is
    // compared here; the slots beyond it are left to the test of the pages.
    if (c.slots.empty()) {
      for (int i = 0; i < EVENT_SLOTS; ++i) {
        EXPECT_EQ(events_.slots[static_cast<std::size_t>(i)], "Event " + std::to_string(i) + " 00:00 24:00");
      }
      continue;
    }
    // Runs over all slots, not just the expected ones, so that an extra line taken by mistake
    // shows up as a filled slot.
    for (std::size_t i = 0; i < events_.slots.size(); ++i) {
      EXPECT_EQ(events_.slots[i], i < c.slots.size() ? c.slots[i] : std::string()) << "slot " << i;
    }
    EXPECT_EQ(disk_.open_count(), 0u);
  }
}

// The slots grow in whole pages and there is at least one page, even without events. 19 events
// just fill the first page, the 20th opens a second one (38 slots), and 40 events need three (57).
TEST_F(EventFileTest, EveryEventGetsASlotInPagesOf19) {
  struct Case {
    int events;
    std::size_t slots;
  } cases[] = {{0, 19}, {5, 19}, {19, 19}, {20, 38}, {25, 38}, {40, 57}};
  test::for_each_case(cases, [](const auto& c) { return c.events; }, [&](const auto& c) {
    disk_.files.clear();
    // The comment line in front must not take a slot, otherwise event 0 would not be in slot 0.
    // With no events there is no file either.
    if (c.events > 0) disk_.put(EVENT_FILE_NAME, "; head\r\n" + numbered_lines(0, c.events - 1, "\r\n"));
    ASSERT_EQ(events_.load(program_disk()), 0);
    // Asserted, not just expected, because the loop below indexes the slots up to the number of
    // events.
    ASSERT_EQ(events_.slots.size(), c.slots);
    EXPECT_EQ(events_.count(), c.events);
    for (int i = 0; i < c.events; ++i) {
      EXPECT_EQ(events_.slots[static_cast<std::size_t>(i)], "Event " + std::to_string(i) + " 00:00 24:00");
    }
    // An added page brings 19 empty slots, which must not count as events.
    events_.add_page();
    EXPECT_EQ(events_.slots.size(), c.slots + EVENT_SLOTS);
    EXPECT_EQ(events_.count(), c.events);
  });
}

// The three bytes of the mark stand before the E of the first line. They have to be passed over
// before the line is judged, and must not appear in the slot. The save cases above show that they
// are still written back.
TEST_F(EventFileTest, ByteOrderMarkIsNoPartOfTheFirstEvent) {
  disk_.put(EVENT_FILE_NAME, "\xEF\xBB\xBF" "Event All 00:00 24:00\r\nEvent Sun 01:00 02:00\r\n");
  ASSERT_EQ(events_.load(program_disk()), 0);
  EXPECT_EQ(events_.slots[0], "Event All 00:00 24:00");
  EXPECT_EQ(events_.slots[1], "Event Sun 01:00 02:00");
}

// F10 without a change writes nothing: the file and its .bak stay as they were.
TEST_F(EventFileTest, SaveWithoutAChangeWritesNothing) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    std::vector<Edit> edits;
  } cases[] = {
      {"nothing edited", "; c\r\nEv one\nEv two", {}},
      {"a row edited back to its text", "Ev one\r\n", {{0, "Ev one"}}},
      {"a row typed too short to be written", "Ev one\r\n", {{1, "ab"}}},
      {"a missing file and nothing typed", nullptr, {}},
  };
  for_each_case(cases, [&](const auto& c) {
    disk_.files.clear();
    if (c.text != nullptr) {
      disk_.put(EVENT_FILE_NAME, c.text);
      // Its text differs from the event file, so a save that made a new backup by mistake would be
      // noticed.
      disk_.put(std::string(EVENT_FILE_NAME) + ".bak", "Ev previous\r\n");
    }
    const auto before = disk_.files;
    ASSERT_EQ(events_.load(program_disk()), 0);
    for (const Edit& e : c.edits) events_.slots[static_cast<std::size_t>(e.slot)] = e.text;
    // What counts is the outcome, not the typing: "ab" in an empty slot differs from what was
    // loaded, but it is too short to add a line, so there is nothing to save.
    EXPECT_FALSE(events_.changed());
    // Forgets the calls made by load, so that the list below holds those of the save alone.
    disk_.calls.clear();
    EXPECT_EQ(save_status(events_), 0);
    // The same number of files, each with its old contents, means that none was added, removed or
    // altered.
    EXPECT_EQ(disk_.files.size(), before.size());
    for (const auto& [name, f] : before) EXPECT_EQ(disk_.get(name), f.data) << name;
    // A save writes to a temporary file first, so without this call no writing has begun. This
    // also catches a rewrite with equal bytes, which the contents alone would not show.
    for (const std::string& call : disk_.calls) EXPECT_NE(call, "create_temp");
  });
}

// A missing file is no error: load returns 0 and leaves the slots empty. The new file has no line
// end to follow and gets CR LF.
TEST_F(EventFileTest, MissingFileGivesEmptySlotsAndSaveCreatesIt) {
  ASSERT_EQ(events_.load(program_disk()), 0);
  for (const std::string& slot : events_.slots) EXPECT_EQ(slot, "");
  events_.slots[0] = "Event all 00:00 24:00";
  ASSERT_EQ(save_status(events_), 0);
  EXPECT_EQ(disk_.get(EVENT_FILE_NAME), "Event all 00:00 24:00\r\n");
}

// The name found at load is kept in path() and used for the save. Writing under EVENT_FILE_NAME
// instead would leave two event files side by side, and the exact name would win at the next load.
TEST_F(EventFileTest, FileInAnotherCaseIsReadAndSavedUnderItsName) {
  disk_.put("BINKLEY.EVT", "Ev one\r\n");
  ASSERT_EQ(events_.load(program_disk()), 0);
  EXPECT_EQ(events_.slots[0], "Ev one");
  EXPECT_EQ(events_.path(), "BINKLEY.EVT");
  events_.slots[0] = "Ev 1";
  ASSERT_EQ(save_status(events_), 0);
  EXPECT_EQ(disk_.get("BINKLEY.EVT"), "Ev 1\r\n");
  EXPECT_FALSE(disk_.has(EVENT_FILE_NAME));
}

TEST_F(EventFileTest, ExactNameWinsOverAnotherCase) {
  disk_.put("BINKLEY.EVT", "Ev upper\r\n");
  disk_.put(EVENT_FILE_NAME, "Ev lower\r\n");
  ASSERT_EQ(events_.load(program_disk()), 0);
  EXPECT_EQ(events_.slots[0], "Ev lower");
  EXPECT_EQ(events_.path(), EVENT_FILE_NAME);
}

// The backup holds the bytes from before this save, not the edited ones.
TEST_F(EventFileTest, SaveKeepsThePreviousVersionAsBak) {
  disk_.put(EVENT_FILE_NAME, "Ev one\r\n");
  ASSERT_EQ(events_.load(program_disk()), 0);
  events_.slots[0] = "Ev 1";
  ASSERT_EQ(save_status(events_), 0);
  EXPECT_EQ(disk_.get(EVENT_FILE_NAME), "Ev 1\r\n");
  EXPECT_EQ(disk_.get(std::string(EVENT_FILE_NAME) + ".bak"), "Ev one\r\n");
}

// Breaks the save at one step after another. The new bytes go to a temporary file that takes the
// real name by a rename at the end, so a failure at any of these steps must leave the old contents
// in place and no file open.
TEST_F(EventFileTest, FailedSaveLeavesTheFileAsItWas) {
  const char* const calls[] = {"create_temp", "write", "fsync", "rename"};
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    disk_.files.clear();
    disk_.put(EVENT_FILE_NAME, "; keep\r\nEv one\r\n");
    ASSERT_EQ(events_.load(program_disk()), 0);
    events_.slots[0] = "Ev 1";
    // Set after the load, so that the failure meets the save.
    disk_.fail(call, ENOSPC);
    EXPECT_NE(save_status(events_), 0);
    EXPECT_EQ(disk_.get(EVENT_FILE_NAME), "; keep\r\nEv one\r\n");
    EXPECT_EQ(disk_.open_count(), 0u);
  }
}

// On POSIX systems a rename over a file asks for write permission on the folder, not on the file,
// so the write-protected mode does not stop a replacement by itself. The save has to refuse, and
// it must do so without leaving a backup behind.
TEST_F(EventFileTest, ReadOnlyFileIsNotReplaced) {
  disk_.put(EVENT_FILE_NAME, "Ev one\r\n");
  disk_.files[EVENT_FILE_NAME].mode = 0444;
  ASSERT_EQ(events_.load(program_disk()), 0);
  events_.slots[0] = "Ev 1";
  EXPECT_NE(save_status(events_), 0);
  EXPECT_EQ(disk_.get(EVENT_FILE_NAME), "Ev one\r\n");
  EXPECT_FALSE(disk_.has(std::string(EVENT_FILE_NAME) + ".bak"));
}

// After a failed load the slots are empty although the file has events. Saving them would lose
// lines the operator never saw, so the save gives the load's error again and writes nothing, even
// with a row typed.
TEST_F(EventFileTest, UnreadableFileGivesEmptySlotsAndIsNeverOverwritten) {
  const std::pair<const char*, int> failures[] = {{"open_read", EACCES}, {"read", EIO}};
  for (const auto& [call, error] : failures) {
    SCOPED_TRACE(call);
    disk_.files.clear();
    disk_.put(EVENT_FILE_NAME, "Ev one\r\nEv two\r\n");
    disk_.fail(call, error);
    EXPECT_EQ(events_.load(program_disk()), error);
    for (const std::string& slot : events_.slots) EXPECT_EQ(slot, "");
    events_.slots[0] = "Ev typed";
    EXPECT_EQ(save_status(events_), error);
    EXPECT_EQ(disk_.get(EVENT_FILE_NAME), "Ev one\r\nEv two\r\n");
    // Also holds when the read fails after the file was opened: the error path has to close it.
    EXPECT_EQ(disk_.open_count(), 0u);
  }
}

// Assigning a new EventFile is the way to drop a loaded file; slots, path and contents go
// together.
TEST_F(EventFileTest, FreeForgetsTheFile) {
  disk_.put(EVENT_FILE_NAME, "Ev one\r\n");
  ASSERT_EQ(events_.load(program_disk()), 0);
  events_ = EventFile{};
  for (const std::string& slot : events_.slots) EXPECT_EQ(slot, "");
  EXPECT_EQ(events_.path(), "");
  EXPECT_EQ(events_.bytes(), "");
}

// A save checks the file first: changed since it was read (another size, time or
// contents, gone, or there now where it was missing), it is left alone until the operator
// agrees; the same bytes with the same time are no change.
TEST_F(EventFileTest, ASaveLeavesAnotherProgramsVersionUntilAgreed) {
  // meanwhile plays the other program: it changes the disk between the load and the save. changed
  // tells whether the save must notice it.
  struct Case {
    const char* name;
    bool there_at_start;
    std::function<void(MemoryDisk&)> meanwhile;
    bool changed;
  };
  const std::string mine = "Event All 00:00 24:00\r\n";
  // put without a time gives each file the same one, so writing the same bytes again looks
  // untouched. The "touched later" case passes another time with equal bytes, and the time alone
  // must then count as a change.
  const Case cases[] = {
      {"untouched", true, [](MemoryDisk&) {}, false},
      {"rewritten with the same bytes and time", true, [&](MemoryDisk& d) { d.put(EVENT_FILE_NAME, mine); }, false},
      {"other contents", true, [](MemoryDisk& d) { d.put(EVENT_FILE_NAME, "Event Mon 00:00 24:00\r\n"); }, true},
      {"touched later", true, [&](MemoryDisk& d) { d.put(EVENT_FILE_NAME, mine, 631159999); }, true},
      {"gone", true, [](MemoryDisk& d) { (void)d.unlink(EVENT_FILE_NAME); }, true},
      {"there now, missing at start", false, [](MemoryDisk& d) { d.put(EVENT_FILE_NAME, "; new\r\n"); }, true},
  };
  for_each_case(cases, [&](const auto& c) {
    // Assigning to the member keeps its address, so the pointer given to set_program_disk in SetUp
    // stays valid.
    disk_ = MemoryDisk{};
    disk_.put_dir(".");
    if (c.there_at_start) disk_.put(EVENT_FILE_NAME, mine);
    ASSERT_EQ(events_.load(program_disk()), 0);
    // Gives the save something to write. Without an edit there would be nothing to save, and the
    // Saved status expected below would not be tested.
    events_.slots[1] = "Event Tue 01:00 02:00";
    c.meanwhile(disk_);
    EXPECT_EQ(events_.changed_on_disk(program_disk()), c.changed);
    // Notes what the other program left, with "(none)" for a missing file, so that the refused
    // save can be shown to have changed nothing, nor created a file that was gone.
    const std::string there = disk_.has(EVENT_FILE_NAME) ? disk_.get(EVENT_FILE_NAME) : "(none)";
    const SaveOutcome first = events_.save(program_disk());
    EXPECT_EQ(first.status, c.changed ? SaveStatus::ChangedOnDisk : SaveStatus::Saved);
    if (c.changed) {
      EXPECT_EQ(disk_.has(EVENT_FILE_NAME) ? disk_.get(EVENT_FILE_NAME) : "(none)", there);
      // The second argument is the operator's agreement. With it the same edits are written over
      // the other version, or into a new file where the old one is gone.
      EXPECT_EQ(events_.save(program_disk(), true).status, SaveStatus::Saved);
    }
    EXPECT_NE(disk_.get(EVENT_FILE_NAME).find("Event Tue 01:00 02:00"), std::string::npos);
    // After the save the file as written is the file as read.
    EXPECT_FALSE(events_.changed_on_disk(program_disk()));
    // A save also makes the written bytes the new base for comparison, so a second save straight
    // after it has nothing to do.
    EXPECT_FALSE(events_.changed());
  });
}

}  // namespace
}  // namespace zant::test
