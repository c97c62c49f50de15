/*
 * Checks the heap wrappers, which take a name and a line number from the caller and put them into
 * the one line printed before the program ends with status 1. The failing calls run in death-test
 * children, so a forced failure or an exit hook set there does not reach the other tests. The last
 * test stays in the test process, with requests that succeed.
 */
#include "base/heap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/exit.h"
#include "kit/screen.h"

namespace zant {
namespace {

TEST(HeapWrappersDeathTest, FailedRequestsEndTheProgramWithOneLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The failure function answers true for any size, so a request of 200 bytes fails without memory
  // being short.
  EXPECT_EXIT(
      {
        set_alloc_failure([](std::size_t) { return true; });
        checked_alloc("evt_cfg", 83, 200);
      },
      ::testing::ExitedWithCode(1), "^file evt_cfg - line 83: malloc error for 200 bytes\n$");
  // The blanks after the colon belong to the expected text: one before malloc, two before realloc,
  // three before free. With ^ and $ around the pattern, extra output fails the test too.
  EXPECT_EXIT(
      {
        set_alloc_failure([](std::size_t) { return true; });
        checked_realloc("r_w_cfg", 29, nullptr, 17);
      },
      ::testing::ExitedWithCode(1), "^file r_w_cfg - line 29:  realloc error for 17 bytes\n$");
  EXPECT_EXIT(checked_free("kiv_2", 304, nullptr), ::testing::ExitedWithCode(1),
              "^file kiv_2 - line 304:   free error for address 0\n$");
}

// Memory that runs out outside the wrappers ends the program with the same line; the way
// out gives the terminal back first (an exit hook) and runs out itself without a loop.
TEST(HeapWrappersDeathTest, MemoryOutAnywhereEndsWithTheSameLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(out_of_memory("zant", 0, 123456789), ::testing::ExitedWithCode(1),
              "^file zant - line 0: malloc error for 123456789 bytes\n$");
  // The hook runs out of memory while the first failure is already on its way out. The single line
  // names 64 bytes, the request in the hook, and not the 100 that started it.
  EXPECT_EXIT(
      {
        add_exit_hook([] { out_of_memory("zant", 0, 64); });
        out_of_memory("zant", 0, 100);
      },
      ::testing::ExitedWithCode(1), "^file zant - line 0: malloc error for 64 bytes\n$");
}

TEST(NullPointerCheckDeathTest, AStoreIntoTheGuardAreaIsReported) {
  // In this style the child runs the test again from its top, so it makes its own record with the
  // two calls below before it changes a guard byte.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  null_pointer_check("evt_cfg", 71);  // records
  null_pointer_check("evt_cfg", 71);  // unchanged: goes on
  EXPECT_EXIT(
      {
        null_guard_area()[3] ^= 0x55;
        null_pointer_check("evt_cfg", 71);
      },
      ::testing::ExitedWithCode(1), "^Null pointer assignment detected in <evt_cfg:71>\n$");
}

TEST(HeapWrappers, WorkingRequestsReturnQuietly) {
  char* a = static_cast<char*>(checked_alloc("colors", 221, 8));
  std::strcpy(a, "1234567");
  // Seven digits and the terminating zero fill the 8 bytes exactly. The text must survive both the
  // request for the same size and the growth to 4000, and only the returned pointer is used from
  // then on.
  char* b = static_cast<char*>(checked_realloc("colors", 225, a, 8));  // same size
  EXPECT_STREQ(b, "1234567");
  b = static_cast<char*>(checked_realloc("colors", 225, b, 4000));
  EXPECT_STREQ(b, "1234567");
  checked_free("colors", 212, b);
  char* c = checked_strdup("kiv", 1, "");
  EXPECT_STREQ(c, "");
  checked_free("kiv", 1, c);
}

}  // namespace
}  // namespace zant
