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
#include <string>

#include "base/disk.h"

namespace zant {

// 0 when bytes are the file's whole contents now; otherwise an errno value, and the file
// (and its .bak) are as they were. A file that exists but may not be written (read-only)
// is never replaced; one that is not a regular file is refused (EINVAL, EISDIR).
int save_file(DiskInterface& disk, const std::string& path, const std::string& bytes);
// The same; *backup_kept tells whether the version replaced is now "NAME.bak" (true also
// when there was no old version). A save can succeed without it (no room for a copy in a
// directory that takes no new file).
int save_file(DiskInterface& disk, const std::string& path, const std::string& bytes, bool* backup_kept);

}  // namespace zant
