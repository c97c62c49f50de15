/*
 * Checks that exit hooks run newest first and once, and that program_exit runs them before it
 * writes its message, flushes standard output and ends with the given status. The cases that end
 * the program run in death-test children, so the hooks they add stay out of the test process.
 */
#include "base/exit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zant {
namespace {

TEST(ExitHooks, RunInReverseOrderEachOnce) {
  std::string log;
  add_exit_hook([&] { log += 'a'; });
  const ExitHookId b = add_exit_hook([&] { log += 'b'; });
  add_exit_hook([&] { log += 'c'; });
  remove_exit_hook(b);
  run_exit_hooks();
  // The second run finds nothing left to do, so the log stays "ca" and does not become "caca".
  run_exit_hooks();
  EXPECT_EQ(log, "ca");
}

TEST(ExitHooksDeathTest, ProgramExitRunsHooksThenWritesMessageAndStatus) {
  EXPECT_EXIT(
      {
        add_exit_hook([] { std::fputs("hook ran\n", stderr); });
        std::printf("buffered output");
        program_exit(3, "the message");
      },
      ::testing::ExitedWithCode(3), "hook ran\nthe message\n");
}

TEST(ExitHooksDeathTest, ProgramExitFlushesStandardOutput) {
  const std::string path = ::testing::TempDir() + "exit_stdout.txt";
  std::remove(path.c_str());
  // Standard output sent to a file is fully buffered, so the short text gets there only through a
  // flush on the way out. The parent reads the file after the child has ended.
  EXPECT_EXIT(
      {
        if (!std::freopen(path.c_str(), "w", stdout)) std::abort();
        std::printf("usage text");
        program_exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buffer[32] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buffer, n), "usage text");
}

}  // namespace
}  // namespace zant
