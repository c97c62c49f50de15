#pragma once
// The packed form of a screen image, shared by screen_save and the help file:
// byte 0 the attribute marker, byte 1 the repeat marker, bytes 2-3 the unpacked size in
// bytes (2 per cell, little-endian), then: attribute marker + byte sets the current
// attribute (starts at 0); repeat marker + 16-bit count + character is count cells of it;
// any other byte is one cell.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kit/cell.h"

namespace zant {

constexpr std::uint8_t PACK_ATTR_MARK = 0xFE;
constexpr std::uint8_t PACK_REPEAT_MARK = 0xFF;

std::vector<std::uint8_t> pack_image(std::span<const Cell> cells);

// Unpacks into out until out is full or the data ends. Returns the number of cells
// filled; never reads past data.
std::size_t unpack_image(std::span<const std::uint8_t> data, std::span<Cell> out);

// The number of cells the header says the image holds (0 when there is no header).
std::size_t packed_image_cells(std::span<const std::uint8_t> data);

}  // namespace zant
