#pragma once
// Start-up: the command line, the program's window colours and the help file search.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "cli/script_options.h"

namespace zant {

constexpr const char* VERSION_TEXT = "zant 1.00\n";

// EXIT_USAGE (cli/script_options.h): a mistake on the command line (the message and the
// usage text go to standard error).
// Exit status of a key script run that ended normally but could not write an output.
constexpr int EXIT_OUTPUT_FAILED = 1;

// The usage text, byte for byte (no final newline).
extern const char* const USAGE_TEXT;
// --help: the usage text, then one line for each long option, ending in a newline.
extern const char* const LONG_HELP_TEXT;
// A plain argument that is an absolute path: the configuration file is given with /c.
extern const char* const PATH_WITHOUT_C_TEXT;

// Options in Linux long form. They and their values are taken out of the argument list
// before the DOS-style switch parse, so a value such as "/m" or "a?b" is never seen by it.
struct LongOptions {
  std::optional<std::string> keys_file;    // --keys FILE: the scripted backend
  std::optional<std::string> screen_out;   // --screen-out FILE
  std::optional<std::string> attrs_out;    // --attrs-out FILE
  std::optional<std::string> frames_out;   // --frames-out FILE
  std::optional<std::string> codepage;     // --codepage N: the node's code page
  bool help = false;
  bool version = false;
  std::vector<ScriptOption> script;        // the script commands' options
  bool usage = false;  // an option name holding "?" (--?, --keys?) asks for the usage text
  std::string error;   // not empty: a bad long option
};
LongOptions extract_long_options(std::vector<std::string>& args);

// The node's code page from --codepage or, without it, ZANT_CODEPAGE (CP437 when neither
// is given). False, with *error set, for a code page zant does not know.
bool choose_codepage(const std::optional<std::string>& option, const char* env, std::string* error);

enum class ParseResult { Run, Usage, PathWithoutC };
// The DOS-style switches: any argument holding "?" asks for the usage text; /c FILE, /m.
// An argument such as /mnt/fido/binkley.cfg (a "/" and a further "/") is a path given
// without /c, not a switch: PathWithoutC. The value of /c is never examined. Sets the
// program's configuration file name and window colours.
ParseResult parse_command_line(const std::vector<std::string>& args, Program& program);

// Looks for name in the current directory, then in each PATH directory, then in the
// other directories given (the installed data directory, the program's own directory).
// A file whose name differs only in letter case also counts (help files copied from DOS).
std::string find_help_file(const std::string& name, const std::string& path_env,
                           const std::vector<std::string>& extra_dirs);

// Reads into program.config the configuration file named by program.config_file_name (the
// default name found in another letter case, too, which then becomes the name) before the
// terminal is taken. When it cannot be read,
// "could not find config file" goes to standard output, where a script starting the
// program sees it, and stays queued for the message window, so the operator sees it
// before the main screen and before anything is saved under that name.
bool read_startup_config(Program& program);



}  // namespace zant
