// Feeds arbitrary bytes to the configuration reader as a file, writes the table back, and
// reads and writes the result again. Checked: no crash, no leak, the table's invariants
// after every read (values and entries without line breaks among them), the file on disk is
// exactly the text the table gives with every line ended by CR LF and no other CR or LF,
// and from the second round on reading and writing changes nothing.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "config/config_file.h"
#include "base/disk.h"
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

void check_table() {
  for (int row = 0; row < KEYWORD_TABLE_ROWS; ++row) {
    const keyword_entry& entry = keyword_table[static_cast<std::size_t>(row)];
    check(std::strlen(entry.name) == NAME_FIELD_WIDTH, "name field keeps its width");
    if (row >= KEYWORD_COUNT) {
      check(entry.value == nullptr, "special rows get no value");
      continue;
    }
    if (entry.type == KT_FLAG) check(entry.value == nullptr, "a flag has no value");
    if (entry.value) check(!std::strpbrk(entry.value, "\r\n"), "a value is one line");
    if (char** list = list_store(row)) {
      int count = 0;
      while (count < LIST_MAX && list[count]) ++count;
      for (int i = count; i < LIST_MAX; ++i) check(list[i] == nullptr, "list without gaps");
      for (int i = 0; i < count; ++i) check(!std::strpbrk(list[i], "\r\n"), "an entry is one line");
      check(keyword_marked(row) == (count > 0), "list marked exactly when not empty");
      check(count == 0 ? entry.value == nullptr : list_last_index(row) == count - 1,
            "list value is the last index");
    } else if (entry.type != KT_FLAG) {
      check(keyword_marked(row) == (entry.value != nullptr), "value row marked with its value");
    }
  }
}

// One round: read the file, check the table, write it to out.
std::string round_trip(const std::string& in, const std::string& out) {
  reset_keyword_table();
  check(read_config(in), "the file is readable");
  check_table();
  check(write_config(out), "the file is written");
  const std::string written = slurp(out);
  std::string expected;
  for (char c : config_text()) {
    if (c == '\n') expected += '\r';
    expected += c;
  }
  check(written == expected, "the file holds the table's text");
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] == '\r') check(i + 1 < written.size() && written[i + 1] == '\n', "CR only in CR LF");
    if (written[i] == '\n') check(i > 0 && written[i - 1] == '\r', "LF only in CR LF");
  }
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuickDisk disk;
  set_program_disk(&disk);
  const std::string dir = work_dir();
  {
    std::ofstream in(dir + "/in.cfg", std::ios::binary | std::ios::trunc);
    in.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  round_trip(dir + "/in.cfg", dir + "/one.cfg");
  const std::string second = round_trip(dir + "/one.cfg", dir + "/two.cfg");
  const std::string third = round_trip(dir + "/two.cfg", dir + "/three.cfg");
  check(second == third, "reading and writing again changes nothing");
  reset_keyword_table();
  clear_pending_config_notices();
  return 0;
}
