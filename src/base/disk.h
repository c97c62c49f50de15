#pragma once
// The disk as every room sees it: the configuration and event saves, the outbound scan and
// actions, the path picker. Every call goes through here, so tests can make any one of them
// fail (or run on the in-memory disk of tests/support) and check what is left on the disk.
// Each operation returns 0 or the errno value of its failure.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zant {

struct DiskFileStatus {
  bool exists = false;
  bool is_symlink = false;  // only from lstat
  bool is_regular = false;
  bool is_directory = false;
  mode_t mode = 0;          // permission bits only
  uid_t uid = 0;
  gid_t gid = 0;
  std::uint64_t size = 0;
  std::int64_t mtime = 0;   // seconds since 1970-01-01 00:00 UTC
};

// One name of a directory listing ("." and ".." are never listed). Type, size and time are
// those of what the name leads to: a symbolic link to a regular file is a regular file, a
// dangling link is neither regular nor a directory.
struct DiskDirEntry {
  std::string name;
  bool is_regular = false;
  bool is_directory = false;
  std::uint64_t size = 0;
  std::int64_t mtime = 0;
};

class DiskInterface {
 public:
  virtual ~DiskInterface() = default;

  // stat follows symbolic links, lstat does not. A missing file is status.exists false
  // with result 0; other failures return their errno.
  [[nodiscard]] virtual int stat(const std::string& path, DiskFileStatus* status) = 0;
  [[nodiscard]] virtual int lstat(const std::string& path, DiskFileStatus* status) = 0;
  [[nodiscard]] virtual int read_link(const std::string& path, std::string* target) = 0;
  // 0 when this process may write into the existing file path (the mode bits, as open would
  // judge them), else the errno value.
  [[nodiscard]] virtual int check_writable(const std::string& path) = 0;

  // A new, empty, uniquely named file in directory (prefix is the first part of its name).
  [[nodiscard]] virtual int create_temp(const std::string& directory, const std::string& prefix,
                          std::string* path, int* fd) = 0;
  // Opens path for writing, creating it or emptying it (the old DOS way of saving).
  [[nodiscard]] virtual int open_truncate(const std::string& path, int* fd) = 0;
  // Opens an existing file for reading. A file that is not a regular file (a FIFO, a
  // device, a directory) is refused with EINVAL before anything is read from it, so
  // opening it never blocks.
  [[nodiscard]] virtual int open_read(const std::string& path, int* fd) = 0;
  // Opens an existing file for reading and writing in place, nothing truncated.
  [[nodiscard]] virtual int open_update(const std::string& path, int* fd) = 0;
  // Opens path for appending; with create a missing file is made (new_file_mode()). A
  // symbolic link in place of the file is never followed (ELOOP), and anything but a
  // regular file is refused before it is written to (EISDIR for a directory, EINVAL for a
  // FIFO, a device or a socket), so opening never blocks.
  [[nodiscard]] virtual int open_append(const std::string& path, bool create, int* fd) = 0;
  // Creates path, failing with EEXIST when any file of that name exists (lock files), a
  // symbolic link (dangling or not) included: a link is never followed.
  [[nodiscard]] virtual int create_exclusive(const std::string& path, mode_t mode, int* fd) = 0;
  // Reads up to size bytes; *got 0 at the end of the file.
  [[nodiscard]] virtual int read(int fd, char* data, std::size_t size, std::size_t* got) = 0;
  // Reads at offset without moving the file position.
  [[nodiscard]] virtual int pread(int fd, char* data, std::size_t size, std::uint64_t offset,
                    std::size_t* got) = 0;
  // Moves the file position to offset from the start.
  [[nodiscard]] virtual int seek(int fd, std::uint64_t offset) = 0;
  [[nodiscard]] virtual int fstat(int fd, DiskFileStatus* status) = 0;
  [[nodiscard]] virtual int ftruncate(int fd, std::uint64_t length) = 0;
  // Reserves the blocks of [offset, offset + length) so later writes there cannot fail
  // for want of space (posix_fallocate; the file grows to at least offset + length).
  [[nodiscard]] virtual int fallocate(int fd, std::uint64_t offset, std::uint64_t length) = 0;
  // Writes some of data; *written is how much (a short write is not a failure by itself).
  [[nodiscard]] virtual int write(int fd, const char* data, std::size_t size, std::size_t* written) = 0;
  [[nodiscard]] virtual int fsync(int fd) = 0;
  [[nodiscard]] virtual int close(int fd) = 0;
  [[nodiscard]] virtual int fchmod(int fd, mode_t mode) = 0;
  [[nodiscard]] virtual int fchown(int fd, uid_t uid, gid_t gid) = 0;

