#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "config_fixture.h"
#include "base/exit.h"
#include "support/memory_disk.h"

namespace zant::test {
namespace {

// The real disk, except that one chosen call fails with a chosen error.
class FaultyDisk : public RealDiskInterface {
 public:
  // Two values are not call names: "backup" fails both link and read_file, so neither a linked nor
  // a copied backup can be made, and "write_nothing" makes write report success with no bytes
  // taken.
  std::string fail;      // name of the call to fail
  int error = EIO;
  bool short_write = false;  // the failing write first writes half of what it was given
  std::string temp_path;     // the last temporary file made
  std::function<void()> during_fsync;
  std::function<void()> during_rename;

  // The error is fixed at EACCES here, and at EPERM in fchown; the error field has no effect on
  // these two.
  int check_writable(const std::string& path) override {
    return fail == "check_writable" ? EACCES : RealDiskInterface::check_writable(path);
  }
  int create_temp(const std::string& directory, const std::string& prefix, std::string* path,
                  int* fd) override {
    if (fail == "create_temp") return error;
    const int rc = RealDiskInterface::create_temp(directory, prefix, path, fd);
    // Recorded only on success, so the path names a file that was really created; the fatal exit
    // test looks for it on disk.
    if (rc == 0) temp_path = *path;
    return rc;
  }
  int open_truncate(const std::string& path, int* fd) override {
    return fail == "open_truncate" ? error : RealDiskInterface::open_truncate(path, fd);
  }
  int write(int fd, const char* data, std::size_t size, std::size_t* written) override {
    if (fail == "write") {
      // The flag is cleared by its first use: a 22-byte write puts down 11 bytes and succeeds, and
      // the next call gets the error. The caller must therefore continue after a partial write and
      // still clean up when the rest fails. A size of 1 is excluded because its half would be 0.
      if (short_write && size > 1) {
        short_write = false;
        return RealDiskInterface::write(fd, data, size / 2, written);
      }
      *written = 0;
      return error;
    }
    if (fail == "write_nothing") {
      *written = 0;
      return 0;
    }
    return RealDiskInterface::write(fd, data, size, written);
  }
  int fsync(int fd) override {
    // The hook runs before the fault is looked at, while the temporary file still has its own
    // name.
    if (during_fsync) during_fsync();
    return fail == "fsync" ? error : RealDiskInterface::fsync(fd);
  }
  int close(int fd) override {
    // The descriptor is really closed even when a failure is to be reported, so the faulty rounds
    // leak none.
    const int rc = RealDiskInterface::close(fd);
    return fail == "close" ? error : rc;
  }
  int fchown(int fd, uid_t uid, gid_t gid) override {
    return fail == "fchown" ? EPERM : RealDiskInterface::fchown(fd, uid, gid);
  }
  int rename(const std::string& from, const std::string& to) override {
    if (during_rename) during_rename();
    return fail == "rename" ? error : RealDiskInterface::rename(from, to);
  }
  int link(const std::string& from, const std::string& to) override {
    return fail == "link" || fail == "backup" ? error : RealDiskInterface::link(from, to);
  }
  int read_file(const std::string& path, std::string* contents) override {
    return fail == "backup" ? error : RealDiskInterface::read_file(path, contents);
  }
};

class ConfigSave : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    dir_.write("binkley.cfg", OLD);
    dir_.write("binkley.cfg.bak", OLDER);
    set_program_disk(&disk_);
  }

  // The file name as it is on the disk now, read, given Hold hold_ and Gong, and saved
  // (over whatever is there: these are the disk's failures, not another program's). A
  // failure is noted in shown_ as the options menu would show it.
  bool write_config(const std::string& name) {
    ConfigFile file;
    (void)file.read_config(program_disk(), name);
    clear_pending_config_notices();
    file.set_keyword_value(KW_HOLD, hold_);
    file.set_mark(KW_HOLD);
    file.set_mark(KW_GONG);
    last_ = file.write_config(program_disk(), true);
    if (last_.status == SaveStatus::Failed) shown_.emplace_back("bad file");
    return last_.status == SaveStatus::Saved;
  }

