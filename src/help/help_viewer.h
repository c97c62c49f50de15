#pragma once
// help_show: shows one topic of a help file in a window of its own until the user leaves
// it, then takes the window away again.
#include <functional>
#include <memory>
#include <string>

#include "help/help_file.h"

namespace zant {

// help_show option: remove and destroy the help window when the user leaves it. The window
// is always taken away (its handle is never handed out), so this is the only value in use.
constexpr int HELP_REMOVE_DESTROY = 0x30;

// Shows topic from the help file at help_path (relative paths start at the current
// directory). Esc, Enter or keypad Enter leave; the cursor keys move the visible part over
// a larger image. The hardware cursor is hidden while the topic is shown and is back as
// it was (place and visibility) afterwards. Returns 0, or the code it also puts into
// kit_error when nothing could be shown: 200 no such file (an empty path too), 201 too many open files, 202 damaged file,
// 204 no such topic, 205 another format version, 206 cannot be opened, 1 out of memory, or
// the window services' own code when the window cannot be made or shown. The index of the
// file is kept for later requests of the same file. reserved1 and reserved2 are always 0.
int help_show(const char* help_path, const char* topic, int reserved1, int reserved2, int options);

// The file access help_show uses; tests count or fail opens with it. Null restores the
// real file system.
using HelpFileOpener = std::function<std::unique_ptr<HelpFileSource>(const std::string& path, int* code)>;
void set_help_file_opener(HelpFileOpener opener);

// Called instead of showing anything when the help file cannot be found (an empty path
// too): the program tells the operator where it looked. Null: nothing is said.
void set_help_missing_hook(std::function<void()> hook);

// How many times help_show has loaded an index since the program started.
int help_index_loads();
// Drops the index in memory, so the next request loads its file again.
void help_forget_index();

}  // namespace zant
