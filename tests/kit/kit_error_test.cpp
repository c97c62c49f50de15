/*
 * Checks that a failed kit call leaves its code in kit_error() until another failure or
 * kit_set_error() replaces it, so a caller that wants to detect a new failure has to reset it
 * first.
 */
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "kit/window.h"

namespace zant {
namespace {

TEST(KitError, FailureSetsCodeThatStaysUntilReset) {
  kit_set_error(0);
  EXPECT_EQ(win_create(0, 5, 0x07), nullptr);
  EXPECT_EQ(kit_error(), KE_RANGE);
  Window* w = win_create(1, 1, 0x07);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(kit_error(), KE_RANGE);  // success leaves it alone
  EXPECT_EQ(win_remove(w), nullptr);
  EXPECT_EQ(kit_error(), KE_WRONG_STATE);
  win_destroy(w);
  EXPECT_EQ(win_destroy(w), KE_NOT_WINDOW);
  EXPECT_EQ(kit_error(), KE_NOT_WINDOW);
  kit_set_error(0);
  EXPECT_EQ(kit_error(), 0);
}

}  // namespace
}  // namespace zant
