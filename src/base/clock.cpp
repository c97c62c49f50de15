/*
 * Keeps one borrowed, process-wide clock pointer that callers may swap; while it is null,
 * program_clock hands out its own static clock reading std::time.
 */
#include "base/clock.h"

#include <ctime>

namespace zant {

namespace {

class SystemClock : public Clock {
 public:
  std::int64_t now() override { return static_cast<std::int64_t>(std::time(nullptr)); }
};

Clock*& current_clock() {
  static Clock* clock = nullptr;
  return clock;
}

}  // namespace

void set_program_clock(Clock* clock) { current_clock() = clock; }

Clock& program_clock() {
  static SystemClock system;
  Clock* clock = current_clock();
  return clock ? *clock : system;
}

}  // namespace zant
