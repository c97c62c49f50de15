#include "options/path_picker.h"

#include <string>

#include "dialog/message.h"
#include "base/disk.h"
#include "base/locale_text.h"
#include "config/config_file.h"
#include "config/keywords.h"
#include "options/edit_tools.h"

namespace zant {

namespace {

// A name exists whatever it is (a file satisfies a directory keyword and the other way
// round). A name that cannot be looked at (no permission on the way) counts as missing.
// A backslash (a value copied from DOS) is read as "/". The value is in the screen's
// cells; the disk's names are in the locale's character set.
std::string disk_name(const std::string& path) { return local_path(cells_to_locale(path)); }

bool name_exists(const std::string& path) {
  DiskFileStatus status;
  return program_disk().stat(disk_name(path), &status) == 0 && status.exists;
}

bool ends_in_separator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// The path a value names: a value read from a line with a comment ("Hold outbound/ ; the
// outbound") keeps the blanks before the ";", which name no folder.
std::string path_of(const std::string& value) {
  const std::size_t end = value.find_last_not_of(" \t");
  return end == std::string::npos ? std::string() : value.substr(0, end + 1);
}

}  // namespace

void edit_path_value(ConfigFile& cfg, int index) {
  const keyword_entry& entry = cfg.row(index);
  for (;;) {
    edit_value_line(cfg, index, 1, 40, 260, SCROLL_SIDEWAYS);
    if (!entry.value) return;

    if (entry.type == KT_FILE) {
      if (name_exists(path_of(*entry.value))) {
        cfg.set_mark(index);
        return;
      }
      if (ask(FILE_NOT_FOUND_PROMPT) != 'y') return;
      cfg.clear_mark(index);
      continue;
    }

    // A value whose path ends in a separator stays exactly as it is stored.
    std::string path = path_of(*entry.value);
    if (!ends_in_separator(path)) {
      path += '/';
      cfg.set_keyword_value(index, path);
    }
    // The directory itself is the path without its separator; the root is "/" itself.
    std::string directory = path.substr(0, path.size() - 1);
    if (directory.empty()) directory = path;
    if (name_exists(directory)) return;

    if (ask(CREATE_PATH_PROMPT) == 'y') {
      // One level; the umask takes what the operator's other files lack.
      if (program_disk().mkdir(disk_name(directory), 0777) == 0) {
        ask(PATH_CREATED_NOTICE);
        cfg.set_mark(index);
        return;
      }
      if (ask(CREATE_FAILED_PROMPT) == 'y') continue;
    }
    if (ask(REEDIT_PATH_PROMPT) == 'y') continue;
    cfg.clear_mark(index);
    return;
  }
}

}  // namespace zant
