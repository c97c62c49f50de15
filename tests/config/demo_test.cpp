#include <sstream>
#include <string>

#include "config_fixture.h"

namespace zant::test {
namespace {

using DemoConfiguration = ConfigTest;

const std::string DEMO_FILE = std::string(ZANT_SOURCE_DIR) + "/demo/binkley.cfg";

TEST_F(DemoConfiguration, ReadsAsANodeWithItsListsAndPaths) {
  ASSERT_TRUE(read_config(DEMO_FILE));
  EXPECT_TRUE(pending_config_notices().empty());
  EXPECT_EQ(entries(KW_ADDRESS),
            (std::vector<std::string>{"2:250/10", "2:250/10.1", "21:3/104@othernet"}));
  EXPECT_EQ(entries(KW_DIAL).size(), 3u);
  EXPECT_EQ(entries(KW_PROTOCOL).size(), 2u);
  EXPECT_STREQ(keyword_table[KW_HOLD].value, "outbound/");
  EXPECT_STREQ(keyword_table[KW_NETFILE].value, "inbound/");
  EXPECT_TRUE(keyword_marked(ROW_COLORS_VESTREL));
  EXPECT_FALSE(keyword_marked(ROW_MULTITASKING));
}

// The demo is written as the program writes: saving it unchanged drops only the comments
// and the keywords this program does not know, and every other line comes out as it was.
TEST_F(DemoConfiguration, SavingDropsOnlyCommentsAndUnknownKeywords) {
  std::ifstream in(DEMO_FILE, std::ios::binary);
  std::set<std::string> demo_lines;
  for (std::string line; std::getline(in, line);) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << "CR LF line ends";
    line.pop_back();
    if (line[0] != ';' && line.rfind("Domain ", 0) != 0 && line != "NoEMSI") demo_lines.insert(line);
  }
  ASSERT_TRUE(read_config(DEMO_FILE));
  std::set<std::string> written_lines;
  std::istringstream written(config_text());
  for (std::string line; std::getline(written, line);) written_lines.insert(line);
  EXPECT_EQ(written_lines, demo_lines);
}

}  // namespace
}  // namespace zant::test
