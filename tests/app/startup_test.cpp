/*
 * Checks the way from the argument list to a set-up program: extract_long_options takes its
 * options out of the list, parse_command_line reads the remaining switches into a Program, and
 * choose_codepage settles the code page from the option or the environment. The help file search
 * runs against real temporary directories, and join_path is checked on its own.
 * extract_long_options changes the vector it is given, so the tests pass a local one and then look
 * at what is left in it. The node's code page outlives a test, which is why the test that changes
 * it sets CP437 again at the end.
 */
#include "app/startup.h"
#include "base/codepage.h"
#include "base/path.h"
#include "dialog/colors.h"
#include "dialog/help.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace zant {
namespace {

// config and mono count only in rows whose result is Run; the other rows leave them empty and
// false.
struct CommandLineCase {
  std::vector<std::string> args;
  ParseResult result;
  std::string config;
  bool mono;
};

TEST(CommandLine, SwitchesAsTheTableSays) {
  const CommandLineCase cases[] = {
      {{}, ParseResult::Run, "binkley.cfg", false},
      {{"/c", "other.cfg"}, ParseResult::Run, "other.cfg", false},
      {{"/C", "other.cfg"}, ParseResult::Run, "other.cfg", false},
      {{"-c", "a.cfg", "/c", "b.cfg"}, ParseResult::Run, "b.cfg", false},
      {{"/cfg", "x.cfg"}, ParseResult::Run, "x.cfg", false},
      {{"/m"}, ParseResult::Run, "binkley.cfg", true},
      {{"/M"}, ParseResult::Run, "binkley.cfg", true},
      {{"-m"}, ParseResult::Run, "binkley.cfg", true},
      {{"/mono"}, ParseResult::Run, "binkley.cfg", true},
      // The file name of /c is never examined as a switch.
      {{"/c", "/mail.cfg"}, ParseResult::Run, "/mail.cfg", false},
      {{"/c", "-m"}, ParseResult::Run, "-m", false},
      {{"m"}, ParseResult::Run, "binkley.cfg", false},
      {{"/x", "/"}, ParseResult::Run, "binkley.cfg", false},
      // /c as the last argument keeps the default name.
      {{"/c"}, ParseResult::Run, "binkley.cfg", false},
      {{"/?"}, ParseResult::Usage, "", false},
      {{"?"}, ParseResult::Usage, "", false},
      {{"/c", "x.cfg", "?"}, ParseResult::Usage, "", false},
      {{"a?b"}, ParseResult::Usage, "", false},
      // An absolute path is not a switch: its file is given with /c.
      {{"/mnt/fido/binkley.cfg"}, ParseResult::PathWithoutC, "", false},
      {{"/m", "/etc/zant/"}, ParseResult::PathWithoutC, "", false},
      {{"/mnt/fido/binkley.cfg", "/?"}, ParseResult::Usage, "", false},
      {{"/c", "/mnt/fido/binkley.cfg"}, ParseResult::Run, "/mnt/fido/binkley.cfg", false},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    Program program;
    // Emptied so that a default name found afterwards must have been put there by the parser, not
    // by Program's own initial value.
    program.config_file_name.clear();
    const ParseResult r = parse_command_line(c.args, program);
    EXPECT_EQ(r, c.result);
    if (r != ParseResult::Run) continue;
    EXPECT_EQ(program.config_file_name, c.config);
    // No row passes binkley.cfg itself through /c, so comparing the name is enough to tell the
    // default from a chosen file.
    EXPECT_EQ(program.config_file_is_default, c.config == "binkley.cfg");
    if (c.mono) {
      // Attribute bytes hold the background in the high digit and the foreground in the low one: 7
      // is light grey on black, 0x70 the reverse.
      EXPECT_EQ(program.colors, (std::array<std::uint16_t, 8>{7, 7, 7, 7, 0x70, 0x70, 0x70, 0x70}));
    } else {
      EXPECT_EQ(program.colors, (std::array<std::uint16_t, 8>{0x71, 0x17, 0x71, 0x67, 0x17, 0x71, 0x17, 0x76}));
    }
  }
}

TEST(CommandLine, UsageTextIsExact) {
  // The space before the first line break and the lack of a newline at the end are part of the
  // expected text.
  EXPECT_STREQ(USAGE_TEXT, "zant /c <cfg_file> /m \n\tc=configuration file\n\tm=monochrome display");
}

TEST(LongOptions, AreTakenOutBeforeTheSwitchParse) {
  // Two values contain a "?", which the switch parse would take as a request for the usage text if
  // they stayed in the list. The Run result below, and 0x71 instead of the monochrome 7, show that
  // they are gone.
  std::vector<std::string> args{"--keys", "/m?", "/c", "x.cfg", "--screen-out=/tmp/s", "--attrs-out", "a?"};
  LongOptions opts = extract_long_options(args);
  EXPECT_TRUE(opts.error.empty());
  EXPECT_EQ(opts.keys_file, "/m?");
  EXPECT_EQ(opts.screen_out, "/tmp/s");
  EXPECT_EQ(opts.attrs_out, "a?");
  EXPECT_EQ(args, (std::vector<std::string>{"/c", "x.cfg"}));
  Program program;
  EXPECT_EQ(parse_command_line(args, program), ParseResult::Run);
  EXPECT_EQ(program.colors[0], 0x71);
}

TEST(LongOptions, DoubleDashEndsThem) {
  // The "--" itself is removed and what follows stays untouched: --odd.cfg becomes the file name
  // of /c, and --help neither sets opts.help nor stops the switch parse.
  std::vector<std::string> args{"--keys", "k", "--", "/c", "--odd.cfg", "--help"};
  LongOptions opts = extract_long_options(args);
  EXPECT_TRUE(opts.error.empty());
  EXPECT_FALSE(opts.help);
  EXPECT_EQ(args, (std::vector<std::string>{"/c", "--odd.cfg", "--help"}));
  Program program;
  EXPECT_EQ(parse_command_line(args, program), ParseResult::Run);
  EXPECT_EQ(program.config_file_name, "--odd.cfg");
}

TEST(LongOptions, OnlyTheNameOfALongOptionAsksForTheUsageText) {
  struct Case {
    std::vector<std::string> args;
    bool usage;
  };
  // The "?" counts in an unknown name too, and an earlier mistake does not hide it: --bogus
  // followed by --? still asks for the usage text. A "?" in a value, whether after "=" or as the
  // next argument, does not count.
  const Case cases[] = {
      {{"--?"}, true},
      {{"--foo?"}, true},
      {{"--keys?", "k"}, true},
      {{"--bogus", "--?"}, true},
      {{"--keys", "a?b"}, false},
      {{"--keys=a?b"}, false},
      {{"--screen-out=*.?"}, false},
      {{"--", "--?"}, false},  // after --, the switch parse sees it (and finds the "?")
  };
  test::for_each_case(cases, [](const auto& c) { return c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""); }, [&](const auto& c) {
    std::vector<std::string> args = c.args;
    EXPECT_EQ(extract_long_options(args).usage, c.usage);
  });
}

