#pragma once
// The null-pointer guard: on DOS the first bytes of the data segment, where a store through
// a null pointer lands. Here it is a static block that the heap checks compare.
#include <cstdint>

namespace zant {

constexpr int NULL_GUARD_SIZE = 16;

// 1 when the guard area changed since the previous call; the first call only records.
int null_check();
// The guard area itself, where a store through a null pointer would land on DOS.
std::uint8_t* null_guard_area();

}  // namespace zant
