/*
 * Drives the outbound screen, its questions and its viewer from scripted keys, then checks what
 * stood on the screen at each key wait and what is left on an in-memory disk. The fixture installs
 * that disk and a recording backend as the program's own; its run() queues a script, lets the
 * screen work until it returns and expects no key left over. The backend keeps one picture per
 * wait, so a test counts keys to find its picture: waits[0] is the screen before the first key,
 * waits[n] the screen after n keys. Clearing the pictures between scripts restarts that count.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/startup.h"
#include "dialog/colors.h"
#include "dialog/help.h"
#include "config/config_file.h"
#include "config/keywords.h"
#include "outbound/screens/outbound_screen.h"
#include "kit/backend.h"
#include "help/help_viewer.h"
#include "kit/item_painter.h"
#include "kit/keys.h"
#include "support/memory_disk.h"
#include "support/screen_text.h"
#include "support/table_cases.h"

namespace zant {
namespace {

// Keys from a script; the screen as it was at every key wait, in order.
class RecordingBackend : public Backend {
 public:
  // The screen code reaches this object through the global backend, so just one instance can be in
  // use at a time. Copying is deleted because the destructor of a copy would clear the
  // registration while the first object still needs it.
  RecordingBackend() { set_backend(this); }
  ~RecordingBackend() override { set_backend(nullptr); }
  RecordingBackend(const RecordingBackend&) = delete;
  RecordingBackend& operator=(const RecordingBackend&) = delete;

  // Appends to the queue, so keys still waiting stay in front of the new ones. A script that does
  // not parse fails the test but leaves only this function; the caller carries on without new
  // keys.
  void push_script(const char* script) {
    auto parsed = parse_key_script(script);
    ASSERT_TRUE(parsed.has_value()) << script;
    keys_.insert(keys_.end(), parsed->begin(), parsed->end());
  }
  void present(const ScreenImage& screen, const CursorState&) override { last_ = screen; }
  // The picture is stored before the queue is looked at, so a wait counts even when the script has
  // run out. The hook runs after the picture is taken: what it changes can show in the next
  // picture at the earliest.
  bool next_key(KeyEvent& key) override {
    waits.push_back(last_);
    // Another program at work while the screen waits for its nth key.
    if (auto it = before_key.find(waits.size()); it != before_key.end()) it->second();
    if (keys_.empty()) return false;
    key = keys_.front();
    keys_.pop_front();
    return true;
  }
  void beep() override { ++beeps; }
  std::size_t pending() const { return keys_.size(); }

  // Indexed from 0, while before_key counts from 1: the hook for wait 3 runs just after waits[2]
  // is stored.
  std::vector<ScreenImage> waits;
  std::map<std::size_t, std::function<void()>> before_key;  // by the number of the wait (from 1)
  int beeps = 0;

 private:
  ScreenImage last_{};
  std::deque<KeyEvent> keys_;
};

class OutboundScreen : public ::testing::Test {
 protected:
  // The directory made here is one entry in disk.files, which is why tests that expect nothing to
  // be written compare its size with 1.
  void SetUp() override {
    set_program_disk(&disk);
    cfg.set_keyword_value(KW_HOLD, "outbound/");
    cfg.set_mark(KW_HOLD);
    ASSERT_TRUE(cfg.add_list_entry(KW_ADDRESS, "1:100/10"));
    disk.put_dir("outbound");
  }
  // The disk pointer refers to a member that is about to be destroyed, and an opener set by a test
  // captures locals of a test body that has already ended, so neither may stay registered.
  void TearDown() override {
    set_program_disk(nullptr);
    set_help_file_opener(nullptr);
  }
  void run(const char* keys) {
    backend.push_script(keys);
    outbound_screen(cfg);
    // A key left over means the screen returned too early, for example because Esc left the whole
    // screen instead of one command.
    EXPECT_EQ(backend.pending(), 0u);
  }
  // Cuts len cells from row r of one picture, starting at column col. An index past the last wait
  // throws from at() and fails the test.
  std::string row(std::size_t wait, int r, int col = 0, int len = 80) {
    return test::row_glyphs(backend.waits.at(wait), r, col, len);
  }

  test::MemoryDisk disk;
  RecordingBackend backend;
  ConfigFile cfg;
};

TEST_F(OutboundScreen, EmptyOutboundCommandsThatNeedALineSayNothingIsSelected) {
  for (const char* key : {"k", "K", "c", "h", "d", "n", "<ret>"}) {
    SCOPED_TRACE(key);
    backend.waits.clear();
    run((std::string(key) + "<ret>q").c_str());
    // Three waits: the list before the command key, the message before Return, and the list again
    // before q. A command that asked a question first would add to the count.
    ASSERT_EQ(backend.waits.size(), 3u);
    EXPECT_EQ(row(1, 14, 14, 50), "┌──────────────────[ Message ]───────────────────┐");
    EXPECT_EQ(row(1, 15, 15, 48), "     Outbound is empty, nothing selected        ");
    EXPECT_EQ(row(2, 15, 15, 48), std::string(48, ' '));  // gone again
  }
}

TEST_F(OutboundScreen, KeysWithoutMeaningAreIgnoredAndQOrEscLeave) {
  // The name holds net and node as four hex digits each: 00fa is 250 and 0001 is 1, so this file
  // is for 250/1.
  disk.put("outbound/00fa0001.flo", "x");
  for (const char* keys : {"x5<f2><down>q", "<esc>", "Q"}) {
    SCOPED_TRACE(keys);
    backend.waits.clear();
    run(keys);
    for (const ScreenImage& s : backend.waits) EXPECT_EQ(test::row_glyphs(s, 1, 66, 12), "00FA0001.FLO");
  }
  // These are program-wide settings that outlive the screen, so they are checked after it has
  // returned.
  EXPECT_EQ(keep_item_foreground, 0);
  EXPECT_EQ(short_terminal_rows(), ShortTerminalRows::DropTitleRow);
}

TEST_F(OutboundScreen, BarKeepsTheLineColourOnLightGrey) {
  disk.put("outbound/00fa0001.clo", "x");
  disk.put("outbound/00fa0002.hlo", "x");
  run("<down>q");
  // Each cell gives two hex digits, background then foreground. The bar turns the background from
  // 0 to 7 and keeps the line's own foreground: A for the first line, C for the second.
  EXPECT_EQ(test::row_attrs(backend.waits[0], 1, 1, 3), "7A7A7A");
  EXPECT_EQ(test::row_attrs(backend.waits[0], 2, 1, 3), "0C0C0C");
  EXPECT_EQ(test::row_attrs(backend.waits[1], 1, 1, 3), "0A0A0A");
  EXPECT_EQ(test::row_attrs(backend.waits[1], 2, 1, 3), "7C7C7C");
}

TEST_F(OutboundScreen, F1AsksForTheOutboundTopicOfTheHelpFileFoundAtStartUp) {
  help_file_path = "/usr/share/zant/ZANT.HLP";
  std::vector<std::string> opened;
  // The opener refuses each request and notes the path, so the test sees which file F1 asked for
  // without needing a real one. The script has no key between F1 and q: the failed help must not
  // wait for one.
  set_help_file_opener([&](const std::string& path, int* code) -> std::unique_ptr<HelpFileSource> {
    opened.push_back(path);
    *code = 200;
    return nullptr;
  });
  help_forget_index();
  run("<f1>q");
  EXPECT_EQ(opened, std::vector<std::string>{"/usr/share/zant/ZANT.HLP"});
  help_file_path.clear();
}

TEST_F(OutboundScreen, ViewerThatCannotOpenTheFileSaysSoAndGoesAway) {
  disk.put("outbound/00fa0001.flo", "x");
  // The file exists and is therefore listed; only opening it for reading fails.
  disk.fail("open_read", ENOENT);
  run("<ret><ret>q");
  ASSERT_EQ(backend.waits.size(), 3u);
  // The text field is 48 columns wide and the message is cut there, even inside a word: "direc"
  // ends the first row and "tory" starts the next.
  EXPECT_EQ(row(1, 15, 15, 48), "Can't open requested file: No such file or direc");
  EXPECT_EQ(row(1, 16, 15, 10), "tory      ");
  EXPECT_EQ(row(1, 5, 10, 1), "┌");
  EXPECT_EQ(row(2, 5, 10, 1), " ");  // the viewer is gone
  EXPECT_EQ(disk.open_count(), 0u);
}

TEST_F(OutboundScreen, ViewerShowsLinesWithoutFinalLineEndAndClosesTheFile) {
  disk.put("outbound/00fa0001.req", "FILES\nNODELIST.ZIP 631152000");
  // The x only closes the viewer; q is then read by the list. A viewer that passed its closing key
  // on would still leave three waits, so the closed file is checked as well.
  run("<ret>xq");
  ASSERT_EQ(backend.waits.size(), 3u);
  EXPECT_EQ(row(1, 6, 11, 25), "FILES                    ");
  EXPECT_EQ(row(1, 7, 11, 25), "NODELIST.ZIP 631152000   ");
  EXPECT_EQ(row(1, 21, 10, 60),
            "└────────────────press any key to continue─────────────────┘");
  EXPECT_EQ(disk.open_count(), 0u);
}

TEST_F(OutboundScreen, RebuildDropsTheLinesOfALongerList) {
  disk.put("outbound/00fa0001.flo", "x");
  disk.put("outbound/00fa0002.flo", "x");
  disk.put("outbound/00fa0003.flo", "x");
  Menu* menu = menu_create(OUTBOUND_MENU_MIN_ROWS, 78, 0x0B, 0x70, 0, 0);
  std::vector<OutboundEntry> table;
  EXPECT_EQ(build_outbound_list(outbound_settings(cfg), 0, menu, &table), 3);
  EXPECT_EQ(menu_item_count(menu), 3);
  ASSERT_EQ(disk.unlink("outbound/00fa0002.flo"), 0);
  // The second argument is the number of lines the menu holds from the previous build, 0 for a new
  // menu and 3 here. Two files remain, so the third line, index 2, must be gone.
  EXPECT_EQ(build_outbound_list(outbound_settings(cfg), 3, menu, &table), 2);
  EXPECT_EQ(menu_item_count(menu), 2);
  EXPECT_EQ(menu_item_at(menu, 2, 0), nullptr);
  menu_destroy(menu);
}

TEST_F(OutboundScreen, ListHoldsMoreLinesThanTheMenuStartsWith) {
  for (int i = 0; i < 120; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "outbound/%08x.flo", i);
    disk.put(name, "x");
  }
  // The node numbers run from 0 to 119. Compared as text, 0/119 sorts before 0/99, and 99 is 63 in
  // hex.
  run("<end>q");
  // Textual order: 0/99 comes last.
  EXPECT_EQ(row(1, 18, 66, 12), "00000063.FLO");
}

TEST_F(OutboundScreen, FlavourMenuKeys) {
  struct Case {
    const char* keys;
    int flavour;
  } cases[] = {
      {"r", 0}, {"R", 0}, {"u", 1}, {"s", 2}, {"p", 3}, {"<esc>", -1}, {"<down><esc>", -1}, {"<up><ret>", 3},
      // Every read, also the one after help, starts on Normal.
      {"<down><down><f1><ret>", 0},
  };
  help_file_path = "/opt/zant/ZANT.HLP";
  std::vector<std::string> opened;
  set_help_file_opener([&](const std::string& path, int* code) -> std::unique_ptr<HelpFileSource> {
    opened.push_back(path);
    *code = 200;
    return nullptr;
  });
  help_forget_index();
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    backend.waits.clear();
    backend.push_script(c.keys);
    EXPECT_EQ(choose_flavour(), c.flavour);
    EXPECT_EQ(row(0, 9, 29, 20), "┌────[ flavor ]────┐");
    EXPECT_EQ(row(0, 10, 30, 18), "      Normal      ");
    EXPECT_EQ(test::row_attrs(backend.waits[0], 10, 31, 2), "0707");
    EXPECT_EQ(test::row_attrs(backend.waits[0], 11, 31, 2), "7070");
  });
  // Only the last case presses F1, so exactly one open is expected over the whole table.
  EXPECT_EQ(opened, std::vector<std::string>{"/opt/zant/ZANT.HLP"});
  help_file_path.clear();
}

TEST_F(OutboundScreen, EmptyOutboundStillPolls) {
  run("p<ret>q");
  ASSERT_EQ(backend.waits.size(), 3u);
  EXPECT_EQ(row(1, 15, 15, 28), " Who do you wish to poll??  ");
}

TEST_F(OutboundScreen, AddingWithoutHoldSaysSoBeforeAnyQuestion) {
  // Undoes both halves of what SetUp did for this keyword, its value and its mark.
  cfg.clear_keyword_value(KW_HOLD);
  cfg.clear_mark(KW_HOLD);
  for (const char* key : {"p", "r", "s", "u"}) {
    SCOPED_TRACE(key);
    backend.waits.clear();
    run((std::string(key) + "<ret>q").c_str());
    ASSERT_EQ(backend.waits.size(), 3u);
    EXPECT_EQ(row(1, 15, 15, 48), "No outbound directory (Hold) is set             ");
  }
  EXPECT_TRUE(disk.files.size() == 1);  // only the outbound directory
}

TEST_F(OutboundScreen, BadAddressEndsTheCommandWithItsReason) {
  struct Case {
    const char* answer;
    const char* reason;
  } cases[] = {
      {"0:250/1", "zone 0 is no zone                               "},
      {"250", "Address must be net/node, for example 250/1     "},
      {"abc/def", "Address must be net/node, for example 250/1     "},
      {"1:0/0", "0/0 is no node                                  "},
  };
  test::for_each_case(cases, [](const auto& c) { return c.answer; }, [&](const auto& c) {
    backend.waits.clear();
    run((std::string("p") + c.answer + "<ret><ret>q").c_str());
    // Each typed character is a wait of its own, so the message is found from the end: the last
    // picture is the list before q, the one before it the message. For "250" there are seven waits
    // and the message is waits[5].
    EXPECT_EQ(row(backend.waits.size() - 2, 15, 15, 48), c.reason);
  });
  EXPECT_EQ(disk.files.size(), 1u);
}

TEST_F(OutboundScreen, KillingTheLastLineLeavesTheBarOnTheNewLastLine) {
  disk.put("outbound/00fa0001.flo", "x");
  disk.put("outbound/00fa0002.flo", "x");
  disk.put("outbound/00fa0003.flo", "x");
  run("<end>ky<ret>q");
  EXPECT_FALSE(disk.has("outbound/00fa0003.flo"));
  const ScreenImage& last = backend.waits.back();
  // The three files stood on rows 1 to 3. With the last one killed, the bar is on row 2 and row 3
  // is blank.
  EXPECT_EQ(test::row_attrs(last, 2, 1, 1), "79");
  EXPECT_EQ(test::row_glyphs(last, 3, 66, 12), "            ");
}

// The list showed the file at one size; before K is confirmed the mailer appends to it.
TEST_F(OutboundScreen, KillOfAFileThatChangedSaysSoAndDeletesNothing) {
  disk.put("outbound/00fa0001.flo", "/a\r\n");
  // Wait 1 is the list before k, wait 2 the question before y, wait 3 the typed y before Return.
  // The file thus grows from 4 to 8 bytes after the question was put and before the answer is
  // taken.
  backend.before_key[3] = [this] { disk.put("outbound/00fa0001.flo", "/a\r\n/b\r\n"); };
  run("ky<ret><ret>q");
  EXPECT_EQ(disk.get("outbound/00fa0001.flo"), "/a\r\n/b\r\n");
  ASSERT_GE(backend.waits.size(), 4u);
  EXPECT_EQ(row(3, 15, 15, 48), "00FA0001.FLO has changed since the list was show");
  EXPECT_EQ(row(3, 16, 15, 48), "n; nothing was deleted                          ");
  // The list is read again: it shows the new size.
  EXPECT_NE(row(backend.waits.size() - 1, 1).find("     8   00FA0001.FLO"), std::string::npos);
}

// Esc in any question of Poll, Request, Send and Update ends the command: nothing is
// written, and the Esc is never taken into an answer.
TEST_F(OutboundScreen, EscInEveryQuestionWritesNothing) {
  disk.put("/files/a.zip", "zip");
  for (const char* keys :
       {"p<esc>", "p250/1<esc>", "p250/1<ret><esc>", "r<esc>", "r250/1<ret><esc>", "r250/1<ret>FILES<esc>",
        "r250/1<ret>FILES<ret><esc>", "s<esc>", "s250/1<ret><esc>", "s250/1<ret>/files/a.zip<esc>",
        "s250/1<ret>/files/a.zip<ret><esc>", "s250/1<ret>/files/a.zip<ret><ret><esc>", "u<esc>",
        "u250/1<ret>/files/a.zip<esc>", "u250/1<ret>/files/a.zip<ret><esc>"}) {
    SCOPED_TRACE(keys);
    backend.waits.clear();
    // Taken anew for each script; comparing the number of entries also catches a leftover file
    // with a name the two checks below do not cover.
    const auto before = disk.files;
    run((std::string(keys) + "q").c_str());
    EXPECT_EQ(disk.files.size(), before.size());
    EXPECT_FALSE(disk.has("outbound/00fa0001.req"));
    EXPECT_FALSE(disk.has("outbound/00fa0001.flo"));
  }
}

TEST_F(OutboundScreen, ControlCharactersAreNeverTakenIntoAnAnswer) {
  const int beeps = backend.beeps;
  // A hex escape takes in as many hex digits as follow it. It ends here because L is not one; a
  // letter from A to F in that place would become part of the character.
  run("r250/1<ret>FI\x01LES<ret><ret>q");
  EXPECT_EQ(disk.get("outbound/00fa0001.req"), "FILES\r\n");
  EXPECT_EQ(backend.beeps, beeps + 1);
}

TEST_F(OutboundScreen, TheOwnAddressIsAskedAbout) {
  // 1:100/10 is the address SetUp configured. In hex, 100 is 0064 and 10 is 000a, hence the file
  // name below.
  run("p1:100/10<ret>n<ret>q");
  EXPECT_EQ(row(backend.waits.size() - 2, 15, 15, 48), "That is this node's own address. Go on (Y/N)?  n");
  EXPECT_FALSE(disk.has("outbound/0064000a.flo"));
  backend.waits.clear();
  // The address counts as the node's own without its zone too. The Return after y's own takes the
  // flavour menu's first line, Normal, which makes a .flo file.
  run("p100/10<ret>y<ret><ret>q");
  EXPECT_TRUE(disk.has("outbound/0064000a.flo"));
}

TEST_F(OutboundScreen, KillDeclinedOrEmptyLeavesTheFile) {
  disk.put("outbound/00fa0001.flo", "x");
  // Only a clear yes deletes: no, an empty answer and blanks alone all keep the file.
  for (const char* keys : {"kn<ret>q", "k<ret>q", "k  <ret>q"}) {
    SCOPED_TRACE(keys);
    run(keys);
    EXPECT_TRUE(disk.has("outbound/00fa0001.flo"));
  }
}

// Adds nothing to the fixture; it gives the tests that call message_prompt directly a suite name
// of their own.
class MessagePrompt : public OutboundScreen {};

TEST_F(MessagePrompt, AnswerComesBackWithoutTheBlanksAround) {
  backend.push_script("  250/1 <ret>");
  EXPECT_EQ(message_prompt(" Who do you wish to poll??  ", 10), "250/1");
  EXPECT_EQ(row(0, 15, 15, 48), " Who do you wish to poll??                      ");
  // The blanks stay visible while typing; they are removed from the returned answer only.
  EXPECT_EQ(test::row_glyphs(backend.waits.back(), 15, 15, 48),
            " Who do you wish to poll??    250/1             ");
}

TEST_F(MessagePrompt, AtMostSizeLessOneCharacters) {
  backend.push_script("abcdef<ret>");
  // Size 4 leaves room for three characters, so d, e and f are each refused with a beep.
  EXPECT_EQ(message_prompt("Answer: ", 4), "abc");
  EXPECT_EQ(backend.beeps, 3);
}

TEST_F(MessagePrompt, SizeOneTakesNothingAndAnExtendedKeyEndsIt) {
  backend.push_script("ab<up>");
  EXPECT_EQ(message_prompt("Note", 1), "");
  EXPECT_EQ(backend.beeps, 2);
}

TEST_F(MessagePrompt, LongMessageWrapsInTallerWindow) {
  backend.push_script("<ret>");
  const std::string text(60, 'm');
  message_prompt(text, 1);
  EXPECT_EQ(row(0, 14, 14, 3), "┌──");
  EXPECT_EQ(row(0, 15, 15, 48), std::string(48, 'm'));
  // 60 characters fill one row of 48 and leave 12 for the next, which moves the lower frame to row
  // 17.
  EXPECT_EQ(row(0, 16, 15, 48), std::string(12, 'm') + std::string(36, ' '));
  EXPECT_EQ(row(0, 17, 14, 3), "└──");
}

TEST_F(MessagePrompt, ControlCharactersAreLeftOut) {
  backend.push_script("<ret>");
  message_prompt("one\ttwo\r\n", 1);
  // The tab is dropped, not turned into a blank, so the words on either side of it join.
  EXPECT_EQ(row(0, 15, 15, 10), "onetwo    ");
}

}  // namespace
}  // namespace zant