TEST(LongOptions, HelpListsEveryLongOptionAndEndsInANewline) {
  const std::string help = LONG_HELP_TEXT;
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // help begins with the usage text.
  EXPECT_EQ(help.rfind(USAGE_TEXT, 0), 0u);
  for (const char* name : {"--help", "--version", "--keys FILE", "--screen-out FILE", "--attrs-out FILE",
                           "--frames-out FILE", "--codepage N"}) {
    // The line break, the two spaces and the space after the name make sure the option has a line
    // of its own and is not just mentioned in another one's description.
    EXPECT_NE(help.find(std::string("\n  ") + name + " "), std::string::npos) << name;
  }
  EXPECT_EQ(help.back(), '\n');
}

TEST(LongOptions, HelpVersionAndErrors) {
  std::vector<std::string> a{"--help"};
  EXPECT_TRUE(extract_long_options(a).help);
  std::vector<std::string> b{"--version"};
  EXPECT_TRUE(extract_long_options(b).version);
  std::vector<std::string> c{"--keys"};
  EXPECT_FALSE(extract_long_options(c).error.empty());
  std::vector<std::string> d{"--bogus"};
  EXPECT_FALSE(extract_long_options(d).error.empty());
}

// --codepage wins over ZANT_CODEPAGE; neither is CP437; a code page zant does not know is
// a mistake on the command line that names where it came from.
TEST(LongOptions, CodePageFromTheOptionOrTheEnvironment) {
  struct Case {
    std::vector<std::string> args;
    const char* env;
    CodePage page;
    const char* error;  // "" when none
  };
  // An empty ZANT_CODEPAGE counts as not set, and --codepage=866 beats an environment that says
  // 850. Rows with an error expect CP437, the page set before the call.
  const Case CASES[] = {
      {{}, nullptr, CodePage::Cp437, ""},
      {{}, "", CodePage::Cp437, ""},
      {{"--codepage", "850"}, nullptr, CodePage::Cp850, ""},
      {{"--codepage=866"}, "850", CodePage::Cp866, ""},
      {{}, "cp866", CodePage::Cp866, ""},
      {{"--codepage", "1251"}, nullptr, CodePage::Cp437, "--codepage 1251: no such code page (437, 850 or 866)"},
      {{}, "koi8", CodePage::Cp437, "ZANT_CODEPAGE koi8: no such code page (437, 850 or 866)"},
  };
  test::for_each_case(CASES, [](const auto& c) { return c.env != nullptr ? c.env : "(no ZANT_CODEPAGE)"; }, [&](const auto& c) {
    std::vector<std::string> args = c.args;
    const LongOptions opts = extract_long_options(args);
    ASSERT_TRUE(opts.error.empty()) << opts.error;
    EXPECT_TRUE(args.empty());
    // Each row starts from CP437, since the one before may have chosen another page: the cp866 row
    // stands right before the 1251 row, which expects CP437.
    set_node_codepage(CodePage::Cp437);
    std::string error;
    EXPECT_EQ(choose_codepage(opts.codepage, c.env, &error), *c.error == '\0');
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(node_codepage(), c.page);
  });
  // A missing value is already an error of the extraction, whereas an unknown page such as 1251
  // passes it and is refused by choose_codepage.
  std::vector<std::string> missing{"--codepage"};
  EXPECT_EQ(extract_long_options(missing).error, "option --codepage needs 437, 850 or 866");
  set_node_codepage(CodePage::Cp437);
}

