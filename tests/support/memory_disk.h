/*
 * Calls return 0 or an errno value directly and do not set errno. Paths are normalised before they
 * are looked up, and a descriptor holds the path and position of its file, not the data, so a
 * rename has to update the open descriptors. Calls that can be made to fail go through one gate
 * that records the name and spends the planned failure, normally before anything is changed. The
 * helpers that tests use to put and get files bypass that gate, so they are neither recorded nor
 * made to fail.
 */
#pragma once
// An in-memory disk for tests: files and directories in a map, descriptors into them, and
// any call made to fail on its nth use, so a test can check what is left after each failure.
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/disk.h"

namespace zant::test {

// Assigning a new MemoryDisk over an old one drops files, descriptors, planned failures and
// recorded calls together, while a pointer to the object stays valid. Tests start each round that
// way.
class MemoryDisk : public DiskInterface {
 public:
  struct Node {
    std::string data;
    bool directory = false;
    mode_t mode = 0644;
    std::int64_t mtime = 0;
    bool fifo = false;  // stands for any special file: never opened for reading
  };

  std::map<std::string, Node> files;  // by normalised path; directories have directory set
  std::int64_t time_now = 631152000;  // 1990-01-01, given to files written
  mode_t umask_bits = 022;
  uid_t uid = 1000;
  gid_t gid = 1000;
  // Bytes all files together may hold (0: no limit); a write or reserve beyond it fails
  // with ENOSPC, as on a full disk, for as long as the files are that large.
  std::uint64_t capacity = 0;

  // Makes the call named fail (for example "write", "rename", "fsync", "open_append") with
  // error on its nth use from now (1 = the next one); short_write lets that write store half.
  void fail(const std::string& call, int error = EIO, int nth = 1, bool short_write = false) {
    // One failure is held per call name, so a second one planned for the same call replaces the
    // first. Different calls can have failures waiting at the same time.
    failures_[call] = Failure{error, nth, short_write};
  }
  // Names of the calls made, in order (tests may look at what was tried).
  std::vector<std::string> calls;

  // Creates the parent directories and ignores capacity. Replacing an existing file keeps its
  // mode, because only the data, the directory flag and the time are set.
  void put(const std::string& path, const std::string& data, std::int64_t mtime = 631152000) {
    make_parents(norm(path));
    Node& n = files[norm(path)];
    n.data = data;
    n.directory = false;
    n.mtime = mtime;
  }
  void put_dir(const std::string& path) {
    make_parents(norm(path));
    files[norm(path)].directory = true;
  }
  bool has(const std::string& path) const { return files.count(norm(path)) != 0; }
  // A missing file and an empty one both give an empty string; has tells them apart.
  std::string get(const std::string& path) const {
    auto it = files.find(norm(path));
    return it == files.end() ? std::string() : it->second.data;
  }
  // Descriptors still open (a leak check for tests).
  std::size_t open_count() const { return fds_.size(); }

