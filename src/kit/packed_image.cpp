#include "kit/packed_image.h"

namespace zant {

std::vector<std::uint8_t> pack_image(std::span<const Cell> cells) {
  std::vector<std::uint8_t> out;
  out.reserve(cells.size() + 4);
  const std::size_t bytes = cells.size() * 2;
  const auto size_field = static_cast<std::uint16_t>(bytes > 0xFFFF ? 0xFFFF : bytes);
  out.push_back(PACK_ATTR_MARK);
  out.push_back(PACK_REPEAT_MARK);
  out.push_back(static_cast<std::uint8_t>(size_field & 0xFF));
  out.push_back(static_cast<std::uint8_t>(size_field >> 8));
  Attr current = 0;
  std::size_t i = 0;
  while (i < cells.size()) {
    const Cell cell = cells[i];
    if (cell.attr != current) {
      out.push_back(PACK_ATTR_MARK);
      out.push_back(cell.attr);
      current = cell.attr;
    }
    std::size_t run = 1;
    while (i + run < cells.size() && run < 0xFFFF && cells[i + run] == cell) ++run;
    if (run >= 2 || cell.ch == PACK_ATTR_MARK || cell.ch == PACK_REPEAT_MARK) {
      // A marker byte as data can only travel inside a repeat.
      out.push_back(PACK_REPEAT_MARK);
      out.push_back(static_cast<std::uint8_t>(run & 0xFF));
      out.push_back(static_cast<std::uint8_t>(run >> 8));
      out.push_back(cell.ch);
    } else {
      out.push_back(cell.ch);
    }
    i += run;
  }
  return out;
}

std::size_t unpack_image(std::span<const std::uint8_t> data, std::span<Cell> out) {
  if (data.size() < 4) return 0;
  const std::uint8_t attr_mark = data[0];
  const std::uint8_t repeat_mark = data[1];
  Attr current = 0;
  std::size_t filled = 0;
  std::size_t pos = 4;
  while (pos < data.size() && filled < out.size()) {
    const std::uint8_t b = data[pos];
    if (b == attr_mark) {
      if (pos + 1 >= data.size()) break;
      current = data[pos + 1];
      pos += 2;
    } else if (b == repeat_mark) {
      if (pos + 3 >= data.size()) break;
      std::size_t count = static_cast<std::size_t>(data[pos + 1]) | (static_cast<std::size_t>(data[pos + 2]) << 8);
      const std::uint8_t ch = data[pos + 3];
      pos += 4;
      while (count-- > 0 && filled < out.size()) out[filled++] = Cell{ch, current};
    } else {
      out[filled++] = Cell{b, current};
      ++pos;
    }
  }
  return filled;
}

std::size_t packed_image_cells(std::span<const std::uint8_t> data) {
  if (data.size() < 4) return 0;
  return (static_cast<std::size_t>(data[2]) | (static_cast<std::size_t>(data[3]) << 8)) / 2;
}

}  // namespace zant
