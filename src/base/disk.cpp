#include "base/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace zant {
namespace {

int status_of(int rc, const struct ::stat& st, DiskFileStatus* status) {
  *status = DiskFileStatus{};
  if (rc != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
  status->exists = true;
  status->is_symlink = S_ISLNK(st.st_mode);
  status->is_regular = S_ISREG(st.st_mode);
  status->mode = st.st_mode & 07777;
  status->uid = st.st_uid;
  status->gid = st.st_gid;
  return 0;
}

DiskInterface*& current_disk() {
  static DiskInterface* disk = nullptr;
  return disk;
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
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int opened = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (opened < 0) return errno;
  *path = buffer.data();
  *fd = opened;
  return 0;
}

int RealDiskInterface::open_truncate(const std::string& path, int* fd) {
  const int opened = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (opened < 0) return errno;
  *fd = opened;
  return 0;
}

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

int RealDiskInterface::close(int fd) { return ::close(fd) == 0 ? 0 : errno; }

int RealDiskInterface::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode) == 0 ? 0 : errno; }

int RealDiskInterface::fchown(int fd, uid_t uid, gid_t gid) {
  return ::fchown(fd, uid, gid) == 0 ? 0 : errno;
}

int RealDiskInterface::rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RealDiskInterface::link(const std::string& from, const std::string& to) {
  return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RealDiskInterface::unlink(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int RealDiskInterface::read_file(const std::string& path, std::string* contents) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  contents->clear();
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return error;
    }
    contents->append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return 0;
}

int RealDiskInterface::sync_directory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int rc = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return rc;
}

mode_t RealDiskInterface::new_file_mode() {
  // umask can only be read by setting it; put it straight back (one thread).
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return 0666 & ~mask;
}

void set_config_disk(DiskInterface* disk) { current_disk() = disk; }

DiskInterface& config_disk() {
  static RealDiskInterface real;
  DiskInterface* disk = current_disk();
  return disk ? *disk : real;
}

std::string name_in_any_case(const std::string& directory, const std::string& name) {
  namespace fs = std::filesystem;
  const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  const auto same = [&](const std::string& a) {
    if (a.size() != name.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (fold(a[i]) != fold(name[i])) return false;
    return true;
  };
  std::error_code error;
  std::string found;
  const fs::path dir = directory.empty() ? fs::path(".") : fs::path(directory);
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const std::string candidate = it->path().filename().string();
    if (!same(candidate)) continue;
    std::error_code type_error;
    if (fs::is_directory(it->path(), type_error)) continue;
    if (found.empty() || candidate < found) found = candidate;
  }
  return found;
}

}  // namespace zant
