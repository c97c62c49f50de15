#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "config/config_file.h"
#include "base/disk.h"
#include "config/keywords.h"
#include "base/exit.h"
#include "base/text.h"

namespace zant {
namespace {

constexpr const char* BAD_FILE = "bad file";
// Symbolic links followed before a save gives up (as the kernel's own limit).
constexpr int MAX_LINK_DEPTH = 40;
// Characters of the file's name that go into its temporary file's name (NAME_MAX is 255).
constexpr std::size_t MAX_TEMP_BASE = 200;

// The keyword as the table spells it: the name field up to its check mark, without the
// padding.
std::string keyword_of(const keyword_entry& entry) {
  std::string keyword(entry.name);
  const std::size_t mark = keyword.find(static_cast<char>(MARK_CHAR));
  if (mark != std::string::npos) keyword.resize(mark);
  clean_text(keyword, CT_REMOVE_TRAILING_WS);
  return keyword;
}

// The file is a DOS text file: every newline goes out as CR LF.
std::string dos_text(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links to the file that is really written, so a link stays a link.
// A name that does not exist yet is its own target.
bool final_target(DiskInterface& disk, const std::string& name, std::string* target) {
  std::string path = name;
  for (int depth = 0; depth <= MAX_LINK_DEPTH; ++depth) {
    DiskFileStatus status;
    if (disk.lstat(path, &status) != 0) return false;
    if (!status.exists || !status.is_symlink) {
      *target = path;
      return true;
    }
    std::string link;
    if (disk.read_link(path, &link) != 0 || link.empty()) return false;
    if (link[0] == '/' || path.find('/') == std::string::npos)
      path = link;
    else
      path = directory_of(path) + "/" + link;
  }
  return false;
}

bool write_all(DiskInterface& disk, int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    std::size_t written = 0;
    if (disk.write(fd, text.data() + done, text.size() - done, &written) != 0) return false;
    if (written == 0) return false;  // no room left on the disk
    done += written;
  }
  return true;
}

// Copies the bytes of file to copy (created or emptied), which gets the permissions mode
// (the file may hold session passwords); false, with copy removed, when that fails.
bool copy_file(DiskInterface& disk, const std::string& file, const std::string& copy,
               mode_t mode) {
  std::string contents;
  if (disk.read_file(file, &contents) != 0) return false;
  int fd = -1;
  if (disk.open_truncate(copy, &fd) != 0) return false;
  disk.fchmod(fd, mode);
  const bool written = write_all(disk, fd, contents);
  if (disk.close(fd) != 0 || !written) {
    disk.unlink(copy);
    return false;
  }
  return true;
}

// The version about to be replaced, under the name staged, to become "<file>.bak" once
// the new file is in place: an older .bak is replaced only by a save that succeeded. A
// hard link costs nothing and keeps the old file's inode; where links are not possible
// the bytes are copied. False when neither worked (a failed backup never stops a save).
bool stage_backup(DiskInterface& disk, const std::string& target, const DiskFileStatus& old,
                  const std::string& staged) {
  disk.unlink(staged);
  return disk.link(target, staged) == 0 || copy_file(disk, target, staged, old.mode);
}

// The DOS way, for a directory that takes no new file: empty the file and write it again.
bool rewrite_in_place(DiskInterface& disk, const std::string& target, const std::string& text,
                      const DiskFileStatus& old) {
  // A copy, never a link: the rewrite would change a linked .bak as well. The directory
  // takes no new file, so this only works where a .bak is there already.
  if (old.exists && old.is_regular) {
    const std::string backup = target + ".bak";
    disk.unlink(backup);
    copy_file(disk, target, backup, old.mode);
  }
  int fd = -1;
  if (disk.open_truncate(target, &fd) != 0) return false;
  bool ok = write_all(disk, fd, text);
  ok = disk.fsync(fd) == 0 && ok;
  ok = disk.close(fd) == 0 && ok;
  return ok;
}

// The new file takes the old one's owner, group and permissions where the system lets
// it. When the group cannot be kept, the group permissions are dropped rather than
// granted to another group (the file holds session passwords).
void copy_ownership(DiskInterface& disk, int fd, const DiskFileStatus& old) {
  mode_t mode = old.mode;
  if (disk.fchown(fd, old.uid, old.gid) != 0 &&
      disk.fchown(fd, static_cast<uid_t>(-1), old.gid) != 0)
    mode &= ~static_cast<mode_t>(070);
  disk.fchmod(fd, mode);
}

bool save(DiskInterface& disk, const std::string& file_name, const std::string& text) {
  std::string target;
  if (!final_target(disk, file_name, &target)) return false;
  DiskFileStatus old;
  if (disk.stat(target, &old) != 0) return false;
  // A device or the like is written where it is; a directory fails to open.
  if (old.exists && !old.is_regular) return rewrite_in_place(disk, target, text, old);
  // A file the operator made read-only stays as it is: a rename would replace it all the
  // same, where opening it for writing (as the mailer's tools do) fails.
  if (old.exists && disk.check_writable(target) != 0) return false;

  const std::string directory = directory_of(target);
  std::string temp;
  int fd = -1;
  // The temporary name is the file's own with a dot before and a random part after; a
  // very long name is cut so that the temporary one still fits the directory.
  const std::string prefix = "." + base_of(target).substr(0, MAX_TEMP_BASE) + ".";
  const int created = disk.create_temp(directory, prefix, &temp, &fd);
  if (created == EACCES || created == EPERM) return rewrite_in_place(disk, target, text, old);
  if (created != 0) return false;

  // A fatal end while the temporary files exist must not leave them behind.
  const std::string staged = temp + ".bak";
  const ExitHookId hook = add_exit_hook([temp, staged] {
    ::unlink(temp.c_str());
    ::unlink(staged.c_str());
  });
  bool ok = write_all(disk, fd, text);
  if (ok) {
    if (old.exists)
      copy_ownership(disk, fd, old);
    else
      disk.fchmod(fd, disk.new_file_mode());
  }
  ok = ok && disk.fsync(fd) == 0;
  ok = disk.close(fd) == 0 && ok;
  const bool backup = ok && old.exists && stage_backup(disk, target, old, staged);
  ok = ok && disk.rename(temp, target) == 0;
  if (!ok) disk.unlink(temp);
  if (backup && (!ok || disk.rename(staged, target + ".bak") != 0)) disk.unlink(staged);
  remove_exit_hook(hook);
  if (ok) disk.sync_directory(directory);
  return ok;
}

// A value on its line. The store keeps line breaks out of values and entries, but an
// editor may have put text into a list slot itself: a carriage return or line feed that
// got there is left out, so it can never split the line and make a keyword of the rest.
void append_value(std::string& text, const char* value) {
  for (const char* c = value; *c; ++c)
    if (*c != '\r' && *c != '\n') text += *c;
}

}  // namespace

std::string config_text() {
  std::string text;
  for (int row = 0; row < KEYWORD_COUNT; ++row) {
    if (!keyword_marked(row)) continue;
    const keyword_entry& entry = keyword_table[static_cast<std::size_t>(row)];
    const std::string keyword = keyword_of(entry);
    if (char** list = list_store(row)) {
      const int last = list_last_index(row);
      for (int i = 0; i <= last; ++i) {
        if (!list[i]) continue;  // a gap left by an editor: nothing to write for it
        text += keyword;
        text += ' ';
        append_value(text, list[i]);
        text += '\n';
      }
    } else if (entry.type == KT_FLAG) {
      text += keyword;
      text += '\n';
    } else {
      // A marked row without a value is present with an empty one.
      text += keyword;
      text += ' ';
      if (entry.value) append_value(text, entry.value);
      text += '\n';
    }
  }
  return text;
}

bool write_config(const std::string& file_name) {
  const bool ok = save(program_disk(), file_name, dos_text(config_text()));
  if (!ok) give_config_notice(BAD_FILE);
  return ok;
}

bool write_config() { return write_config(config_file_path()); }

}  // namespace zant
