/*
 * Runs the outbound commands (poll, send, request, update, change of flavour, kill) and checks
 * what they report and which files they leave. Most tests work on a memory disk and a fixed clock,
 * installed program-wide by the OutboundActions fixture, which afterwards checks that no
 * descriptor is open and no lock is left. Errors are injected by naming a disk call and which
 * occurrence of it fails; a command takes the node's lock before it writes, so the lock uses up
 * the first create, write and close. The last tests use a temporary directory on the real disk,
 * for links and FIFOs. Tables of addresses, names and messages need no disk at all.
 */
#include "outbound/model/actions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/clock.h"
#include "support/memory_disk.h"
#include "support/table_cases.h"

namespace zant {
namespace {

// Time stands still unless a test changes the field, so the ages in the busy messages are exact: a
// lock put on the memory disk with its default time is 300 seconds old and reads "5 minutes old".
class FixedClock : public Clock {
 public:
  std::int64_t seconds = 631152000 + 300;  // five minutes after the memory disk's files
  std::int64_t now() override { return seconds; }
};

class OutboundActions : public ::testing::Test {
 protected:
  // The program keeps plain pointers to the disk and the clock. Both are members of the fixture,
  // so TearDown has to clear the pointers before they are destroyed.
  void SetUp() override {
    set_program_disk(&disk);
    set_program_clock(&clock);
    disk.put_dir("out");
    current = &disk;
  }
  void TearDown() override {
    // Checked after every test of this fixture, so an error path that returns without closing its
    // file is caught even where the test itself looks at the message alone.
    EXPECT_EQ(disk.open_count(), 0u);
    // A test that plants a lower-case lock, or makes the removal of one fail, has to erase it
    // before it ends, or this loop reports it.
    for (const auto& [path, node] : disk.files) {
      EXPECT_EQ(path.find(".bsy"), std::string::npos) << "lock left behind: " << path;
    }
    set_program_clock(nullptr);
    set_program_disk(nullptr);
    current = nullptr;
  }
  // The record of a file as the list shows it: its size and time as on the disk now.
  static OutboundEntry listed(const std::string& name, int net = 250, int node = 1) {
    // Starts from the plain record and fills in size and time when the file is there. For a name
    // that is not on the disk they keep their defaults.
    OutboundEntry e = entry(name, net, node);
    const auto it = current->files.find("out/" + name);
    if (it != current->files.end()) {
      e.file_size = it->second.data.size();
      e.mtime = it->second.mtime;
    }
    return e;
  }
  // Zone and point are left at their defaults; the commands here are told apart by net and node.
  static FidoAddress to(int net, int node) {
    FidoAddress a;
    a.net = net;
    a.node = node;
    return a;
  }
  // The defaults, 250/1, belong to the base name 00fa0001, as 250 is 0xFA. Size and time are not
  // filled in, so Kill takes such a record for a file that has changed; use listed() where the
  // deletion should go through.
  static OutboundEntry entry(const std::string& name, int net = 250, int node = 1) {
    OutboundEntry e;
    e.file_name = name;
    // Messages print this upper-case form, while the file on the disk is looked up by file_name.
    e.shown_name = to_upper_ascii(name);
    e.net = net;
    e.node = node;
    return e;
  }

