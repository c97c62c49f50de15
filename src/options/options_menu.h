#pragma once
// The options menu ("Binkley Installation"): the five option forms, the four list editors
// reached directly, and the only place where the configuration file is saved.

namespace zant {

class ConfigFile;

inline constexpr char SAVE_PROMPT[] = "Save the Configuration file??   (Y) to save, any other key to bypass.. ";

// Asked before a save replaces a file another program changed since it was read.
inline constexpr char CHANGED_ON_DISK_PROMPT[] =
    "The Configuration file was changed by another program since it was read.. "
    "(Y) to replace that version, any other key to keep it.. ";
// Shown after a save that could not keep the old version as NAME.bak.
inline constexpr char NO_BACKUP_NOTICE[] =
    "The Configuration file was saved, but no backup of the old version could be kept.. ";
// Shown, with the system's reason on the next line, when a save fails.
inline constexpr char BAD_FILE_NOTICE[] = "bad file";

// Runs until Esc; then asks whether to save and saves on Y. A save that fails or is
// declined keeps the menu open with every change still in memory.
void options_menu(ConfigFile& cfg);

// The save of the save prompt's Y: nothing is written when nothing changed; a file changed
// by another program is replaced only when the operator agrees. True when the menu may
// close (saved, or nothing to save); false with the reason shown.
bool save_configuration(ConfigFile& cfg);

void binkley_setup_form(ConfigFile& cfg);
void file_options_form(ConfigFile& cfg);
void modem_options_form(ConfigFile& cfg);
void net_options_form(ConfigFile& cfg);
void misc_options_form(ConfigFile& cfg);

// The help topic of the options menu's entry on row (0 to 8); null for any other row.
const char* options_menu_topic(int row);

}  // namespace zant
