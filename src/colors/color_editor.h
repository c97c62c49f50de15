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

// A stored Colors value as the editor takes it: each area's number when it is one of
// 0-255, else the default 7 with the area flagged (a number out of range, or text that is
// not a number and every area after it, as the mailer stops reading there); and where
// each number stands in the text, so that a save can put in new numbers for the changed
// areas alone.
struct StoredColors {
  std::array<std::uint32_t, 8> values{};
  std::array<bool, 8> flagged{};
  std::array<std::size_t, 8> begin{};  // where the area's number starts in the text
  std::array<std::size_t, 8> length{};  // 0: the text holds no number for the area
};
StoredColors read_stored_colors(std::string_view text);
// The stored text with the numbers of the areas changed[i] replaced by values[i] (areas
// the text has no number for are added, after single blanks); everything else as it was.
std::string replace_color_values(std::string_view text, const StoredColors& stored,
                                 const std::array<std::uint32_t, 8>& values, const std::array<bool, 8>& changed);

// Runs until F10 (save into the keyword table) or Esc; repaints the screen's background
// pattern when it leaves.
void edit_colors(ConfigFile& cfg);

}  // namespace zant