  // Ends in a slash because file names are appended to it directly.
  const std::string prefix = "out/";
  test::MemoryDisk disk;
  FixedClock clock;
  // Static so that listed() can be called from lambdas without a capture, which are stored as
  // plain function pointers and cannot reach the fixture's members.
  static inline test::MemoryDisk* current = nullptr;
};

// Each answer is checked against the node's own address, since that decides about zones: "1:250/1"
// is taken when the own address has a zone and refused when it has none. The own address and its
// points are compared with the point included, so for 1:250/1.5 the boss 1:250/1 is another node.
TEST(OutboundDestination, EachRefusedPartIsNamed) {
  const OwnAddress own = own_address_from("1:100/10");
  const OwnAddress zoneless = own_address_from("100/10");
  const OwnAddress none = own_address_from(nullptr);
  const OwnAddress point = own_address_from("1:250/1.5");
  struct Case {
    const char* answer;
    const OwnAddress* own;
    const char* fault;  // "" when the address can be used
    bool is_own;
  } cases[] = {
      {"250/1", &own, "", false},
      {"1:250/1", &own, "", false},
      {"250/1.0", &own, "", false},
      {"250/1@fidonet", &own, "", false},
      {"250/1@Fido-Net", &own, "", false},
      {"250/1", &none, "", false},
      {"2:250/1", &own, "", false},  // a zone no Address line lists: said, not refused
      {"0:250/1", &own, "zone 0 is no zone", false},
      {"1:250/1", &zoneless, "zone 1 cannot be checked: this node's Address has no zone", false},
      {"1:250/1", &none, "zone 1 cannot be checked: this node's Address has no zone", false},
      {"250/1.1", &own, "", false},
      {"250", &own, MSG_BAD_ADDRESS, false},
      {"abc/def", &own, MSG_BAD_ADDRESS, false},
      {"250/65536", &own, MSG_BAD_ADDRESS, false},
      {"250 /1", &own, MSG_BAD_ADDRESS, false},
      {"250/1@/etc/passwd", &own, "the domain /etc/passwd is not a domain (letters, digits and -, at most 8)", false},
      {"250/1@a@b", &own, "the domain a@b is not a domain (letters, digits and -, at most 8)", false},
      {"250/1@fidonet99", &own, "the domain fidonet99 is not a domain (letters, digits and -, at most 8)", false},
      {"250/1@", &own, "the domain  is not a domain (letters, digits and -, at most 8)", false},
      {"1:0/0", &own, "0/0 is no node", false},
      {"0/0", &none, "0/0 is no node", false},
      // The own address: taken, but said (the screen asks, a script refuses).
      {"100/10", &own, "", true},
      {"1:100/10.0", &own, "", true},
      // A point's boss is another node; so are the own node's points.
      {"1:250/1", &point, "", false},
      {"250/1.5", &point, "", true},
      {"1:250/1.6", &point, "", false},
      {"100/10.1", &own, "", false},
  };
  test::for_each_case(cases, [](const auto& c) { return c.answer; }, [&](const auto& c) {
    const DestinationCheck check = check_destination(c.answer, *c.own);
    EXPECT_EQ(check.fault, c.fault);
    EXPECT_EQ(check.own, c.is_own);
    // An address and a fault exclude each other; a caller may test either one. Being the own
    // address is no fault, so it still yields an address.
    EXPECT_EQ(check.address.has_value(), check.fault.empty());
  });
  // The loop checks that an address is returned but not its numbers, so one answer with a zone is
  // taken apart here.
  const auto ok = check_destination("1:250/1", own).address;
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(ok->net, 250);
  EXPECT_EQ(ok->node, 1);
}

// The command letter replaces the first letter of the extension, in the case the name already has:
// flo with C gives clo, HLO with D gives DLO. Normal has no letter of its own, so a packet becomes
// OUT and a flow file FLO. In "$$A" C replaces the first "$", giving "C$A", and N gives OUT; with
// a digit at the end the name counts as ArcMail and is refused.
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
  test::for_each_case(cases, [](const auto& c) { return std::string(c.name) + " " + c.command; }, [&](const auto& c) {
    const char* refusal = nullptr;
    EXPECT_EQ(flavoured_name(c.name, c.command, &refusal), c.expected);
    // A std::string must not be built from a null pointer, so "no refusal" is turned into an empty
    // text on both sides.
    EXPECT_EQ(std::string(refusal != nullptr ? refusal : ""), std::string(c.refusal != nullptr ? c.refusal : ""));
  });
}

// The number after the address chooses the flow file: 0 is .flo, 1 is .clo, 2 is .dlo and 3 is
// .hlo. Net and node make up the name, so 250/1 with 1 is 00fa0001.clo.
TEST_F(OutboundActions, PollCreatesAnEmptyLowerCaseFlowFileAndLeavesAnExistingOne) {
  EXPECT_TRUE(outbound_poll(prefix, to(250, 1), 1).done());
  EXPECT_TRUE(disk.has("out/00fa0001.clo"));
  EXPECT_EQ(disk.get("out/00fa0001.clo"), "");
  // The flow file now has a line in it; a poll that created the file afresh would lose what is
  // queued for the node.
  disk.put("out/00fa0001.clo", "/files/a.zip\r\n");
  EXPECT_TRUE(outbound_poll(prefix, to(250, 1), 1).done());
  EXPECT_EQ(disk.get("out/00fa0001.clo"), "/files/a.zip\r\n");
  // A name already there in another case is the one used.
  disk.put("out/00FA0002.HLO", "x\r\n");
  disk.put("/files/b.zip", "zip");
  // The last argument says whether the file is to be deleted after sending. With false the path is
  // written bare, with true it gets a "^" in front.
  EXPECT_TRUE(outbound_send(prefix, to(250, 2), 3, "/files/b.zip", false).done());
  EXPECT_EQ(disk.get("out/00FA0002.HLO"), "x\r\n/files/b.zip\r\n");
  EXPECT_FALSE(disk.has("out/00fa0002.hlo"));
}

TEST_F(OutboundActions, TheLockHoldsTheProcessIdWhileTheWorkIsDone) {
  // The lock is made (the first exclusive create) before the flow file (the second), and
  // removed after the failure.
  disk.fail("create_exclusive", EACCES, 2);
  EXPECT_EQ(outbound_poll(prefix, to(250, 1), 0).message, "Flow file failed: Permission denied");
  // Two creates were tried, the lock and the flow file, so the failure above did hit the flow file
  // and not the lock.
  EXPECT_EQ(std::count(disk.calls.begin(), disk.calls.end(), "create_exclusive"), 2);
  EXPECT_FALSE(disk.has("out/00fa0001.flo"));
  NodeLock lock;
  ASSERT_EQ(lock.acquire(prefix, 250, 1), 0);
  EXPECT_EQ(disk.get("out/00fa0001.bsy"), std::to_string(::getpid()) + "\n");
  // The lock is set back 7200 seconds to get "2 hours old". It is held by this very process, and
  // the poll below is refused all the same: neither age nor owner lets a command past a lock.
  disk.files["out/00fa0001.bsy"].mtime = clock.seconds - 7200;
  EXPECT_EQ(outbound_poll(prefix, to(250, 1), 0).message,
            "Node 250/1 is busy (00fa0001.bsy, 2 hours old, process " + std::to_string(::getpid()) +
                "); nothing was changed.");
  EXPECT_EQ(lock.release(), 0);
  EXPECT_FALSE(disk.has("out/00fa0001.bsy"));
  EXPECT_EQ(lock.release(), 0);  // nothing held: nothing to remove
}

// The .bsy cannot be removed after the command: the command says so (after what its own
// work said), the lock stays for the mailer to see, and the node is busy from then on.
TEST_F(OutboundActions, ALockThatCannotBeRemovedIsReported) {
  // The table stores plain function pointers, and a lambda with a capture does not convert to one.
  // Static locals can be used without capturing them.
  static const std::string prefix_ = "out/";
  static FidoAddress node;
  node = to(250, 1);
  struct Case {
    const char* name;
    ActionResult (*run)();
    int unlink_nth;         // the command's own deletes come before the lock's
    const char* work;       // what the command says of its own work ("" when done)
    const char* file;       // a file the work wrote
    const char* contents;   // what it holds afterwards
  };
  static const Case cases[] = {
      {"poll", [] { return outbound_poll(prefix_, node, 1); }, 1, "", "out/00fa0001.clo", ""},
      {"send", [] { return outbound_send(prefix_, node, 0, "/files/a.zip", true); }, 1, "", "out/00fa0001.flo",
       "^/files/a.zip\r\n"},
      {"request", [] { return outbound_request(prefix_, node, 3, "FILES"); }, 1, "", "out/00fa0001.req",
       "FILES\r\n"},
      {"update", [] { return outbound_update(prefix_, node, 2, "files/a.zip"); }, 1, "", "out/00fa0001.req",
       "a.zip 631152000\r\n"},
      {"flavour", [] { return change_flavour(prefix_, entry("00fa0001.out"), 'H'); }, 1, "", "out/00fa0001.hut",
       "pkt"},
      {"kill", [] { return kill_outbound_file(prefix_, listed("00fa0001.out")); }, 2, "", "out/00fa0001.out", nullptr},
      {"kill of a file that changed", [] { return kill_outbound_file(prefix_, entry("00fa0001.out")); }, 1,
       "00FA0001.OUT has changed since the list was shown; nothing was deleted; ", "out/00fa0001.out", "pkt"},
  };
  test::for_each_case(cases, [&](const auto& c) {
    // The directory is built anew for each case, because the commands rename and delete the
    // packet. The file to send stands there twice, as send wants a full path and the update case
    // uses a relative one.
    disk.files.clear();
    disk.put_dir("out");
    disk.put("files/a.zip", "zip");
    disk.put("/files/a.zip", "zip");
    disk.put("out/00fa0001.out", "pkt");
    // Kill deletes the file first and the lock second, so its failing unlink is number 2. Where
    // Kill refuses, the file is not touched and the lock's unlink is the first.
    disk.fail("unlink", EACCES, c.unlink_nth);
    const ActionResult result = c.run();
    EXPECT_EQ(result.message, std::string(c.work) + "Lock 00fa0001.bsy not removed: Permission denied");
    EXPECT_FALSE(result.done());
    // Busy means that somebody else's lock kept the command from starting. Here the work was done
    // or refused for its own reason, and a caller must not retry it as if nothing had happened.
    EXPECT_FALSE(result.busy);
    if (c.contents != nullptr) {
      EXPECT_EQ(disk.get(c.file), c.contents);
    } else {
      EXPECT_FALSE(disk.has(c.file));
    }
    EXPECT_EQ(disk.get("out/00fa0001.bsy"), std::to_string(::getpid()) + "\n");
    // Left behind, the lock keeps everyone off the node, zant too.
    EXPECT_TRUE(outbound_poll(prefix_, node, 0).busy);
    // Otherwise the lock of the last case would be taken by the next poll for a busy node.
    disk.files.erase("out/00fa0001.bsy");
  });
  // A lock whose process id could not be written, and which then cannot be removed either.
  disk.files.clear();
  disk.put_dir("out");
  // The first write is the process id going into the lock. It fails, so no flow file is made, and
  // the attempt to take the half-made lock away fails too; the message gives both errors, the
  // cause first.
  disk.fail("write", ENOSPC);
  disk.fail("unlink", EACCES);
  EXPECT_EQ(outbound_poll(prefix_, node, 0).message,
            "Flow file failed: No space left on device; Lock 00fa0001.bsy not removed: Permission denied");
  EXPECT_TRUE(disk.has("out/00fa0001.bsy"));
  EXPECT_FALSE(disk.has("out/00fa0001.flo"));
  disk.files.erase("out/00fa0001.bsy");
  // The name is printed as it is passed in, so a lock found in upper case is reported under the
  // name it has on the disk.
  EXPECT_EQ(lock_left_message("00FA0001.BSY", EROFS), "Lock 00FA0001.BSY not removed: Read-only file system");
}

TEST_F(OutboundActions, BusyNodeIsLeftUntouchedByEveryCommand) {
  // The lock is found whatever the case of its name and is reported as spelled on the disk. The
  // blank before the number is skipped when the process id is read.
  disk.put("out/00FA0001.BSY", " 1234\n");
  disk.put("out/00fa0001.flo", "a\r\n");
  disk.put("/files/a.zip", "zip");
  const std::string busy = "Node 250/1 is busy (00FA0001.BSY, 5 minutes old, process 1234); nothing was changed.";
  EXPECT_EQ(outbound_poll(prefix, to(250, 1), 1).message, busy);
  EXPECT_EQ(outbound_request(prefix, to(250, 1), 0, "FILES").message, busy);
  EXPECT_EQ(outbound_send(prefix, to(250, 1), 0, "/files/a.zip", true).message, busy);
  EXPECT_EQ(outbound_update(prefix, to(250, 1), 3, "/files/a.zip").message, busy);
  EXPECT_EQ(change_flavour(prefix, listed("00fa0001.flo"), 'C').message, busy);
  EXPECT_EQ(kill_outbound_file(prefix, listed("00fa0001.flo")).message, busy);
  // The flow file still holds its line, and neither the change of flavour to Crash nor the request
  // left a new name behind.
  EXPECT_EQ(disk.get("out/00fa0001.flo"), "a\r\n");
  EXPECT_FALSE(disk.has("out/00fa0001.clo"));
  EXPECT_FALSE(disk.has("out/00fa0001.req"));
  disk.files.erase("out/00FA0001.BSY");
  // Another program making the lock between the look and the exclusive create.
  disk.fail("create_exclusive", EEXIST);
  // The create reports that the lock exists, yet no such file can be read on the disk, so age and
  // process are unknown. The result is still busy, under the lower-case name the command tried to
  // create.
  const ActionResult raced = outbound_poll(prefix, to(250, 1), 1);
  EXPECT_TRUE(raced.busy);
  EXPECT_EQ(raced.message, "Node 250/1 is busy (00fa0001.bsy, of unknown age, no process id in it); nothing was changed.");
}

// Units change at two of the next one: 119 seconds stay seconds and 120 become 2 minutes, 7199
// seconds are 119 minutes, rounded down, and 7200 are 2 hours. A negative age, as from a lock
// dated in the future, is called unknown.
TEST(OutboundBusy, TheMessageNamesTheLockItsAgeAndItsProcess) {
  struct Case {
    std::int64_t age;
    const char* pid;
    const char* said;
  } cases[] = {
      {0, "12", "00fa0001.bsy, 0 seconds old, process 12"},
      {1, "12", "00fa0001.bsy, 1 second old, process 12"},
      {119, "", "00fa0001.bsy, 119 seconds old, no process id in it"},
      {120, "7", "00fa0001.bsy, 2 minutes old, process 7"},
      {7199, "7", "00fa0001.bsy, 119 minutes old, process 7"},
      {7200, "7", "00fa0001.bsy, 2 hours old, process 7"},
      {3 * 86400, "7", "00fa0001.bsy, 3 days old, process 7"},
      {-1, "7", "00fa0001.bsy, of unknown age, process 7"},
  };
  test::for_each_case(cases, [](const auto& c) { return c.age; }, [&](const auto& c) {
    EXPECT_EQ(busy_message(250, 1, "00fa0001.bsy", c.age, c.pid),
              std::string("Node 250/1 is busy (") + c.said + "); nothing was changed.");
  });
}

TEST_F(OutboundActions, ResultSaysWhatWasWritten) {
  disk.put("/files/a.zip", "zip");
  // Send is given the path with a leading slash and update the one without; on the memory disk
  // these are two files.
  disk.put("files/a.zip", "zip");
  disk.put("out/00FA0001.REQ", "OLD\r\n");
  ActionResult r = outbound_poll(prefix, to(250, 1), 1);
  EXPECT_EQ(r.flow_file, "00fa0001.clo");
  EXPECT_TRUE(r.flow_created);
  // The result still names the flow file on the second poll, but no longer as created, which lets
  // a caller tell a new poll from a repeated one.
  r = outbound_poll(prefix, to(250, 1), 1);
  EXPECT_FALSE(r.flow_created);
  r = outbound_send(prefix, to(250, 1), 0, "/files/a.zip", true);
  EXPECT_EQ(r.flow_file, "00fa0001.flo");
  EXPECT_TRUE(r.flow_created);
  EXPECT_EQ(r.line, "^/files/a.zip");
  // Stays empty because the line was written just now; it names a file only when the path was
  // queued before.
  EXPECT_EQ(r.queued_in, "");
  EXPECT_EQ(r.request_file, "");
  r = outbound_request(prefix, to(250, 1), 1, "FILES");
  EXPECT_EQ(r.request_file, "00FA0001.REQ");  // the name on disk
  EXPECT_EQ(r.flow_file, "00fa0001.clo");
  EXPECT_FALSE(r.flow_created);
  EXPECT_EQ(r.line, "FILES");
  r = outbound_update(prefix, to(250, 1), 0, "files/a.zip");
  EXPECT_EQ(r.flow_file, "");  // Normal makes no flow file
  // rfind from position 0 tests for a prefix. The number after the blank is the file's time, which
  // another test checks.
  EXPECT_EQ(r.line.rfind("a.zip ", 0), 0u);
  disk.put("out/00fa0001.bsy", "1\n");
  r = outbound_poll(prefix, to(250, 1), 0);
  EXPECT_TRUE(r.busy);
  disk.files.erase("out/00fa0001.bsy");
  disk.fail("create_exclusive", EACCES, 2);
  r = outbound_poll(prefix, to(250, 1), 2);
  EXPECT_FALSE(r.busy);
  // The create failed, so the result must not claim a new file although one was attempted.
  EXPECT_FALSE(r.flow_created);
}

// Read as hex the bundle's name would give 5/65535, which is not the node it goes to. The lock
// comes from the net and node of the list's line instead: 95 is 0x5f and 11 is 0x0b, hence
// 005f000b.bsy.
TEST_F(OutboundActions, BundleLocksTheNodeOfItsLine) {
  disk.put("out/0005FFFF.MO0", "");
  disk.put("out/005f000b.bsy", "1\n");  // 95/11
  EXPECT_TRUE(kill_outbound_file(prefix, listed("0005FFFF.MO0", 95, 11)).busy);
  disk.files.erase("out/005f000b.bsy");
  EXPECT_TRUE(kill_outbound_file(prefix, listed("0005FFFF.MO0", 95, 11)).done());
  EXPECT_FALSE(disk.has("out/0005FFFF.MO0"));
}

TEST_F(OutboundActions, SendAppendsTheFullPathOfARegularFileAndWritesNothingElse) {
  disk.put("/files/a.zip", "zip");
  disk.put("/files/b.zip", "zip");
  EXPECT_TRUE(outbound_send(prefix, to(250, 1), 0, "/files/a.zip", true).done());
  EXPECT_TRUE(outbound_send(prefix, to(250, 1), 0, "/files/b.zip", false).done());
  // Lines stand in the order of the commands, each ended by CR LF, with "^" on the one that was
  // sent with the delete flag.
  EXPECT_EQ(disk.get("out/00fa0001.flo"), "^/files/a.zip\r\n/files/b.zip\r\n");
  disk.put_dir("/files/dir");
  disk.put("/dev/fifo", "");
  // The memory disk treats the entry as a FIFO once this is set; put() by itself makes a regular
  // file.
  disk.files["/dev/fifo"].fifo = true;
  struct Case {
    const char* path;
    const char* message;
  } cases[] = {
      {"/files/missing.zip", "File to send: No such file or directory"},
      {"/files/dir", "File to send: Is a directory"},
      {"/dev/fifo", "File to send: not a regular file"},
      // A name the mailer would read as its own mark: "^" deletes, "#" truncates.
      {"^files/a.zip", "File to send: ^files/a.zip is not a full path"},
      {"#files/a.zip", "File to send: #files/a.zip is not a full path"},
      {"files/a.zip", "File to send: files/a.zip is not a full path"},
      {"/files/a\azip", "File to send: the path holds a control character"},
  };
  test::for_each_case(cases, [](const auto& c) { return c.path; }, [&](const auto& c) {
    // Counting all entries catches anything left behind under whatever name, not just the flow
    // file one would think of.
    const auto before = disk.files.size();
    EXPECT_EQ(outbound_send(prefix, to(250, 2), 1, c.path, false).message, c.message);
    EXPECT_EQ(disk.files.size(), before);  // no flow file, no lock
  });
  EXPECT_FALSE(disk.has("out/00fa0002.clo"));
}

// A send retried (after the node was busy) finds the path already listed, in any flavour's
// flow file and with or without the mailer's marks, and adds nothing.
TEST_F(OutboundActions, ASendAlreadyListedAddsNothing) {
  disk.put("/files/a.zip", "zip");
  struct Case {
    const char* file;
    const char* contents;
    bool listed;
  } cases[] = {
      {"out/00fa0001.flo", "/files/a.zip\r\n", true},
      {"out/00FA0001.CLO", "/other\r\n^/files/a.zip\r\n", true},
      {"out/00fa0001.hlo", "#/files/a.zip", true},
      {"out/00fa0001.dlo", "/files/a.zip\n", true},
      {"out/00fa0001.flo", "~/files/a.zip\r\n", false},    // sent already: the mailer skips it
      {"out/00fa0001.flo", "/files/a.zip.old\r\n", false},
      {"out/00fa0002.flo", "/files/a.zip\r\n", false},     // another node
      {"out/00fa0001.out", "/files/a.zip\r\n", false},     // a packet is no list of files
  };
  test::for_each_case(cases, [](const auto& c) { return std::string(c.file) + " " + c.contents; }, [&](const auto& c) {
    disk.files.clear();
    disk.put_dir("out");
    disk.put("/files/a.zip", "zip");
    disk.put(c.file, c.contents);
    const ActionResult r = outbound_send(prefix, to(250, 1), 0, "/files/a.zip", true);
    EXPECT_TRUE(r.done());
    if (c.listed) {
      EXPECT_EQ(disk.get(c.file), c.contents);
      // Drops the four characters of "out/", as the result gives the bare name, in the case it has
      // on the disk.
      EXPECT_EQ(r.queued_in, std::string(c.file).substr(4));
      // The path is reported without a mark even though deletion was asked for and the line in the
      // file may carry "^" or "#". The file keeps the mark it had; sending again does not change
      // it.
      EXPECT_EQ(r.line, "/files/a.zip");
      EXPECT_EQ(disk.files.size(), 4u);  // out, /files, the file to send, the flow file
    } else {
      EXPECT_EQ(r.queued_in, "");
      EXPECT_EQ(r.line, "^/files/a.zip");
      // Searched for rather than compared whole, because in some cases the same flow file already
      // has another line before the new one.
      EXPECT_NE(disk.get("out/00fa0001.flo").find("^/files/a.zip\r\n"), std::string::npos);
    }
  });
}

TEST_F(OutboundActions, RequestMakesTheFlowFileThenAppendsTheName) {
  // With 2 the empty .dlo is made so that the node gets called, and the name wanted goes into the
  // .req.
  EXPECT_TRUE(outbound_request(prefix, to(250, 1), 2, "FILES").done());
  EXPECT_EQ(disk.get("out/00fa0001.dlo"), "");
  EXPECT_EQ(disk.get("out/00fa0001.req"), "FILES\r\n");
  // Asked again (a retry): already listed, nothing added.
  const ActionResult again = outbound_request(prefix, to(250, 1), 2, "FILES");
  EXPECT_TRUE(again.done());
  EXPECT_EQ(again.queued_in, "00fa0001.req");
  EXPECT_EQ(disk.get("out/00fa0001.req"), "FILES\r\n");
  disk.fail("write", ENOSPC, 2);  // the first write is the lock's
  // The flow file exists already and stays empty, so it needs no write; the second write of the
  // command is the one to the request file.
  EXPECT_EQ(outbound_request(prefix, to(250, 1), 2, "NODELIST").message, "Request failed: No space left on device");
  EXPECT_EQ(disk.get("out/00fa0001.req"), "FILES\r\n");
  // A failure leaves no file the command made: neither the new flow file nor the new
  // request file.
  disk.fail("write", ENOSPC, 2);
  // For 250/2 neither file existed. The flow file is made first, so when the request cannot be
  // written the command has to take back both, or the node would be called for nothing.
  EXPECT_EQ(outbound_request(prefix, to(250, 2), 1, "FILES").message, "Request failed: No space left on device");
  EXPECT_FALSE(disk.has("out/00fa0002.clo"));
  EXPECT_FALSE(disk.has("out/00fa0002.req"));
  disk.fail("close", EIO, 2);  // the lock's close, then the new flow file's
  EXPECT_EQ(outbound_poll(prefix, to(250, 2), 1).message, "Flow file failed: Input/output error");
  EXPECT_FALSE(disk.has("out/00fa0002.clo"));
  // The name ends in ESC (0x1b). It is refused before it can get into the request file, which the
  // next check shows unchanged.
  EXPECT_EQ(outbound_request(prefix, to(250, 1), 2, "FILES\x1b").message,
            "Request failed: the name holds a control character");
  EXPECT_EQ(disk.get("out/00fa0001.req"), "FILES\r\n");
}

TEST_F(OutboundActions, UpdateWritesTheNameAndTimeAndAFlowFileOnlyWhenNotNormal) {
  // The third argument is the file's time, which goes into the request as plain decimal seconds.
  disk.put("files/NODELIST.ZIP", "zip", 645460500);
  EXPECT_TRUE(outbound_update(prefix, to(250, 1), 0, "files/NODELIST.ZIP").done());
  // Directories are dropped from the name: the other node knows the file by its name alone.
  EXPECT_EQ(disk.get("out/00fa0001.req"), "NODELIST.ZIP 645460500\r\n");
  EXPECT_FALSE(disk.has("out/00fa0001.flo"));
  // Asking again with 3 adds the .hlo although the line is listed already, so a request first made
  // as Normal can still be given a flavour.
  EXPECT_TRUE(outbound_update(prefix, to(250, 1), 3, "files/NODELIST.ZIP").done());
  EXPECT_TRUE(disk.has("out/00fa0001.hlo"));
  EXPECT_EQ(disk.get("out/00fa0001.req"), "NODELIST.ZIP 645460500\r\n");  // listed once
  EXPECT_EQ(outbound_update(prefix, to(250, 2), 1, "files/missing.zip").message,
            "File to update: No such file or directory");
  EXPECT_FALSE(disk.has("out/00fa0002.clo"));  // the file is looked at first
  EXPECT_FALSE(disk.has("out/00fa0002.req"));
  // A pattern is not expanded; it is looked up as a literal name, and no file is called that.
  EXPECT_EQ(outbound_update(prefix, to(250, 2), 0, "files/*.ZIP").message, "File to update: No such file or directory");
  disk.put_dir("files/dir");
  // The slash at the end does not hide that this is a directory.
  EXPECT_EQ(outbound_update(prefix, to(250, 2), 1, "files/dir/").message, "File to update: Is a directory");
  disk.put("files/fifo", "");
  disk.files["files/fifo"].fifo = true;
  EXPECT_EQ(outbound_update(prefix, to(250, 2), 1, "files/fifo").message, "File to update: not a regular file");
  EXPECT_FALSE(disk.has("out/00fa0002.clo"));
}

// The new line ends like the lines already there: "a\n" gets "new\n" and "a\r\n" gets "new\r\n",
// while a file without a finished line gets CR LF. An unfinished last line is ended first, so
// "a\nb" becomes "a\nb\nnew\n" and never "bnew".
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
      // Only a LF ends a line: a last line ending in a lone CR gets its LF.
      {"/abs/one.txt\r", "/abs/one.txt\r\nnew\r\n"},
      {"a\nb\r", "a\nb\r\nnew\n"},
      {"a\r\nb\r", "a\r\nb\r\nnew\r\n"},
      {"\r", "\r\nnew\r\n"},
  };
  test::for_each_case(cases, [](const auto& c) { return c.before; }, [&](const auto& c) {
    disk.put("out/f.flo", c.before);
    EXPECT_EQ(append_line("out/f.flo", "new"), 0);
    EXPECT_EQ(disk.get("out/f.flo"), c.after);
  });
}

