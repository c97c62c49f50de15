#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "config/config_file.h"
#include "config/keywords.h"
#include "support/memory_disk.h"

namespace zant::test {
namespace {

class StartupConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_pending_config_notices();
    set_program_disk(&disk_);
  }
  void TearDown() override {
    set_program_disk(nullptr);
    clear_pending_config_notices();
    program_ = Program{};
  }
  MemoryDisk disk_;
  Program program_;
  ConfigFile& cfg_ = program_.config;
};

// Printed before the terminal is taken, and kept for the message window, which shows it
// before the main screen: printed alone it would vanish behind the alternate screen.
TEST_F(StartupConfig, FileThatCannotBeReadIsPrintedAndShown) {
  disk_.put("binkley.cfg", "Gong\r\n");
  program_.config_file_name = "binkly.cfg";
  program_.config_file_is_default = false;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(read_startup_config(program_));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "could not find config file\n");
  EXPECT_EQ(pending_config_notices(), std::vector<std::string>{"could not find config file"});
  EXPECT_EQ(cfg_.path(), "binkly.cfg");
}

TEST_F(StartupConfig, DefaultNameIsFoundInAnotherCaseAndReadQuietly) {
  disk_.put("BINKLEY.CFG", "Gong\r\n");
  program_.config_file_name = DEFAULT_CONFIG_FILE_NAME;
  program_.config_file_is_default = true;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(read_startup_config(program_));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(pending_config_notices().empty());
  EXPECT_TRUE(cfg_.keyword_marked(KW_GONG));
  EXPECT_EQ(program_.config_file_name, "BINKLEY.CFG");
  EXPECT_EQ(cfg_.path(), "BINKLEY.CFG");  // the file a save then writes
}

}  // namespace
}  // namespace zant::test