  [[nodiscard]] virtual int rename(const std::string& from, const std::string& to) = 0;
  // A rename that never replaces: EEXIST when to exists (as the DOS rename refused).
  [[nodiscard]] virtual int rename_noreplace(const std::string& from, const std::string& to) = 0;
  [[nodiscard]] virtual int mkdir(const std::string& path, mode_t mode) = 0;
  // Removes an empty directory (ENOTEMPTY when something is in it).
  [[nodiscard]] virtual int rmdir(const std::string& path) = 0;
  // Every name in directory ("" is the current one), in no particular order.
  [[nodiscard]] virtual int list_directory(const std::string& directory, std::vector<DiskDirEntry>* entries) = 0;
  // The names alone, as cheaply as the system gives them: is_directory and is_regular are
  // set from the directory itself where it tells (a symbolic link is neither), size and
  // time are 0. For a look at which names exist, where a whole listing's status of every
  // file is not needed.
  [[nodiscard]] virtual int list_names(const std::string& directory, std::vector<DiskDirEntry>* entries) {
    return list_directory(directory, entries);
  }
  [[nodiscard]] virtual int link(const std::string& from, const std::string& to) = 0;
  [[nodiscard]] virtual int unlink(const std::string& path) = 0;
  // The whole of a regular file (anything else is refused as open_read refuses it).
  [[nodiscard]] virtual int read_file(const std::string& path, std::string* contents) = 0;
  // Makes a rename in directory durable; file systems that cannot do it may fail.
  [[nodiscard]] virtual int sync_directory(const std::string& directory) = 0;

  // Permissions a newly created file gets (0666 less the process's umask).
  virtual mode_t new_file_mode() = 0;
};

// The real disk, through the POSIX calls.
class RealDiskInterface : public DiskInterface {
 public:
  int stat(const std::string& path, DiskFileStatus* status) override;
  int lstat(const std::string& path, DiskFileStatus* status) override;
  int read_link(const std::string& path, std::string* target) override;
  int check_writable(const std::string& path) override;
  int create_temp(const std::string& directory, const std::string& prefix, std::string* path,
                  int* fd) override;
  int open_truncate(const std::string& path, int* fd) override;
  int open_read(const std::string& path, int* fd) override;
  int open_update(const std::string& path, int* fd) override;
  int open_append(const std::string& path, bool create, int* fd) override;
  int create_exclusive(const std::string& path, mode_t mode, int* fd) override;
  int read(int fd, char* data, std::size_t size, std::size_t* got) override;
  int pread(int fd, char* data, std::size_t size, std::uint64_t offset, std::size_t* got) override;
  int seek(int fd, std::uint64_t offset) override;
  int fstat(int fd, DiskFileStatus* status) override;
  int ftruncate(int fd, std::uint64_t length) override;
  int fallocate(int fd, std::uint64_t offset, std::uint64_t length) override;
  int write(int fd, const char* data, std::size_t size, std::size_t* written) override;
  int fsync(int fd) override;
  int close(int fd) override;
  int fchmod(int fd, mode_t mode) override;
  int fchown(int fd, uid_t uid, gid_t gid) override;
  int rename(const std::string& from, const std::string& to) override;
  int rename_noreplace(const std::string& from, const std::string& to) override;
  int mkdir(const std::string& path, mode_t mode) override;
  int rmdir(const std::string& path) override;
  int list_directory(const std::string& directory, std::vector<DiskDirEntry>* entries) override;
  int list_names(const std::string& directory, std::vector<DiskDirEntry>* entries) override;
  int link(const std::string& from, const std::string& to) override;
  int unlink(const std::string& path) override;
  int read_file(const std::string& path, std::string* contents) override;
  int sync_directory(const std::string& directory) override;
  mode_t new_file_mode() override;
};

// Writes all of bytes to fd, however many writes it takes. A write that takes nothing
// means the disk has no room: ENOSPC. 0, or the errno value of the first failure.
int write_all(DiskInterface& disk, int fd, std::string_view bytes);

// The name of a file in directory ("" for the current one) whose name equals name in
// another letter case (files copied from DOS: BINKLEY.CFG, zant.hlp); directories do not
// count. Of several spellings the same one is chosen every time. Empty when there is none.
// Goes through program_disk().
std::string name_in_any_case(const std::string& directory, const std::string& name);

// A path value of the configuration as this system reads it: a backslash (a configuration
// copied from DOS) stands for "/". The stored value keeps its own text.
std::string local_path(const std::string& value);

// Names compared as DOS compared them: ASCII letters without regard to case.
bool same_name_any_case(const std::string& a, const std::string& b);

// The disk every room uses; null puts the real disk back.
void set_program_disk(DiskInterface* disk);
DiskInterface& program_disk();

}  // namespace zant
