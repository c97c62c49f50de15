// zant: arguments, the choice of backend, and the hand-over to the main menu.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "dialog/message.h"
#include "app/startup.h"
#include "cli/script_commands.h"
#include "config/config_file.h"
#include "events/screens/event_screen.h"
#include "options/options_menu.h"
#include "outbound/screens/outbound_screen.h"
#include "kit/backend.h"
#include "term/terminal_backend.h"
#include "base/exit.h"
#include "base/heap.h"
#include "base/locale_text.h"
#include "base/path.h"
#include "kit/screen.h"
#include "kit/script_backend.h"

// Every C++ allocation of the program: memory that runs out ends zant with the heap
// wrappers' diagnostic (and its status), the terminal given back first, wherever it runs
// out, instead of an exception some code would take for a failure of its own. (Kept out
// of line: inlined, malloc and free would show the compiler a new paired with a free.)
[[gnu::noinline]] void* operator new(std::size_t size) {
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) zant::out_of_memory("zant", 0, size);
  return block;
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// The forms that would give null instead end the same way: there is one policy.
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept { return ::operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept { return ::operator new(size); }
[[gnu::noinline]] void operator delete(void* block, const std::nothrow_t& /*tag*/) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete[](void* block, const std::nothrow_t& /*tag*/) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete[](void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t /*size*/) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete[](void* block, std::size_t /*size*/) noexcept { std::free(block); }

namespace {

std::string program_dir() {
  std::vector<char> buf(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  return zant::directory_part(std::string_view(buf.data(), static_cast<std::size_t>(n)));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zant;
  std::vector<std::string> args(argv + 1, argv + argc);
  const LongOptions opts = extract_long_options(args);
  // Any argument holding "?" asks for the usage text, whatever else the line holds.
  // The program's state: start-up fills it, the main menu's screens are given it.
  Program program;
  const ParseResult parsed = parse_command_line(args, program);
  if (opts.usage || parsed == ParseResult::Usage) {
    std::fputs(USAGE_TEXT, stdout);
    return 0;
  }
  auto usage_error = [](const std::string& error) {
    std::fprintf(stderr, "zant: %s\n%s\n", error.c_str(), USAGE_TEXT);
    return EXIT_USAGE;
  };
  if (!opts.error.empty()) return usage_error(opts.error);
  if (opts.help) {
    std::fputs(LONG_HELP_TEXT, stdout);
    return 0;
  }
  if (opts.version) {
    std::fputs(VERSION_TEXT, stdout);
    return 0;
  }
  if (parsed == ParseResult::PathWithoutC) return usage_error(PATH_WITHOUT_C_TEXT);
  // Names on the disk and what the terminal and the standard streams carry are in the
  // locale's character set; the screen's cells in the node's code page.
  init_locale_charset();
  if (std::string error; !choose_codepage(opts.codepage, std::getenv("ZANT_CODEPAGE"), &error))
    return usage_error(error);
  if (has_script_commands(opts.script)) {
    // Commands for scripts: no terminal is taken, nothing is drawn.
    if (opts.keys_file || opts.screen_out || opts.attrs_out || opts.frames_out) {
      return usage_error("the script commands do not go with --keys");
    }
    const ScriptPlan plan = plan_script_commands(opts.script, args);
    // A signal that ends zant still removes the .bsy lock of the node it is working on.
    install_exit_signal_handlers();
    const int status = run_script_commands(plan, ScriptRun{program.config_file_name, program.config_file_is_default, USAGE_TEXT}, stdout, stderr);
    run_exit_hooks();
    return status;
  }
  const std::optional<std::string> outputs[] = {opts.screen_out, opts.attrs_out, opts.frames_out};
  const char* const output_names[] = {"--screen-out", "--attrs-out", "--frames-out"};
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    if (!outputs[i]) continue;
    // Outputs of a run on a key script; a terminal run has nothing to write there.
    if (!opts.keys_file) return usage_error(std::string(output_names[i]) + " needs --keys FILE");
    std::string error;
    if (!ScriptBackend::prepare_output(*outputs[i], &error)) {
      std::fprintf(stderr, "zant: %s\n", error.c_str());
      return EXIT_USAGE;
    }
  }
  // From here on a signal that ends zant still removes its temporary files.
  install_exit_signal_handlers();
  const char* path_env = std::getenv("PATH");
  // An installed program finds the help file of its own install first: at the same place
  // relative to the program whatever the prefix (cmake --install --prefix, the package's
  // /usr, a moved tree), so a help file of another install in the configured data
  // directory never stands in for it.
  const std::string here = program_dir();
  const std::vector<std::string> help_dirs = {here + "/" + ZANT_DATADIR_FROM_BINDIR, ZANT_DATADIR, here};
  program.help_file_path = find_help_file(HELP_FILE_NAME, path_env ? path_env : "", help_dirs);
  apply_look(program);
  // Without a help file every F1 says where it was looked for.
  if (program.help_file_path.empty()) set_help_missing_text(help_missing_text(path_env ? path_env : "", help_dirs));

  // The configuration is read before the terminal is taken, so "could not find config
  // file" reaches standard output cleanly; the reader's notices wait for the screen.
  read_startup_config(program);
  ConfigFile& config = program.config;

  std::unique_ptr<Backend> backend;
  ScriptBackend* script_run = nullptr;
  if (opts.keys_file) {
    std::string error;
    auto script = ScriptBackend::load(*opts.keys_file, &error);
    if (!script) {
      std::fprintf(stderr, "zant: %s\n", error.c_str());
      return 2;
    }
    script->set_outputs(opts.screen_out.value_or(""), opts.attrs_out.value_or(""), opts.frames_out.value_or(""));
    script_run = script.get();
    backend = std::move(script);
  } else {
    std::string error;
    backend = open_terminal_backend(&error);
    if (!backend) {
      const bool named = error.rfind("zant ", 0) == 0;
      std::fprintf(stderr, "%s%s\n", named ? "" : "zant: ", error.c_str());
      return 1;
    }
  }
  set_backend(backend.get());

  int mode = 0, cols = 0, page = 0;
  video_mode_get(&mode, &cols, &page);
  VideoState video;
  video_state_save(&video);
  SavedScreen saved;
  screen_save(&saved);
  null_check();
  break_check_set(1, 1);

  set_config_notice([](const char* text) { return ask(text); });
  // Esc on a list-limit notice skips the rest of that keyword's notices.
  // (Nothing queues a notice while they are shown: the hook shows later ones at once.)
  show_notices(pending_config_notices());
  clear_pending_config_notices();

  MainMenuScreens screens;
  screens.options_menu = [&config] { options_menu(config); };
  screens.outbound_screen = [&config] { outbound_screen(config); };
  screens.event_screen = event_screen;
  screens.characters = characters_note(node_codepage(), config.encoding(), config.path());
  int status = main_menu(screens);

  video_state_restore(&video);
  screen_restore(&saved);
  run_exit_hooks();  // writes a key script run's outputs
  // A run whose outputs could not be written did not do what was asked. (Other ways out,
  // through program_exit, already end with a status that is not 0.)
  if (script_run != nullptr && script_run->outputs_failed() && status == 0) status = EXIT_OUTPUT_FAILED;
  set_backend(nullptr);
  backend.reset();
  return status;
}
