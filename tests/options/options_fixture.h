#pragma once
// A fresh configuration (binkley.cfg, not on the disk yet), the program's colours, no help file, an in-memory disk and a key
// queue for every options-editor test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "dialog/colors.h"
#include "dialog/help.h"
#include "base/disk.h"
#include "config/config_file.h"
#include "config/keywords.h"
#include "support/memory_disk.h"
#include "support/queue_backend.h"
#include "support/screen_text.h"
#include "kit/screen.h"

namespace zant::test {

// A key that is never delivered: where it stands in a script, the screen is kept in snaps.
inline constexpr const char* SNAP = "<k-0-254>";

class SnapBackend : public QueueBackend {
 public:
  bool next_key(KeyEvent& key) override {
    for (;;) {
      if (!QueueBackend::next_key(key)) return false;
      if (key != KeyEvent{0, 254}) return true;
      snaps.push_back(last_screen);
    }
  }
  std::vector<ScreenImage> snaps;
};

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Program program;
    parse_command_line({}, program);
    apply_look(program);
    help_file_path.clear();
    set_program_disk(&disk);
    reset();
    set_config_notice([](const char*) { return 0; });
    // Every test starts on a blank screen, whatever the one before drew.
    cursor_move(0, 0);
    screen_put_char(7, 0, ' ', SCREEN_CELLS);
  }
  void TearDown() override {
    set_program_disk(nullptr);
    set_config_notice(nullptr);
    clear_pending_config_notices();
  }

  // A fresh configuration read from binkley.cfg on the test's disk (as the program starts
  // without one when the file is not there yet); the reader's notice is not kept.
  void reset() {
    cfg.read_config(disk, "binkley.cfg");
    clear_pending_config_notices();
  }
  // A keyword as the reader leaves it: the value (null for a flag) and the mark.
  void set(int row, const char* text = nullptr) {
    if (text != nullptr) cfg.set_keyword_value(row, text);
    cfg.set_mark(row);
  }
  void keys(const char* script) { backend.push_script(script); }
  std::string value_text(int row) const {
    const std::string* value = cfg.value(row);
    return value != nullptr ? *value : "(none)";
  }
  // Part of a row of the last snap.
  std::string snap_glyphs(int row, int col, int len) const {
    return backend.snaps.empty() ? std::string() : test::row_glyphs(backend.snaps.back(), row, col, len);
  }
  std::string snap_attrs(int row, int col, int len) const {
    return backend.snaps.empty() ? std::string() : test::row_attrs(backend.snaps.back(), row, col, len);
  }

  MemoryDisk disk;
  SnapBackend backend;
  ConfigFile cfg;
};

}  // namespace zant::test
