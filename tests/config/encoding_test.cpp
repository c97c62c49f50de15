// The configuration's encoding: a UTF-8 file or one in the node's code page is shown in
// the node's code page, and a value retyped is written back in the file's own encoding,
// the other lines byte for byte.
#include <string>

#include "base/codepage.h"
#include "base/locale_text.h"
#include "config_fixture.h"
#include "support/table_cases.h"

namespace zant::test {
namespace {

class ConfigEncoding : public ConfigTest {
 protected:
  void TearDown() override {
    set_node_codepage(CodePage::Cp437);
    ConfigTest::TearDown();
  }
};

TEST_F(ConfigEncoding, OneValueRetypedChangesOnlyItsLineInTheFilesEncoding) {
  struct Case {
    const char* name;
    CodePage node;
    std::string in;
    TextEncoding encoding;
    std::string shown;  // the System value in the cells
    std::string typed;  // the new Sysop value, in the cells
    std::string out;
  };
  const Case CASES[] = {
      {"UTF-8 on a CP437 node", CodePage::Cp437,
       "; node\r\nSystem Caf\xC3\xA9 Z\xC3\xBCrich\r\nSysop Jo\r\nHold out/\r\n", TextEncoding::Utf8,
       "Caf\x82 Z\x81rich", "J\x81rgen",
       "; node\r\nSystem Caf\xC3\xA9 Z\xC3\xBCrich\r\nSysop J\xC3\xBCrgen\r\nHold out/\r\n"},
      {"CP437 file", CodePage::Cp437, "; node\r\nSystem Caf\x82\r\nSysop Jo\r\nHold out/\r\n", TextEncoding::CodePage,
       "Caf\x82", "J\x81rgen", "; node\r\nSystem Caf\x82\r\nSysop J\x81rgen\r\nHold out/\r\n"},
      {"CP866 file on a CP866 node", CodePage::Cp866,
       "System \x91\xE2\xA0\xAD\xE6\xA8\xEF\nSysop Jo\n", TextEncoding::CodePage, "\x91\xE2\xA0\xAD\xE6\xA8\xEF",
       "\x88\xA2\xA0\xAD", "System \x91\xE2\xA0\xAD\xE6\xA8\xEF\nSysop \x88\xA2\xA0\xAD\n"},
      {"UTF-8 on a CP866 node", CodePage::Cp866, "System Станция\nSysop Jo\n", TextEncoding::Utf8,
       "\x91\xE2\xA0\xAD\xE6\xA8\xEF", "\x88\xA2\xA0\xAD", "System Станция\nSysop Иван\n"},
      {"ASCII file typed into", CodePage::Cp437, "System Lakeside\r\nSysop Jo\r\n", TextEncoding::CodePage,
       "Lakeside", "J\x81rgen", "System Lakeside\r\nSysop J\x81rgen\r\n"},
  };
  for_each_case(CASES, [&](const auto& c) {
    set_node_codepage(c.node);
    read_text(c.in);
    EXPECT_EQ(cfg_.encoding(), c.encoding);
    ASSERT_NE(value(KW_SYSTEM), nullptr);
    EXPECT_EQ(std::string(value(KW_SYSTEM)), c.shown);
    EXPECT_TRUE(cfg_.shown_exactly(KW_SYSTEM));
    set_keyword_value(KW_SYSOP, c.typed);
    EXPECT_EQ(config_text(), c.out);
    // Written and read again, the file is the same and shows the same.
    ASSERT_TRUE(write_config());
    EXPECT_EQ(dir_.read("in.cfg"), c.out);
    read_text(dir_.read("in.cfg"));
    EXPECT_EQ(std::string(value(KW_SYSOP)), c.typed);
  });
}

TEST_F(ConfigEncoding, ValuesTheCodePageCannotShowAreKeptAsTheFileHasThem) {
  set_locale_charset(true);
  read_text("System Станция Иван\r\nSysop Jürgen\r\nDial 1-555 Иван\r\nHold ausgänge/\r\n");
  EXPECT_EQ(std::string(value(KW_SYSTEM)), "??????? ????");
  EXPECT_FALSE(cfg_.shown_exactly(KW_SYSTEM));
  EXPECT_TRUE(cfg_.shown_exactly(KW_SYSOP));
  EXPECT_EQ(cfg_.unshowable_notice(KW_SYSTEM),
            "System holds characters this screen cannot show; start zant with --codepage 866 or edit the line by hand");
  ASSERT_EQ(cfg_.list(KW_DIAL).size(), 1U);
  EXPECT_FALSE(cfg_.list(KW_DIAL)[0].shown_exactly());
  EXPECT_EQ(cfg_.list(KW_DIAL)[0].text, "1-555 ????");
  // The disk and the standard streams get the file's characters.
  EXPECT_EQ(cfg_.locale_value(KW_SYSTEM), "Станция Иван");
  EXPECT_EQ(cfg_.locale_text(cfg_.list(KW_DIAL)[0]), "1-555 Иван");
  EXPECT_EQ(cfg_.locale_value(KW_HOLD), "ausgänge/");
  // Another value changed: the lines the screen cannot show stay byte for byte.
  set_keyword_value(KW_SYSOP, "Jo");
  EXPECT_EQ(config_text(), "System Станция Иван\r\nSysop Jo\r\nDial 1-555 Иван\r\nHold ausgänge/\r\n");
  // A value set anew is exact again.
  set_keyword_value(KW_SYSTEM, "Lakeside");
  EXPECT_TRUE(cfg_.shown_exactly(KW_SYSTEM));
  // The picture of LF (◙) is no line feed in the value: it is shown as '?' and kept.
  read_text("System a\xE2\x97\x99" "b \xC3\xBC\r\nSysop Jo\r\n");
  EXPECT_EQ(std::string(value(KW_SYSTEM)), "a?b \x81");
  EXPECT_FALSE(cfg_.shown_exactly(KW_SYSTEM));
  set_keyword_value(KW_SYSOP, "Ann");
  EXPECT_EQ(config_text(), "System a\xE2\x97\x99" "b \xC3\xBC\r\nSysop Ann\r\n");
  // Characters no code page of zant has: the notice names none.
  read_text("System \xE2\x82\xAC and \xCE\xA9\r\n");
  EXPECT_EQ(cfg_.unshowable_notice(KW_SYSTEM), "System holds characters this screen cannot show; edit the line by hand");
}

}  // namespace
}  // namespace zant::test
