#pragma once
// The pickers of the two groups of flag keywords that exclude one another: the
// multi-tasking environment and the nodelist format.

namespace zant {

class ConfigFile;

// Shows the name fields of the keyword rows in entries (up to a terminating 0) in a choice
// window; each item's F1 topic is its own name field. Returns the chosen position, or 99
// for Esc.
int pick_keyword(const ConfigFile& cfg, int screen_row, int screen_column, const char* title, const int* entries, int current);

// "none", TopView, TaskView, MultiLink: exactly one switched on, or none.
int pick_multitasking(ConfigFile& cfg);
// "Old Style", NewNodeList, TBBSList, QuickNodeList: exactly one switched on, or none.
int pick_nodelist_type(ConfigFile& cfg);

}  // namespace zant
