#include "base/exit.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace zant {
namespace {

struct ExitHook {
  ExitHookId id;
  std::function<void()> run;
};

std::vector<ExitHook>& hooks() {
  static std::vector<ExitHook> list;
  return list;
}
ExitHookId g_next_id = 1;

// -- what the signal handlers may touch --------------------------------------------------
// Each slot holds a NUL-terminated copy made when the path was registered; a handler only
// reads the pointers and calls unlink(2). A slot is emptied (exchanged for null) before
// its copy is freed, so a handler that interrupts unregister_exit_unlink sees either the
// whole path or none.
static_assert(std::atomic<char*>::is_always_lock_free);
static_assert(std::atomic<ReleaseFunction>::is_always_lock_free);
std::atomic<char*> g_unlink_paths[EXIT_UNLINK_SLOTS];
std::atomic<ReleaseFunction> g_release{nullptr};

// Every signal whose default action ends the process and that can be caught. SIGKILL and
// SIGSTOP cannot; SIGTSTP, SIGTTIN and SIGTTOU stop it, and the terminal backend handles
// SIGTSTP itself.
constexpr int FIXED_EXIT_SIGNALS[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,    SIGUSR1,
    SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ,   SIGVTALRM,
    SIGPROF, SIGIO,   SIGPWR,  SIGSYS,
};
// Signals the program causes itself by a fault: the previous action (the default, or a
// sanitizer's report) takes over from the handler.
constexpr int FAULT_SIGNALS[] = {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};

struct sigaction g_old_actions[NSIG];
bool g_installed[NSIG] = {};
volatile std::sig_atomic_t g_handling = 0;

bool is_fault_signal(int sig) {
  for (int s : FAULT_SIGNALS)
    if (s == sig) return true;
  return false;
}

template <typename F>
void for_each_exit_signal(F f) {
  for (int sig : FIXED_EXIT_SIGNALS) f(sig);
  // Real-time signals end the process by default too.
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
}

void unlink_registered() {
  for (auto& slot : g_unlink_paths) {
    const char* path = slot.load(std::memory_order_acquire);
    if (path != nullptr) ::unlink(path);
  }
}

void on_exit_signal(int sig) {
  // The other exit signals are blocked (sa_mask) until the process ends; a fault inside
  // this handler finds its own signal blocked, and the kernel then ends the process.
  if (!g_handling) {
    g_handling = 1;
    const int saved = errno;
    release_for_signal();
    errno = saved;
  }
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  if (is_fault_signal(sig) && g_installed[sig]) {
    action = g_old_actions[sig];
  } else {
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
  }
  ::sigaction(sig, &action, nullptr);
  ::raise(sig);  // pending while blocked; delivered when unblocked below
  sigset_t own;
  sigemptyset(&own);
  sigaddset(&own, sig);
  ::sigprocmask(SIG_UNBLOCK, &own, nullptr);
  // A fault signal whose previous action returned: the faulting instruction runs again
  // and ends the process by the default action; anything else should not get here.
  action.sa_handler = SIG_DFL;
  ::sigaction(sig, &action, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

}  // namespace

ExitHookId add_exit_hook(std::function<void()> hook) {
  const ExitHookId id = g_next_id++;
  hooks().push_back({id, std::move(hook)});
  return id;
}

void remove_exit_hook(ExitHookId id) {
  auto& list = hooks();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->id == id) {
      list.erase(it);
      return;
    }
  }
}

void run_exit_hooks() {
  // The terminal first, so whatever a hook prints reaches the user's screen.
  if (ReleaseFunction release = g_release.load()) release();
  // Each hook is taken off the list before it runs, so a hook that itself ends the
  // program (or registers more hooks) cannot run twice.
  auto& list = hooks();
  while (!list.empty()) {
    auto hook = std::move(list.back().run);
    list.pop_back();
    if (hook) hook();
  }
  for (auto& slot : g_unlink_paths) {
    if (char* path = slot.exchange(nullptr)) {
      ::unlink(path);
      delete[] path;
    }
  }
}

int register_exit_unlink(const std::string& path) {
  char* copy = new (std::nothrow) char[path.size() + 1];
  if (copy == nullptr) return -1;
  std::memcpy(copy, path.c_str(), path.size() + 1);
  for (int i = 0; i < EXIT_UNLINK_SLOTS; ++i) {
    char* expected = nullptr;
    if (g_unlink_paths[i].compare_exchange_strong(expected, copy, std::memory_order_release)) return i;
  }
  delete[] copy;
  return -1;
}

void unregister_exit_unlink(int slot) {
  if (slot < 0 || slot >= EXIT_UNLINK_SLOTS) return;
  delete[] g_unlink_paths[slot].exchange(nullptr);
}

void set_terminal_release(ReleaseFunction release) { g_release.store(release); }

void release_for_signal() {
  if (ReleaseFunction release = g_release.load()) release();
  unlink_registered();
}

void install_exit_signal_handlers() {
  sigset_t mask;
  sigemptyset(&mask);
  for_each_exit_signal([&](int sig) { sigaddset(&mask, sig); });
  for_each_exit_signal([&](int sig) {
    if (g_installed[sig]) return;
    struct sigaction old;
    if (::sigaction(sig, nullptr, &old) != 0) return;
    // Ignored when the program started (nohup, a parent's choice): it stays so.
    if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) return;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = on_exit_signal;
    action.sa_mask = mask;
    action.sa_flags = 0;
    if (::sigaction(sig, &action, &g_old_actions[sig]) == 0) g_installed[sig] = true;
  });
}

ExitSignalsHeld::ExitSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for_each_exit_signal([&](int sig) {
    if (!is_fault_signal(sig)) sigaddset(&held, sig);
  });
  // SIGPIPE and SIGXFSZ, which the step's own writes may cause, are held too: such a
  // write then fails with its error, and the signal ends the program after the step.
  ::sigprocmask(SIG_BLOCK, &held, &previous_);
}

ExitSignalsHeld::~ExitSignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void remove_exit_signal_handlers() {
  for_each_exit_signal([](int sig) {
    if (!g_installed[sig]) return;
    ::sigaction(sig, &g_old_actions[sig], nullptr);
    g_installed[sig] = false;
  });
}

void program_exit(int status, std::string_view message) {
  run_exit_hooks();
  std::fflush(stdout);
  if (!message.empty()) {
    std::string line(message);
    if (line.back() != '\n') line += '\n';
    std::fputs(line.c_str(), stderr);
  }
  std::fflush(nullptr);
  // _exit: static objects may already be half torn down when this runs from a hook path,
  // and every stream that matters has been flushed above.
  _exit(status);
}

}  // namespace zant
