// SIGTERM or SIGHUP (a closed ssh session) at any step of a save: the program ends by that
// signal, and the directory holds the configuration either as it was or as saved, whole,
// its .bak whole, and nothing else: no temporary file, no staged backup. Both ways of
// saving are taken: the temporary file renamed over the old one, and the rewrite in place
// where the directory takes no new file. The same signals at any step of an outbound
// command leave no .bsy lock behind.
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/exit.h"
#include "base/save_file.h"
#include "outbound/model/actions.h"

namespace zant::test {
namespace {

// The new text is shorter than the old one: a rewrite in place cut off before its end
// would leave a mix of the two.
const std::string OLD = "; the old file, longer than the new one\r\nHold /var/spool/old/outbound/\r\n";
const std::string OLDER = "Hold /var/spool/older/\r\n";
const std::string NEW = "Gong\r\nHold out/\r\n";

// The real disk, which raises a signal just before or just after one chosen call, and
// which can be told to take no new file in the directory (as a directory without write
// permission for this user, which the tests may not be able to make when run as root).
class SignalDisk : public RealDiskInterface {
 public:
  std::vector<std::string> calls;  // the calls made, in order
  int raise_at = -1;               // index into calls
  bool after = false;              // raise once the call is done rather than before it
  int signal = SIGTERM;
  bool closed_directory = false;

  int create_temp(const std::string& directory, const std::string& prefix, std::string* path, int* fd) override {
    return step("create_temp", [&] {
      return closed_directory ? EACCES : RealDiskInterface::create_temp(directory, prefix, path, fd);
    });
  }
  int open_update(const std::string& path, int* fd) override {
    return step("open_update", [&] { return RealDiskInterface::open_update(path, fd); });
  }
  int open_append(const std::string& path, bool create, int* fd) override {
    return step("open_append", [&] { return RealDiskInterface::open_append(path, create, fd); });
  }
  int create_exclusive(const std::string& path, mode_t mode, int* fd) override {
    return step("create_exclusive", [&] { return RealDiskInterface::create_exclusive(path, mode, fd); });
  }
  int seek(int fd, std::uint64_t offset) override {
    return step("seek", [&] { return RealDiskInterface::seek(fd, offset); });
  }
  int ftruncate(int fd, std::uint64_t length) override {
    return step("ftruncate", [&] { return RealDiskInterface::ftruncate(fd, length); });
  }
  int fallocate(int fd, std::uint64_t offset, std::uint64_t length) override {
    return step("fallocate", [&] { return RealDiskInterface::fallocate(fd, offset, length); });
  }
  int write(int fd, const char* data, std::size_t size, std::size_t* written) override {
    return step("write", [&] { return RealDiskInterface::write(fd, data, size, written); });
  }
  int fsync(int fd) override {
    return step("fsync", [&] { return RealDiskInterface::fsync(fd); });
  }
  int close(int fd) override {
    return step("close", [&] { return RealDiskInterface::close(fd); });
  }
  int fchmod(int fd, mode_t mode) override {
    return step("fchmod", [&] { return RealDiskInterface::fchmod(fd, mode); });
  }
  int fchown(int fd, uid_t uid, gid_t gid) override {
    return step("fchown", [&] { return RealDiskInterface::fchown(fd, uid, gid); });
  }
  int rename(const std::string& from, const std::string& to) override {
    return step("rename", [&] { return RealDiskInterface::rename(from, to); });
  }
  int link(const std::string& from, const std::string& to) override {
    return step("link", [&] { return RealDiskInterface::link(from, to); });
  }
  int unlink(const std::string& path) override {
    return step("unlink", [&] { return RealDiskInterface::unlink(path); });
  }
  int sync_directory(const std::string& directory) override {
    return step("sync_directory", [&] { return RealDiskInterface::sync_directory(directory); });
  }