  std::string cfg() const { return dir_.file("binkley.cfg"); }
  ino_t inode(const std::string& name) const {
    struct ::stat st{};
    ::stat(dir_.file(name).c_str(), &st);
    return st.st_ino;
  }
  mode_t mode(const std::string& name) const {
    struct ::stat st{};
    ::stat(dir_.file(name).c_str(), &st);
    // Keeps the permission bits and drops the file type, so the result compares directly with
    // values such as 0640.
    return st.st_mode & 07777;
  }

  static constexpr const char* OLD = "; the old file\r\nHold old/\r\n";
  static constexpr const char* OLDER = "Hold older/\r\n";
  // OLD with its Hold changed and Gong added at the end.
  static constexpr const char* NEW = "; the old file\r\nHold outbound/\r\nGong\r\n";
  std::string hold_ = "outbound/";
  SaveOutcome last_;
  FaultyDisk disk_;
};

TEST_F(ConfigSave, ReplacesTheFileAndKeepsThePreviousAsBak) {
  // Taken before the save, because afterwards this inode is expected under the .bak name while the
  // new text has an inode of its own.
  const ino_t old_inode = inode("binkley.cfg");
  EXPECT_TRUE(write_config(cfg()));
  EXPECT_EQ(dir_.read("binkley.cfg"), NEW);
  EXPECT_EQ(dir_.read("binkley.cfg.bak"), OLD);
  EXPECT_EQ(inode("binkley.cfg.bak"), old_inode);  // a hard link, no copy
  EXPECT_EQ(dir_.names(), (std::set<std::string>{"binkley.cfg", "binkley.cfg.bak"}));
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ConfigSave, FailuresLeaveTheOldFileAsItWas) {
  struct Fault {
    const char* call;
    int error;
    bool short_write;
  };
  // EACCES from create_temp is left out on purpose: that error selects the rewrite in place, while
  // EIO and ENOSPC must end the save. The "write_nothing" row has error 0, so the save must treat
  // a write without progress as a failure rather than repeat it forever.
  static const Fault faults[] = {
      {"create_temp", EIO, false}, {"create_temp", ENOSPC, false}, {"write", ENOSPC, false},
      {"write", EIO, true},        {"write_nothing", 0, false},    {"fsync", EIO, false},
      {"close", EDQUOT, false},    {"rename", EXDEV, false},       {"check_writable", EACCES, false},
  };
  // Taken once for all rounds, so a .bak replaced by an identical copy in any of them would show
  // up here.
  const ino_t bak_inode = inode("binkley.cfg.bak");
  for (const auto& fault : faults) {
    SCOPED_TRACE(std::string(fault.call) + " " + std::to_string(fault.error));
    ::unlink(cfg().c_str());
    dir_.write("binkley.cfg", OLD);
    shown_.clear();
    disk_.fail = fault.call;
    disk_.error = fault.error;
    disk_.short_write = fault.short_write;
    EXPECT_FALSE(write_config(cfg()));
    EXPECT_EQ(dir_.read("binkley.cfg"), OLD);
    // The older backup is only replaced by a save that succeeded.
    EXPECT_EQ(dir_.read("binkley.cfg.bak"), OLDER);
    EXPECT_EQ(inode("binkley.cfg.bak"), bak_inode);
    // For the rename row this also covers the staged backup, which exists by the time rename is
    // called.
    EXPECT_EQ(dir_.names(), (std::set<std::string>{"binkley.cfg", "binkley.cfg.bak"}));
    EXPECT_EQ(shown_, std::vector<std::string>{"bad file"});
  }
}

// A failure says why: the system's error comes back with it, for the message window.
TEST_F(ConfigSave, FailureTellsTheSystemsReason) {
  for (const int error : {EIO, ENOSPC, EROFS}) {
    SCOPED_TRACE(error);
    disk_.fail = "rename";
    disk_.error = error;
    EXPECT_FALSE(write_config(cfg()));
    EXPECT_EQ(last_.status, SaveStatus::Failed);
    EXPECT_EQ(last_.error, error);
    EXPECT_EQ(dir_.read("binkley.cfg"), OLD);
  }
}

