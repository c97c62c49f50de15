/*
 * Checks pack_image and unpack_image against hand-written bytes and by round trips. The packed
 * form opens with the attribute marker, the repeat marker and a low-byte-first size of twice the
 * cell count. Then come plain characters, attribute marks (marker, attribute) and repeats (marker,
 * 16-bit count, character). Unpacking starts from attribute 0 and returns the number of cells
 * written.
 */
#include "kit/packed_image.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <vector>

namespace zant {
namespace {

std::vector<Cell> cells_of(const char* text, Attr attr) {
  std::vector<Cell> out;
  for (const char* p = text; *p; ++p) out.push_back(Cell{static_cast<std::uint8_t>(*p), attr});
  return out;
}

TEST(PackedImage, PackWritesAttributeMarksRepeatsAndSingleCharacters) {
  std::vector<Cell> cells = cells_of("abbbc", 0x07);
  cells.push_back(Cell{'c', 0x1F});
  // Six cells give a size of 12. The second 'c' needs a new mark because its attribute differs
  // from the first one's.
  const std::vector<std::uint8_t> expected = {0xFE, 0xFF, 12, 0,  //
                                              0xFE, 0x07, 'a', 0xFF, 3, 0, 'b', 'c', 0xFE, 0x1F, 'c'};
  EXPECT_EQ(pack_image(cells), expected);
}

TEST(PackedImage, AttributeZeroNeedsNoMarkAtTheStart) {
  const std::vector<std::uint8_t> expected = {0xFE, 0xFF, 4, 0, 'x', 'y'};
  EXPECT_EQ(pack_image(cells_of("xy", 0x00)), expected);
}

TEST(PackedImage, MarkerBytesAsDataTravelInsideRepeats) {
  // A bare 0xFE or 0xFF would be read as a marker, so each goes out as a repeat of one, whose
  // character is taken literally.
  const std::vector<Cell> cells = {{0xFE, 0}, {0xFF, 0}, {'a', 0}};
  const std::vector<std::uint8_t> expected = {0xFE, 0xFF, 6, 0, 0xFF, 1, 0, 0xFE, 0xFF, 1, 0, 0xFF, 'a'};
  const auto packed = pack_image(cells);
  EXPECT_EQ(packed, expected);
  std::vector<Cell> back(3);
  EXPECT_EQ(unpack_image(packed, back), 3u);
  EXPECT_EQ(back, cells);
}

TEST(PackedImage, RoundTripOfAWholeScreen) {
  std::vector<Cell> cells(SCREEN_CELLS);
  // Characters change every 3 cells and attributes every 17, so an attribute change can split a
  // run, as at cell 17.
  for (std::size_t i = 0; i < cells.size(); ++i)
    cells[i] = Cell{static_cast<std::uint8_t>((i / 3) * 31), static_cast<Attr>(i / 17)};
  const auto packed = pack_image(cells);
  EXPECT_EQ(packed_image_cells(packed), cells.size());
  std::vector<Cell> back(SCREEN_CELLS);
  EXPECT_EQ(unpack_image(packed, back), cells.size());
  EXPECT_EQ(back, cells);
}

TEST(PackedImage, LongRunsSplitAtTheCountLimit) {
  // A 16-bit count tops out at 65535, so 70000 equal cells need more than one repeat.
  std::vector<Cell> cells(70000, Cell{' ', 0x07});
  const auto packed = pack_image(cells);
  std::vector<Cell> back(70000);
  EXPECT_EQ(unpack_image(packed, back), cells.size());
  EXPECT_EQ(back, cells);
}

TEST(PackedImage, UnpackStopsWhenTheOutputIsFull) {
  const std::vector<std::uint8_t> data = {0xFE, 0xFF, 20, 0, 0xFF, 10, 0, 'a', 'b'};
  std::vector<Cell> out(4, Cell{'?', 0x55});
  EXPECT_EQ(unpack_image(data, out), 4u);
  EXPECT_EQ(out, std::vector<Cell>(4, Cell{'a', 0x00}));
}

TEST(PackedImage, UnpackUsesTheMarkersNamedInTheHeader) {
  // With 0x01 and 0x02 as markers, the closing 0xFE is an ordinary character.
  const std::vector<std::uint8_t> data = {0x01, 0x02, 8, 0, 0x01, 0x4E, 'a', 0x02, 2, 0, 'b', 0xFE};
  std::vector<Cell> out(4);
  EXPECT_EQ(unpack_image(data, out), 4u);
  EXPECT_EQ(out, (std::vector<Cell>{{'a', 0x4E}, {'b', 0x4E}, {'b', 0x4E}, {0xFE, 0x4E}}));
}

TEST(PackedImage, TruncatedDataIsNeverReadPast) {
  struct Case {
    std::vector<std::uint8_t> data;
    std::size_t cells;
  };
  const Case cases[] = {
      {{}, 0},
      {{0xFE, 0xFF, 8}, 0},
      {{0xFE, 0xFF, 8, 0, 'a', 0xFE}, 1},           // attribute mark without its byte
      {{0xFE, 0xFF, 8, 0, 'a', 0xFF, 3, 0}, 1},     // repeat without its character
      {{0xFE, 0xFF, 8, 0, 'a', 0xFF, 3}, 1},
      {{0xFE, 0xFF, 8, 0, 0xFF, 2, 0, 'z', 'q'}, 3},
  };
  test::for_each_case(cases, [](const auto& c) { return c.data.size(); }, [&](const auto& c) {
    // Copy into an exact-size heap block so a read past the end is caught by the sanitizer.
    std::vector<std::uint8_t> exact(c.data);
    std::vector<Cell> out(4);
    EXPECT_EQ(unpack_image(exact, out), c.cells);
  });
}

}  // namespace
}  // namespace zant
