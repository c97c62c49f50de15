#pragma once
// Group forms: the keywords of the configuration in seven forms built from constant
// tables over the keyword table. A form shows each keyword's name field with its check
// mark, switches flag keywords in place and hands every other row to its type's editor.
#include <cstdint>
#include <span>

namespace zant {

class ConfigFile;

struct form_item {
  std::int16_t row;      // the row's position in the form (its index in the table)
  std::int16_t keyword;  // row of the keyword table
  const char* keys;      // the letter that chooses the row, in both cases
};

struct GroupForm {
  const char* title;
  std::span<const form_item> items;
  int screen_row;  // text area of the form's menu
  int screen_column;
};

extern const GroupForm BINKLEY_SETUP_FORM;
extern const GroupForm FILE_OPTIONS_FORM;
extern const GroupForm MODEM_OPTIONS_FORM;
extern const GroupForm NET_OPTIONS_FORM;
extern const GroupForm MISC_OPTIONS_FORM;
extern const GroupForm PROTECT_FILES_FORM;
extern const GroupForm KNOWN_FILES_FORM;

inline constexpr int FORM_LABEL_WIDTH = 17;
// run_group_form's result, whatever happened.
inline constexpr int FORM_DONE = 99;

// Runs one form until Esc (or a row without an editor is chosen). Returns FORM_DONE.
int run_group_form(ConfigFile& cfg, int label_width, const char* title, const form_item* items, int item_count, int screen_row,
                   int screen_column, int first_item);
// The same for a form of the tables above, from its first row.
int run_group_form(ConfigFile& cfg, const GroupForm& form);

void protect_files_form(ConfigFile& cfg);
void known_files_form(ConfigFile& cfg);

}  // namespace zant
