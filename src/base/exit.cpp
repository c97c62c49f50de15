#include "base/exit.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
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
  // Each hook is taken off the list before it runs, so a hook that itself ends the
  // program (or registers more hooks) cannot run twice.
  auto& list = hooks();
  while (!list.empty()) {
    auto hook = std::move(list.back().run);
    list.pop_back();
    if (hook) hook();
  }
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