// The calls fail at different stages: reading the old end, writing the new line, closing. Even
// when the close fails, after the bytes were handed over, the file must be back at its old length.
// The "b" without a line end makes the append add one first, and that has to go as well.
TEST_F(OutboundActions, FailedAppendLeavesTheFileAsItWas) {
  struct Case {
    const char* call;
    bool short_write;
  } cases[] = {{"write", false}, {"close", false}, {"fstat", false}, {"open_read", false}, {"pread", false}};
  test::for_each_case(cases, [](const auto& c) { return c.call; }, [&](const auto& c) {
    disk.put("out/f.flo", "a\r\nb");
    // The close that fails is the appending descriptor's (the second close when the end
    // is read through its own descriptor first).
    disk.fail(c.call, EIO, std::string(c.call) == "close" ? 2 : 1, c.short_write);
    EXPECT_EQ(append_line("out/f.flo", "new"), EIO);
    EXPECT_EQ(disk.get("out/f.flo"), "a\r\nb");
  });
  // A file the append made is removed again.
  disk.fail("write", ENOSPC);
  // Nothing existed to go back to, so an empty file left here would look like a poll for the node.
  EXPECT_EQ(append_line("out/new.flo", "new"), ENOSPC);
  EXPECT_FALSE(disk.has("out/new.flo"));
  // A short write is not a failure by itself: the rest is written.
  disk.put("out/f.flo", "");
  // Error 0 with the short flag makes the first write take just part of the data and still
  // succeed. Treating that as complete would leave a cut-off path in the flow file.
  disk.fail("write", 0, 1, true);
  EXPECT_EQ(append_line("out/f.flo", "new line"), 0);
  EXPECT_EQ(disk.get("out/f.flo"), "new line\r\n");
}

