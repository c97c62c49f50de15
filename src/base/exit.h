#pragma once
// Every way out of the program goes through here, so the terminal is given back and
// anything held on disk for the moment (a temporary save file, an outbound lock) is
// removed before a diagnostic is printed or the process ends.
#include <functional>
#include <string_view>

namespace zant {

using ExitHookId = int;

// Hooks run in reverse order of registration; each runs at most once.
ExitHookId add_exit_hook(std::function<void()> hook);
void remove_exit_hook(ExitHookId id);
// Runs every hook still registered (safe to call more than once).
void run_exit_hooks();

// Runs the hooks, writes message (if not empty) to standard error and ends with status.
[[noreturn]] void program_exit(int status, std::string_view message = {});

// Exit status when a key script runs out while the program waits for a key.
constexpr int EXIT_SCRIPT_EXHAUSTED = 4;
// Exit status after Ctrl-C (Ctrl-Break with checking on).
constexpr int EXIT_INTERRUPTED = 130;

}  // namespace zant