// Builds a throwaway tree and makes its cwd the current directory, because the search looks there
// first. TearDown returns to the old directory before it removes the tree.
class HelpSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/zant-help-XXXXXX";
    root_ = ::mkdtemp(tmpl);
    ::getcwd(old_cwd_, sizeof old_cwd_);
    for (const char* d : {"cwd", "p1", "p2", "share"}) ::mkdir((root_ + "/" + d).c_str(), 0755);
    ::chdir((root_ + "/cwd").c_str());
  }
  void TearDown() override {
    ::chdir(old_cwd_);
    std::system(("rm -rf " + root_).c_str());
  }
  void touch(const std::string& rel) { std::ofstream(root_ + "/" + rel) << "x"; }
  std::string root_;
  char old_cwd_[4096]{};
};

// The files appear from the last place searched to the first, and none is removed, so each step
// shows that the new place wins over all those filled before it.
TEST_F(HelpSearch, CurrentDirectoryThenPathThenDataDirectory) {
  // p2 ends in a slash and p1 does not; the paths expected below have a single slash in both
  // cases.
  const std::string path_env = root_ + "/p1:" + root_ + "/p2/";
  const std::vector<std::string> extra{root_ + "/share"};
  EXPECT_EQ(find_help_file("ZANT.HLP", path_env, extra), "");
  touch("share/ZANT.HLP");
  EXPECT_EQ(find_help_file("ZANT.HLP", path_env, extra), root_ + "/share/ZANT.HLP");
  touch("p2/ZANT.HLP");
  EXPECT_EQ(find_help_file("ZANT.HLP", path_env, extra), root_ + "/p2/ZANT.HLP");
  // The result carries the name as it is spelled on the disk, not as it was asked for.
  touch("p1/zant.hlp");  // copied from DOS in lower case
  EXPECT_EQ(find_help_file("ZANT.HLP", path_env, extra), root_ + "/p1/zant.hlp");
  touch("cwd/ZANT.HLP");
  EXPECT_EQ(find_help_file("ZANT.HLP", path_env, extra), root_ + "/cwd/ZANT.HLP");
}

TEST(JoinPath, AddsTheSeparatorOnlyWhenMissing) {
  EXPECT_EQ(join_path("/usr/bin", "ZANT.HLP"), "/usr/bin/ZANT.HLP");
  EXPECT_EQ(join_path("/usr/bin/", "ZANT.HLP"), "/usr/bin/ZANT.HLP");
  // A trailing backslash counts as a separator too, so no slash is added after it.
  EXPECT_EQ(join_path("c:\\bink\\", "ZANT.HLP"), "c:\\bink\\ZANT.HLP");
  // An empty directory must give the bare name; with a separator it would point to the root
  // directory.
  EXPECT_EQ(join_path("", "ZANT.HLP"), "ZANT.HLP");
}

}  // namespace
}  // namespace zant
