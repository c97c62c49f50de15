/*
 * Compares a static block with its snapshot from the previous call, then renews the snapshot, so a
 * change is reported once and not again.
 */
#include "base/null_guard.h"

#include <array>

namespace zant {

namespace {
std::array<std::uint8_t, NULL_GUARD_SIZE> g_null_guard{};
std::array<std::uint8_t, NULL_GUARD_SIZE> g_null_guard_copy{};
bool g_null_guard_recorded = false;
}  // namespace

std::uint8_t* null_guard_area() { return g_null_guard.data(); }

int null_check() {
  int changed = 0;
  if (g_null_guard_recorded && g_null_guard != g_null_guard_copy) changed = 1;
  g_null_guard_copy = g_null_guard;
  g_null_guard_recorded = true;
  return changed;
}

}  // namespace zant
