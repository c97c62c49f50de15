#pragma once
// The options menu ("Binkley Installation"): the five option forms, the four list editors
// reached directly, and the only place where the configuration file is saved.

namespace zant {

inline constexpr char SAVE_PROMPT[] = "Save the Configuration file??   (Y) to save, any other key to bypass.. ";

// Runs until Esc; then asks whether to save and writes the file on Y.
void options_menu();

void binkley_setup_form();
void file_options_form();
void modem_options_form();
void net_options_form();
void misc_options_form();

// The help topic of the options menu's entry on row (0 to 8); null for any other row.
const char* options_menu_topic(int row);

}  // namespace zant
