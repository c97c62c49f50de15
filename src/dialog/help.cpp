/*
 * Hands a topic and the stored path to the help viewer.
 */
#include "dialog/help.h"

#include "help/help_viewer.h"

namespace zant {

std::string help_file_path;

void show_help(const char* topic) { help_show(help_file_path.c_str(), topic, 0, 0, HELP_REMOVE_DESTROY); }

}  // namespace zant