TEST_F(ConfigSave, BackupIsCopiedWhereNoLinkCanBeMade) {
  ASSERT_EQ(::chmod(cfg().c_str(), 0600), 0);
  // Only link fails, so the old file can still be read and copied. The different inode below
  // proves that a copy was made.
  disk_.fail = "link";
  disk_.error = EPERM;
  const ino_t old_inode = inode("binkley.cfg");
  EXPECT_TRUE(write_config(cfg()));
  EXPECT_EQ(dir_.read("binkley.cfg"), NEW);
  EXPECT_EQ(dir_.read("binkley.cfg.bak"), OLD);
  EXPECT_NE(inode("binkley.cfg.bak"), old_inode);
  // The copy is as private as the file it was made of.
  EXPECT_EQ(mode("binkley.cfg.bak"), 0600u);
  EXPECT_EQ(dir_.names(), (std::set<std::string>{"binkley.cfg", "binkley.cfg.bak"}));
}

TEST_F(ConfigSave, FailedBackupDoesNotStopTheSave) {
  disk_.fail = "backup";
  EXPECT_TRUE(write_config(cfg()));
  EXPECT_EQ(dir_.read("binkley.cfg"), NEW);
  // A backup that cannot be made leaves the older one in place; it is not removed first.
  EXPECT_EQ(dir_.read("binkley.cfg.bak"), OLDER);
  EXPECT_EQ(dir_.names(), (std::set<std::string>{"binkley.cfg", "binkley.cfg.bak"}));
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ConfigSave, NewFileGetsNoBackupAndTheUsualPermissions) {
  const mode_t mask = ::umask(027);
  const std::string fresh = dir_.file("fresh.cfg");
  const bool ok = write_config(fresh);
  ::umask(mask);
  EXPECT_TRUE(ok);
  EXPECT_EQ(dir_.read("fresh.cfg"), "Gong\r\nHold outbound/\r\n");
  EXPECT_FALSE(dir_.exists("fresh.cfg.bak"));
  EXPECT_EQ(mode("fresh.cfg"), 0640u);
}

TEST_F(ConfigSave, PermissionsAreKept) {
  // An unusual mode on purpose: under the common mask 022 a new file would get 0644, so 0604 can
  // only come from the old file.
  ASSERT_EQ(::chmod(cfg().c_str(), 0604), 0);
  EXPECT_TRUE(write_config(cfg()));
  EXPECT_EQ(mode("binkley.cfg"), 0604u);
}

// The file may hold session passwords: where its group cannot be kept, the new file does
// not hand the group's rights to the operator's own group.
TEST_F(ConfigSave, GroupRightsGoWhenTheGroupCannotBeKept) {
  ASSERT_EQ(::chmod(cfg().c_str(), 0664), 0);
  disk_.fail = "fchown";
  EXPECT_TRUE(write_config(cfg()));
  EXPECT_EQ(dir_.read("binkley.cfg"), NEW);
  // 0664 without the group's 060 is 0604; the rights of owner and others stay.
  EXPECT_EQ(mode("binkley.cfg"), 0604u);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ConfigSave, ReadOnlyFileIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  // A rename needs write permission on the directory, not on the file, so without a check of its
  // own the save would replace a 0444 file.
  ASSERT_EQ(::chmod(cfg().c_str(), 0444), 0);
  EXPECT_FALSE(write_config(cfg()));
  EXPECT_EQ(dir_.read("binkley.cfg"), OLD);
  EXPECT_EQ(mode("binkley.cfg"), 0444u);
  EXPECT_EQ(dir_.names(), (std::set<std::string>{"binkley.cfg", "binkley.cfg.bak"}));
  EXPECT_EQ(shown_, std::vector<std::string>{"bad file"});
}

