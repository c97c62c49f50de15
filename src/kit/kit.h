#pragma once
// Codes shared by every service of the screen kit.
#include <cstdint>

namespace zant {

// Failure codes of the kit; kit_error keeps the last one until a caller resets it.
enum : int {
  KE_OK = 0,
  KE_NO_MEMORY = 1,
  KE_RANGE = 2,
  KE_NOT_WINDOW = 4,
  KE_ALREADY_SHOWN = 8,
  KE_WRONG_STATE = 9,
  KE_NO_OPTION = 12,
  KE_BAD_ARGUMENT = 14,
  KE_NOT_MENU = 100,
  KE_MENU_EMPTY = 101,
  KE_BAD_KEY_BINDING = 104,
  KE_BAD_ITEM = 105,
  KE_NO_END_KEY = 106,
  KE_MENU_ABORTED = 110,
  KE_MENU_UNBOUND_KEY = 111,
  KE_MENU_NO_ITEM = 130,
  KE_HELP_NOT_FOUND = 200,
  KE_HELP_TOO_MANY_FILES = 201,
  KE_HELP_DAMAGED = 202,
  KE_HELP_NO_TOPIC = 204,
  KE_HELP_VERSION = 205,
  KE_HELP_OPEN = 206,
};

int kit_error();
void kit_set_error(int code);

}  // namespace zant
