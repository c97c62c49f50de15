// The ways out that do not pass through program_exit: a signal that ends the process gives
// the terminal back once, removes the registered files and ends by that same signal, even
// when a second signal comes while it is being handled.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/exit.h"

namespace zant {
namespace {

int g_report_fd = -1;
int g_second_signal = 0;

// Stands in for the terminal backend's release: writes R, and on its first call sends a
// second signal before it has finished (then writes r).
void release_and_report() {
  [[maybe_unused]] ssize_t n = ::write(g_report_fd, "R", 1);
  if (g_second_signal != 0) {
    const int second = g_second_signal;
    g_second_signal = 0;
    ::kill(::getpid(), second);
  }
  n = ::write(g_report_fd, "r", 1);
}

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

void touch(const std::string& path) {
  if (std::FILE* f = std::fopen(path.c_str(), "w")) std::fclose(f);
}

struct Outcome {
  int status = 0;
  std::string report;  // what the release function wrote
};

// Runs body in a child with the exit handlers installed, a release function that reports
// into a pipe and one registered file.
template <typename Body>
Outcome run_child(const std::string& held, Body body) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    g_report_fd = fds[1];
    set_terminal_release(release_and_report);
    install_exit_signal_handlers();
    if (register_exit_unlink(held) < 0) ::_exit(90);
    body();
    ::_exit(0);
  }
  ::close(fds[1]);
  Outcome out;
  char buffer[64];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.report.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  ::waitpid(pid, &out.status, 0);
  return out;
}

bool ended_by(int status, int sig) { return WIFSIGNALED(status) && WTERMSIG(status) == sig; }

class ExitSignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    held_ = ::testing::TempDir() + "exit_signal_held_" + std::to_string(::getpid());
    touch(held_);
  }
  void TearDown() override { ::unlink(held_.c_str()); }
  std::string held_;
};

TEST_F(ExitSignalTest, EverySignalThatEndsTheProgramGivesTheTerminalBackAndRemovesTheFile) {
  static const int SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
                                SIGXCPU, SIGVTALRM, SIGPROF, SIGPWR, SIGABRT, SIGSEGV};
  for (int sig : SIGNALS) {
    SCOPED_TRACE(strsignal(sig));
    touch(held_);
    const Outcome out = run_child(held_, [sig] {
      ::raise(sig);
      ::_exit(91);  // not reached: the signal ends the process
    });
    // A sanitizer build reports SIGSEGV itself and exits with status 1.
    const bool sanitizer_report = sig == SIGSEGV && WIFEXITED(out.status) && WEXITSTATUS(out.status) == 1;
    EXPECT_TRUE(ended_by(out.status, sig) || sanitizer_report) << "status " << out.status;
    EXPECT_EQ(out.report, "Rr");
    EXPECT_FALSE(exists(held_));
  }
}

TEST_F(ExitSignalTest, ASecondSignalDuringTheHandlerWaitsAndTheFirstEndsTheProgram) {
  static const int PAIRS[][2] = {{SIGINT, SIGTERM}, {SIGTERM, SIGTERM}, {SIGHUP, SIGUSR1}, {SIGUSR2, SIGSEGV}};
  for (const auto& pair : PAIRS) {
    SCOPED_TRACE(std::string(strsignal(pair[0])) + " then " + strsignal(pair[1]));
    touch(held_);
    const int first = pair[0], second = pair[1];
    const Outcome out = run_child(held_, [first, second] {
      g_second_signal = second;
      ::raise(first);
      ::_exit(91);
    });
    // The release ran once and to its end; the process ended by the first signal.
    EXPECT_EQ(out.report, "Rr");
    EXPECT_TRUE(ended_by(out.status, first)) << "status " << out.status;
    EXPECT_FALSE(exists(held_));
  }
}

TEST_F(ExitSignalTest, ASignalIgnoredAtTheStartStaysIgnored) {
  const Outcome out = run_child(held_, [] {
    // As nohup leaves SIGHUP: ignored before the handlers are installed.
    remove_exit_signal_handlers();
    std::signal(SIGHUP, SIG_IGN);
    install_exit_signal_handlers();
    ::raise(SIGHUP);
    ::_exit(7);
  });
  EXPECT_TRUE(WIFEXITED(out.status) && WEXITSTATUS(out.status) == 7) << "status " << out.status;
  EXPECT_EQ(out.report, "");
  EXPECT_TRUE(exists(held_));
}

TEST_F(ExitSignalTest, OrderlyExitGivesTheTerminalBackBeforeTheHooksAndRemovesTheFiles) {
  const std::string kept = held_ + ".kept";
  touch(kept);
  const Outcome out = run_child(held_, [kept] {
    const int slot = register_exit_unlink(kept);
    unregister_exit_unlink(slot);
    add_exit_hook([] { [[maybe_unused]] ssize_t n = ::write(g_report_fd, "h", 1); });
    program_exit(3);
  });
  EXPECT_TRUE(WIFEXITED(out.status) && WEXITSTATUS(out.status) == 3) << "status " << out.status;
  EXPECT_EQ(out.report, "Rrh");
  EXPECT_FALSE(exists(held_));
  EXPECT_TRUE(exists(kept));  // unregistered: left alone
  ::unlink(kept.c_str());
}

TEST(ExitUnlinkTable, AFullTableRefusesAndAFreedSlotIsUsedAgain) {
  std::vector<int> slots;
  for (int i = 0; i < EXIT_UNLINK_SLOTS; ++i) {
    const int slot = register_exit_unlink("/nonexistent/zant-test-" + std::to_string(i));
    ASSERT_GE(slot, 0);
    slots.push_back(slot);
  }
  EXPECT_EQ(register_exit_unlink("/nonexistent/one-too-many"), -1);
  unregister_exit_unlink(slots[17]);
  EXPECT_EQ(register_exit_unlink("/nonexistent/again"), slots[17]);
  unregister_exit_unlink(-1);  // ignored
  unregister_exit_unlink(EXIT_UNLINK_SLOTS);
  for (int slot : slots) unregister_exit_unlink(slot);
}

}  // namespace
}  // namespace zant