// The temporary file's name must fit the directory even when the file's own only just does.
TEST_F(ConfigSave, LongFileNameIsSavedToo) {
  // With ".bak" the name has 254 characters, just under the common limit of 255. A temporary name
  // made by adding more than five characters to the full name would not fit.
  const std::string name(250, 'b');
  dir_.write(name, OLD);
  EXPECT_TRUE(write_config(dir_.file(name)));
  EXPECT_EQ(dir_.read(name), NEW);
  EXPECT_EQ(dir_.read(name + ".bak"), OLD);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ConfigSave, OwnerAndGroupAreKeptWherePermitted) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another owner";
  ASSERT_EQ(::chown(cfg().c_str(), 1234, 5678), 0);
  EXPECT_TRUE(write_config(cfg()));
  struct ::stat st{};
  ::stat(cfg().c_str(), &st);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 5678u);
}

TEST_F(ConfigSave, SymbolicLinkIsFollowedAndKept) {
  std::filesystem::create_directory(dir_.file("real"));
  dir_.write("real/binkley.cfg", OLD);
  ::unlink(cfg().c_str());
  // The target is relative to the link's directory. The new file and its .bak must appear beside
  // the target, because a rename onto the link itself would replace the link with a plain file.
  ASSERT_EQ(::symlink("real/binkley.cfg", cfg().c_str()), 0);
  EXPECT_TRUE(write_config(cfg()));
  EXPECT_EQ(std::filesystem::read_symlink(cfg()).string(), "real/binkley.cfg");
  EXPECT_EQ(dir_.read("real/binkley.cfg"), NEW);
  EXPECT_EQ(dir_.read("real/binkley.cfg.bak"), OLD);
  EXPECT_EQ(dir_.names(), (std::set<std::string>{"binkley.cfg", "binkley.cfg.bak", "real"}));
}

TEST_F(ConfigSave, SymbolicLinkLoopIsABadFile) {
  ::unlink(cfg().c_str());
  // The link names itself, so resolving it can never reach a file.
  ASSERT_EQ(::symlink("binkley.cfg", cfg().c_str()), 0);
  EXPECT_FALSE(write_config(cfg()));
  EXPECT_EQ(shown_, std::vector<std::string>{"bad file"});
}

TEST_F(ConfigSave, DirectoryInTheWayIsABadFile) {
  std::filesystem::create_directory(dir_.file("dir.cfg"));
  EXPECT_FALSE(write_config(dir_.file("dir.cfg")));
  // Here the parent directory does not exist. Each of the two failures gives its own notice.
  EXPECT_FALSE(write_config(dir_.file("missing/binkley.cfg")));
  EXPECT_EQ(shown_, (std::vector<std::string>{"bad file", "bad file"}));
}

// A directory that takes no new file, with the file itself writable: the DOS way.
TEST_F(ConfigSave, ClosedDirectoryRewritesTheFileInPlace) {
  disk_.fail = "create_temp";
  disk_.error = EACCES;
  const ino_t old_inode = inode("binkley.cfg");
  EXPECT_TRUE(write_config(cfg()));
  EXPECT_EQ(dir_.read("binkley.cfg"), NEW);
  EXPECT_EQ(inode("binkley.cfg"), old_inode);
  // The old text has to be read before the file is overwritten, or the .bak would receive the new
  // text.
  EXPECT_EQ(dir_.read("binkley.cfg.bak"), OLD);  // copied into the .bak that was there
  EXPECT_TRUE(shown_.empty());
}

