#pragma once
// The disk as the configuration writer sees it. Every call the save makes goes through
// here, so tests can make any one of them fail and check what is left on the disk.
// Each operation returns 0 or the errno value of its failure.
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace zant {

struct DiskFileStatus {
  bool exists = false;
  bool is_symlink = false;  // only from lstat
  bool is_regular = false;
  mode_t mode = 0;          // permission bits only
  uid_t uid = 0;
  gid_t gid = 0;
};

class DiskInterface {
 public:
  virtual ~DiskInterface() = default;

  // stat follows symbolic links, lstat does not. A missing file is status.exists false
  // with result 0; other failures return their errno.
  virtual int stat(const std::string& path, DiskFileStatus* status) = 0;
  virtual int lstat(const std::string& path, DiskFileStatus* status) = 0;
  virtual int read_link(const std::string& path, std::string* target) = 0;
  // 0 when this process may write into the existing file path (the mode bits, as open would
  // judge them), else the errno value.
  virtual int check_writable(const std::string& path) = 0;

  // A new, empty, uniquely named file in directory (prefix is the first part of its name).
  virtual int create_temp(const std::string& directory, const std::string& prefix,
                          std::string* path, int* fd) = 0;
  // Opens path for writing, creating it or emptying it (the old DOS way of saving).
  virtual int open_truncate(const std::string& path, int* fd) = 0;
  // Writes some of data; *written is how much (a short write is not a failure by itself).
  virtual int write(int fd, const char* data, std::size_t size, std::size_t* written) = 0;
  virtual int fsync(int fd) = 0;
  virtual int close(int fd) = 0;
  virtual int fchmod(int fd, mode_t mode) = 0;
  virtual int fchown(int fd, uid_t uid, gid_t gid) = 0;

  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int link(const std::string& from, const std::string& to) = 0;
  virtual int unlink(const std::string& path) = 0;
  virtual int read_file(const std::string& path, std::string* contents) = 0;
  // Makes a rename in directory durable; file systems that cannot do it may fail.
  virtual int sync_directory(const std::string& directory) = 0;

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
  int write(int fd, const char* data, std::size_t size, std::size_t* written) override;
  int fsync(int fd) override;
  int close(int fd) override;
  int fchmod(int fd, mode_t mode) override;
  int fchown(int fd, uid_t uid, gid_t gid) override;
  int rename(const std::string& from, const std::string& to) override;
  int link(const std::string& from, const std::string& to) override;
  int unlink(const std::string& path) override;
  int read_file(const std::string& path, std::string* contents) override;
  int sync_directory(const std::string& directory) override;
  mode_t new_file_mode() override;
};

// The name of a file in directory ("" for the current one) whose name equals name in
// another letter case (files copied from DOS: BINKLEY.CFG, zant.hlp); directories do not
// count. Of several spellings the same one is chosen every time. Empty when there is none.
std::string name_in_any_case(const std::string& directory, const std::string& name);

// The disk the writer uses; null puts the real disk back.
void set_config_disk(DiskInterface* disk);
DiskInterface& config_disk();

}  // namespace zant
