// Saves through the screens on a disk that fails: every call a save makes fails once in
// turn, as a plain error, on a full disk and (for a write) as a short write. Whatever
// fails, the message (with the system's reason, where the screen gives one) is shown, the
// old file is byte for byte as it was, nothing but the file and its backup is left, no
// descriptor stays open, and the program goes on: the next save through the same screen
// succeeds.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/startup.h"
#include "dialog/colors.h"
#include "dialog/help.h"
#include "config/config_file.h"
#include "config/keywords.h"
#include "events/model/event_file.h"
#include "events/screens/event_screen.h"
#include "options/options_menu.h"
#include "outbound/model/actions.h"
#include "kit/screen.h"
#include "support/memory_disk.h"
#include "support/queue_backend.h"
#include "support/screen_text.h"

namespace zant::test {
namespace {

class MessageBackend : public QueueBackend {
 public:
  bool next_key(KeyEvent& key) override {
    for (const std::string& row : screen_rows(last_screen)) {
      if (row.find("bad file") != std::string::npos) saw_bad_file = true;
      seen += row;
      seen += '\n';
    }
    return QueueBackend::next_key(key);
  }
  // True when a screen shown at a key wait since the last forget held text on one row.
  bool saw(const std::string& text) const { return seen.find(text) != std::string::npos; }
  void forget() {
    saw_bad_file = false;
    seen.clear();
  }
  bool saw_bad_file = false;
  std::string seen;  // the rows of every screen waited on, one per line
};

struct Fault {
  const char* call;
  int nth;
  int error;
  bool short_write;
};

std::string fault_name(const Fault& f) {
  return std::string(f.call) + " #" + std::to_string(f.nth) + " error " + std::to_string(f.error) +
         (f.short_write ? " short" : "");
}

// Every call of a run, as the nth use of its name, with each way of failing.
std::vector<Fault> faults_of(const std::vector<std::string>& calls) {
  static const std::set<std::string> reads = {"stat", "lstat", "read_link", "open_read", "read", "pread",
                                              "fstat", "list_directory", "read_file"};
  static std::vector<std::string> names;  // keeps the call names alive for the faults
  names = calls;
  std::vector<Fault> faults;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (reads.count(names[i]) != 0) continue;
    int nth = 0;
    for (std::size_t j = 0; j <= i; ++j) nth += names[j] == names[i] ? 1 : 0;
    faults.push_back({names[i].c_str(), nth, EIO, false});
    faults.push_back({names[i].c_str(), nth, ENOSPC, false});
    if (names[i] == "write") faults.push_back({names[i].c_str(), nth, ENOSPC, true});
  }
  return faults;
}

std::set<std::string> names_on(const MemoryDisk& disk) {
  std::set<std::string> names;
  for (const auto& [name, node] : disk.files) {
    if (!node.directory) names.insert(name);
  }
  return names;
}

class FailingDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    Program program;
    parse_command_line({}, program);
    apply_look(program);
    help_file_path.clear();
    set_program_disk(&disk_);
    screen_put_char(0, 1, 177, 2000);
  }
  void TearDown() override {
    set_program_disk(nullptr);
    set_config_notice(nullptr);
    clear_pending_config_notices();
    events_ = EventFile{};
  }

  void fresh_disk(const std::string& name, const std::string& old_text, const std::string& older_text) {
    disk_ = MemoryDisk();
    disk_.put_dir(".");
    disk_.put(name, old_text);
    disk_.put(name + ".bak", older_text);
  }

  MemoryDisk disk_;
  MessageBackend backend_;
  // 0 when the file holds the slots afterwards (saved, or nothing to save), the errno
  // value of a failure, -1 when another program's version was left alone.
  static int save_status(EventFile& events) {
    const SaveOutcome outcome = events.save(program_disk());
    if (outcome.status == SaveStatus::ChangedOnDisk) return -1;
    return outcome.status == SaveStatus::Failed ? outcome.error : 0;
  }
  EventFile events_;
};