// A disk whose files read as empty, as a file cut short by another program between the
// append's size check and the look at its end.
class ShrunkDisk : public test::MemoryDisk {
 public:
  // Success with zero bytes, while the size of the file still says there is something to read.
  // Code that looked at the return value alone would go on with a buffer that was never filled.
  int pread(int fd, char* data, std::size_t size, std::uint64_t offset, std::size_t* got) override {
    static_cast<void>(fd), static_cast<void>(data), static_cast<void>(size), static_cast<void>(offset);
    *got = 0;
    return 0;
  }
};

// Uses its own disk instead of the fixture's, so it also installs and clears the program's pointer
// itself.
TEST(OutboundAppend, FileCutShortWhileItsEndIsReadIsAFailure) {
  ShrunkDisk shrunk;
  set_program_disk(&shrunk);
  shrunk.put("out/f.flo", "a\r\nb");
  // The end of the file decides the line ending, so without it the append gives up with EIO before
  // it changes anything.
  EXPECT_EQ(append_line("out/f.flo", "new"), EIO);
  EXPECT_EQ(shrunk.get("out/f.flo"), "a\r\nb");
  EXPECT_EQ(shrunk.open_count(), 0u);
  set_program_disk(nullptr);
}

TEST_F(OutboundActions, FlavourChangeRenamesWithoutReplacing) {
  disk.put("out/00fa0001.flo", "a\r\n");
  // The name is judged before the disk is touched: the new name would equal the old one, and the
  // command says so rather than renaming a file to itself.
  EXPECT_EQ(change_flavour(prefix, entry("00fa0001.flo"), 'N').message, "00FA0001.FLO is Normal already");
  EXPECT_TRUE(change_flavour(prefix, entry("00fa0001.flo"), 'C').done());
  EXPECT_EQ(disk.get("out/00fa0001.clo"), "a\r\n");
  EXPECT_FALSE(disk.has("out/00fa0001.flo"));

  disk.put("out/00FA0001.HLO", "b\r\n");
  // The new name would be 00fa0001.hlo, and the file present is 00FA0001.HLO. A case-sensitive
  // disk would allow both, but they are the same flow file to the command, so it refuses and both
  // keep their lines.
  EXPECT_EQ(change_flavour(prefix, entry("00fa0001.clo"), 'H').message, "rename failed: File exists");
  EXPECT_EQ(disk.get("out/00fa0001.clo"), "a\r\n");
  EXPECT_EQ(disk.get("out/00FA0001.HLO"), "b\r\n");
  EXPECT_EQ(change_flavour(prefix, entry("00fa0001.clo"), 'C').message, "00FA0001.CLO is Crash already");
  // No such file is on the disk; the answer comes from the name alone.
  EXPECT_EQ(change_flavour(prefix, entry("00FA0001.HUT"), 'H').message, "00FA0001.HUT is Hold already");

  // A file that cannot be renamed has to keep its old name and its contents.
  disk.fail("rename_noreplace", EACCES);
  EXPECT_EQ(change_flavour(prefix, entry("00fa0001.clo"), 'D').message, "rename failed: Permission denied");
  EXPECT_TRUE(disk.has("out/00fa0001.clo"));

  disk.put("out/00FA0001.REQ", "F\r\n");
  EXPECT_EQ(change_flavour(prefix, entry("00FA0001.REQ"), 'C').message, MSG_REQUEST_FILE);
  EXPECT_EQ(change_flavour(prefix, entry("0005FFFF.MO0"), 'C').message, MSG_ARCMAIL);
}

