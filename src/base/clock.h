#pragma once
// The clock as every room sees it, so tests choose the time.
#include <cstdint>

namespace zant {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t now() = 0;
};

// The clock in use; null puts the system clock back.
void set_program_clock(Clock* clock);
Clock& program_clock();

}  // namespace zant
