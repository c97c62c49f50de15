#include "options/pickers.h"

#include <vector>

#include "config/config_file.h"
#include "config/keywords.h"
#include "options/number_choice.h"

namespace zant {

namespace {

// Choice 0 is the label that clears the group; choices 1-3 are its flag keywords.
struct FlagGroup {
  const char* title;
  int entries[5];  // ends with 0
  int group_row;   // the form row whose mark shows that one of them is on
};

constexpr FlagGroup MULTITASKING = {
    "[ multi-tasking ]", {ROW_NONE, KW_TOPVIEW, KW_TASKVIEW, KW_MULTILINK, 0}, ROW_MULTITASKING};
constexpr FlagGroup NODELIST_TYPE = {
    "[ nodelist type ]", {ROW_OLD_STYLE, KW_NEWNODELIST, KW_TBBSLIST, KW_QUICKNODELIST, 0}, ROW_NODELIST_TYPE};

int pick_from_group(ConfigFile& cfg, const FlagGroup& group) {
  // A hand-edited file may switch on several: the last one marked is where the bar starts.
  int current = 0;
  for (int i = 1; i <= 3; ++i) {
    if (cfg.keyword_marked(group.entries[i])) current = i;
  }
  const int c = pick_keyword(cfg, 10, 32, group.title, group.entries, current);
  if (c < 0 || c > 3) return c;
  for (int i = 1; i <= 3; ++i) {
    if (i == c) {
      cfg.set_mark(group.entries[i]);
    } else {
      cfg.clear_mark(group.entries[i]);
    }
  }
  if (c == 0) {
    cfg.clear_mark(group.group_row);
  } else {
    cfg.set_mark(group.group_row);
  }
  return c;
}

}  // namespace

int pick_keyword(const ConfigFile& cfg, int screen_row, int screen_column, const char* title, const int* entries, int current) {
  std::vector<const char*> items;
  for (const int* e = entries; *e != 0; ++e) items.push_back(cfg.row(*e).name);
  // Each item's help topic is its own name field.
  const std::vector<const char*> topics = items;
  items.push_back(nullptr);
  return choice_window(screen_row, screen_column, items.data(), current, topics.data(), title);
}

int pick_multitasking(ConfigFile& cfg) { return pick_from_group(cfg, MULTITASKING); }

int pick_nodelist_type(ConfigFile& cfg) { return pick_from_group(cfg, NODELIST_TYPE); }

}  // namespace zant
