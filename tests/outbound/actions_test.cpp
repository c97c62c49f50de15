/*
 * Runs the outbound commands against an in-memory disk and compares the names, bytes and messages
 * they leave. A command locks its node with a .bsy file, does its work, then removes the lock; a
 * test can make a chosen disk call fail once to see what each step leaves behind. Flavours are
 * numbers when a file is made (0 flo, 1 clo, 2 dlo, 3 hlo) and letters when one is changed (N, C,
 * D, H). The fixture's teardown checks for leaked descriptors and locks, so a test that puts a
 * .bsy on the disk has to erase it.
 */
#include "outbound/actions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "support/memory_disk.h"

namespace zant {
namespace {

// Every test here is also a leak test, since TearDown inspects the disk after the failure paths as
// well as the successful ones.
class OutboundActions : public ::testing::Test {
 protected:
  void SetUp() override {
    set_program_disk(&disk);
    disk.put_dir("out");
  }
  void TearDown() override {
    // A command that returns early on an error must still have closed what it opened.
    EXPECT_EQ(disk.open_count(), 0u);
    for (const auto& [path, node] : disk.files) {
      EXPECT_EQ(path.find(".bsy"), std::string::npos) << "lock left behind: " << path;
    }
    // Done while the member disk still exists, so the program never keeps a pointer to a destroyed
    // one.
    set_program_disk(nullptr);
  }
  static FidoAddress to(int net, int node) {
    FidoAddress a;
    a.net = net;
    a.node = node;
    return a;
  }
  // The defaults match the names used most: net 250 is FA hex, so 250/1 is 00fa0001. For a bundle
  // the caller passes the node, because commands lock the entry's net and node, not what its file
  // name says.
  static OutboundEntry entry(const std::string& name, int net = 250, int node = 1) {
    OutboundEntry e;
    e.file_name = name;
    e.shown_name = to_upper_ascii(name);
    e.net = net;
    e.node = node;
    return e;
  }

