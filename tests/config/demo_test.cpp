/*
 * Reads the demo configuration from the source tree through the ConfigTest fixture and checks what
 * lands in the table, that an unchanged save writes nothing, and that one new value alters one
 * line. The saving tests work on a copy in the fixture's directory, so the demo in the source tree
 * is not written.
 */
#include <sstream>
#include <string>

#include "config_fixture.h"

namespace zant::test {
namespace {

using DemoConfiguration = ConfigTest;

const std::string DEMO_FILE = std::string(ZANT_SOURCE_DIR) + "/demo/binkley.cfg";

// Binary mode hands the bytes over untranslated; the byte-for-byte comparisons below rest on that.
std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(DemoConfiguration, ReadsAsANodeWithItsListsAndPaths) {
  ASSERT_TRUE(read_config(DEMO_FILE));
  EXPECT_TRUE(pending_config_notices().empty());
  EXPECT_EQ(entries(KW_ADDRESS),
            (std::vector<std::string>{"2:250/10", "2:250/10.1", "21:3/104@othernet"}));
  EXPECT_EQ(entries(KW_DIAL).size(), 3u);
  EXPECT_EQ(entries(KW_PROTOCOL).size(), 2u);
  EXPECT_STREQ(value(KW_HOLD), "outbound/");
  EXPECT_STREQ(value(KW_NETFILE), "inbound/");
  EXPECT_TRUE(keyword_marked(ROW_COLORS_VESTREL));
  EXPECT_FALSE(keyword_marked(ROW_MULTITASKING));
}

// Saved unchanged, the demo stays byte for byte what it is, comments, keywords this
// program does not know and order included; a save writes nothing at all.
TEST_F(DemoConfiguration, SavedUnchangedItIsByteIdenticalAndNotWritten) {
  dir_.write("binkley.cfg", read_whole(DEMO_FILE));
  ASSERT_TRUE(read_config(dir_.file("binkley.cfg")));
  EXPECT_EQ(config_text(), read_whole(DEMO_FILE));
  EXPECT_FALSE(cfg_.changed());
  EXPECT_EQ(cfg_.write_config(program_disk()).status, SaveStatus::Unchanged);
  EXPECT_EQ(dir_.names(), std::set<std::string>{"binkley.cfg"});
}

// One value changed: exactly that line differs.
TEST_F(DemoConfiguration, ChangingTheSysopChangesThatLineOnly) {
  dir_.write("binkley.cfg", read_whole(DEMO_FILE));
  ASSERT_TRUE(read_config(dir_.file("binkley.cfg")));
  set_keyword_value(KW_SYSOP, "Jane Doe");
  ASSERT_EQ(cfg_.write_config(program_disk()).status, SaveStatus::Saved);
  std::string expected = read_whole(DEMO_FILE);
  // The leading newline ties the match to the start of a line and + 1 steps over it. The replaced
  // range stops before the CR, so the line end stays as the demo has it.
  const std::size_t at = expected.find("\nSysop ") + 1;
  expected.replace(at, expected.find('\r', at) - at, "Sysop Jane Doe");
  EXPECT_EQ(dir_.read("binkley.cfg"), expected);
  EXPECT_EQ(dir_.read("binkley.cfg.bak"), read_whole(DEMO_FILE));
}

}  // namespace
}  // namespace zant::test
