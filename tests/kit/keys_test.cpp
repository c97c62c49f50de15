/*
 * Checks the text form of keystrokes in both directions. A script is parsed to a list of key
 * events, each a character code and a scan code, and a single key is printed as a name that must
 * parse back to it. Case tables drive the tests of names and text, and a loop over all 65536 pairs
 * covers the rest. Text outside ASCII depends on the node's code page, so the test that switches
 * it also switches it back.
 */
#include "kit/keys.h"

#include <gtest/gtest.h>

#include "base/codepage.h"
#include "support/table_cases.h"

#include <string>
#include <vector>

namespace zant {
namespace {

struct NameCase {
  const char* name;
  KeyEvent key;
};

// A key without a character has code 0, so the scan code alone tells <up> {0, 72} from <down> {0,
// 80}. The g- names share those scan codes and differ by code 224. <k-97-0> spells a pair in
// numbers: plain a already means {97, 30}, so the letter with scan code 0 needs another name.
constexpr NameCase NAMES[] = {
    {"<esc>", {27, 1}},      {"<ret>", {13, 28}},       {"<kp-ret>", {13, 224}},   {"<tab>", {9, 15}},
    {"<s-tab>", {0, 15}},    {"<bs>", {8, 14}},         {"<space>", {' ', 57}},    {"<lt>", {'<', 51}},
    {"<f1>", {0, 59}},       {"<f10>", {0, 68}},        {"<f11>", {0, 133}},       {"<f12>", {0, 134}},
    {"<s-f1>", {0, 84}},     {"<s-f10>", {0, 93}},      {"<c-f1>", {0, 94}},       {"<c-f10>", {0, 103}},
    {"<a-f1>", {0, 104}},    {"<a-f10>", {0, 113}},     {"<home>", {0, 71}},       {"<end>", {0, 79}},
    {"<up>", {0, 72}},       {"<down>", {0, 80}},       {"<left>", {0, 75}},       {"<right>", {0, 77}},
    {"<pgup>", {0, 73}},     {"<pgdn>", {0, 81}},       {"<ins>", {0, 82}},        {"<del>", {0, 83}},
    {"<c-left>", {0, 115}},  {"<c-right>", {0, 116}},   {"<c-end>", {0, 117}},     {"<c-home>", {0, 119}},
    {"<c-pgup>", {0, 132}},  {"<c-pgdn>", {0, 118}},    {"<kp-minus>", {'-', 74}}, {"<kp-plus>", {'+', 78}},
    {"<g-up>", {224, 72}},   {"<g-down>", {224, 80}},   {"<g-left>", {224, 75}},   {"<g-right>", {224, 77}},
    {"<g-home>", {224, 71}}, {"<g-end>", {224, 79}},    {"<g-pgup>", {224, 73}},   {"<g-pgdn>", {224, 81}},
    {"<g-ins>", {224, 82}},  {"<g-del>", {224, 83}},    {"<c-a>", {1, 30}},        {"<c-l>", {12, 38}},
    {"<c-z>", {26, 44}},     {"<a-a>", {0, 30}},        {"<a-x>", {0, 45}},        {"<a-1>", {0, 120}},
    {"<a-9>", {0, 128}},     {"<a-0>", {0, 129}},       {"a", {'a', 30}},          {"b", {'b', 48}},
    {"m", {'m', 50}},        {"q", {'q', 16}},          {"Q", {'Q', 16}},          {"-", {'-', 12}},
    {"+", {'+', 13}},        {"=", {'=', 13}},          {"1", {'1', 2}},           {"0", {'0', 11}},
    {"/", {'/', 53}},        {">", {'>', 52}},          {"<k-97-0>", {'a', 0}},    {"<k-0-200>", {0, 200}},
};

TEST(KeyNames, EveryNameParsesToItsKeyAndPrintsBack) {
  test::for_each_case(NAMES, [&](const auto& c) {
    std::string error;
    auto keys = parse_key_script(c.name, &error);
    ASSERT_TRUE(keys) << error;
    ASSERT_EQ(keys->size(), 1u);
    EXPECT_EQ((*keys)[0], c.key);
    EXPECT_EQ(key_name(c.key), c.name);
  });
}

TEST(KeyNames, EveryKeyEventSurvivesARoundTrip) {
  // The counters are int because an 8-bit counter could never reach 256 and the loop would not
  // end.
  for (int ch = 0; ch < 256; ++ch)
    for (int scan = 0; scan < 256; scan += 1) {
      const KeyEvent key{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)};
      auto back = parse_key_script(key_name(key));
      ASSERT_TRUE(back) << key_name(key);
      ASSERT_EQ(back->size(), 1u) << key_name(key);
      ASSERT_EQ((*back)[0], key) << key_name(key);
    }
}

// CR and LF give no key, so Enter has to be written <ret>, while the space after the last line end
// is a key.
TEST(KeyScript, LineEndsAreIgnoredAndPlainBytesAreKeys) {
  auto keys = parse_key_script("ab\r\n<ret>\n c");
  ASSERT_TRUE(keys);
  EXPECT_EQ(*keys, (std::vector<KeyEvent>{{'a', 30}, {'b', 48}, {13, 28}, {' ', 57}, {'c', 46}}));
}

TEST(KeyScript, Utf8CharactersAreTheirCp437Keys) {
  struct Case {
    const char* script;
    std::vector<KeyEvent> keys;
  };
  // A character the code page lacks gives one REFUSED entry, not one per byte. The picture of code
  // 1 and the cut-off sequence fall back to their raw bytes.
  const Case cases[] = {
      {"J\xC3\xBCrgen", {{'J', 36}, {0x81, 0}, {'r', 19}, {'g', 34}, {'e', 18}, {'n', 49}}},  // "Jürgen"
      {"\xE2\x95\x94\xC2\xA0", {{0xC9, 0}, {0xFF, 0}}},             // box corner, no-break space
      {"\x81\x84", {{0x81, 0}, {0x84, 0}}},                          // CP437 bytes as they stand
      {"\xE2\x82\xAC", {keys::REFUSED}},                             // the euro sign: no CP437 key
      {"\xE2\x98\xBA", {{0xE2, 0}, {0x98, 0}, {0xBA, 0}}},          // the picture of code 1 is not Ctrl-A
      {"\xC3", {{0xC3, 0}}},                                       // a cut-off sequence
  };
  test::for_each_case(cases, [](const auto& c) { return c.script; }, [&](const auto& c) {
    auto keys = parse_key_script(c.script);
    ASSERT_TRUE(keys);
    EXPECT_EQ(*keys, c.keys);
  });
}

// On a CP866 node the same script types Cyrillic, and the umlaut CP866 lacks is refused.
TEST(KeyScript, Utf8CharactersAreKeysOfTheNodesCodePage) {
  set_node_codepage(CodePage::Cp866);
  const auto keys = parse_key_script("\xD0\x98\xD0\xB2\xC3\xBC\xE2\x95\x94");  // "Ивü╔"
  // Set back before the first assertion, because a failing ASSERT returns at once and would leave
  // CP866 in force for later tests.
  set_node_codepage(CodePage::Cp437);
  ASSERT_TRUE(keys);
  EXPECT_EQ(*keys, (std::vector<KeyEvent>{{0x88, 0}, {0xA2, 0}, keys::REFUSED, {0xC9, 0}}));
}

TEST(KeyScript, UnknownOrUnterminatedNamesAreErrors) {
  std::string error;
  EXPECT_FALSE(parse_key_script("a<bogus>", &error));
  EXPECT_NE(error.find("bogus"), std::string::npos);
  // A name needs its closing bracket, and the numeric form needs both parts, each within a byte:
  // 300 is over 255.
  EXPECT_FALSE(parse_key_script("a<esc", &error));
  EXPECT_FALSE(parse_key_script("<k-1>", &error));
  EXPECT_FALSE(parse_key_script("<k-300-1>", &error));
}

TEST(KeyCodes, ScanCodesForCharactersAndAltKeys) {
  EXPECT_EQ(scan_code_for_char(13), 28);
  EXPECT_EQ(scan_code_for_char(27), 1);
  EXPECT_EQ(scan_code_for_char(8), 14);
  EXPECT_EQ(scan_code_for_char(9), 15);
  EXPECT_EQ(scan_code_for_char(12), 38);
  EXPECT_EQ(scan_code_for_char('Z'), 44);
  EXPECT_EQ(scan_code_for_char(200), 0);
  EXPECT_EQ(alt_scan_code('X'), 45);
  // Alt digits count up from 120 for 1, so 5 gives 120 + 4 = 124, and 0 follows 9 at 129.
  EXPECT_EQ(alt_scan_code('5'), 124);
  EXPECT_EQ(alt_scan_code('0'), 129);
  EXPECT_EQ(alt_scan_code('!'), 0);
}

}  // namespace
}  // namespace zant
