// Feeds arbitrary bytes to the configuration reader as a file and checks the two promises
// of a save on every input:
//  - saved with no change, nothing is written (the file and the absence of a .bak stay);
//  - with one edit (chosen from the input), the saved bytes read back to the edited table,
//    and every line no row took is still there, in order.
// Also checked: no crash, no leak, and the table's invariants after every read (values and
// entries without line breaks, list marks and counts in step with the entries).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/disk.h"
#include "config/config_file.h"
#include "config/keywords.h"

namespace {

using namespace zant;

// fsync on every run would make the fuzzer crawl; the rest of the save is the real one.
class QuickDisk : public RealDiskInterface {
 public:
  int fsync(int) override { return 0; }
  int sync_directory(const std::string&) override { return 0; }
};

const std::string& work_dir() {
  static const std::string dir = [] {
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/zant-config-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    // The string itself is gone by the time exit handlers run; keep a copy for them.
    static char removed_at_exit[4096];
    std::snprintf(removed_at_exit, sizeof removed_at_exit, "%s", pattern.c_str());
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(removed_at_exit, error);
    });
    return pattern;
  }();
  return dir;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "config_fuzz: %s\n", what);
    std::abort();
  }
}

void check_table(const ConfigFile& cfg) {
  for (int row = 0; row < KEYWORD_TABLE_ROWS; ++row) {
    const keyword_entry& entry = cfg.row(row);
    check(std::strlen(entry.name) == NAME_FIELD_WIDTH, "name field keeps its width");
    if (row >= KEYWORD_COUNT) {
      check(!entry.value, "special rows get no value");
      continue;
    }
    if (entry.type == KT_FLAG) check(!entry.value, "a flag has no value");
    if (entry.value) check(entry.value->find_first_of("\r\n") == std::string::npos, "a value is one line");
    if (is_list_keyword(row)) {
      const auto& list = cfg.list(row);
      check(list.size() <= static_cast<std::size_t>(LIST_MAX), "a list holds at most ten");
      for (const ListEntry& e : list) check(e.text.find_first_of("\r\n") == std::string::npos, "an entry is one line");
      check(cfg.keyword_marked(row) == !list.empty(), "list marked exactly when not empty");
      check(list.empty() ? !entry.value : *entry.value == std::to_string(list.size() - 1),
            "list value is the last index");
    } else if (entry.type != KT_FLAG) {
      check(cfg.keyword_marked(row) == entry.value.has_value(), "value row marked with its value");
    }
  }
}

// The lines of the file no row took (comments, unknown keywords, lines beyond a list's
// tenth), in file order.
std::vector<std::string> lines_nobody_took(const ConfigFile& cfg) {
  std::set<int> taken;
  for (int row = 0; row < KEYWORD_COUNT; ++row) {
    for (const int line : cfg.keyword_lines(row)) taken.insert(line);
    for (const ListEntry& e : cfg.list(row)) taken.insert(e.line);
  }
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < cfg.line_count(); ++i)
    if (!taken.count(static_cast<int>(i))) lines.emplace_back(cfg.line_text(i));
  return lines;
}

std::uint64_t hash_of(const std::uint8_t* data, std::size_t size) {
  std::uint64_t h = 1469598103934665603ULL;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ULL;
  return h;
}

// One edit an editor could make, with a text that reads back as itself. Returns false when
// the saved file cannot read back to the table by design (an Event line removed while
// earlier ones stay, a list entry removed with lines beyond the tenth waiting).
bool edit(ConfigFile& cfg, std::uint64_t h) {
  const int row = static_cast<int>(h % KEYWORD_COUNT);
  const int kind = static_cast<int>((h >> 8) % 3);
  const std::string text = "v" + std::to_string((h >> 16) % 100000);
  const keyword_entry& entry = cfg.row(row);
  if (entry.type == KT_FLAG) {
    cfg.toggle_mark(row);
    return true;
  }
  if (is_list_keyword(row)) {
    const int size = static_cast<int>(cfg.list(row).size());
    if (kind == 0 || size == 0) {
      cfg.add_list_entry(row, text);
    } else if (kind == 1) {
      cfg.set_list_entry(row, static_cast<int>((h >> 40) % static_cast<std::uint64_t>(size)), text);
    } else {
      cfg.erase_list_entry(row, static_cast<int>((h >> 40) % static_cast<std::uint64_t>(size)));
      return size < LIST_MAX;
    }
    return true;
  }
  if (kind == 2 && cfg.keyword_marked(row)) {
    cfg.clear_keyword_value(row);
    cfg.clear_mark(row);
    return !is_multi_value_keyword(row) || cfg.keyword_lines(row).size() < 2;
  }
  cfg.set_keyword_value(row, text);
  cfg.set_mark(row);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuickDisk disk;
  const std::string dir = work_dir();
  const std::string path = dir + "/binkley.cfg";
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::filesystem::remove(path + ".bak");
  {
    std::ofstream in(path, std::ios::binary | std::ios::trunc);
    in << input;
  }

  ConfigFile cfg;
  check(cfg.read_config(disk, path), "the file is readable");
  check_table(cfg);
  check(cfg.config_text() == input, "the text of a file read is the file");
  // Promise one: no change, nothing written.
  check(cfg.write_config(disk).status == SaveStatus::Unchanged, "an unchanged table is not saved");
  check(slurp(path) == input, "an unchanged file keeps its bytes");
  check(!std::filesystem::exists(path + ".bak"), "an unchanged file gets no backup");

  // Promise two: one edit, saved, reads back to the edited table; the lines nobody took stay.
  const std::vector<std::string> kept = lines_nobody_took(cfg);
  const bool reads_back = edit(cfg, hash_of(data, size));
  const SaveOutcome outcome = cfg.write_config(disk);
  check(outcome.status == SaveStatus::Saved || outcome.status == SaveStatus::Unchanged, "the edit is saved");
  const std::string saved = slurp(path);
  check(saved == cfg.config_text(), "the file holds what the table gives");
  check(cfg.write_config(disk).status == SaveStatus::Unchanged, "the file as written is the file as read");

  ConfigFile again;
  check(again.read_config(disk, path), "the saved file is readable");
  check_table(again);
  // A file's encoding is decided by its bytes when it is read: an edit that removed the
  // only line that was no UTF-8 leaves a UTF-8 file, whose values then read otherwise.
  if (reads_back && again.encoding() == cfg.encoding()) {
    for (int row = 0; row < KEYWORD_COUNT; ++row) {
      check(again.keyword_marked(row) == cfg.keyword_marked(row), "marks read back");
      if (cfg.row(row).type != KT_FLAG && cfg.keyword_marked(row))
        check(again.row(row).value == cfg.row(row).value, "values read back");
      const auto& a = again.list(row);
      const auto& b = cfg.list(row);
      check(a.size() == b.size(), "lists read back");
      for (std::size_t i = 0; i < a.size(); ++i) check(a[i].text == b[i].text, "entries read back");
    }
  }
  // Every line nobody took, in order, among the saved file's lines.
  std::size_t next = 0;
  for (std::size_t i = 0; i < again.line_count() && next < kept.size(); ++i)
    if (again.line_text(i) == kept[next]) ++next;
  check(next == kept.size(), "the lines nobody took are kept, in order");
  clear_pending_config_notices();
  return 0;
}
