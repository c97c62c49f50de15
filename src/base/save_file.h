#pragma once
// Saving a whole text file (the configuration, the event schedule) so that no failure
// loses the old version.
//
// The new bytes go to a temporary file in the same directory, which gets the old file's
// owner, group and permissions where the system allows (never wider), is flushed and
// renamed over the old one; the version it replaces is kept as "NAME.bak". A symbolic
// link is followed and stays a link. Where the directory takes no new file (EACCES,
// EPERM) the file is rewritten in place instead: its new size is reserved first, an
// existing .bak is refreshed the same way, and the old contents are written back when a
// write fails, so even a full disk loses nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/disk.h"

namespace zant {

// What a save of a whole text file did.
enum class SaveStatus {
  Saved,          // the file now holds the new text
  Unchanged,      // nothing changed: nothing was written
  ChangedOnDisk,  // another program changed the file since it was read: not written
  Failed,         // error says why; the file is as it was
};
struct SaveOutcome {
  SaveStatus status = SaveStatus::Failed;
  int error = 0;            // errno value of a failure
  bool backup_kept = true;  // false: saved, but no copy of the old version could be kept
};

// A file's size and time when it was read (or last saved).
struct FileStamp {
  bool exists = false;
  std::uint64_t size = 0;
  std::int64_t mtime = 0;
};
// The stamp of path now (a missing file, or one that cannot be looked at: exists false).
FileStamp file_stamp(DiskInterface& disk, const std::string& path);
// True when the file at path is no longer what was read with stamp and contents then:
// its size, time or contents differ, it is gone or it appeared. A file that cannot be
// looked at (stat or read fails) is not taken as changed: the save says what is wrong.
bool file_changed_since(DiskInterface& disk, const std::string& path, const FileStamp& stamp,
                        std::string_view then);

// 0 when bytes are the file's whole contents now; otherwise an errno value, and the file
// (and its .bak) are as they were. A file that exists but may not be written (read-only)
// is never replaced; one that is not a regular file is refused (EINVAL, EISDIR).
int save_file(DiskInterface& disk, const std::string& path, const std::string& bytes);
// The same; *backup_kept tells whether the version replaced is now "NAME.bak" (true also
// when there was no old version). A save can succeed without it (no room for a copy in a
// directory that takes no new file).
int save_file(DiskInterface& disk, const std::string& path, const std::string& bytes, bool* backup_kept);

}  // namespace zant