// The same on the real disk, with a directory that really refuses new files: the real
// reserve (posix_fallocate), overwrite and cut, and the .bak refreshed where it is.
TEST_F(ConfigSave, ReadOnlyDirectoryOnTheRealDiskRewritesInPlace) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may create files in any directory";
  const std::string longer = "; the old file\r\nHold a/much/longer/outbound/path/than/before/\r\nGong\r\n";
  hold_ = "a/much/longer/outbound/path/than/before/";
  const ino_t old_inode = inode("binkley.cfg");
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
  EXPECT_TRUE(write_config(cfg()));
  EXPECT_EQ(dir_.read("binkley.cfg"), longer);
  EXPECT_EQ(dir_.read("binkley.cfg.bak"), OLD);
  // Shorter than what is there now: cut to its length.
  hold_ = "x/";
  EXPECT_TRUE(write_config(cfg()));
  EXPECT_EQ(dir_.read("binkley.cfg"), "; the old file\r\nHold x/\r\nGong\r\n");
  EXPECT_EQ(dir_.read("binkley.cfg.bak"), longer);
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  EXPECT_EQ(inode("binkley.cfg"), old_inode);
  EXPECT_EQ(dir_.names(), (std::set<std::string>{"binkley.cfg", "binkley.cfg.bak"}));
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ConfigSave, InPlaceRewriteReportsAFailedWrite) {
  // The fail field can name one call only, and create_temp already needs it to force the rewrite
  // in place, so write is overridden to fail without looking at it.
  struct InPlaceFullDisk : FaultyDisk {
    int write(int, const char*, std::size_t, std::size_t* written) override {
      *written = 0;
      return ENOSPC;
    }
  } disk;
  disk.fail = "create_temp";
  disk.error = EACCES;
  set_program_disk(&disk);
  EXPECT_FALSE(write_config(cfg()));
  EXPECT_EQ(shown_, std::vector<std::string>{"bad file"});
}

// What an orderly fatal end runs, and what a signal handler does before the process ends.
TEST_F(ConfigSave, TemporaryFileGoesOnAFatalExit) {
  struct Way {
    const char* name;
    void (*end)();
  };
  static const Way ways[] = {{"exit hooks", run_exit_hooks}, {"signal", release_for_signal}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    bool existed = false;
    bool gone = false;
    disk_.during_fsync = [&] {
      existed = ::access(disk_.temp_path.c_str(), F_OK) == 0;
      // The process goes on after the cleanup, unlike at a real end, so the save continues without
      // its temporary file. It can no longer rename it, which is why OLD is expected below.
      way.end();
      gone = ::access(disk_.temp_path.c_str(), F_OK) != 0;
    };
    (void)write_config(cfg());
    EXPECT_TRUE(existed);
    EXPECT_TRUE(gone);
    EXPECT_EQ(dir_.read("binkley.cfg"), OLD);
    EXPECT_EQ(dir_.names(), (std::set<std::string>{"binkley.cfg", "binkley.cfg.bak"}));
  }
}

// Later, with the old version staged as the coming .bak: both temporary files go.
TEST_F(ConfigSave, StagedBackupGoesOnAFatalExit) {
  std::set<std::string> during;
  disk_.during_rename = [&] {
    // Only the first rename of a save triggers the release; a later one would overwrite the names
    // noted here.
    if (!during.empty()) return;
    during = dir_.names();
    release_for_signal();
  };
  EXPECT_FALSE(write_config(cfg()));
  EXPECT_EQ(during.size(), 4u);  // the file, its .bak, the new text and the staged backup
  EXPECT_EQ(dir_.names(), (std::set<std::string>{"binkley.cfg", "binkley.cfg.bak"}));
  EXPECT_EQ(dir_.read("binkley.cfg"), OLD);
  EXPECT_EQ(dir_.read("binkley.cfg.bak"), OLDER);
}

}  // namespace
}  // namespace zant::test

