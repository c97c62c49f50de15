#pragma once
// Every way out of the program goes through here, so the terminal is given back and
// anything held on disk for the moment (a temporary save file, an outbound lock) is
// removed before a diagnostic is printed or the process ends.
//
// Two kinds of clean-up:
// - exit hooks (std::function) run on orderly exits only: program_exit, run_exit_hooks;
// - the terminal release function and the registered paths are also handled from the
//   signal handlers, so they are kept in forms a handler may touch: a plain function
//   pointer and a table of path copies made beforehand.
#include <signal.h>

#include <functional>
#include <string>
#include <string_view>

namespace zant {

using ExitHookId = int;

// Hooks run in reverse order of registration; each runs at most once.
ExitHookId add_exit_hook(std::function<void()> hook);
void remove_exit_hook(ExitHookId id);
// Runs every hook still registered, then gives the terminal back and removes the
// registered paths (safe to call more than once).
void run_exit_hooks();

// A file to remove on every way out, a fatal signal included (a temporary save file, a
// lock). Returns a slot for unregister_exit_unlink, or -1 when the table (EXIT_UNLINK_SLOTS
// paths) is full or the copy cannot be made; the caller then carries on without it.
constexpr int EXIT_UNLINK_SLOTS = 256;
int register_exit_unlink(const std::string& path);
// Forgets the path (the file is not removed); -1 and unknown slots are ignored.
void unregister_exit_unlink(int slot);

// The function that gives the terminal back. It must be async-signal-safe (write(2),
// tcsetattr(3)) and idempotent: it runs from signal handlers and again on an orderly exit.
// Null clears it.
using ReleaseFunction = void (*)();
void set_terminal_release(ReleaseFunction release);

// Installs the handlers of every signal whose default action ends the process (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, the crash signals, ...):
// they give the terminal back, remove the registered paths and end the process by the same
// signal. The other such signals are blocked while one is handled. Installing twice is
// harmless; signals the process was started with ignored stay ignored.
void install_exit_signal_handlers();
// Puts the previous actions back.
void remove_exit_signal_handlers();

// Holds off, while it lives, the signals that end the program from outside (SIGTERM,
// SIGHUP, SIGINT, SIGQUIT, the user and timer signals, ...) for a step that must not be
// cut in the middle: a file rewritten in place, a temporary file made and registered. One
// that comes meanwhile ends the program as soon as the step is over. The signals the
// program causes itself by a fault are never held. Nests.
class ExitSignalsHeld {
 public:
  ExitSignalsHeld();
  ~ExitSignalsHeld();
  ExitSignalsHeld(const ExitSignalsHeld&) = delete;
  ExitSignalsHeld& operator=(const ExitSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// What a handler does before it ends the process, for tests: the terminal release and
// the removal of the registered paths. Async-signal-safe.
void release_for_signal();

// Runs the hooks, writes message (if not empty) to standard error and ends with status.
[[noreturn]] void program_exit(int status, std::string_view message = {});

// Exit status when a key script runs out while the program waits for a key.
constexpr int EXIT_SCRIPT_EXHAUSTED = 4;
// Exit status after Ctrl-C (Ctrl-Break with checking on).
constexpr int EXIT_INTERRUPTED = 130;

}  // namespace zant
