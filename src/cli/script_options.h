#pragma once
// The script commands' long options as the command line gives them, before they have a
// meaning: what start-up hands the script commands.
#include <string>

namespace zant {

// Exit status after a mistake on the command line.
constexpr int EXIT_USAGE = 2;

// A long option of the script commands (--list, --poll ADDR, ...), in command-line order;
// src/cli gives them their meaning. value is empty for the options that take none.
struct ScriptOption {
  std::string name;
  std::string value;
};
// The script commands' options that take a value, and those that take none.
inline constexpr const char* SCRIPT_VALUE_OPTIONS[] = {"--poll", "--send", "--to", "--request", "--from",
                                                       "--update", "--flavour", "--flavor"};
inline constexpr const char* SCRIPT_FLAG_OPTIONS[] = {"--list", "--json", "--check", "--delete-after"};

}  // namespace zant