namespace zant::test {
namespace {

// A file another program changed since it was read is never saved over unseen: the save
// reports it and writes nothing, unless the operator agreed to replace that version.
TEST(ConfigChangedOnDisk, AnotherProgramsVersionIsNotReplacedUnseen) {
  struct Case {
    const char* name;
    std::function<void(MemoryDisk&)> meanwhile;
    bool changed;
  };
  const std::string original = "; mine\r\nSysop Jo\r\n";
  const Case cases[] = {
      {"nothing happened", [](MemoryDisk&) {}, false},
      {"written again later, the same bytes", [&](MemoryDisk& d) { d.put("binkley.cfg", original, 631152999); }, true},
      {"other contents, same size and time",
       [](MemoryDisk& d) { d.put("binkley.cfg", "; mine\r\nSysop Al\r\n"); }, true},
      {"longer", [](MemoryDisk& d) { d.put("binkley.cfg", "; mine\r\nSysop Jo\r\nGong\r\n"); }, true},
      {"gone", [](MemoryDisk& d) { (void)d.unlink("binkley.cfg"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryDisk disk;
    disk.put("binkley.cfg", original);
    ConfigFile cfg;
    ASSERT_TRUE(cfg.read_config(disk, "binkley.cfg"));
    cfg.set_keyword_value(KW_SYSOP, "Jane");
    c.meanwhile(disk);
    const std::string there = disk.has("binkley.cfg") ? disk.get("binkley.cfg") : "(gone)";
    EXPECT_EQ(cfg.changed_on_disk(disk), c.changed);
    const SaveOutcome first = cfg.write_config(disk);
    if (!c.changed) {
      EXPECT_EQ(first.status, SaveStatus::Saved);
      continue;
    }
    EXPECT_EQ(first.status, SaveStatus::ChangedOnDisk);
    EXPECT_EQ(disk.has("binkley.cfg") ? disk.get("binkley.cfg") : "(gone)", there);
    EXPECT_FALSE(disk.has("binkley.cfg.bak"));
    // Agreed: the other version goes to .bak (where there is one) and ours is saved.
    EXPECT_EQ(cfg.write_config(disk, true).status, SaveStatus::Saved);
    EXPECT_NE(disk.get("binkley.cfg").find("Sysop Jane"), std::string::npos);
    if (there != "(gone)") {
      EXPECT_EQ(disk.get("binkley.cfg.bak"), there);
    }
    // After the save the file as written is the file as read.
    EXPECT_FALSE(cfg.changed_on_disk(disk));
  }
}

TEST(ConfigChangedOnDisk, AFileThatAppearedSinceStartCountsAsChanged) {
  MemoryDisk disk;
  ConfigFile cfg;
  clear_pending_config_notices();
  EXPECT_FALSE(cfg.read_config(disk, "binkley.cfg"));
  clear_pending_config_notices();
  cfg.set_mark(KW_GONG);
  disk.put("binkley.cfg", "Hold elsewhere/\r\n");
  EXPECT_EQ(cfg.write_config(disk).status, SaveStatus::ChangedOnDisk);
  EXPECT_EQ(disk.get("binkley.cfg"), "Hold elsewhere/\r\n");
}

// Where the directory takes no new file and no .bak exists, the save is done in place
// but says that no copy of the old version could be kept.
TEST(ConfigBackup, ASaveWithoutABackupSaysSo) {
  struct NoNewFiles : MemoryDisk {
    int create_temp(const std::string&, const std::string&, std::string*, int*) override { return EACCES; }
    int create_exclusive(const std::string&, mode_t, int*) override { return EACCES; }
  };
  for (const bool bak_exists : {false, true}) {
    SCOPED_TRACE(bak_exists);
    NoNewFiles disk;
    disk.put("binkley.cfg", "Sysop Jo\r\n");
    if (bak_exists) disk.put("binkley.cfg.bak", "Sysop older\r\n");
    ConfigFile cfg;
    ASSERT_TRUE(cfg.read_config(disk, "binkley.cfg"));
    cfg.set_keyword_value(KW_SYSOP, "Al");
    const SaveOutcome outcome = cfg.write_config(disk);
    EXPECT_EQ(outcome.status, SaveStatus::Saved);
    EXPECT_EQ(disk.get("binkley.cfg"), "Sysop Al\r\n");
    EXPECT_EQ(outcome.backup_kept, bak_exists);
    EXPECT_EQ(disk.has("binkley.cfg.bak"), bak_exists);
    if (bak_exists) {
      EXPECT_EQ(disk.get("binkley.cfg.bak"), "Sysop Jo\r\n");
    }
  }
}

}  // namespace
}  // namespace zant::test
