#include "base/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/text.h"

namespace zant {
namespace {

// rc must come from the stat call just made, because errno is read here and another call in
// between could change it. *status is reset first, so a failure leaves exists false and no stale
// fields.
int status_of(int rc, const struct ::stat& st, DiskFileStatus* status) {
  *status = DiskFileStatus{};
  // ENOTDIR means that a folder in the path is really a file, so the path cannot exist and counts
  // as missing, like ENOENT.
  if (rc != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
  status->exists = true;
  status->is_symlink = S_ISLNK(st.st_mode);
  status->is_regular = S_ISREG(st.st_mode);
  status->is_directory = S_ISDIR(st.st_mode);
  // Drops the file type bits and keeps permissions with setuid, setgid and sticky: 0100644 becomes
  // 0644.
  status->mode = st.st_mode & 07777;
  status->uid = st.st_uid;
  status->gid = st.st_gid;
  status->size = static_cast<std::uint64_t>(st.st_size);
  status->mtime = static_cast<std::int64_t>(st.st_mtime);
  return 0;
}

// Repeats the open while a signal interrupts it. O_CLOEXEC keeps the descriptor from leaking into
// programs started by exec. *fd is untouched on failure.
int open_checked(const char* path, int flags, mode_t mode, int* fd) {
  for (;;) {
    const int opened = ::open(path, flags | O_CLOEXEC, mode);
    if (opened >= 0) {
      *fd = opened;
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

DiskInterface*& current_disk() {
  static DiskInterface* disk = nullptr;
  return disk;
}

// A file opened with O_NONBLOCK (so that a FIFO could not hang the open) is kept only when
// it is a regular file, and then gets blocking reads and writes again; anything else is
// closed and refused (EISDIR for a directory, EINVAL for the rest).
int keep_if_regular(int opened, int* fd) {
  struct ::stat st{};
  if (::fstat(opened, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(opened);
    return error;
  }
  const int flags = ::fcntl(opened, F_GETFL);
  if (flags >= 0) (void)::fcntl(opened, F_SETFL, flags & ~O_NONBLOCK);
  *fd = opened;
  return 0;
}

}  // namespace

int RealDiskInterface::stat(const std::string& path, DiskFileStatus* status) {
  struct ::stat st{};
  const int rc = ::stat(path.c_str(), &st);
  return status_of(rc, st, status);
}

int RealDiskInterface::lstat(const std::string& path, DiskFileStatus* status) {
  struct ::stat st{};
  const int rc = ::lstat(path.c_str(), &st);
  return status_of(rc, st, status);
}

int RealDiskInterface::read_link(const std::string& path, std::string* target) {
  std::vector<char> buffer(256);
  for (;;) {
    // readlink cuts a long target short without an error, so a completely filled buffer may hold
    // only part of it. A 256-byte target fills the first buffer, is read again with 512 and is
    // then accepted.
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) < buffer.size()) {
      target->assign(buffer.data(), static_cast<std::size_t>(n));
      return 0;
    }
    buffer.resize(buffer.size() * 2);
  }
}

int RealDiskInterface::check_writable(const std::string& path) {
  // The effective ids decide, as they do for open.
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

int RealDiskInterface::create_temp(const std::string& directory, const std::string& prefix,
                                   std::string* path, int* fd) {
  std::string name = directory + "/" + prefix + "XXXXXX";
  // mkostemp writes the chosen name over the six X characters, so it needs a writable,
  // null-terminated copy. The file is created with mode 0600 whatever the umask allows.
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int opened = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (opened < 0) return errno;
  *path = buffer.data();
  *fd = opened;
  return 0;
}

int RealDiskInterface::open_truncate(const std::string& path, int* fd) {
  // An existing file loses its contents here, before any new data is written, and keeps its mode;
  // 0666 less the umask applies only to a new file.
  const int opened = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (opened < 0) return errno;
  *fd = opened;
  return 0;
}

int RealDiskInterface::open_read(const std::string& path, int* fd) {
  // O_NONBLOCK so that a FIFO without a writer does not hang the open; it is refused below.
  int opened = -1;
  if (const int rc = open_checked(path.c_str(), O_RDONLY | O_NONBLOCK, 0, &opened); rc != 0)
    return rc;
  return keep_if_regular(opened, fd);
}

int RealDiskInterface::open_update(const std::string& path, int* fd) {
  return open_checked(path.c_str(), O_RDWR, 0, fd);
}

int RealDiskInterface::open_append(const std::string& path, bool create, int* fd) {
  // O_NONBLOCK so that a FIFO without a reader cannot hang the open; O_NOFOLLOW so that a
  // link in place of the file is not written through.
  int opened = -1;
  if (const int rc = open_checked(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0),
                                  0666, &opened);
      rc != 0)
    return rc == ENXIO ? EINVAL : rc;  // ENXIO: a FIFO nobody reads
  return keep_if_regular(opened, fd);
}

int RealDiskInterface::create_exclusive(const std::string& path, mode_t mode, int* fd) {
  return open_checked(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode, fd);
}

int RealDiskInterface::read(int fd, char* data, std::size_t size, std::size_t* got) {
  *got = 0;
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

int RealDiskInterface::pread(int fd, char* data, std::size_t size, std::uint64_t offset,
                             std::size_t* got) {
  *got = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, data, size, static_cast<off_t>(offset));
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

int RealDiskInterface::seek(int fd, std::uint64_t offset) {
  return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
}

int RealDiskInterface::fstat(int fd, DiskFileStatus* status) {
  struct ::stat st{};
  const int rc = ::fstat(fd, &st);
  // Returns before status_of, so *status keeps its old contents and no error is taken for a
  // missing file.
  if (rc != 0) return errno;
  return status_of(rc, st, status);
}

int RealDiskInterface::ftruncate(int fd, std::uint64_t length) {
  for (;;) {
    if (::ftruncate(fd, static_cast<off_t>(length)) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int RealDiskInterface::fallocate(int fd, std::uint64_t offset, std::uint64_t length) {
  // posix_fallocate rejects a zero length with EINVAL; reserving nothing counts as success here.
  if (length == 0) return 0;
  // posix_fallocate returns the error instead of setting errno.
  return ::posix_fallocate(fd, static_cast<off_t>(offset), static_cast<off_t>(length));
}

// Only an interrupted call is repeated, not a short one: if 100 of 300 bytes go out, *written is
// 100 and the caller must send the other 200.
int RealDiskInterface::write(int fd, const char* data, std::size_t size, std::size_t* written) {
  *written = 0;
  for (;;) {
    const ssize_t n = ::write(fd, data, size);
    if (n >= 0) {
      *written = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

int RealDiskInterface::fsync(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

// Not repeated on EINTR, since Linux has already released the descriptor and a second close could
// hit one opened since.
int RealDiskInterface::close(int fd) { return ::close(fd) == 0 ? 0 : errno; }

int RealDiskInterface::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode) == 0 ? 0 : errno; }

int RealDiskInterface::fchown(int fd, uid_t uid, gid_t gid) {
  return ::fchown(fd, uid, gid) == 0 ? 0 : errno;
}

int RealDiskInterface::rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RealDiskInterface::rename_noreplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only these two errors lead to the fallback; others, EEXIST among them, are final. Between link
  // and unlink the file briefly has both names.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without RENAME_NOREPLACE: a hard link cannot replace either.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  // If the old name cannot be removed, the new one is taken away again so the file keeps just its
  // old name. errno is saved first because that second unlink may change it.
  if (::unlink(from.c_str()) != 0) {
    const int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  return 0;
}

int RealDiskInterface::mkdir(const std::string& path, mode_t mode) {
  return ::mkdir(path.c_str(), mode) == 0 ? 0 : errno;
}

int RealDiskInterface::rmdir(const std::string& path) { return ::rmdir(path.c_str()) == 0 ? 0 : errno; }

namespace {

// Every name in directory but "." and "..", each given to describe (with the directory's
// descriptor and its entry) before it is kept.
template <typename Describe>
int read_directory(const std::string& directory, std::vector<DiskDirEntry>* entries, Describe describe) {
  entries->clear();
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return errno;
  const int dir_fd = ::dirfd(dir);
  for (;;) {
    errno = 0;
    const struct dirent* entry = ::readdir(dir);
    if (!entry) {
      const int error = errno;
      ::closedir(dir);
      return error;
    }
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    DiskDirEntry item;
    item.name = name;
    describe(dir_fd, *entry, item);
    entries->push_back(std::move(item));
  }
}

}  // namespace

int RealDiskInterface::list_directory(const std::string& directory,
                                      std::vector<DiskDirEntry>* entries) {
  return read_directory(directory, entries, [](int dir_fd, const struct dirent& entry, DiskDirEntry& item) {
    // By the name within the directory, not a whole path: no lookup of the path's folders
    // for each of the thousands of files an outbound may hold.
    struct ::stat st{};
    if (::fstatat(dir_fd, entry.d_name, &st, 0) == 0) {
      item.is_regular = S_ISREG(st.st_mode);
      item.is_directory = S_ISDIR(st.st_mode);
      item.size = static_cast<std::uint64_t>(st.st_size);
      item.mtime = static_cast<std::int64_t>(st.st_mtime);
    }
  });
}

int RealDiskInterface::list_names(const std::string& directory, std::vector<DiskDirEntry>* entries) {
  return read_directory(directory, entries, [](int dir_fd, const struct dirent& entry, DiskDirEntry& item) {
    unsigned char type = entry.d_type;
    if (type == DT_UNKNOWN) {
      // File systems that do not say: the name's own status (a link is not followed).
      struct ::stat st{};
      if (::fstatat(dir_fd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_LNK;
      }
    }
    item.is_regular = type == DT_REG;
    item.is_directory = type == DT_DIR;
  });
}

int RealDiskInterface::link(const std::string& from, const std::string& to) {
  return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RealDiskInterface::unlink(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int RealDiskInterface::read_file(const std::string& path, std::string* contents) {
  // Through open_read, so a FIFO or a device is refused rather than waited on or read
  // without end.
  int fd = -1;
  if (const int rc = open_read(path, &fd); rc != 0) return rc;
  // Cleared only after the open succeeds, so a refused file leaves *contents as it was, while a
  // later read error leaves the part read so far.
  contents->clear();
  char buffer[8192];
  for (;;) {
    std::size_t got = 0;
    if (const int rc = read(fd, buffer, sizeof buffer, &got); rc != 0) {
      ::close(fd);
      return rc;
    }
    if (got == 0) break;
    contents->append(buffer, got);
  }
  ::close(fd);
  return 0;
}

int RealDiskInterface::sync_directory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // The error is taken before close can overwrite errno.
  const int rc = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return rc;
}

mode_t RealDiskInterface::new_file_mode() {
  // umask can only be read by setting it; put it straight back (one thread).
  const mode_t mask = ::umask(022);
  ::umask(mask);
  // A umask of 022 gives 0644, and 077 gives 0600.
  return 0666 & ~mask;
}

void set_program_disk(DiskInterface* disk) { current_disk() = disk; }

// The replacement disk is borrowed: it must outlive its use here and is not deleted.
DiskInterface& program_disk() {
  static RealDiskInterface real;
  DiskInterface* disk = current_disk();
  return disk ? *disk : real;
}

std::string local_path(const std::string& value) {
  std::string path = value;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

bool same_name_any_case(const std::string& a, const std::string& b) {
  // Equal lengths also keep b[i] in range in the loop.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  return true;
}

int write_all(DiskInterface& disk, int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t written = 0;
    if (const int rc = disk.write(fd, bytes.data() + done, bytes.size() - done, &written); rc != 0) return rc;
    if (written == 0) return ENOSPC;  // no room left on the disk
    done += written;
  }
  return 0;
}

std::string name_in_any_case(const std::string& directory, const std::string& name) {
  std::vector<DiskDirEntry> entries;
  // A directory that cannot be listed gives the same empty result as one without a match.
  if (program_disk().list_directory(directory, &entries) != 0) return {};
  std::string found;
  for (const DiskDirEntry& entry : entries) {
    if (entry.is_directory || !same_name_any_case(entry.name, name)) continue;
    // Listing order is not fixed, so the smallest name in byte order wins: ZANT.HLP is chosen over
    // zant.hlp, as capitals sort first. An exact spelling gets no preference.
    if (found.empty() || entry.name < found) found = entry.name;
  }
  return found;
}

}  // namespace zant
