#pragma once
// The help file ZANT.HLP: reading (and, for the help compiler and tests, writing) its
// binary format. Nothing here draws; the viewer in help_viewer.* shows what this reads.
//
// All numbers are little-endian; offsets count from the start of the file.
//   header, 32 bytes: "Blaise Computing Inc" (20, no terminator), 2 unused, version word
//     0x0100, first index record offset (0 = no topics, else >= 32), one more offset that
//     only has to lie within the file.
//   index record, 32 bytes + n: 4 unused, name as a counted string (length byte + up to 12
//     upper-case characters, 13 bytes), 1 unused, topic record offset (dword), 4 unused,
//     n (word), next index record offset (dword, 0 ends the chain), then n bytes of text.
//   topic record, 62 bytes + d + t: words 0 and 62, the counted name again, 1 unused, then
//     words: screen row and column of the first data cell, screen row and column of the
//     last visible cell, first image row and column shown (all counted from 1), text
//     foreground and background, border, border foreground and background, title place,
//     title foreground and background, image rows, image columns, 8 unused bytes, title
//     length t, image data length d; then d bytes of packed image, then t title bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/cell.h"

namespace zant {

inline constexpr std::string_view HELP_SIGNATURE = "Blaise Computing Inc";
constexpr int HELP_FORMAT_VERSION = 0x0100;
constexpr std::size_t HELP_HEADER_SIZE = 32;
constexpr std::size_t HELP_INDEX_RECORD_SIZE = 32;
constexpr std::size_t HELP_TOPIC_HEADER_SIZE = 62;
// Characters of a topic name that count; longer requests are cut to this.
constexpr std::size_t HELP_NAME_MAX = 12;
// A topic image becomes one window, and a window holds fewer than 32768 cells.
constexpr long HELP_IMAGE_CELL_LIMIT = 32767;

// Border word of a topic record: 0-15 a line style, this value no border, anything else
// a frame drawn with that character.
constexpr int HELP_NO_BORDER = 255;

enum HelpTitlePlace : int {
  HELP_TITLE_TOP_CENTER = 0,
  HELP_TITLE_TOP_RIGHT = 1,
  HELP_TITLE_TOP_LEFT = 2,
  HELP_TITLE_BOTTOM_CENTER = 3,
  HELP_TITLE_BOTTOM_RIGHT = 4,
  HELP_TITLE_BOTTOM_LEFT = 5,
  HELP_TITLE_NONE = 6,  // any other value means no title as well
};

// Random access to the bytes of one opened help file.
class HelpFileSource {
 public:
  virtual ~HelpFileSource() = default;
  virtual std::uint64_t size() const = 0;
  // Reads exactly out.size() bytes at offset; false when fewer are there or the read fails.
  virtual bool read_at(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

// A help file already in memory (tests, the fuzzer).
class MemoryHelpSource : public HelpFileSource {
 public:
  explicit MemoryHelpSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  bool read_at(std::uint64_t offset, std::span<std::uint8_t> out) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// Opens path read-only. On failure returns null and sets *code to 200 (no such file),
// 201 (too many open files) or 206 (any other reason, a directory included).
std::unique_ptr<HelpFileSource> open_help_file(const std::string& path, int* code);
// The help code for an errno value from opening a help file.
int help_open_error_code(int err);

struct HelpIndexEntry {
  std::string name;  // as stored: up to 12 bytes
  std::uint32_t topic_offset = 0;
  std::string text;  // the text that follows the index record; kept, never shown
};

class HelpIndex {
 public:
  // The first entry of that name (exact comparison), or null.
  const HelpIndexEntry* find(std::string_view name) const;
  const std::vector<HelpIndexEntry>& entries() const { return entries_; }
  void add(HelpIndexEntry entry);
  void clear();

 private:
  std::vector<HelpIndexEntry> entries_;
  std::unordered_map<std::string, std::size_t> by_name_;
};

// Checks the header and reads the whole index chain. Returns 0, 202 (damaged: short
// header, offsets outside the file, wrong signature, a record cut short, a chain that
// loops or leaves the file), 205 (another format version) or 1 (out of memory). On failure
// *index is left empty.
int load_help_index(HelpFileSource& file, HelpIndex* index);

// A topic record; positions here are 0-based.
struct HelpTopic {
  std::string name;
  int top = 0;        // screen row of the first data cell
  int left = 0;       // screen column of the first data cell
  int bottom = 0;     // screen row of the last visible row
  int right = 0;      // screen column of the last visible column
  int first_row = 0;  // image row shown first
  int first_col = 0;  // image column shown first
  int text_fg = 7, text_bg = 0;
  int border = HELP_NO_BORDER;
  int border_fg = 7, border_bg = 0;
  int title_place = HELP_TITLE_NONE;
  int title_fg = 7, title_bg = 0;
  int image_rows = 0, image_cols = 0;
  std::vector<std::uint8_t> image;  // packed
  std::string title;                // CP437 bytes

  Attr text_attr() const { return static_cast<Attr>(((text_bg & 15) << 4) | (text_fg & 15)); }
  Attr border_attr() const { return static_cast<Attr>(((border_bg & 15) << 4) | (border_fg & 15)); }
  Attr title_attr() const { return static_cast<Attr>(((title_bg & 15) << 4) | (title_fg & 15)); }
};

// Reads the topic record the entry points to. Returns 0, 202 (the record lies outside the
// file, does not start with the words 0 and 62, names another topic, has an image of no or
// too many cells, a visible part off the screen or upside down, or data cut short) or
// 1 (out of memory).
int read_help_topic(HelpFileSource& file, const HelpIndexEntry& entry, HelpTopic* topic);

// The image as image_rows x image_cols cells: blanks in the text colour, overwritten by
// as much as the packed data holds.
std::vector<Cell> unpack_help_topic(const HelpTopic& topic);

// A requested topic as it is looked up: the first 12 characters, leading and trailing
// white space removed, letters in upper case.
std::string help_topic_key(std::string_view topic);

// One topic for write_help_file: the record plus the text kept with its index entry.
struct HelpFileTopic {
  HelpTopic topic;
  std::string index_text;
};

// The bytes of a help file holding these topics in this order: header, the index chain,
// then the topic records. Names are written as given (the caller upper-cases them); at
// most 12 characters of a name and 65535 bytes of each text are written.
std::vector<std::uint8_t> write_help_file(const std::vector<HelpFileTopic>& topics);

}  // namespace zant
