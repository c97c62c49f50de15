#pragma once
// Help for every screen: the one way a screen shows a help topic.
#include <string>
#include <vector>

namespace zant {

// The help file's name, as it is looked for.
constexpr const char* HELP_FILE_NAME = "ZANT.HLP";

// Full path of the help file as found at start-up; empty when it was not found.
extern std::string help_file_path;

// Shows topic from the help file in its own window over the screen, until the operator
// leaves it. With no help file found, the notice set with set_help_missing_text instead.
void show_help(const char* topic);

// What F1 shows when no help file was found at start-up: one notice naming the places
// searched. Empty: nothing is said.
void set_help_missing_text(std::string text);
// The notice built from the places find_help_file looked in.
std::string help_missing_text(const std::string& path_env, const std::vector<std::string>& extra_dirs);

}  // namespace zant
