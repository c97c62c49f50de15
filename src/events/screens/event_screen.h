#pragma once
// The event screen: the lines of the event schedule in a window of one row per slot, each
// edited in place; F10 saves them and leaves, Esc leaves without saving.

namespace zant {

// Asked before F10 replaces an event file another program changed since it was read.
inline constexpr char EVENT_CHANGED_ON_DISK_PROMPT[] =
    "The Event file was changed by another program since it was read.. "
    "(Y) to replace that version, any other key to keep it.. ";
// Shown after a save that could not keep the old version as NAME.bak.
inline constexpr char EVENT_NO_BACKUP_NOTICE[] =
    "The Event file was saved, but no backup of the old version could be kept.. ";

// Shown instead of changing a line with characters the node's code page lacks.
inline constexpr char UNSHOWABLE_EVENT_NOTICE[] =
    "This event holds characters this screen cannot show; start zant with the --codepage that has them "
    "or edit the line by hand";

// Runs the screen until F10 or Esc; the main menu redraws what it needs afterwards.
void event_screen();

}  // namespace zant
