/*
 * Turns the command line, the environment and the search directories into the settings the program
 * starts with. extract_long_options has to run first, since it removes the "--" options and their
 * values from the list that parse_command_line then scans for /c, /m and question marks.
 * parse_command_line fills the file name and colours in Program, which read_startup_config and
 * apply_look use afterwards. choose_codepage stores its result as the node's code page rather than
 * in Program, and find_help_file just returns a path.
 */
#include "app/startup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/codepage.h"
#include "base/disk.h"
#include "base/path.h"
#include "config/config_file.h"
#include "dialog/colors.h"
#include "dialog/help.h"

namespace zant {


const char* const USAGE_TEXT = "zant /c <cfg_file> /m \n\tc=configuration file\n\tm=monochrome display";
const char* const LONG_HELP_TEXT =
    "zant /c <cfg_file> /m \n\tc=configuration file\n\tm=monochrome display\n"
    "  --help              this text\n"
    "  --version           the version of zant\n"
    "  --keys FILE         type the keys of a key script instead of reading a terminal\n"
    "  --screen-out FILE   with --keys: write the screen at the last key wait as text\n"
    "  --attrs-out FILE    with --keys: write that screen's attributes\n"
    "  --frames-out FILE   with --keys: write every screen shown\n"
    "  --codepage N        the node's code page: 437 (the default), 850 or 866; also ZANT_CODEPAGE\n"
    "  --                  ends the long options; what follows is /c FILE and /m\n"
    "Without a screen, for scripts (each value option once per value; /c FILE and /m as above):\n"
    "  --list              the outbound, one list line per file\n"
    "  --json              with --list: one JSON object per file\n"
    "  --poll ADDR         make the node's flow file, so the mailer calls it\n"
    "  --send FILE         add FILE to the flow file of --to ADDR\n"
    "  --delete-after      with --send: the mailer deletes FILE once it is sent\n"
    "  --request NAME      request NAME from --from ADDR\n"
    "  --update FILE       request a newer FILE from --from ADDR\n"
    "  --flavour F         normal (the default), crash, direct or hold; also --flavor\n"
    "  --check             check the configuration; prints each fault found\n"
    "Exit status: 0 done, 1 a failure (or --check found a fault), 2 bad usage or a bad\n"
    "address, 75 a node was busy (its .bsy exists; the other nodes were done).\n";
const char* const PATH_WITHOUT_C_TEXT = "a configuration file is given with /c FILE";

namespace {

constexpr std::array<std::uint16_t, 8> COLOR_SET{0x71, 0x17, 0x71, 0x67, 0x17, 0x71, 0x17, 0x76};

// stat follows symbolic links, so a link to a file counts. A directory, a missing path or a failed
// stat gives false.
bool is_regular_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The name in dir, exactly or in another letter case; empty when dir holds neither.
std::string find_in_dir(const std::string& dir, const std::string& name) {
  const std::string exact = join_path(dir, name);
  if (is_regular_file(exact)) return exact;
  // The second lookup runs when the exact name is no regular file. Its result is tested again
  // because the name found may belong to a directory.
  const std::string other = name_in_any_case(dir, name);
  if (other.empty() || !is_regular_file(join_path(dir, other))) return {};
  return join_path(dir, other);
}

// How args[i] matched a long option that takes a value: not at all, as "--name" with no
// argument after it, or as "--name VALUE" (i then moves onto the value) or "--name=VALUE".
enum class ValueMatch { NONE, MISSING, TAKEN };

// Only the option at args[i] is examined. A separate value is accepted whatever it looks like, so
// "--keys --help" takes "--help" as the file name. On NONE and MISSING both i and value are left
// alone.
ValueMatch take_value(const std::vector<std::string>& args, std::size_t& i, const char* name, std::string& value) {
  const std::string& a = args[i];
  const std::size_t n = std::strlen(name);
  if (a.compare(0, n, name) != 0) return ValueMatch::NONE;
  if (a.size() == n) {
    if (i + 1 >= args.size()) return ValueMatch::MISSING;
    value = args[++i];
    return ValueMatch::TAKEN;
  }
  // Stops a longer name from matching by its beginning: for "--keys" the argument "--keyset" has
  // 'e' at index 6, so it is NONE. "--keys=" is TAKEN with an empty value.
  if (a[n] != '=') return ValueMatch::NONE;
  value = a.substr(n + 1);
  return ValueMatch::TAKEN;
}

}  // namespace


bool read_startup_config(Program& program) {
  // The resolved name is written back before reading, so later users of program.config_file_name
  // get the name that was really tried.
  program.config_file_name = resolve_config_file_name(program.config_file_name, program.config_file_is_default);
  if (program.config.read_config(program_disk(), program.config_file_name)) return true;
  std::printf("%s\n", CONFIG_NOT_FOUND);
  // Flushed at once, so the message is out before anything else takes over the terminal.
  std::fflush(stdout);
  return false;
}


// args is both input and output: on return it holds just the arguments that are not long options,
// in their old order. Problems are reported through usage and error, and scanning goes on after
// them.
LongOptions extract_long_options(std::vector<std::string>& args) {
  LongOptions opts;
  std::vector<std::string> rest;
  // Pairs an option name with the LongOptions member it fills, so one loop serves all four file
  // options.
  struct Valued {
    const char* name;
    std::optional<std::string> LongOptions::*field;
  };
  static constexpr Valued valued[] = {
      {"--keys", &LongOptions::keys_file},
      {"--screen-out", &LongOptions::screen_out},
      {"--attrs-out", &LongOptions::attrs_out},
      {"--frames-out", &LongOptions::frames_out},
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      // Everything after "--" is for the DOS-style parse, even a name such as "--x.cfg".
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    // Switches such as /c and their file names pass through unchanged, as do single-dash
    // arguments.
    if (a.rfind("--", 0) != 0) {
      rest.push_back(a);
      continue;
    }
    // Only the option's name is looked at: its value may hold wildcards.
    if (a.substr(0, a.find('=')).find('?') != std::string::npos) {
      opts.usage = true;
      continue;
    }
    if (a == "--help") {
      opts.help = true;
      continue;
    }
    if (a == "--version") {
      opts.version = true;
      continue;
    }
    bool matched = false;
    for (const char* name : SCRIPT_FLAG_OPTIONS) {
      // A flag must match the whole argument, so "--list=x" is not taken as "--list".
      if (a == name) {
        opts.script.push_back({a, {}});
        matched = true;
        break;
      }
    }
    for (const char* name : SCRIPT_VALUE_OPTIONS) {
      if (matched) break;
      std::string value;
      const ValueMatch m = take_value(args, i, name, value);
      if (m == ValueMatch::MISSING && opts.error.empty()) opts.error = std::string("option ") + name + " needs a value";
      // Script options are appended in command-line order and repeats are kept, whereas a repeated
      // --codepage or file option overwrites the earlier value. When take_value has moved i onto a
      // separate value, the outer loop's ++i steps past it.
      if (m == ValueMatch::TAKEN) opts.script.push_back({name, std::move(value)});
      matched = m != ValueMatch::NONE;
    }
    if (!matched) {
      std::string value;
      const ValueMatch m = take_value(args, i, "--codepage", value);
      if (m == ValueMatch::MISSING && opts.error.empty()) opts.error = "option --codepage needs 437, 850 or 866";
      if (m == ValueMatch::TAKEN) opts.codepage = std::move(value);
      matched = m != ValueMatch::NONE;
    }
    for (const auto& v : valued) {
      if (matched) break;
      std::string value;
      const ValueMatch m = take_value(args, i, v.name, value);
      if (m == ValueMatch::MISSING) opts.error = std::string("option ") + v.name + " needs a file name";
      if (m == ValueMatch::TAKEN) opts.*(v.field) = std::move(value);
      matched = m != ValueMatch::NONE;
    }
    if (!matched && opts.error.empty()) opts.error = "unknown option " + a;
  }
  args = std::move(rest);
  return opts;
}

// The option wins over the environment even when its value is empty: "--codepage=" fails instead
// of falling back. An empty environment variable counts as unset. On failure the node's code page
// stays as it was, and the message names the source of the bad value.
bool choose_codepage(const std::optional<std::string>& option, const char* env, std::string* error) {
  std::string name;
  const char* from = "--codepage";
  if (option) {
    name = *option;
  } else if (env != nullptr && *env != '\0') {
    name = env;
    from = "ZANT_CODEPAGE";
  } else {
    set_node_codepage(CodePage::Cp437);
    return true;
  }
  const std::optional<CodePage> page = codepage_from_name(name);
  if (!page) {
    if (error) *error = std::string(from) + " " + name + ": no such code page (437, 850 or 866)";
    return false;
  }
  set_node_codepage(*page);
  return true;
}

// Needs the colours from parse_command_line and the help path already in program.
void apply_look(const Program& program) {
  color_table = program.colors;
  help_file_path = program.help_file_path;
}

ParseResult parse_command_line(const std::vector<std::string>& args, Program& program) {
  bool have_name = false;
  bool path_without_c = false;
  auto& colors = program.colors;
  // Clearing the colours first lets the end of the parse tell whether /m was seen: colors[0] is
  // then 0x07, otherwise still 0.
  colors = {};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.find('?') != std::string::npos) return ParseResult::Usage;
    // Plain words and one-character arguments are ignored without an error.
    if (a.size() < 2 || (a[0] != '-' && a[0] != '/')) continue;
    // A question mark further on still asks for the usage text.
    if (a[0] == '/' && a.find('/', 1) != std::string::npos) {
      // This test comes before the switch letter is read, so "/c/node.cfg" is a path and not /c.
      // Arguments starting with '-' are not tested for it.
      path_without_c = true;
      continue;
    }
    // The letter alone decides and the rest of the argument is ignored, so "/mono" acts as /m.
    const char letter = a[1];
    if (letter == 'c' || letter == 'C') {
      // The file name is always the next argument and is never examined as a switch.
      // /c as the last argument keeps the default name.
      if (i + 1 < args.size()) {
        // Moving i here keeps the name from the '?' and path tests. With several /c switches the
        // last one wins.
        program.config_file_name = args[++i];
        have_name = true;
      }
    } else if (letter == 'm' || letter == 'M') {
      for (int e = 0; e < 4; ++e) colors[e] = 0x07;
      for (int e = 4; e < 8; ++e) colors[e] = 0x70;
    }
  }
  // Reported after the loop, because a later '?' takes precedence. The default name and the normal
  // colours have not been filled in at this point.
  if (path_without_c) return ParseResult::PathWithoutC;
  if (!have_name) program.config_file_name = DEFAULT_CONFIG_FILE_NAME;
  program.config_file_is_default = !have_name;
  if (colors[0] != 0x07) colors = COLOR_SET;
  return ParseResult::Run;
}

std::string find_help_file(const std::string& name, const std::string& path_env,
                           const std::vector<std::string>& extra_dirs) {
  std::vector<std::string> dirs{""};
  std::size_t start = 0;
  // For "/bin::/usr" the directories are "/bin", "." and "/usr". The <= lets a trailing colon add
  // one more empty element, while an empty path_env adds none.
  while (start <= path_env.size() && !path_env.empty()) {
    const std::size_t colon = path_env.find(':', start);
    const std::string dir = path_env.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    dirs.push_back(dir.empty() ? "." : dir);  // an empty PATH element is the current directory
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  dirs.insert(dirs.end(), extra_dirs.begin(), extra_dirs.end());
  for (const auto& dir : dirs) {
    std::string found = find_in_dir(dir, name);
    // The first hit wins. Made absolute so the path still holds if the current directory changes
    // later.
    if (!found.empty()) return absolute_path(found);
  }
  return {};
}

}  // namespace zant