TEST_F(OutboundActions, KillDeletesOrSaysWhy) {
  disk.put("out/00fa0001.flo", "a\r\n");
  // Taken once and used for all three calls, as a list on the screen would be that is not read
  // again in between.
  const OutboundEntry shown = listed("00fa0001.flo");
  disk.fail("unlink", EACCES);
  EXPECT_EQ(kill_outbound_file(prefix, shown).message, "File Delete failed: Permission denied");
  EXPECT_TRUE(disk.has("out/00fa0001.flo"));
  // The injected error is used up by the call before, so the same command now succeeds.
  EXPECT_TRUE(kill_outbound_file(prefix, shown).done());
  EXPECT_FALSE(disk.has("out/00fa0001.flo"));
  // A file that is gone gives the system's own error and not the "has changed" message, which is
  // for a file that is still there but different.
  EXPECT_EQ(kill_outbound_file(prefix, shown).message, "File Delete failed: No such file or directory");
}

// What Kill deletes is what the list showed: a file that grew or was written again since
// is left, and the result asks for the list to be read again.
TEST_F(OutboundActions, KillOfAFileThatChangedDeletesNothing) {
  // Each case alters one property: "grew" keeps the time while the size goes from 3 to 6 bytes,
  // "written again" keeps the 3 bytes and is 60 seconds newer. Either one is enough to refuse.
  struct Case {
    const char* what;
    const char* data;
    std::int64_t mtime;
  } cases[] = {{"grew", "a\r\nb\r\n", 631152000}, {"written again", "b\r\n", 631152060}};
  test::for_each_case(cases, [](const auto& c) { return c.what; }, [&](const auto& c) {
    disk.put("out/00fa0001.flo", "a\r\n", 631152000);
    // Built before the file is replaced, so it holds the old size and time.
    const OutboundEntry shown = listed("00fa0001.flo");
    disk.put("out/00fa0001.flo", c.data, c.mtime);
    const ActionResult r = kill_outbound_file(prefix, shown);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.message, "00FA0001.FLO has changed since the list was shown; nothing was deleted");
    EXPECT_EQ(disk.get("out/00fa0001.flo"), c.data);
  });
}