  int stat(const std::string& path, DiskFileStatus* status) override {
    return status_of("stat", path, status);
  }
  int lstat(const std::string& path, DiskFileStatus* status) override {
    return status_of("lstat", path, status);
  }
  // Nothing here is a symbolic link, so the answer is the one readlink gives for other files. The
  // call is not recorded and cannot be made to fail.
  int read_link(const std::string&, std::string*) override { return EINVAL; }
  int check_writable(const std::string& path) override {
    if (int e = hit("check_writable")) return e;
    auto it = files.find(norm(path));
    if (it == files.end()) return ENOENT;
    // Only the owner's write bit counts; uid, gid and the other mode bits are not consulted.
    return (it->second.mode & 0200) ? 0 : EACCES;
  }
  int create_temp(const std::string& directory, const std::string& prefix, std::string* path,
                  int* fd) override {
    if (int e = hit("create_temp")) return e;
    std::string dir = norm(directory.empty() ? "." : directory);
    if (!is_dir(dir)) return ENOENT;
    std::string name;
    // The serial goes up before each try, so names already in the map are skipped and a name is
    // not handed out twice, even after its file is gone.
    do name = join(dir, prefix + std::to_string(++temp_serial_)); while (files.count(name));
    // Mode 0600 as mkstemp gives, whatever umask_bits says; a caller that wants the old file's
    // mode has to set it with fchmod.
    files[name] = Node{"", false, 0600, time_now, false};
    *path = name;
    *fd = open_fd(name, 0);
    return 0;
  }
  int open_truncate(const std::string& path, int* fd) override {
    if (int e = hit("open_truncate")) return e;
    std::string p = norm(path);
    if (!parent_exists(p)) return ENOENT;
    auto it = files.find(p);
    if (it != files.end() && it->second.directory) return EISDIR;
    Node& n = files[p];
    // Only a new file takes its mode from the umask; an existing one keeps its own. The iterator
    // still equals end() here, since inserting into a map does not invalidate it.
    if (it == files.end()) n.mode = new_file_mode();
    n.data.clear();
    n.mtime = time_now;
    *fd = open_fd(p, 0);
    return 0;
  }
  int open_read(const std::string& path, int* fd) override {
    if (int e = hit("open_read")) return e;
    auto it = files.find(norm(path));
    if (it == files.end()) return ENOENT;
    if (it->second.directory) return EISDIR;
    if (it->second.fifo) return EINVAL;
    *fd = open_fd(norm(path), 0);
    return 0;
  }
  int open_update(const std::string& path, int* fd) override {
    if (int e = hit("open_update")) return e;
    auto it = files.find(norm(path));
    if (it == files.end()) return ENOENT;
    if (it->second.directory) return EISDIR;
    *fd = open_fd(norm(path), 0);
    return 0;
  }
  int open_append(const std::string& path, bool create, int* fd) override {
    if (int e = hit("open_append")) return e;
    std::string p = norm(path);
    auto it = files.find(p);
    if (it == files.end()) {
      if (!create) return ENOENT;
      if (!parent_exists(p)) return ENOENT;
      files[p] = Node{"", false, new_file_mode(), time_now, false};
    } else if (it->second.directory) {
      return EISDIR;
    }
    *fd = open_fd(p, 0);
    // The position given at opening does not matter for this descriptor: do_write moves it to the
    // end of the data before every write.
    fds_[*fd].append = true;
    return 0;
  }
  int create_exclusive(const std::string& path, mode_t mode, int* fd) override {
    if (int e = hit("create_exclusive")) return e;
    std::string p = norm(path);
    // A directory of that name also counts as existing, which is what lets a lock file be taken by
    // one caller only.
    if (files.count(p)) return EEXIST;
    if (!parent_exists(p)) return ENOENT;
    files[p] = Node{"", false, static_cast<mode_t>(mode & ~umask_bits), time_now, false};
    *fd = open_fd(p, 0);
    return 0;
  }
  int read(int fd, char* data, std::size_t size, std::size_t* got) override {
    *got = 0;
    if (int e = hit("read")) return e;
    auto it = fds_.find(fd);
    if (it == fds_.end()) return EBADF;
    const std::string& d = files[it->second.path].data;
    // At or past the end the call succeeds with *got still 0, which is how a reader sees the end
    // of the file.
    if (it->second.pos < d.size()) {
      *got = std::min(size, d.size() - it->second.pos);
      std::memcpy(data, d.data() + it->second.pos, *got);
      it->second.pos += *got;
    }
    return 0;
  }
  int pread(int fd, char* data, std::size_t size, std::uint64_t offset, std::size_t* got) override {
    *got = 0;
    if (int e = hit("pread")) return e;
    auto it = fds_.find(fd);
    if (it == fds_.end()) return EBADF;
    const std::string& d = files[it->second.path].data;
    // Works from the given offset and leaves the descriptor's own position alone, unlike read.
    if (offset < d.size()) {
      *got = std::min<std::size_t>(size, d.size() - offset);
      std::memcpy(data, d.data() + offset, *got);
    }
    return 0;
  }
  int seek(int fd, std::uint64_t offset) override {
    if (int e = hit("seek")) return e;
    auto it = fds_.find(fd);
    if (it == fds_.end()) return EBADF;
    // A position past the end is accepted; the gap is filled with zero bytes only when something
    // is written there.
    it->second.pos = offset;
    return 0;
  }
  int fstat(int fd, DiskFileStatus* status) override {
    if (int e = hit("fstat")) return e;
    auto it = fds_.find(fd);
    if (it == fds_.end()) return EBADF;
    fill_status(files[it->second.path], status);
    return 0;
  }
  int ftruncate(int fd, std::uint64_t length) override {
    if (int e = hit("ftruncate")) return e;
    auto it = fds_.find(fd);
    if (it == fds_.end()) return EBADF;
    // Cuts the data or extends it with zero bytes. The descriptor's position is not moved, so a
    // writer that wants to start over must seek as well.
    files[it->second.path].data.resize(length);
    return 0;
  }
  int fallocate(int fd, std::uint64_t offset, std::uint64_t length) override {
    if (int e = hit("fallocate")) return e;
    auto it = fds_.find(fd);
    if (it == fds_.end()) return EBADF;
    std::string& d = files[it->second.path].data;
    // Only grows the file, and the reserved bytes count in its size. With 10 bytes present, offset
    // 10 and length 5 need room for 5 more and leave a size of 15, so a shorter text written later
    // needs ftruncate.
    if (d.size() < offset + length) {
      if (!room_for(offset + length - d.size())) return ENOSPC;
      d.resize(offset + length, '\0');
    }
    return 0;
  }
  int write(int fd, const char* data, std::size_t size, std::size_t* written) override {
    *written = 0;
    auto f = failures_.find("write");
    // A short write returns success with half the bytes stored: 7 asked for, 3 written, and the
    // planned error is not returned. It must be caught before hit, which would turn it into a
    // plain error. A write of one byte or none cannot be halved usefully and falls through to that
    // plain error.
    if (f != failures_.end() && f->second.nth == 1 && f->second.short_write && size > 1) {
      failures_.erase(f);
      calls.push_back("write");
      return do_write(fd, data, size / 2, written);
    }
    if (int e = hit("write")) return e;
    return do_write(fd, data, size, written);
  }
  int fsync(int fd) override {
    if (int e = hit("fsync")) return e;
    return fds_.count(fd) ? 0 : EBADF;
  }
  int close(int fd) override {
    // The descriptor goes before the planned failure is looked at, so a failed close still
    // releases it, as on Linux. Otherwise open_count would report a leak the caller could not
    // mend.
    const bool known = fds_.erase(fd) != 0;
    if (int e = hit("close")) return e;
    return known ? 0 : EBADF;
  }
  int fchmod(int fd, mode_t mode) override {
    if (int e = hit("fchmod")) return e;
    auto it = fds_.find(fd);
    if (it == fds_.end()) return EBADF;
    files[it->second.path].mode = mode & 07777;
    return 0;
  }
  int fchown(int fd, uid_t, gid_t) override {
    if (int e = hit("fchown")) return e;
    // The new owner is not stored; status calls go on reporting the disk's uid and gid.
    return fds_.count(fd) ? 0 : EBADF;
  }
  int rename(const std::string& from, const std::string& to) override {
    if (int e = hit("rename")) return e;
    return move(norm(from), norm(to), true);
  }
  int rename_noreplace(const std::string& from, const std::string& to) override {
    if (int e = hit("rename_noreplace")) return e;
    return move(norm(from), norm(to), false);
  }
  int mkdir(const std::string& path, mode_t) override {
    if (int e = hit("mkdir")) return e;
    std::string p = norm(path);
    if (files.count(p)) return EEXIST;
    if (!parent_exists(p)) return ENOENT;
    files[p].directory = true;
    return 0;
  }
  int rmdir(const std::string& path) override {
    if (int e = hit("rmdir")) return e;
    const std::string p = norm(path);
    auto it = files.find(p);
    if (it == files.end()) return ENOENT;
    if (!it->second.directory) return ENOTDIR;
    // The slash keeps a neighbour with a longer name from counting as contents: "ab/x" does not
    // stop "a" from being removed.
    const std::string inside = p + "/";
    for (const auto& [other, node] : files) {
      if (other.compare(0, inside.size(), inside) == 0) return ENOTEMPTY;
    }
    files.erase(it);
    return 0;
  }
  int list_directory(const std::string& directory, std::vector<DiskDirEntry>* entries) override {
    entries->clear();
    if (int e = hit("list_directory")) return e;
    std::string dir = norm(directory.empty() ? "." : directory);
    auto it = files.find(dir);
    // The current directory exists even when no entry for it was put in the map.
    if (dir != "." && (it == files.end())) return ENOENT;
    if (it != files.end() && !it->second.directory) return ENOTDIR;
    const std::string prefix = dir == "." ? "" : dir + "/";
    for (const auto& [path, node] : files) {
      if (path.compare(0, prefix.size(), prefix) != 0 || path.size() == prefix.size()) continue;
      std::string rest = path.substr(prefix.size());
      // Only direct children are listed: for "out", "out/a" is taken and "out/sub/b" is not. For
      // "." the prefix is empty, so this test also drops absolute paths and the "." entry itself.
      if (rest.find('/') != std::string::npos || rest == ".") continue;
      DiskDirEntry e;
      e.name = rest;
      e.is_directory = node.directory;
      e.is_regular = !node.directory && !node.fifo;
      e.size = node.data.size();
      e.mtime = node.mtime;
      entries->push_back(e);
    }
    return 0;
  }
  int link(const std::string& from, const std::string& to) override {
    if (int e = hit("link")) return e;
    std::string f = norm(from), t = norm(to);
    if (!files.count(f)) return ENOENT;
    if (files.count(t)) return EEXIST;
    files[t] = files[f];  // a copy: good enough where nothing writes both names afterwards
    return 0;
  }
  int unlink(const std::string& path) override {
    if (int e = hit("unlink")) return e;
    auto it = files.find(norm(path));
    if (it == files.end()) return ENOENT;
    if (it->second.directory) return EISDIR;
    files.erase(it);
    return 0;
  }
  int read_file(const std::string& path, std::string* contents) override {
    // Reads without a descriptor and is recorded under its own name, so a failure planned for
    // open_read or read does not touch it. On an error *contents is left as it was.
    if (int e = hit("read_file")) return e;
    auto it = files.find(norm(path));
    if (it == files.end()) return ENOENT;
    if (it->second.directory) return EISDIR;
    if (it->second.fifo) return EINVAL;
    *contents = it->second.data;
    return 0;
  }
  // Checks nothing about the directory; it exists to be recorded and made to fail.
  int sync_directory(const std::string&) override { return hit("sync_directory"); }
  mode_t new_file_mode() override { return 0666 & ~umask_bits; }

