#include "dialog/colors.h"

namespace zant {

std::array<std::uint16_t, 8> color_table{};

}  // namespace zant
