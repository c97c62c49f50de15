#include "options/options_menu.h"

#include "base/disk.h"
#include "config/config_file.h"
#include "config/keywords.h"
#include "dialog/colors.h"
#include "dialog/help.h"
#include "dialog/menu_loop.h"
#include "dialog/message.h"
#include "help/help_viewer.h"
#include "kit/menu.h"
#include "kit/screen.h"
#include "options/edit_tools.h"
#include "options/group_form.h"
#include "options/list_editor.h"

namespace zant {

namespace {

struct OptionsItem {
  int row;
  const char* label;
  const char* hotkeys;
  const char* topic;
  void (*form)(ConfigFile&);  // a form entry point, or null for a list keyword
  int list_keyword;  // the keyword row of a list editor, or -1
};

// "Mm" and "Ss" stand twice: the item added first takes the key (Macros, Misc Setup).
constexpr OptionsItem OPTIONS_ITEMS[9] = {
    {0, "   Binkley Setup    ", "Bb", "binkley", binkley_setup_form, -1},
    {1, "   Dials            ", "Dd", "dials", nullptr, KW_DIAL},
    {2, "   Protocols        ", "Pp", "protocols", nullptr, KW_PROTOCOL},
    {3, "   Macros           ", "Mm", "macros", nullptr, KW_MACRO},
    {4, "   Files Options    ", "Ff", "files", file_options_form, -1},
    {5, "   Modem Setup      ", "Mm", "modem", modem_options_form, -1},
    {6, "   Net Setup        ", "Nn", "net", net_options_form, -1},
    {7, "   Misc Setup       ", "Ss", "misc", misc_options_form, -1},
    {8, "   Shells           ", "Ss", "shells", nullptr, KW_SHELL},
};

// Has to agree with the length of OPTIONS_ITEMS, because it is also the bound checked before the
// table is indexed. The labels are padded to the 20 columns below.
constexpr int OPTIONS_ROWS = 9;
constexpr int OPTIONS_COLS = 20;

}  // namespace

void binkley_setup_form(ConfigFile& cfg) { run_group_form(cfg, BINKLEY_SETUP_FORM); }
void file_options_form(ConfigFile& cfg) { run_group_form(cfg, FILE_OPTIONS_FORM); }
void modem_options_form(ConfigFile& cfg) { run_group_form(cfg, MODEM_OPTIONS_FORM); }
void net_options_form(ConfigFile& cfg) { run_group_form(cfg, NET_OPTIONS_FORM); }
void misc_options_form(ConfigFile& cfg) { run_group_form(cfg, MISC_OPTIONS_FORM); }

bool save_configuration(ConfigFile& cfg) {
  DiskInterface& disk = program_disk();
  SaveOutcome outcome = cfg.write_config(disk);
  if (outcome.status == SaveStatus::ChangedOnDisk) {
    // Another program's version is never replaced unseen.
    if (ask(CHANGED_ON_DISK_PROMPT) != 'y') return false;
    outcome = cfg.write_config(disk, true);
  }
  switch (outcome.status) {
    case SaveStatus::Saved:
      if (!outcome.backup_kept) ask(NO_BACKUP_NOTICE);
      return true;
    case SaveStatus::Unchanged: return true;
    case SaveStatus::ChangedOnDisk:
    case SaveStatus::Failed: break;
  }
  ask_failure(BAD_FILE_NOTICE, outcome.error);
  return false;
}

void options_menu(ConfigFile& cfg) {
  const WhereRecord where = window_at(8, 30);
  const BorderRecord border = options_border(window_color(ColorRole::OptionsFrame), "[ Binkley Options ]");
  const int attr = window_color(ColorRole::Menu);
  int last_row = 0;
  for (;;) {
    Menu* menu = menu_create(OPTIONS_ROWS, OPTIONS_COLS, attr, 15, attr | 8, attr);
    if (menu == nullptr) return;
    for (const OptionsItem& item : OPTIONS_ITEMS) menu_add_item(menu, item.row, 0, 0, item.label, item.hotkeys, MA_END_READ);
    menu_key(menu, 0, 0, keys::F1.ch, keys::F1.scan, MA_END_READ, MK_BIND);
    menu_display(menu, where, OPTIONS_ROWS, OPTIONS_COLS, 0, 0, border);
    // The menu is built anew on every pass: F1 too ends the read, and its help is shown
    // with the menu off the screen.
    const MenuChoice choice = run_menu(menu, last_row, 0, MR_START_AT | MR_RESUME | MR_KEEP_HIGHLIGHT, nullptr);
    win_remove(menu_window(menu));
    menu_destroy(menu);
    const int row = choice.row;

    if (choice.key.ch == keys::ESC.ch) {
      // A save that did not happen keeps the operator here, every change still in memory;
      // Esc and any key but Y then leave without saving.
      if (ask(SAVE_PROMPT) != 'y' || save_configuration(cfg)) return;
      continue;
    }
    if (row < 0 || row >= OPTIONS_ROWS) continue;
    last_row = row;
    const OptionsItem& item = OPTIONS_ITEMS[row];
    if (choice.key == keys::F1) {
      show_help(item.topic);
      continue;
    }
    if (item.form != nullptr) {
      item.form(cfg);
    } else {
      edit_list_keyword(cfg, item.list_keyword);
    }
  }
}

// Searches on the row field instead of indexing, so a row outside the table simply finds nothing.
const char* options_menu_topic(int row) {
  for (const OptionsItem& item : OPTIONS_ITEMS) {
    if (item.row == row) return item.topic;
  }
  return nullptr;
}

}  // namespace zant