TEST_F(FailingDisk, ConfigurationSavedFromTheOptionsMenu) {
  const std::string old_text = "; the node\r\nGong\r\nHold outbound/\r\n";
  const std::string older_text = "Hold older/\r\n";
  // The reader's notices; a save's own messages go to the message window.
  std::vector<std::string> notices;
  set_config_notice([&notices](const char* text) {
    notices.emplace_back(text);
    return 0;
  });
  // Gong switched off in Binkley Setup, then Esc and Y.
  const char* const keys = "bg<esc><esc>y";
  ConfigFile cfg;
  const auto load = [&] {
    ASSERT_TRUE(cfg.read_config(disk_, "binkley.cfg"));
    notices.clear();
    disk_.calls.clear();
  };

  fresh_disk("binkley.cfg", old_text, older_text);
  load();
  backend_.push_script(keys);
  options_menu(cfg);
  const std::string new_text = disk_.get("binkley.cfg");
  ASSERT_EQ(new_text, "; the node\r\nHold outbound/\r\n");
  ASSERT_TRUE(notices.empty());
  const std::vector<Fault> faults = faults_of(disk_.calls);
  ASSERT_GE(faults.size(), 6u);

  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault_name(fault));
    // The save alone, with the change the keys make: whether it fails, and whether the old
    // version was kept, decides what the screen must show.
    fresh_disk("binkley.cfg", old_text, older_text);
    load();
    cfg.clear_mark(KW_GONG);
    disk_.fail(fault.call, fault.error, fault.nth, fault.short_write);
    const SaveOutcome alone = cfg.write_config(disk_);
    ASSERT_NE(alone.status, SaveStatus::Unchanged);
    ASSERT_NE(alone.status, SaveStatus::ChangedOnDisk);
    const bool failed = alone.status == SaveStatus::Failed;
    if (failed) {
      EXPECT_NE(alone.error, 0);
    }

    // The same through the screens. A failed save keeps the operator in the options menu:
    // a key for the message, then Esc and N leave it without saving. A save that kept no
    // backup says so and waits for a key.
    fresh_disk("binkley.cfg", old_text, older_text);
    load();
    disk_.fail(fault.call, fault.error, fault.nth, fault.short_write);
    backend_.forget();
    backend_.push_script(std::string(keys) + (failed ? "x<esc>n" : !alone.backup_kept ? "x" : ""));
    options_menu(cfg);
    EXPECT_EQ(backend_.pending(), 0u);
    const std::set<std::string> allowed = {"binkley.cfg", "binkley.cfg.bak"};
    EXPECT_EQ(names_on(disk_), allowed);
    EXPECT_EQ(disk_.open_count(), 0u);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(backend_.saw_bad_file, failed);
    if (failed) {
      EXPECT_TRUE(backend_.saw(std::strerror(alone.error))) << std::strerror(alone.error);
      EXPECT_EQ(disk_.get("binkley.cfg"), old_text);
    } else {
      // A step the save can do without (the backup, the directory's flush) may fail; then
      // the new file is there whole, and a backup not kept is said.
      EXPECT_EQ(disk_.get("binkley.cfg"), new_text);
      EXPECT_EQ(backend_.saw("was saved, but no backup"), !alone.backup_kept);
    }
    // The program goes on: the configuration still holds the change, and the next save
    // writes it (after a save that worked there is nothing left to write).
    backend_.forget();
    backend_.push_script("<esc>y");
    options_menu(cfg);
    EXPECT_EQ(backend_.pending(), 0u);
    EXPECT_FALSE(backend_.saw_bad_file);
    EXPECT_EQ(disk_.get("binkley.cfg"), new_text);
  }
}

