#include "base/save_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "support/memory_disk.h"
#include "support/table_cases.h"

namespace zant::test {
namespace {

constexpr const char* CFG = "node/binkley.cfg";
constexpr const char* BAK = "node/binkley.cfg.bak";
constexpr const char* OLD = "; the old file\r\nHold old/\r\n";
constexpr const char* OLDER = "Hold older/\r\n";
constexpr const char* NEW = "Gong\r\nHold outbound/\r\n";
constexpr const char* LONGER = "Gong\r\nHold a/much/longer/outbound/path/\r\nBaud 38400\r\n";

class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }

  void reset() {
    disk = MemoryDisk{};
    disk.put(CFG, OLD);
    disk.files[CFG].mode = 0640;
    disk.put(BAK, OLDER);
    disk.files[BAK].mode = 0640;
  }

  // The directory takes no new file from the next save on.
  void close_directory() {
    disk.fail("create_temp", EACCES);
  }

  std::set<std::string> names() const {
    std::set<std::string> result;
    for (const auto& [path, node] : disk.files)
      if (!node.directory) result.insert(path);
    return result;
  }

  std::uint64_t used() const {
    std::uint64_t total = 0;
    for (const auto& [path, node] : disk.files) total += node.data.size();
    return total;
  }

  MemoryDisk disk;
};

TEST_F(SaveFile, ReplacesTheFileAndKeepsThePreviousAsBak) {
  EXPECT_EQ(save_file(disk, CFG, NEW), 0);
  EXPECT_EQ(disk.get(CFG), NEW);
  EXPECT_EQ(disk.get(BAK), OLD);
  EXPECT_EQ(disk.files[CFG].mode, 0640u);
  EXPECT_EQ(names(), (std::set<std::string>{CFG, BAK}));
  EXPECT_EQ(disk.open_count(), 0u);
}

TEST_F(SaveFile, ClosedDirectoryRewritesTheFileInPlace) {
  for (const char* text : {NEW, LONGER}) {
    SCOPED_TRACE(text);
    reset();
    close_directory();
    EXPECT_EQ(save_file(disk, CFG, text), 0);
    EXPECT_EQ(disk.get(CFG), text);
    EXPECT_EQ(disk.get(BAK), OLD);
    EXPECT_EQ(names(), (std::set<std::string>{CFG, BAK}));
    EXPECT_EQ(disk.open_count(), 0u);
  }
}

// Each call of a save made to fail in turn, as a plain error, on a full disk and as a
// short write: whatever the result, the file holds one whole version (the new one
// exactly when the save says so), the .bak holds the previous or the older one, nothing
// else is left behind and no descriptor stays open.
TEST_F(SaveFile, FailureAtEveryStepLeavesOneWholeVersion) {
  struct Way {
    const char* name;
    bool in_place;
    const char* text;
  };
  static const Way ways[] = {
      {"rename", false, NEW}, {"rename, longer", false, LONGER},
      {"in place", true, NEW}, {"in place, longer", true, LONGER},
  };
  struct Fault {
    int error;
    bool short_write;
  };
  static const Fault faults[] = {{EIO, false}, {ENOSPC, false}, {EIO, true}};
  for (const Way& way : ways) {
    reset();
    if (way.in_place) close_directory();
    ASSERT_EQ(save_file(disk, CFG, way.text), 0);
    const std::vector<std::string> steps = disk.calls;
    for (std::size_t step = 0; step < steps.size(); ++step) {
      if (steps[step] == "create_temp" && way.in_place) continue;
      int nth = 0;
      for (std::size_t i = 0; i <= step; ++i) nth += steps[i] == steps[step] ? 1 : 0;
      for (const Fault& fault : faults) {
        if (fault.short_write && steps[step] != "write") continue;
        SCOPED_TRACE(std::string(way.name) + ": " + steps[step] + " #" + std::to_string(nth) +
                     " error " + std::to_string(fault.error) + (fault.short_write ? " short" : ""));
        reset();
        if (way.in_place) close_directory();
        disk.fail(steps[step], fault.error, nth, fault.short_write);
        const int rc = save_file(disk, CFG, way.text);
        if (rc == 0) {
          EXPECT_EQ(disk.get(CFG), way.text);
          EXPECT_TRUE(disk.get(BAK) == OLD || disk.get(BAK) == OLDER) << disk.get(BAK);
        } else {
          EXPECT_EQ(disk.get(CFG), OLD);
          // The older .bak goes only for a save that succeeded, or for one rewritten in
          // place, which refreshes it before it touches the file.
          if (way.in_place)
            EXPECT_TRUE(disk.get(BAK) == OLD || disk.get(BAK) == OLDER) << disk.get(BAK);
          else
            EXPECT_EQ(disk.get(BAK), OLDER);
        }
        EXPECT_EQ(disk.files[CFG].mode, 0640u);
        EXPECT_EQ(names(), (std::set<std::string>{CFG, BAK}));
        EXPECT_EQ(disk.open_count(), 0u);
      }
    }
  }
}

