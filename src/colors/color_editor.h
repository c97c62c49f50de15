#pragma once
// The colour editor: the mailer's eight screen colours chosen on a sketch of its screen and
// stored as the "Colors" value or as the alternative scheme's flag "Vestrel".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zant {

class ConfigFile;

// The alternative scheme's eight values, as the M key loads them.
inline constexpr char VESTREL_COLORS[] = "112 9 10 11  14 12 120 7";

// Up to eight unsigned numbers as "%u" reads them, stopping at the first text that is not
// one; slots not read stay 7. A number too large for 32 bits reads as 4294967295.
std::array<std::uint32_t, 8> read_color_values(std::string_view text);
// "%u %u %u %u %u %u %u %u".
std::string format_color_values(const std::array<std::uint32_t, 8>& values);

// Runs until F10 (save into the keyword table) or Esc; repaints the screen's background
// pattern when it leaves.
void edit_colors(ConfigFile& cfg);

}  // namespace zant