// Net and node are cut to 16 bits and written as four hex digits each: -5 becomes 65531, which is
// fffb, and 65536 becomes 0000.
TEST_F(OutboundActions, NodeNamesAreLowerCaseHexOfSixteenBits) {
  EXPECT_EQ(node_base_name(250, 1), "00fa0001");
  EXPECT_EQ(node_base_name(65535, 4096), "ffff1000");
  EXPECT_EQ(node_base_name(-5, 65536), "fffb0000");
}

}  // namespace
}  // namespace zant

namespace zant {
namespace {

// On the real disk: what stands in place of a node's file is looked at, never followed or
// waited on.
class OutboundOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the six X, so this has to be an array and not a
    // pointer to a literal.
    char name[] = "/tmp/zant-outbound-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    root = name;
    out = root + "/out/";
    ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
  }
  void TearDown() override { (void)std::system(("rm -rf '" + root + "'").c_str()); }
  // lstat looks at the link itself, so a dangling link counts as present; stat would report it as
  // not there.
  bool exists(const std::string& path) const {
    struct ::stat st{};
    return ::lstat(path.c_str(), &st) == 0;
  }
  // A file that cannot be opened reads as an empty string, so use exists() where the difference
  // matters.
  std::string read(const std::string& path) const {
    std::string data;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char buffer[256];
      std::size_t n = 0;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, n);
      std::fclose(f);
    }
    return data;
  }
  static FidoAddress node(int n) {
    FidoAddress a;
    a.net = 250;
    a.node = n;
    return a;
  }
  std::string root;
  std::string out;
};

