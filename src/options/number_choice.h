#pragma once
// The number editor, the choice editor and the choice window they and the pickers share.
#include <cstdint>
#include <string_view>

namespace zant {

class ConfigFile;

// choice_window's result for Esc.
inline constexpr int CHOICE_ESC = 99;

// Room of a choice list; a list ends at its first empty slot.
inline constexpr int CHOICE_SLOTS = 9;
// The first entry of every list means "no value".
extern const char* const BAUD_LIST[CHOICE_SLOTS];
extern const char* const BBS_LIST[CHOICE_SLOTS];
extern const char* const SCREEN_BLANK_LIST[CHOICE_SLOTS];

// The number a text reads as: leading blanks skipped, an optional sign, the digits up to
// the first other character; no digits read as 0. Saturates at the 32-bit limits.
std::int32_t read_number(std::string_view text);

// The item of a choice list that stands for a stored value, whatever its letter case and
// the blanks around either: the item equal to it, else the last item that holds it; -1
// for none (or an empty value).
int choice_matching(const char* const* items, const char* value);

// Changes a number keyword by typed digits, Up/Down (+1/-1) and Right/Left (+10/-10).
void edit_number_value(ConfigFile& cfg, int index);

// Sets a choice keyword (Baud, LockBaud, JanusBaud, BBS, ScreenBlank) to one of its texts.
void edit_choice_value(ConfigFile& cfg, int index);

// A framed list of texts with its text area at (screen_row, screen_column); items ends at
// a null or empty text. current is the item the bar starts on; topics[i] is item i's F1
// topic (the name field of its keyword row). Returns the chosen item, or CHOICE_ESC.
int choice_window(int screen_row, int screen_column, const char* const* items, int current, const char* const* topics,
                  const char* title);

}  // namespace zant
