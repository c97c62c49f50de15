#pragma once
// Shared pieces of the configuration tests: a scratch directory and a fixture that starts
// every test from the table as built, with no notice hook and the real disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "base/disk.h"
#include "config/keywords.h"

namespace zant::test {

// A directory of its own under the system's temporary directory, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zant-config-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool exists(const std::string& name) const {
    struct ::stat st{};
    return ::lstat(file(name).c_str(), &st) == 0;
  }
  // Names in the directory, sorted.
  std::set<std::string> names() const {
    std::set<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      result.insert(entry.path().filename().string());
    return result;
  }

 private:
  std::string path_;
};

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }

  void reset() {
    cfg_ = ConfigFile();
    clear_pending_config_notices();
    set_config_notice(nullptr);
    set_program_disk(nullptr);
  }

  // Reads text as the configuration file.
  void read_text(const std::string& text) {
    dir_.write("in.cfg", text);
    ASSERT_TRUE(read_config(dir_.file("in.cfg")));
  }

  bool read_config(const std::string& name) { return cfg_.read_config(program_disk(), name); }
  // True when the file holds the table afterwards (saved, or nothing to save).
  bool write_config() {
    const SaveOutcome outcome = cfg_.write_config(program_disk());
    return outcome.status == SaveStatus::Saved || outcome.status == SaveStatus::Unchanged;
  }
  std::string config_text() const { return cfg_.config_text(); }

  void set_mark(int row) { cfg_.set_mark(row); }
  void clear_mark(int row) { cfg_.clear_mark(row); }
  bool keyword_marked(int row) const { return cfg_.keyword_marked(row); }
  void set_keyword_value(int row, const std::string& text) { cfg_.set_keyword_value(row, text); }
  // The row's value, or null.
  const char* value(int row) const {
    const std::string* v = cfg_.value(row);
    return v != nullptr ? v->c_str() : nullptr;
  }

  // Rows that carry a check mark, 0 to 116.
  std::set<int> marked_rows() const {
    std::set<int> rows;
    for (int row = 0; row < KEYWORD_TABLE_ROWS; ++row)
      if (cfg_.keyword_marked(row)) rows.insert(row);
    return rows;
  }

  std::vector<std::string> entries(int row) const {
    std::vector<std::string> result;
    for (const ListEntry& e : cfg_.list(row)) result.push_back(e.text);
    return result;
  }

  // Installs a hook that records every notice and answers with Enter.
  void collect_notices() {
    set_config_notice([this](const char* text) {
      shown_.emplace_back(text);
      return 13;
    });
  }

  ConfigFile cfg_;
  TempDir dir_;
  std::vector<std::string> shown_;
};

}  // namespace zant::test
