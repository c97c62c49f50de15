#include "options/path_picker.h"

#include <string>

#include "app/message.h"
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

}  // namespace

void edit_path_value(ConfigFile& cfg, int index) {
  const keyword_entry& entry = cfg.row(index);
  for (;;) {
    edit_value_line(cfg, index, 1, 40, 260, SCROLL_SIDEWAYS);
    if (!entry.value) return;

    if (entry.type == KT_FILE) {
      if (name_exists(*entry.value)) {
        cfg.set_mark(index);
        return;
      }
      if (ask(FILE_NOT_FOUND_PROMPT) != 'y') return;
      cfg.clear_mark(index);
      continue;
    }

    std::string path = *entry.value;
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