  // Ends in a slash because file names are put straight after it.
  const std::string prefix = "out/";
  test::MemoryDisk disk;
};

// A zone is accepted only when it equals our own known zone, so "1:250/1" fails both for a
// zoneless address and for none. Point 0 means the node itself and passes, while point 1 does not.
// 65536 is one more than sixteen bits can hold.
TEST(OutboundDestination, FormZoneAndPointAreChecked) {
  const OwnAddress own = own_address_from("1:100/10");
  const OwnAddress zoneless = own_address_from("100/10");
  const OwnAddress none = own_address_from(nullptr);
  struct Case {
    const char* answer;
    const OwnAddress* own;
    bool ok;
  } cases[] = {
      {"250/1", &own, true},          {"1:250/1", &own, true},        {"250/1.0", &own, true},
      {"250/1@fidonet", &own, true},  {"250/1", &none, true},         {"2:250/1", &own, false},
      {"1:250/1", &zoneless, false},  {"1:250/1", &none, false},      {"250/1.1", &own, false},
      {"250", &own, false},           {"abc/def", &own, false},       {"250/65536", &own, false},
      {"250 /1", &own, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const auto address = check_destination(c.answer, *c.own);
    EXPECT_EQ(address.has_value(), c.ok);
    // Refused answers hold no address to read. The accepted ones are all spellings of 250/1, so
    // one pair of numbers serves for them all.
    if (address) {
      EXPECT_EQ(address->net, 250);
      EXPECT_EQ(address->node, 1);
    }
  }
}

// Normal depends on the kind of file: a flow file becomes flo, a packet out. For other flavours
// the first letter of the extension changes and the rest stays, so out becomes hut and $$A becomes
// C$A. Requests and arcmail are refused with an empty name and a reason.
TEST(OutboundFlavour, NewNamesKeepTheCaseStyle) {
  struct Case {
    const char* name;
    char command;
    const char* expected;  // "" when refused
    const char* refusal;
  } cases[] = {
      {"00FA0001.CUT", 'N', "00FA0001.OUT", nullptr}, {"00fa0001.flo", 'C', "00fa0001.clo", nullptr},
      {"00FA0001.FLO", 'C', "00FA0001.CLO", nullptr}, {"00fa0001.clo", 'N', "00fa0001.flo", nullptr},
      {"00fa0001.out", 'H', "00fa0001.hut", nullptr}, {"00FA0001.HLO", 'D', "00FA0001.DLO", nullptr},
      {"00FA0001.$$A", 'C', "00FA0001.C$A", nullptr}, {"00FA0001.$$A", 'N', "00FA0001.OUT", nullptr},
      {"00FA0001.REQ", 'C', "", MSG_REQUEST_FILE},    {"00fa0001.req", 'N', "", MSG_REQUEST_FILE},
      {"0005FFFF.MO0", 'H', "", MSG_ARCMAIL},         {"00fa0001.$$1", 'D', "", MSG_ARCMAIL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.command);
    // Reset for each case, so that a reason left by an earlier one cannot pass for this one's.
    const char* refusal = nullptr;
    EXPECT_EQ(flavoured_name(c.name, c.command, &refusal), c.expected);
    // Null is turned into "" first, because a std::string must not be built from a null pointer.
    // This also compares the text and not the addresses.
    EXPECT_EQ(std::string(refusal != nullptr ? refusal : ""), std::string(c.refusal != nullptr ? c.refusal : ""));
  }
}

// A poll needs only the flow file's existence, so it adds no line and must not empty a file that
// already lists work.
TEST_F(OutboundActions, PollCreatesAnEmptyLowerCaseFlowFileAndLeavesAnExistingOne) {
  EXPECT_TRUE(outbound_poll(prefix, to(250, 1), 1).done());
  EXPECT_TRUE(disk.has("out/00fa0001.clo"));
  EXPECT_EQ(disk.get("out/00fa0001.clo"), "");
  disk.put("out/00fa0001.clo", "/files/a.zip\r\n");
  EXPECT_TRUE(outbound_poll(prefix, to(250, 1), 1).done());
  EXPECT_EQ(disk.get("out/00fa0001.clo"), "/files/a.zip\r\n");
  // A name already there in another case is the one used.
  disk.put("out/00FA0002.HLO", "x\r\n");
  // The disk tells upper and lower case apart, so without a search that ignores case the node
  // would end up with two flow files of one flavour.
  EXPECT_TRUE(outbound_send(prefix, to(250, 2), 3, "out/00FA0002.HLO", false).done());
  EXPECT_EQ(disk.get("out/00FA0002.HLO"), "x\r\nout/00FA0002.HLO\r\n");
  EXPECT_FALSE(disk.has("out/00fa0002.hlo"));
}

TEST_F(OutboundActions, TheLockHoldsTheProcessIdWhileTheWorkIsDone) {
  disk.fail("open_append", EACCES);
  // The lock is made before the flow file is opened, and removed after the failure.
  EXPECT_EQ(outbound_poll(prefix, to(250, 1), 0).message, "Flow file failed: Permission denied");
  // If the lock had never been created, this would be the end of the list and the comparison below
  // would fail, so a missing call is caught too.
  const auto created = std::find(disk.calls.begin(), disk.calls.end(), "create_exclusive");
  const auto opened = std::find(disk.calls.begin(), disk.calls.end(), "open_append");
  EXPECT_LT(created, opened);
  NodeLock lock;
  ASSERT_EQ(lock.acquire(prefix, 250, 1), 0);
  EXPECT_EQ(disk.get("out/00fa0001.bsy"), std::to_string(::getpid()) + "\n");
  // A lock held by this same process counts as well: the command does not look at whose id is in
  // the file.
  EXPECT_EQ(outbound_poll(prefix, to(250, 1), 0).message, busy_message(250, 1));
  EXPECT_EQ(lock.release(), 0);
  EXPECT_FALSE(disk.has("out/00fa0001.bsy"));
  EXPECT_EQ(lock.release(), 0);  // nothing held: nothing to remove
}

// The .bsy cannot be removed after the command: the command says so (after what its own
// work said), the lock stays for the mailer to see, and the node is busy from then on.
TEST_F(OutboundActions, ALockThatCannotBeRemovedIsReported) {
  // Static, like node below, because the cases hold plain function pointers. Only lambdas without
  // captures convert to those, and they can use static variables but not the fixture's members.
  static const std::string prefix_ = "out/";
  static FidoAddress node;
  node = to(250, 1);
  struct Case {
    const char* name;
    ActionResult (*run)();
    // Kill deletes its target first, so the lock's delete is its second. The other commands delete
    // nothing before the lock.
    int unlink_nth;         // the command's own deletes come before the lock's
    const char* work;       // what the command says of its own work ("" when done)
    const char* file;       // a file the work wrote
    const char* contents;   // what it holds afterwards
  };
  // The work must be complete on disk although the command reports a problem. In the last case
  // both parts go wrong: the flow file is made before the missing file is noticed, and the two
  // messages are joined with "; ".
  static const Case cases[] = {
      {"poll", [] { return outbound_poll(prefix_, node, 1); }, 1, "", "out/00fa0001.clo", ""},
      {"send", [] { return outbound_send(prefix_, node, 0, "files/a.zip", true); }, 1, "", "out/00fa0001.flo",
       "^files/a.zip\r\n"},
      {"request", [] { return outbound_request(prefix_, node, 3, "FILES"); }, 1, "", "out/00fa0001.req",
       "FILES\r\n"},
      {"update", [] { return outbound_update(prefix_, node, 2, "files/a.zip"); }, 1, "", "out/00fa0001.req",
       "a.zip 631152000\r\n"},
      {"flavour", [] { return change_flavour(prefix_, entry("00fa0001.out"), 'H'); }, 1, "", "out/00fa0001.hut",
       "pkt"},
      {"kill", [] { return kill_outbound_file(prefix_, entry("00fa0001.out")); }, 2, "", "out/00fa0001.out", nullptr},
      {"send of a missing file", [] { return outbound_send(prefix_, node, 0, "files/gone.zip", false); }, 1,
       "File to send: No such file or directory; ", "out/00fa0001.flo", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the previous case wrote, so each command starts from the same two files and no
    // lock.
    disk.files.clear();
    disk.put_dir("out");
    disk.put("files/a.zip", "zip");
    disk.put("out/00fa0001.out", "pkt");
    disk.fail("unlink", EACCES, c.unlink_nth);
    const ActionResult result = c.run();
    EXPECT_EQ(result.message, std::string(c.work) + "Lock 00fa0001.bsy not removed: Permission denied");
    EXPECT_FALSE(result.done());
    // Busy means that nothing was changed. Here the work was done, so the caller must be able to
    // tell the two apart.
    EXPECT_FALSE(result.busy);
    if (c.contents != nullptr) {
      EXPECT_EQ(disk.get(c.file), c.contents);
    } else {
      EXPECT_FALSE(disk.has(c.file));
    }
    EXPECT_EQ(disk.get("out/00fa0001.bsy"), std::to_string(::getpid()) + "\n");
    // Left behind, the lock keeps everyone off the node, zant too.
    EXPECT_TRUE(outbound_poll(prefix_, node, 0).busy);
    disk.files.erase("out/00fa0001.bsy");
  }
  // A lock whose process id could not be written, and which then cannot be removed either.
  disk.files.clear();
  disk.put_dir("out");
  // The first write is the process id going into the lock. The command stops there, so no flow
  // file may appear.
  disk.fail("write", ENOSPC);
  disk.fail("unlink", EACCES);
  EXPECT_EQ(outbound_poll(prefix_, node, 0).message,
            "Flow file failed: No space left on device; Lock 00fa0001.bsy not removed: Permission denied");
  EXPECT_TRUE(disk.has("out/00fa0001.bsy"));
  EXPECT_FALSE(disk.has("out/00fa0001.flo"));
  // Erased by hand, since TearDown would otherwise report it as a lock left behind.
  disk.files.erase("out/00fa0001.bsy");
  EXPECT_EQ(lock_left_message("00FA0001.BSY", EROFS), "Lock 00FA0001.BSY not removed: Read-only file system");
}

// The lock is in upper case and the other names in lower case, so it must be found whatever its
// case. The file to send exists, which leaves the lock as the only reason to refuse.
TEST_F(OutboundActions, BusyNodeIsLeftUntouchedByEveryCommand) {
  disk.put("out/00FA0001.BSY", "1234\n");
  disk.put("out/00fa0001.flo", "a\r\n");
  disk.put("files/a.zip", "zip");
  const std::string busy = "Node 250/1 is busy (a .bsy file exists); nothing was changed.";
  EXPECT_EQ(busy_message(250, 1), busy);
  EXPECT_EQ(outbound_poll(prefix, to(250, 1), 1).message, busy);
  EXPECT_EQ(outbound_request(prefix, to(250, 1), 0, "FILES").message, busy);
  EXPECT_EQ(outbound_send(prefix, to(250, 1), 0, "files/a.zip", true).message, busy);
  EXPECT_EQ(outbound_update(prefix, to(250, 1), 3, "files/a.zip").message, busy);
  EXPECT_EQ(change_flavour(prefix, entry("00fa0001.flo"), 'C').message, busy);
  EXPECT_EQ(kill_outbound_file(prefix, entry("00fa0001.flo")).message, busy);
  EXPECT_EQ(disk.get("out/00fa0001.flo"), "a\r\n");
  EXPECT_FALSE(disk.has("out/00fa0001.clo"));
  EXPECT_FALSE(disk.has("out/00fa0001.req"));
  disk.files.erase("out/00FA0001.BSY");
  // Another program making the lock between the look and the exclusive create.
  disk.fail("create_exclusive", EEXIST);
  // The failed create reports EEXIST, and this must read as a busy node, not as a disk error.
  EXPECT_EQ(outbound_poll(prefix, to(250, 1), 1).message, busy);
}

TEST_F(OutboundActions, ResultSaysWhatWasWritten) {
  disk.put("files/a.zip", "zip");
  disk.put("out/00FA0001.REQ", "OLD\r\n");
  ActionResult r = outbound_poll(prefix, to(250, 1), 1);
  EXPECT_EQ(r.flow_file, "00fa0001.clo");
  EXPECT_TRUE(r.flow_created);
  r = outbound_poll(prefix, to(250, 1), 1);
  EXPECT_FALSE(r.flow_created);
  r = outbound_send(prefix, to(250, 1), 0, "files/a.zip", true);
  EXPECT_EQ(r.flow_file, "00fa0001.flo");
  EXPECT_TRUE(r.flow_created);
  EXPECT_EQ(r.line, "^files/a.zip");
  EXPECT_EQ(r.request_file, "");
  r = outbound_request(prefix, to(250, 1), 1, "FILES");
  EXPECT_EQ(r.request_file, "00FA0001.REQ");  // the name on disk
  EXPECT_EQ(r.flow_file, "00fa0001.clo");
  EXPECT_FALSE(r.flow_created);
  EXPECT_EQ(r.line, "FILES");
  r = outbound_update(prefix, to(250, 1), 0, "files/a.zip");
  EXPECT_EQ(r.flow_file, "");  // Normal makes no flow file
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the file time open.
  EXPECT_EQ(r.line.rfind("a.zip ", 0), 0u);
  disk.put("out/00fa0001.bsy", "1\n");
  r = outbound_poll(prefix, to(250, 1), 0);
  EXPECT_TRUE(r.busy);
  disk.files.erase("out/00fa0001.bsy");
  disk.fail("open_append", EACCES);
  r = outbound_poll(prefix, to(250, 1), 2);
  EXPECT_FALSE(r.busy);
  // The file was asked for but could not be opened, so it must not be reported as created.
  EXPECT_FALSE(r.flow_created);
}

// The bundle's name does not give its node, so the lock has to come from the entry: 95 is 5f hex
// and 11 is 0b, hence 005f000b.
TEST_F(OutboundActions, BundleLocksTheNodeOfItsLine) {
  disk.put("out/0005FFFF.MO0", "");
  disk.put("out/005f000b.bsy", "1\n");  // 95/11
  EXPECT_EQ(kill_outbound_file(prefix, entry("0005FFFF.MO0", 95, 11)).message, busy_message(95, 11));
  disk.files.erase("out/005f000b.bsy");
  EXPECT_TRUE(kill_outbound_file(prefix, entry("0005FFFF.MO0", 95, 11)).done());
  EXPECT_FALSE(disk.has("out/0005FFFF.MO0"));
}

// The last argument puts "^" before the path. Sending again adds a second line and does not look
// for the first. With a missing file the empty flow file still stays, so the node gets polled.
TEST_F(OutboundActions, SendAppendsThePathAndAMissingFileStillPolls) {
  disk.put("files/a.zip", "zip");
  EXPECT_TRUE(outbound_send(prefix, to(250, 1), 0, "files/a.zip", true).done());
  EXPECT_TRUE(outbound_send(prefix, to(250, 1), 0, "files/a.zip", false).done());
  EXPECT_EQ(disk.get("out/00fa0001.flo"), "^files/a.zip\r\nfiles/a.zip\r\n");
  EXPECT_EQ(outbound_send(prefix, to(250, 2), 1, "files/missing.zip", false).message,
            "File to send: No such file or directory");
  EXPECT_TRUE(disk.has("out/00fa0002.clo"));
  EXPECT_EQ(disk.get("out/00fa0002.clo"), "");
}

TEST_F(OutboundActions, RequestMakesTheFlowFileThenAppendsTheName) {
  EXPECT_TRUE(outbound_request(prefix, to(250, 1), 2, "FILES").done());
  EXPECT_EQ(disk.get("out/00fa0001.dlo"), "");
  EXPECT_EQ(disk.get("out/00fa0001.req"), "FILES\r\n");
  // The flow file already exists and gets no text, so the second write is the one to the request
  // file, which must keep its earlier line only.
  disk.fail("write", ENOSPC, 2);  // the first write is the lock's
  EXPECT_EQ(outbound_request(prefix, to(250, 1), 2, "NODELIST").message, "Request failed: No space left on device");
  EXPECT_EQ(disk.get("out/00fa0001.req"), "FILES\r\n");
}

// The request line holds the bare name in its own case, then the file's time in seconds. With
// flavour 0 only the request file is written.
TEST_F(OutboundActions, UpdateWritesTheNameAndTimeAndAFlowFileOnlyWhenNotNormal) {
  disk.put("files/NODELIST.ZIP", "zip", 645460500);
  EXPECT_TRUE(outbound_update(prefix, to(250, 1), 0, "files/NODELIST.ZIP").done());
  EXPECT_EQ(disk.get("out/00fa0001.req"), "NODELIST.ZIP 645460500\r\n");
  EXPECT_FALSE(disk.has("out/00fa0001.flo"));
  EXPECT_TRUE(outbound_update(prefix, to(250, 1), 3, "files/NODELIST.ZIP").done());
  EXPECT_TRUE(disk.has("out/00fa0001.hlo"));
  EXPECT_EQ(outbound_update(prefix, to(250, 2), 1, "files/missing.zip").message,
            "File to update: No such file or directory");
  EXPECT_TRUE(disk.has("out/00fa0002.clo"));  // made before the file was looked at
  EXPECT_FALSE(disk.has("out/00fa0002.req"));
  // The pattern would match NODELIST.ZIP, but it is taken as a literal name and so not found.
  EXPECT_EQ(outbound_update(prefix, to(250, 2), 0, "files/*.ZIP").message, "File to update: No such file or directory");
}

// The new line takes the line end already used in the file, even when the last line has none:
// "a\nb" is first completed with \n and then gets "new\n". Where there is no line end to follow,
// as in "" or "a", it is \r\n.
TEST_F(OutboundActions, AppendKeepsLineEndsAndNeverGluesALine) {
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {
      {"", "new\r\n"},
      {"a\r\n", "a\r\nnew\r\n"},
      {"a\n", "a\nnew\n"},
      {"a\r\nb", "a\r\nb\r\nnew\r\n"},
      {"a\nb", "a\nb\nnew\n"},
      {"a", "a\r\nnew\r\n"},
      {"\n", "\nnew\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    disk.put("out/f.flo", c.before);
    EXPECT_EQ(append_line("out/f.flo", "new"), 0);
    EXPECT_EQ(disk.get("out/f.flo"), c.after);
  }
}

// The starting text has an unfinished last line, so an append has two things to add, the missing
// line end and the new line. Whichever call fails, neither may remain, and the error is passed
// back as it was.
TEST_F(OutboundActions, FailedAppendLeavesTheFileAsItWas) {
  struct Case {
    const char* call;
    bool short_write;
  } cases[] = {{"write", false}, {"close", false}, {"fstat", false}, {"open_read", false}, {"pread", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    disk.put("out/f.flo", "a\r\nb");
    // The close that fails is the appending descriptor's (the second close when the end
    // is read through its own descriptor first).
    disk.fail(c.call, EIO, std::string(c.call) == "close" ? 2 : 1, c.short_write);
    EXPECT_EQ(append_line("out/f.flo", "new"), EIO);
    EXPECT_EQ(disk.get("out/f.flo"), "a\r\nb");
  }
  // A short write is not a failure by itself: the rest is written.
  disk.put("out/f.flo", "");
  // Error 0 with the last argument set makes the first write take only part of the data and still
  // succeed.
  disk.fail("write", 0, 1, true);
  EXPECT_EQ(append_line("out/f.flo", "new line"), 0);
  EXPECT_EQ(disk.get("out/f.flo"), "new line\r\n");
}

// A disk whose files read as empty, as a file cut short by another program between the
// append's size check and the look at its end.
class ShrunkDisk : public test::MemoryDisk {
 public:
  // Success with no bytes is how a read reports the end of a file.
  int pread(int fd, char* data, std::size_t size, std::uint64_t offset, std::size_t* got) override {
    static_cast<void>(fd), static_cast<void>(data), static_cast<void>(size), static_cast<void>(offset);
    *got = 0;
    return 0;
  }
};

// The last bytes decide whether a line end is missing. If they cannot be read, guessing could join
// two lines, so the append gives up with EIO.
TEST(OutboundAppend, FileCutShortWhileItsEndIsReadIsAFailure) {
  ShrunkDisk shrunk;
  set_program_disk(&shrunk);
  shrunk.put("out/f.flo", "a\r\nb");
  EXPECT_EQ(append_line("out/f.flo", "new"), EIO);
  EXPECT_EQ(shrunk.get("out/f.flo"), "a\r\nb");
  EXPECT_EQ(shrunk.open_count(), 0u);
  // Without the fixture the test has to do this itself, before the local disk goes out of scope.
  set_program_disk(nullptr);
}

// An existing target blocks the change even when only its case differs, because replacing it would
// lose the work it lists. Changing a clo to C fails in the same way, since its target is the file
// itself.
TEST_F(OutboundActions, FlavourChangeRenamesWithoutReplacing) {
  disk.put("out/00fa0001.flo", "a\r\n");
  EXPECT_TRUE(change_flavour(prefix, entry("00fa0001.flo"), 'C').done());
  EXPECT_EQ(disk.get("out/00fa0001.clo"), "a\r\n");
  EXPECT_FALSE(disk.has("out/00fa0001.flo"));

  disk.put("out/00FA0001.HLO", "b\r\n");
  EXPECT_EQ(change_flavour(prefix, entry("00fa0001.clo"), 'H').message, "rename failed: File exists");
  EXPECT_EQ(disk.get("out/00fa0001.clo"), "a\r\n");
  EXPECT_EQ(disk.get("out/00FA0001.HLO"), "b\r\n");
  EXPECT_EQ(change_flavour(prefix, entry("00fa0001.clo"), 'C').message, "rename failed: File exists");

  disk.fail("rename_noreplace", EACCES);
  EXPECT_EQ(change_flavour(prefix, entry("00fa0001.clo"), 'D').message, "rename failed: Permission denied");
  EXPECT_TRUE(disk.has("out/00fa0001.clo"));

  disk.put("out/00FA0001.REQ", "F\r\n");
  EXPECT_EQ(change_flavour(prefix, entry("00FA0001.REQ"), 'C').message, MSG_REQUEST_FILE);
  // This bundle is not on the disk at all: the name alone is enough for the refusal.
  EXPECT_EQ(change_flavour(prefix, entry("0005FFFF.MO0"), 'C').message, MSG_ARCMAIL);
}

TEST_F(OutboundActions, KillDeletesOrSaysWhy) {
  disk.put("out/00fa0001.flo", "a\r\n");
  // Only the first delete fails, which is the file's own. The lock's delete after it works, so the
  // message has a single part and the next try succeeds.
  disk.fail("unlink", EACCES);
  EXPECT_EQ(kill_outbound_file(prefix, entry("00fa0001.flo")).message, "File Delete failed: Permission denied");
  EXPECT_TRUE(disk.has("out/00fa0001.flo"));
  EXPECT_TRUE(kill_outbound_file(prefix, entry("00fa0001.flo")).done());
  EXPECT_FALSE(disk.has("out/00fa0001.flo"));
  EXPECT_EQ(kill_outbound_file(prefix, entry("00fa0001.flo")).message, "File Delete failed: No such file or directory");
}

// Net and node each give four hex digits from their low sixteen bits: -5 becomes fffb and 65536
// becomes 0000, so the name keeps its eight characters even for numbers out of range.
TEST_F(OutboundActions, NodeNamesAreLowerCaseHexOfSixteenBits) {
  EXPECT_EQ(node_base_name(250, 1), "00fa0001");
  EXPECT_EQ(node_base_name(65535, 4096), "ffff1000");
  EXPECT_EQ(node_base_name(-5, 65536), "fffb0000");
}

}  // namespace
}  // namespace zant
