#pragma once
// The program's state: what start-up finds and the main menu's screens are given.
#include <array>
#include <cstdint>
#include <string>

#include "config/config_file.h"

namespace zant {

struct Program {
  // The configuration file's path: from /c, or DEFAULT_CONFIG_FILE_NAME; is_default when
  // no /c was given (the default name is then found in another letter case too).
  std::string config_file_name = DEFAULT_CONFIG_FILE_NAME;
  bool config_file_is_default = true;
  // The eight attributes of the program's own windows: the colour set, or /m's
  // monochrome one.
  std::array<std::uint16_t, 8> colors{};
  // Full path of ZANT.HLP as found at start-up; empty when it was not found.
  std::string help_file_path;
  // The configuration read at start-up.
  ConfigFile config;
};

// Gives the dialog layer the program's window colours and help file, once at start-up.
void apply_look(const Program& program);

}  // namespace zant