  // "a/./b//c/" -> "a/b/c"; "" and "./" -> ".".
  static std::string norm(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    const bool absolute = !path.empty() && path[0] == '/';
    // Runs one step past the last character so that a final part without a trailing slash is
    // stored too. Parts named ".." are kept as they are, not resolved.
    for (std::size_t i = 0; i <= path.size(); ++i) {
      if (i == path.size() || path[i] == '/') {
        if (!part.empty() && part != ".") parts.push_back(part);
        part.clear();
      } else {
        part.push_back(path[i]);
      }
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out.empty() ? "." : out;
  }

 private:
  struct Failure {
    int error;
    int nth;
    bool short_write;
  };
  struct OpenFile {
    std::string path;
    std::uint64_t pos = 0;
    bool append = false;
  };

  // The call is recorded even when it fails. With nth 3 the counter goes to 2, then 1, and at 0
  // the third call returns the error; the entry is then erased, so a retry succeeds.
  int hit(const std::string& call) {
    calls.push_back(call);
    auto f = failures_.find(call);
    if (f == failures_.end()) return 0;
    if (--f->second.nth > 0) return 0;
    const int e = f->second.error;
    failures_.erase(f);
    return e;
  }
  static std::string join(const std::string& dir, const std::string& name) {
    return dir == "." ? name : dir + "/" + name;
  }
  static std::string parent(const std::string& p) {
    const auto slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
  }
  bool is_dir(const std::string& p) const {
    if (p == "." || p == "/") return true;
    auto it = files.find(p);
    return it != files.end() && it->second.directory;
  }
  bool parent_exists(const std::string& p) const { return is_dir(parent(p)); }
  void make_parents(const std::string& p) {
    // Walks upwards: for "a/b/c" it marks "a/b", then "a", and stops at ".".
    for (std::string d = parent(p); d != "." && d != "/"; d = parent(d)) files[d].directory = true;
  }
  void fill_status(const Node& n, DiskFileStatus* status) const {
    *status = DiskFileStatus{};
    status->exists = true;
    status->is_regular = !n.directory && !n.fifo;
    status->is_directory = n.directory;
    // Directories report 0755 whatever mode their node holds.
    status->mode = n.directory ? 0755 : n.mode;
    status->uid = uid;
    status->gid = gid;
    status->size = n.data.size();
    status->mtime = n.mtime;
  }
  int status_of(const std::string& call, const std::string& path, DiskFileStatus* status) {
    *status = DiskFileStatus{};
    if (int e = hit(call)) return e;
    std::string p = norm(path);
    if (p == "." || p == "/") {
      status->exists = true;
      status->is_directory = true;
      status->mode = 0755;
      return 0;
    }
    auto it = files.find(p);
    // A missing file is not an error: the call returns 0 and exists stays false, so callers must
    // look at the field as well as the result.
    if (it == files.end()) return 0;
    fill_status(it->second, status);
    return 0;
  }
  int open_fd(const std::string& path, std::uint64_t pos) {
    // Numbers are not reused, so using a descriptor after its close gives EBADF instead of
    // reaching another file.
    const int fd = next_fd_++;
    fds_[fd] = OpenFile{path, pos, false};
    return fd;
  }
  int do_write(int fd, const char* data, std::size_t size, std::size_t* written) {
    auto it = fds_.find(fd);
    if (it == fds_.end()) return EBADF;
    Node& n = files[it->second.path];
    if (it->second.append) it->second.pos = n.data.size();
    // Only growth needs room; overwriting bytes already there works on a full disk. The check
    // comes before any change, so a refused write stores nothing.
    if (n.data.size() < it->second.pos + size && !room_for(it->second.pos + size - n.data.size()))
      return ENOSPC;
    // Must come before the replace, which throws when the position is past the end. With 10 bytes
    // present, 3 bytes at position 12 grow the file to 15, and bytes 10 and 11 become zero.
    if (n.data.size() < it->second.pos + size) n.data.resize(it->second.pos + size, '\0');
    n.data.replace(it->second.pos, size, data, size);
    it->second.pos += size;
    n.mtime = time_now;
    *written = size;
    return 0;
  }
  bool room_for(std::uint64_t more) const {
    if (capacity == 0) return true;
    std::uint64_t used = 0;
    for (const auto& [path, node] : files) used += node.data.size();
    // Filling the disk exactly is allowed: with capacity 100 and 90 used, 10 more fit and 11 do
    // not. Backups and temporary files count too, as do both names of a link.
    return used + more <= capacity;
  }
  int move(const std::string& from, const std::string& to, bool replace) {
    auto it = files.find(from);
    if (it == files.end()) return ENOENT;
    if (!parent_exists(to)) return ENOENT;
    if (files.count(to) && !replace) return EEXIST;
    if (from == to) return 0;
    // Copied out first, because erasing the entry destroys the node the iterator refers to.
    Node n = it->second;
    files.erase(it);
    files[to] = n;
    // Open descriptors find their file by path, so those on the old name must follow it to the new
    // one.
    for (auto& [fd, f] : fds_)
      if (f.path == from) f.path = to;
    return 0;
  }

  std::map<std::string, Failure> failures_;
  std::map<int, OpenFile> fds_;
  int next_fd_ = 100;
  int temp_serial_ = 0;
};

}  // namespace zant::test
