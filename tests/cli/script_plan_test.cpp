/*
 * Checks how a command line for scripts becomes a plan. First extract_long_options takes the long
 * options out of the argument list and keeps them in order, then plan_script_commands turns them
 * and the remaining arguments into commands, settings for the whole call or one error text. The
 * steps cannot be swapped, since the second works on the list the first has shortened. The last
 * test covers how json_string quotes and escapes text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "cli/script_commands.h"
#include "support/table_cases.h"

namespace zant {
namespace {

// Takes its own copy of the arguments, because the extraction changes the list. An error from the
// extraction fails the test here, so the error callers compare is the one from the planning step.
ScriptPlan plan_of(std::vector<std::string> args) {
  const LongOptions opts = extract_long_options(args);
  EXPECT_EQ(opts.error, "");
  return plan_script_commands(opts.script, args);
}

TEST(ScriptOptions, TakenOutBeforeTheDosParseInOrder) {
  std::vector<std::string> args{"/c", "x.cfg", "--poll", "250/1", "--request=a?b", "--from", "/m",
                                "--list", "--", "--poll"};
  const LongOptions opts = extract_long_options(args);
  ASSERT_EQ(opts.error, "");
  EXPECT_FALSE(opts.usage);  // a "?" in a value is a wildcard, never the usage question
  // Only the options before "--" count. A value may be the next argument or follow an equals sign,
  // and one that begins with a slash is still taken as the value.
  ASSERT_EQ(opts.script.size(), 4u);
  EXPECT_EQ(opts.script[0].name, "--poll");
  EXPECT_EQ(opts.script[0].value, "250/1");
  EXPECT_EQ(opts.script[1].value, "a?b");
  EXPECT_EQ(opts.script[2].name, "--from");
  EXPECT_EQ(opts.script[2].value, "/m");  // a value, not the monochrome switch
  EXPECT_EQ(opts.script[3].name, "--list");
  // What is left for the DOS-style parse; "--" ended the long options.
  EXPECT_EQ(args, (std::vector<std::string>{"/c", "x.cfg", "--poll"}));
}

TEST(ScriptOptions, ValueMissingAtTheEnd) {
  std::vector<std::string> args{"--poll"};
  EXPECT_EQ(extract_long_options(args).error, "option --poll needs a value");
}

TEST(ScriptPlan, CommandsAndWholeCallOptions) {
  const ScriptPlan plan = plan_of({"--send", "a.zip", "--send", "b.zip", "--to", "250/1", "--delete-after",
                                   "--flavor", "Hold", "--poll", "250/2", "/c", "b.cfg", "-m"});
  ASSERT_EQ(plan.error, "");
  // Each --send and --poll makes a command of its own, in the order given, while the address, the
  // deletion and the flavour are held once for the plan. The switches /c with its value and -m are
  // let through without an error.
  ASSERT_EQ(plan.commands.size(), 3u);
  EXPECT_EQ(plan.commands[0].kind, ScriptCommandKind::Send);
  EXPECT_EQ(plan.commands[1].value, "b.zip");
  EXPECT_EQ(plan.commands[2].kind, ScriptCommandKind::Poll);
  EXPECT_EQ(plan.to, "250/1");
  EXPECT_TRUE(plan.delete_after);
  // Normal is 0 and hold is 3. "Hold" matches in spite of its capital, and --flavor means the same
  // as --flavour, so one of each counts as given twice.
  EXPECT_EQ(plan.flavour, 3);
  EXPECT_EQ(plan_of({"--poll", "1/1"}).flavour, 0);  // Normal, the menu's first entry
}

TEST(ScriptPlan, MistakesAreUsage) {
  // An empty value is refused by the plan, whereas a value missing at the end is already refused
  // by the extraction, with the same wording. An argument left over is an error of its own, as "b"
  // is after --send a, which takes one file.
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"/m"}, "no command: --list, --check, --poll, --send, --request or --update"},
      {{"--send", "a"}, "--send needs --to ADDR"},
      {{"--poll", "1/1", "--to", "1/2"}, "--to goes with --send"},
      {{"--request", "A"}, "--request and --update need --from ADDR"},
      {{"--update", "a", "--from", "1/1", "--from", "1/2"}, "option --from is given twice"},
      {{"--poll", "1/1", "--delete-after"}, "--delete-after goes with --send"},
      {{"--check", "--json"}, "--json goes with --list"},
      {{"--poll", "1/1", "--flavour", "fast"}, "the flavour is normal, crash, direct or hold, not fast"},
      {{"--poll", "1/1", "--flavour", "crash", "--flavor", "hold"}, "the flavour is given twice"},
      {{"--list", "--flavour", "crash"}, "the flavour goes with --poll, --send, --request or --update"},
      {{"--poll", ""}, "option --poll needs a value"},
      {{"--request", "A\r\nB", "--from", "1/1"}, "the value of --request holds a line break"},
      {{"--send", "a", "b", "--to", "1/1"}, "unexpected argument b"},
      {{"--list", "/x"}, "unexpected argument /x"},
  };
  // The label is made of the first two arguments, and the size checks cover cases with only one,
  // such as "/m".
  test::for_each_case(cases, [](const auto& c) { return c.args.empty() ? "" : c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""); }, [&](const auto& c) {
    EXPECT_EQ(plan_of(c.args).error, c.error);
  });
}

TEST(ScriptJson, StringsEscapedAndNamesAsTheDiskHasThem) {
  EXPECT_EQ(json_string("00fa0001.flo"), "\"00fa0001.flo\"");
  EXPECT_EQ(json_string("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(json_string(std::string("\x01\x1b", 2)), "\"\\u0001\\u001b\"");
  // In a UTF-8 locale a folder's UTF-8 name passes through; a byte that is no UTF-8 is U+FFFD.
  EXPECT_EQ(json_string("ausg\xC3\xA4nge/"), "\"ausg\xC3\xA4nge/\"");
  // 0x80 can only continue a UTF-8 sequence, and none has begun here. The three bytes EF BF BD
  // take its place, so the output stays valid UTF-8 and the rest of the name is kept.
  EXPECT_EQ(json_string("\x80.flo"), "\"\xEF\xBF\xBD.flo\"");
}

}  // namespace
}  // namespace zant