 private:
  template <typename Call>
  int step(const char* name, Call call) {
    const bool here = static_cast<int>(calls.size()) == raise_at;
    calls.emplace_back(name);
    if (here && !after) ::raise(signal);
    const int rc = call();
    if (here && after) ::raise(signal);
    return rc;
  }
};

std::string read_whole(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

void write_whole(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

std::set<std::string> names_in(const std::string& directory) {
  std::set<std::string> names;
  if (DIR* d = ::opendir(directory.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    ::closedir(d);
  }
  return names;
}

class SignalDuringSave : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "zant-signal-save-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    cfg_ = dir_ + "/binkley.cfg";
  }
  void TearDown() override {
    for (const std::string& name : names_in(dir_)) ::unlink((dir_ + "/" + name).c_str());
    ::rmdir(dir_.c_str());
  }

  void fresh() {
    for (const std::string& name : names_in(dir_)) ::unlink((dir_ + "/" + name).c_str());
    write_whole(cfg_, OLD);
    write_whole(cfg_ + ".bak", OLDER);
  }

  // Saves NEW in a child with the program's signal handlers installed; the wait status.
  int save_in_child(SignalDisk& disk) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      install_exit_signal_handlers();
      const int rc = save_file(disk, cfg_, NEW);
      ::_exit(rc == 0 ? 0 : 100);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }

  std::string dir_;
  std::string cfg_;
};

TEST_F(SignalDuringSave, LeavesOneWholeVersionAndNoTemporaryFile) {
  struct Way {
    const char* name;
    bool closed_directory;
  };
  static const Way ways[] = {{"temporary file renamed", false}, {"rewritten in place", true}};
  static const int signals[] = {SIGTERM, SIGHUP};
  const std::set<std::string> only_the_files = {"binkley.cfg", "binkley.cfg.bak"};
  for (const Way& way : ways) {
    // The calls of an undisturbed save of this kind.
    fresh();
    SignalDisk plain;
    plain.closed_directory = way.closed_directory;
    ASSERT_EQ(save_file(plain, cfg_, NEW), 0) << way.name;
    ASSERT_EQ(read_whole(cfg_), NEW) << way.name;
    ASSERT_EQ(read_whole(cfg_ + ".bak"), OLD) << way.name;
    ASSERT_FALSE(plain.calls.empty());
    for (int sig : signals) {
      for (std::size_t at = 0; at < plain.calls.size(); ++at) {
        for (bool after : {false, true}) {
          SCOPED_TRACE(std::string(way.name) + ", " + strsignal(sig) + (after ? " after " : " before ") + "call " +
                       std::to_string(at) + " (" + plain.calls[at] + ")");
          fresh();
          SignalDisk disk;
          disk.closed_directory = way.closed_directory;
          disk.signal = sig;
          disk.raise_at = static_cast<int>(at);
          disk.after = after;
          const int status = save_in_child(disk);
          EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "wait status " << status;
          const std::string now = read_whole(cfg_);
          EXPECT_TRUE(now == OLD || now == NEW) << "binkley.cfg holds: " << now;
          const std::string backup = read_whole(cfg_ + ".bak");
          EXPECT_TRUE(backup == OLDER || backup == OLD) << "binkley.cfg.bak holds: " << backup;
          EXPECT_EQ(names_in(dir_), only_the_files);
        }
      }
    }
  }
}

TEST_F(SignalDuringSave, AnOutboundCommandLeavesNoLock) {
  const std::string prefix = dir_ + "/";
  const std::string flow = prefix + "00fa0001.hlo";
  const std::string line = "^" + cfg_ + "\r\n";
  FidoAddress to;
  to.net = 250;
  to.node = 1;
  const auto send = [&](SignalDisk& disk) {
    set_program_disk(&disk);
    const bool done = outbound_send(prefix, to, 3, cfg_, true).done();
    set_program_disk(nullptr);
    return done;
  };
  fresh();
  SignalDisk plain;
  ASSERT_TRUE(send(plain));
  ASSERT_EQ(read_whole(flow), line);
  for (int sig : {SIGTERM, SIGHUP}) {
    for (std::size_t at = 0; at < plain.calls.size(); ++at) {
      for (bool after : {false, true}) {
        SCOPED_TRACE(std::string(strsignal(sig)) + (after ? " after " : " before ") + "call " + std::to_string(at) +
                     " (" + plain.calls[at] + ")");
        fresh();
        SignalDisk disk;
        disk.signal = sig;
        disk.raise_at = static_cast<int>(at);
        disk.after = after;
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
          install_exit_signal_handlers();
          ::_exit(send(disk) ? 0 : 100);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "wait status " << status;
        std::set<std::string> names = names_in(dir_);
        names.erase("binkley.cfg");
        names.erase("binkley.cfg.bak");
        names.erase("00fa0001.hlo");
        std::string left;
        for (const std::string& name : names) left += " " + name;
        EXPECT_EQ(left, "") << "left behind";
        const std::string flow_now = read_whole(flow);
        EXPECT_TRUE(flow_now.empty() || flow_now == line) << "the flow file holds: " << flow_now;
      }
    }
  }
}

}  // namespace
}  // namespace zant::test