// Room for the longer text only on the file itself: the .bak cannot grow, so it stays as
// it was, and the save still succeeds. With no room for the file either nothing changes.
TEST_F(SaveFile, FullDiskDuringAnInPlaceSaveLosesNothing) {
  const std::uint64_t file_growth = std::string(LONGER).size() - std::string(OLD).size();
  struct Case {
    const char* name;
    std::uint64_t room;
    int rc;
    const char* cfg;
    const char* bak;
  };
  const Case cases[] = {
      {"no room", 0, ENOSPC, OLD, OLDER},
      {"almost room for the file", file_growth - 1, ENOSPC, OLD, OLDER},
      {"room for the file only", file_growth, 0, LONGER, OLDER},
  };
  for_each_case(cases, [&](const auto& c) {
    reset();
    close_directory();
    disk.capacity = used() + c.room;
    EXPECT_EQ(save_file(disk, CFG, LONGER), c.rc);
    EXPECT_EQ(disk.get(CFG), c.cfg);
    EXPECT_EQ(disk.get(BAK), c.bak);
    EXPECT_EQ(names(), (std::set<std::string>{CFG, BAK}));
  });
}

TEST_F(SaveFile, FullDiskDuringARenameSaveLeavesNoTemporaryFile) {
  disk.capacity = used() + 3;
  EXPECT_EQ(save_file(disk, CFG, NEW), ENOSPC);
  EXPECT_EQ(disk.get(CFG), OLD);
  EXPECT_EQ(disk.get(BAK), OLDER);
  EXPECT_EQ(names(), (std::set<std::string>{CFG, BAK}));
}

// The files hold session passwords: a backup whose permissions cannot be set must not be
// readable by others, whichever way it was made.
TEST_F(SaveFile, BackupWhoseRightsCannotBeSetIsNotReadableByOthers) {
  // Copied, because no hard link can be made: created private, it stays so.
  disk.files[CFG].mode = 0644;
  disk.fail("link", EPERM);
  disk.fail("fchmod", EPERM, 2);  // the first sets the new file's rights, the second the copy's
  EXPECT_EQ(save_file(disk, CFG, NEW), 0);
  EXPECT_EQ(disk.get(BAK), OLD);
  EXPECT_EQ(disk.files[BAK].mode & 077, 0u);
  EXPECT_EQ(disk.files[CFG].mode, 0644u);

  // Refreshed in place: a .bak that shows more than the file does is left as it was.
  reset();
  disk.files[CFG].mode = 0600;
  disk.files[BAK].mode = 0644;
  close_directory();
  disk.fail("fchmod", EPERM);
  EXPECT_EQ(save_file(disk, CFG, NEW), 0);
  EXPECT_EQ(disk.get(CFG), NEW);
  EXPECT_EQ(disk.get(BAK), OLDER);

  // With its rights set it takes the file's.
  reset();
  disk.files[CFG].mode = 0600;
  disk.files[BAK].mode = 0644;
  close_directory();
  EXPECT_EQ(save_file(disk, CFG, NEW), 0);
  EXPECT_EQ(disk.get(BAK), OLD);
  EXPECT_EQ(disk.files[BAK].mode, 0600u);
}

TEST_F(SaveFile, NewFileGetsTheUsualPermissionsAndNoBackup) {
  disk.umask_bits = 027;
  EXPECT_EQ(save_file(disk, "node/fresh.cfg", NEW), 0);
  EXPECT_EQ(disk.get("node/fresh.cfg"), NEW);
  EXPECT_EQ(disk.files["node/fresh.cfg"].mode, 0640u);
  EXPECT_FALSE(disk.has("node/fresh.cfg.bak"));
}

TEST_F(SaveFile, RefusedFilesAreLeftAlone) {
  disk.files[CFG].mode = 0444;
  EXPECT_EQ(save_file(disk, CFG, NEW), EACCES);
  EXPECT_EQ(disk.get(CFG), OLD);

  disk.put("node/pipe", "");
  disk.files["node/pipe"].fifo = true;
  EXPECT_EQ(save_file(disk, "node/pipe", NEW), EINVAL);
  disk.put_dir("node/dir.cfg");
  EXPECT_EQ(save_file(disk, "node/dir.cfg", NEW), EISDIR);
  EXPECT_EQ(save_file(disk, "missing/binkley.cfg", NEW), ENOENT);
  EXPECT_EQ(disk.get(BAK), OLDER);
  EXPECT_EQ(disk.open_count(), 0u);
}

}  // namespace
}  // namespace zant::test