TEST_F(FailingDisk, EventFileSavedFromTheEventScreen) {
  const std::string old_text = "; schedule\r\nEvent all 00:00 24:00\r\n";
  const std::string older_text = "Event older\r\n";
  const char* const keys = "X<f10>";

  fresh_disk(EVENT_FILE_NAME, old_text, older_text);
  backend_.push_script(keys);
  event_screen();
  const std::string new_text = disk_.get(EVENT_FILE_NAME);
  ASSERT_EQ(new_text, "; schedule\r\nXEvent all 00:00 24:00\r\n");
  // The calls of the save only: load the file again and record from there.
  fresh_disk(EVENT_FILE_NAME, old_text, older_text);
  ASSERT_EQ(events_.load(program_disk()), 0);
  // The screen loads the file first: a call the load makes too is used that often more.
  const std::vector<std::string> load_calls = disk_.calls;
  const auto used_by_load = [&load_calls](const char* call) {
    int n = 0;
    for (const std::string& c : load_calls) n += c == call ? 1 : 0;
    return n;
  };
  events_.slots[0] = "XEvent all 00:00 24:00";
  disk_.calls.clear();
  ASSERT_EQ(save_status(events_), 0);
  const std::vector<Fault> faults = faults_of(disk_.calls);
  ASSERT_GE(faults.size(), 6u);

  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault_name(fault));
    fresh_disk(EVENT_FILE_NAME, old_text, older_text);
    ASSERT_EQ(events_.load(program_disk()), 0);
    events_.slots[0] = "XEvent all 00:00 24:00";
    disk_.calls.clear();
    disk_.fail(fault.call, fault.error, fault.nth, fault.short_write);
    const SaveOutcome outcome = events_.save(program_disk());
    const int rc = outcome.status == SaveStatus::Failed ? outcome.error : 0;
    // Saved, but the old version could not become the .bak: the screen says so.
    const bool no_backup = outcome.status == SaveStatus::Saved && !outcome.backup_kept;
    events_ = EventFile{};
    const std::set<std::string> allowed = {EVENT_FILE_NAME, std::string(EVENT_FILE_NAME) + ".bak"};
    EXPECT_EQ(names_on(disk_), allowed);
    EXPECT_EQ(disk_.open_count(), 0u);
    EXPECT_EQ(disk_.get(EVENT_FILE_NAME), rc == 0 ? new_text : old_text);

    // The same through the screen: the message is shown and the screen stays open, the
    // typed row as it was (Esc then leaves without saving).
    fresh_disk(EVENT_FILE_NAME, old_text, older_text);
    disk_.fail(fault.call, fault.error, fault.nth + used_by_load(fault.call), fault.short_write);
    backend_.saw_bad_file = false;
    backend_.push_script(std::string(keys) + (rc != 0 ? "x<esc>" : no_backup ? "<ret>" : ""));
    event_screen();
    EXPECT_EQ(backend_.pending(), 0u);
    EXPECT_EQ(backend_.saw_bad_file, rc != 0);
    EXPECT_EQ(disk_.get(EVENT_FILE_NAME), rc == 0 ? new_text : old_text);
    EXPECT_EQ(names_on(disk_), allowed);
    EXPECT_EQ(disk_.open_count(), 0u);
    if (rc != 0) {
      backend_.push_script(keys);
      event_screen();
      EXPECT_EQ(disk_.get(EVENT_FILE_NAME), new_text);
    }
  }
}

// Appends to a flow file and a request file under the node's lock: whatever call fails,
// the command says so, the file keeps its old bytes exactly, the .bsy lock goes, and the
// same command works the next time. A lock that cannot be removed is said to stay.
TEST_F(FailingDisk, FlowAndRequestFileAppends) {
  struct Command {
    const char* name;
    const char* file;  // the file the line goes to
    ActionResult (*run)();
    const char* line;  // what the file gets
  };
  FidoAddress to;
  to.net = 250;
  to.node = 1;
  static FidoAddress target;
  target = to;
  static const Command commands[] = {
      {"send", "out/00fa0001.hlo",
       [] { return outbound_send("out/", target, 3, "/files/a.zip", true); }, "^/files/a.zip\r\n"},
      {"request", "out/00fa0001.req", [] { return outbound_request("out/", target, 3, "NODELIST"); },
       "NODELIST\r\n"},
  };
  const std::string old_text = "^files/old.zip\r\nOLDLIST";
  for (const Command& command : commands) {
    const auto fresh = [&] {
      disk_ = MemoryDisk();
      disk_.put_dir("out");
      disk_.put("/files/a.zip", "zip");
      disk_.put("out/00fa0001.hlo", command.file == std::string("out/00fa0001.hlo") ? old_text : "");
      disk_.put(command.file, old_text);
    };
    fresh();
    ASSERT_TRUE(command.run().done()) << command.name;
    const std::string new_text = disk_.get(command.file);
    ASSERT_EQ(new_text, old_text + "\r\n" + command.line) << command.name;
    const std::set<std::string> files = names_on(disk_);
    for (const Fault& fault : faults_of(disk_.calls)) {
      SCOPED_TRACE(std::string(command.name) + ": " + fault_name(fault));
      fresh();
      disk_.fail(fault.call, fault.error, fault.nth, fault.short_write);
      const ActionResult result = command.run();
      EXPECT_EQ(disk_.open_count(), 0u);
      if (fault.call == std::string("unlink")) {
        // Only the lock's removal deletes anything here: the work is done, the lock stays
        // and the command says so rather than report success.
        EXPECT_EQ(result.message, lock_left_message("00fa0001.bsy", fault.error));
        EXPECT_EQ(disk_.get(command.file), new_text);
        std::set<std::string> with_lock = files;
        with_lock.insert("out/00fa0001.bsy");
        EXPECT_EQ(names_on(disk_), with_lock);
        continue;
      }
      EXPECT_EQ(names_on(disk_), files);
      if (result.done()) {
        EXPECT_EQ(disk_.get(command.file), new_text);
        continue;
      }
      EXPECT_EQ(disk_.get(command.file), old_text);
      disk_.calls.clear();
      EXPECT_TRUE(command.run().done());
      EXPECT_EQ(disk_.get(command.file), new_text);
    }
  }
}

}  // namespace
}  // namespace zant::test