TEST_F(OutboundOnDisk, ALinkOrAFifoInPlaceOfANodesFileIsRefused) {
  // Never created by the test. If it appears, a command has followed one of the links and written
  // outside the outbound.
  const std::string target = root + "/elsewhere.flo";
  const std::string sent = root + "/a.zip";
  std::FILE* f = std::fopen(sent.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  ASSERT_EQ(::symlink(target.c_str(), (out + "00fa0006.flo").c_str()), 0);
  // Opening a FIFO for writing waits until somebody reads from it, so a command that did not look
  // first would hang here instead of failing.
  ASSERT_EQ(::mkfifo((out + "00fa0005.flo").c_str(), 0644), 0);
  ASSERT_EQ(::symlink(target.c_str(), (out + "00fa0007.req").c_str()), 0);
  ASSERT_EQ(::symlink(target.c_str(), (out + "00fa0008.bsy").c_str()), 0);
  struct Case {
    const char* what;
    // Both paths are passed in, since a lambda without a capture cannot see the fixture's strings.
    ActionResult (*run)(const std::string& out, const std::string& sent);
    const char* message;
  } cases[] = {
      {"poll through a dangling link", [](const std::string& o, const std::string&) { return outbound_poll(o, node(6), 0); },
       "Flow file failed: 00fa0006.flo is a symbolic link, not followed"},
      {"send through a dangling link",
       [](const std::string& o, const std::string& s) { return outbound_send(o, node(6), 0, s, false); },
       "Flow file failed: 00fa0006.flo is a symbolic link, not followed"},
      {"poll of a FIFO", [](const std::string& o, const std::string&) { return outbound_poll(o, node(5), 0); },
       "Flow file failed: 00fa0005.flo is not a regular file"},
      {"send to a FIFO", [](const std::string& o, const std::string& s) { return outbound_send(o, node(5), 0, s, false); },
       "Flow file failed: 00fa0005.flo is not a regular file"},
      {"request through a link",
       [](const std::string& o, const std::string&) { return outbound_request(o, node(7), 1, "FILES"); },
       "Request failed: 00fa0007.req is a symbolic link, not followed"},
      {"lock that is a link", [](const std::string& o, const std::string&) { return outbound_poll(o, node(8), 0); },
       "Lock 00fa0008.bsy is a symbolic link, not followed; nothing was changed."},
  };
  test::for_each_case(cases, [](const auto& c) { return c.what; }, [&](const auto& c) {
    const ActionResult r = c.run(out, sent);
    EXPECT_EQ(r.message, c.message);
    // A link in place of the lock does not count as a busy node: it is reported for what it is,
    // and waiting would not help.
    EXPECT_FALSE(r.busy);
    EXPECT_FALSE(exists(target));
  });
  // Nothing made along the way: no flow file of the request, no lock left.
  EXPECT_FALSE(exists(out + "00fa0007.clo"));
  // Node 8 is left out because its .bsy is the link planted above, which is still there and which
  // exists() would find.
  for (int n : {5, 6, 7}) EXPECT_FALSE(exists(out + node_base_name(250, n) + ".bsy"));
}

// Links are refused for the files of a node, not for the directory that holds them, so an outbound
// kept elsewhere and linked into place goes on working.
TEST_F(OutboundOnDisk, TheOutboundItselfMayBeALink) {
  const std::string link = root + "/outbound";
  ASSERT_EQ(::symlink(out.c_str(), link.c_str()), 0);
  const std::string sent = root + "/a.zip";
  std::FILE* f = std::fopen(sent.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(outbound_send(link + "/", node(1), 0, sent, false).done());
  EXPECT_EQ(read(out + "00fa0001.flo"), sent + "\r\n");
  // Sent again: already listed.
  EXPECT_EQ(outbound_send(link + "/", node(1), 1, sent, false).queued_in, "00fa0001.flo");
  // The second send asked for flavour 1, but the path was found in the .flo, so no .clo was made
  // for it.
  EXPECT_FALSE(exists(out + "00fa0001.clo"));
}

}  // namespace
}  // namespace zant
