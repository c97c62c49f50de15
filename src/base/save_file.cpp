#include "base/save_file.h"

#include <cerrno>

#include "base/exit.h"
#include "base/path.h"

namespace zant {
namespace {

// Symbolic links followed before a save gives up (as the kernel's own limit).
constexpr int MAX_LINK_DEPTH = 40;
// Characters of the file's name that go into its temporary file's name (NAME_MAX is 255).
constexpr std::size_t MAX_TEMP_BASE = 200;
// What a copy is created with before it gets its real permissions: the saved files hold
// session passwords, so no moment of the copy is readable by others.
constexpr mode_t PRIVATE_MODE = 0600;
constexpr mode_t GROUP_BITS = 070;
constexpr mode_t GROUP_AND_OTHER_BITS = 077;

// Follows symbolic links to the file that is really written, so a link stays a link.
// A name that does not exist yet is its own target.
int final_target(DiskInterface& disk, const std::string& name, std::string* target) {
  std::string path = name;
  for (int depth = 0; depth <= MAX_LINK_DEPTH; ++depth) {
    DiskFileStatus status;
    if (const int rc = disk.lstat(path, &status); rc != 0) return rc;
    if (!status.exists || !status.is_symlink) {
      *target = path;
      return 0;
    }
    std::string link;
    if (const int rc = disk.read_link(path, &link); rc != 0) return rc;
    if (link.empty()) return ENOENT;
    if (link[0] == '/' || path.find('/') == std::string::npos)
      path = link;
    else
      path = directory_of(path) + "/" + link;
  }
  return ELOOP;
}

// The whole file from its start, whatever the file position.
int read_all(DiskInterface& disk, int fd, std::string* contents) {
  contents->clear();
  char buffer[8192];
  for (;;) {
    std::size_t got = 0;
    if (const int rc = disk.pread(fd, buffer, sizeof buffer, contents->size(), &got); rc != 0)
      return rc;
    if (got == 0) return 0;
    contents->append(buffer, got);
  }
}

// fd holds exactly bytes afterwards, flushed; the first failure is returned.
int put_contents(DiskInterface& disk, int fd, const std::string& bytes) {
  if (const int rc = disk.seek(fd, 0); rc != 0) return rc;
  if (const int rc = write_all(disk, fd, bytes); rc != 0) return rc;
  if (const int rc = disk.ftruncate(fd, bytes.size()); rc != 0) return rc;
  return disk.fsync(fd);
}

// Reserves room for bytes in the open file fd, which holds current. A reserve that gave
// up half way may have made the file longer: it gets its old length back.
int reserve(DiskInterface& disk, int fd, const std::string& current, const std::string& bytes) {
  const int rc = disk.fallocate(fd, 0, bytes.size());
  if (rc == 0) return 0;
  DiskFileStatus status;
  if (disk.fstat(fd, &status) == 0 && status.size > current.size())
    (void)disk.ftruncate(fd, current.size());  // nothing more to try: the error is reported
  return rc;
}

// Replaces the contents of the open file fd, which holds current, by bytes, without ever
// emptying it first; the room for them is reserved already, so the writes cannot run out
// of it: the bytes go over the old ones and the rest is cut off. When a step still fails
// current is written back.
int overwrite(DiskInterface& disk, int fd, const std::string& current, const std::string& bytes) {
  const int rc = put_contents(disk, fd, bytes);
  if (rc != 0) (void)put_contents(disk, fd, current);  // the best that can be done now
  return rc;
}

// The new file takes the old one's owner, group and permissions where the system lets
// it. When the group cannot be kept, the group permissions are dropped rather than
// granted to another group (the file holds session passwords).
int give_rights(DiskInterface& disk, int fd, const DiskFileStatus& old) {
  mode_t mode = old.mode;
  if (disk.fchown(fd, old.uid, old.gid) != 0 &&
      disk.fchown(fd, static_cast<uid_t>(-1), old.gid) != 0)
    mode &= ~GROUP_BITS;
  return disk.fchmod(fd, mode);
}

// True when the open file fd grants nobody but its owner more than mode does.
bool no_wider_than(DiskInterface& disk, int fd, mode_t mode) {
  DiskFileStatus status;
  if (disk.fstat(fd, &status) != 0) return false;
  return (status.mode & ~mode & GROUP_AND_OTHER_BITS) == 0;
}

// A copy of target's bytes under the new name copy, as private as target or more so.
bool copy_file(DiskInterface& disk, const std::string& target, const std::string& copy,
               const DiskFileStatus& old) {
  std::string contents;
  if (disk.read_file(target, &contents) != 0) return false;
  int fd = -1;
  if (disk.create_exclusive(copy, PRIVATE_MODE, &fd) != 0) return false;
  // Where the rights cannot be given the copy keeps its private ones.
  bool ok = give_rights(disk, fd, old) == 0 || no_wider_than(disk, fd, old.mode);
  ok = ok && write_all(disk, fd, contents) == 0;
  ok = disk.close(fd) == 0 && ok;
  if (!ok) (void)disk.unlink(copy);  // a copy that failed is no backup
  return ok;
}

// The version about to be replaced, under the name staged, to become "<file>.bak" once
// the new file is in place: an older .bak is replaced only by a save that succeeded. A
// hard link costs nothing and keeps the old file's inode; where links are not possible
// the bytes are copied. False when neither worked (a failed backup never stops a save).
bool stage_backup(DiskInterface& disk, const std::string& target, const DiskFileStatus& old,
                  const std::string& staged) {
  return disk.link(target, staged) == 0 || copy_file(disk, target, staged, old);
}

// Before an in-place rewrite: the .bak takes the current contents the same careful way
// (never emptied first). One that cannot be refreshed stays as it was; the save goes on.
// True when the .bak now holds current.
bool refresh_backup(DiskInterface& disk, const std::string& backup, const std::string& current,
                    const DiskFileStatus& old) {
  DiskFileStatus status;
  if (disk.lstat(backup, &status) != 0) return false;
  if (status.exists && !status.is_regular) return false;  // a link or a device: not ours to write
  int fd = -1;
  const bool created = !status.exists;
  if (created ? disk.create_exclusive(backup, PRIVATE_MODE, &fd) != 0
              : disk.open_update(backup, &fd) != 0)
    return false;
  // The .bak must not show the passwords to anyone the file itself does not show them to.
  bool ok = disk.fchmod(fd, old.mode) == 0 || no_wider_than(disk, fd, old.mode);
  std::string previous;
  ok = ok && (created || read_all(disk, fd, &previous) == 0);
  ok = ok && reserve(disk, fd, previous, current) == 0;
  ok = ok && overwrite(disk, fd, previous, current) == 0;
  ok = disk.close(fd) == 0 && ok;
  if (!ok && created) (void)disk.unlink(backup);
  return ok;
}

// For a directory that takes no new file: the file is rewritten where it is. Cut off half
// way (SIGTERM, a hang-up) the file and its .bak could hold a mix of two versions: the
// signals wait until the rewrite is over.
int rewrite_in_place(DiskInterface& disk, const std::string& target, const std::string& bytes,
                     const DiskFileStatus& old, bool* backup_kept) {
  const ExitSignalsHeld held;
  int fd = -1;
  if (const int rc = disk.open_update(target, &fd); rc != 0) return rc;
  std::string current;
  int rc = read_all(disk, fd, &current);
  // Room for the new text first: without it nothing is touched, the .bak included.
  if (rc == 0) rc = reserve(disk, fd, current, bytes);
  if (rc != 0) {
    (void)disk.close(fd);  // nothing written: nothing to lose
    return rc;
  }
  *backup_kept = refresh_backup(disk, target + ".bak", current, old);
  rc = overwrite(disk, fd, current, bytes);
  const int closed = disk.close(fd);
  if (rc != 0 || closed == 0) return rc;
  // The close reported a lost write: put the old contents back rather than leave a
  // file that may hold neither version.
  if (disk.open_update(target, &fd) == 0) {
    (void)put_contents(disk, fd, current);
    (void)disk.close(fd);
  }
  return closed;
}

// The usual way: a temporary file beside the old one, renamed over it.
int replace_file(DiskInterface& disk, const std::string& target, const std::string& bytes,
                 const DiskFileStatus& old, bool* backup_kept) {
  const std::string directory = directory_of(target);
  std::string temp;
  int fd = -1;
  // The temporary name is the file's own with a dot before and a random part after; a
  // very long name is cut so that the temporary one still fits the directory.
  std::string prefix = ".";
  prefix += file_part(target).substr(0, MAX_TEMP_BASE);
  prefix += '.';
  // A fatal end while the temporary files exist, a signal included, must not leave them
  // behind; no signal may end the program between the file's making and its registration.
  // (A full table only means they might stay; the save goes on.)
  int temp_slot = -1;
  int staged_slot = -1;
  std::string staged;
  int rc = 0;
  {
    const ExitSignalsHeld held;
    rc = disk.create_temp(directory, prefix, &temp, &fd);
    if (rc == 0) {
      staged = temp + ".bak";
      temp_slot = register_exit_unlink(temp);
      staged_slot = register_exit_unlink(staged);
    }
  }
  if ((rc == EACCES || rc == EPERM) && old.exists) return rewrite_in_place(disk, target, bytes, old, backup_kept);
  if (rc != 0) return rc;

  rc = write_all(disk, fd, bytes);
  // Left with the temporary file's private rights the mailer might not read it: that is
  // no successful save either.
  if (rc == 0) rc = old.exists ? give_rights(disk, fd, old) : disk.fchmod(fd, disk.new_file_mode());
  if (rc == 0) rc = disk.fsync(fd);
  const int closed = disk.close(fd);
  if (rc == 0) rc = closed;
  const bool backup = rc == 0 && old.exists && stage_backup(disk, target, old, staged);
  if (rc == 0) rc = disk.rename(temp, target);
  if (rc != 0) (void)disk.unlink(temp);  // the old file is untouched; only the temp goes
  const bool backup_renamed = backup && rc == 0 && disk.rename(staged, target + ".bak") == 0;
  if (backup && !backup_renamed) (void)disk.unlink(staged);  // the older .bak stays as it was
  *backup_kept = !old.exists || backup_renamed;
  unregister_exit_unlink(staged_slot);
  unregister_exit_unlink(temp_slot);
  // The rename is done; a file system that cannot flush a directory still has the file.
  if (rc == 0) (void)disk.sync_directory(directory);
  return rc;
}

}  // namespace

int save_file(DiskInterface& disk, const std::string& path, const std::string& bytes) {
  bool backup_kept = true;
  return save_file(disk, path, bytes, &backup_kept);
}

int save_file(DiskInterface& disk, const std::string& path, const std::string& bytes, bool* backup_kept) {
  *backup_kept = true;
  std::string target;
  if (const int rc = final_target(disk, path, &target); rc != 0) return rc;
  DiskFileStatus old;
  if (const int rc = disk.stat(target, &old); rc != 0) return rc;
  if (old.exists && old.is_directory) return EISDIR;
  // A FIFO would block the save, a device would take the text and keep nothing.
  if (old.exists && !old.is_regular) return EINVAL;
  // A file the operator made read-only stays as it is: a rename would replace it all the
  // same, where opening it for writing (as the mailer's tools do) fails.
  if (old.exists) {
    if (const int rc = disk.check_writable(target); rc != 0) return rc;
  }
  return replace_file(disk, target, bytes, old, backup_kept);
}

FileStamp file_stamp(DiskInterface& disk, const std::string& path) {
  DiskFileStatus status;
  if (disk.stat(path, &status) != 0) return {};
  return FileStamp{status.exists, status.size, status.mtime};
}

bool file_changed_since(DiskInterface& disk, const std::string& path, const FileStamp& stamp,
                        std::string_view then) {
  // A file that cannot be looked at cannot be told changed: the save itself then says
  // what is wrong with it.
  DiskFileStatus status;
  if (disk.stat(path, &status) != 0) return false;
  if (status.exists != stamp.exists) return true;
  if (!status.exists) return false;
  if (status.size != stamp.size || status.mtime != stamp.mtime) return true;
  // The same size and second: only the contents can tell.
  std::string contents;
  if (disk.read_file(path, &contents) != 0) return false;
  return contents != then;
}

}  // namespace zant
