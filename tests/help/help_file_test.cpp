#include "help/help_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "kit/kit.h"
#include "kit/packed_image.h"
#include "support/table_cases.h"

namespace zant {
namespace {

void put_word(std::vector<std::uint8_t>& f, std::size_t at, unsigned v) {
  f[at] = static_cast<std::uint8_t>(v);
  f[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put_dword(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t dword(const std::vector<std::uint8_t>& f, std::size_t at) {
  return static_cast<std::uint32_t>(f[at] | (f[at + 1] << 8) | (f[at + 2] << 16)) |
         (static_cast<std::uint32_t>(f[at + 3]) << 24);
}

HelpTopic small_topic(const std::string& name, const std::string& text) {
  HelpTopic t;
  t.name = name;
  t.top = 4;
  t.left = 10;
  t.bottom = 5;
  t.right = 10 + static_cast<int>(text.size()) - 1;
  t.text_fg = 0;
  t.text_bg = 3;
  t.border = 0;
  t.border_fg = 15;
  t.border_bg = 3;
  t.title_place = HELP_TITLE_TOP_CENTER;
  t.title = "Hi";
  t.image_rows = 2;
  t.image_cols = static_cast<int>(text.size());
  std::vector<Cell> cells(static_cast<std::size_t>(2 * text.size()), Cell{' ', t.text_attr()});
  for (std::size_t i = 0; i < text.size(); ++i) cells[i].ch = static_cast<std::uint8_t>(text[i]);
  t.image = pack_image(cells);
  return t;
}

// Two topics, ALPHA then BETA; the first index record at 32.
std::vector<std::uint8_t> sample_file() {
  return write_help_file({{small_topic("ALPHA", "alpha"), "first"}, {small_topic("BETA", "beta"), ""}});
}

// Where the pieces of sample_file are.
constexpr std::size_t FIRST_RECORD = 32;
constexpr std::size_t SECOND_RECORD = 32 + 32 + 5;  // after "first"
std::size_t alpha_topic(const std::vector<std::uint8_t>& f) { return dword(f, FIRST_RECORD + 18); }

int load(const std::vector<std::uint8_t>& bytes, HelpIndex* index) {
  MemoryHelpSource src(bytes);
  return load_help_index(src, index);
}

// Loads the file and reads the topic name; returns the first failure code or 0.
int load_and_read(const std::vector<std::uint8_t>& bytes, const std::string& name, HelpTopic* topic) {
  MemoryHelpSource src(bytes);
  HelpIndex index;
  if (int code = load_help_index(src, &index)) return code;
  const HelpIndexEntry* entry = index.find(name);
  if (entry == nullptr) return KE_HELP_NO_TOPIC;
  return read_help_topic(src, *entry, topic);
}

TEST(HelpFile, WrittenFileReadsBackEveryField) {
  const auto bytes = sample_file();
  HelpIndex index;
  ASSERT_EQ(load(bytes, &index), 0);
  ASSERT_EQ(index.entries().size(), 2u);
  EXPECT_EQ(index.entries()[0].name, "ALPHA");
  EXPECT_EQ(index.entries()[0].text, "first");
  EXPECT_EQ(index.entries()[1].name, "BETA");
  EXPECT_EQ(index.entries()[1].text, "");

  HelpTopic t;
  ASSERT_EQ(load_and_read(bytes, "ALPHA", &t), 0);
  const HelpTopic want = small_topic("ALPHA", "alpha");
  EXPECT_EQ(t.name, "ALPHA");
  EXPECT_EQ(t.top, want.top);
  EXPECT_EQ(t.left, want.left);
  EXPECT_EQ(t.bottom, want.bottom);
  EXPECT_EQ(t.right, want.right);
  EXPECT_EQ(t.first_row, 0);
  EXPECT_EQ(t.first_col, 0);
  EXPECT_EQ(t.text_attr(), 0x30);
  EXPECT_EQ(t.border, 0);
  EXPECT_EQ(t.border_attr(), 0x3F);
  EXPECT_EQ(t.title_place, HELP_TITLE_TOP_CENTER);
  EXPECT_EQ(t.title, "Hi");
  EXPECT_EQ(t.image, want.image);
  std::vector<Cell> cells = unpack_help_topic(t);
  ASSERT_EQ(cells.size(), 10u);
  EXPECT_EQ(cells[0], (Cell{'a', 0x30}));
  EXPECT_EQ(cells[9], (Cell{' ', 0x30}));
}

TEST(HelpFile, PositionsAreStoredFromOne) {
  const auto bytes = sample_file();
  const std::size_t at = alpha_topic(bytes);
  EXPECT_EQ(bytes[at + 18], 5);   // row 4 counted from 0
  EXPECT_EQ(bytes[at + 20], 11);  // column 10
  EXPECT_EQ(bytes[at + 26], 1);   // first image row
}

struct Damage {
  const char* what;
  std::function<void(std::vector<std::uint8_t>&)> change;
  int code;
  const char* topic = "ALPHA";
};

TEST(HelpFile, DamagedFilesGiveTheirCodes) {
  const Damage cases[] = {
      {"header cut short", [](auto& f) { f.resize(20); }, KE_HELP_DAMAGED},
      {"empty file", [](auto& f) { f.clear(); }, KE_HELP_DAMAGED},
      {"other signature", [](auto& f) { f[0] = 'b'; }, KE_HELP_DAMAGED},
      {"other version", [](auto& f) { put_word(f, 22, 0x0200); }, KE_HELP_VERSION},
      {"first index beyond the end", [](auto& f) { put_dword(f, 24, static_cast<std::uint32_t>(f.size() + 1)); },
       KE_HELP_DAMAGED},
      {"first index inside the header", [](auto& f) { put_dword(f, 24, 16); }, KE_HELP_DAMAGED},
      {"second header offset beyond the end",
       [](auto& f) { put_dword(f, 28, static_cast<std::uint32_t>(f.size() + 1)); }, KE_HELP_DAMAGED},
      {"no topics at all", [](auto& f) { put_dword(f, 24, 0); }, KE_HELP_NO_TOPIC},
      {"index record cut short", [](auto& f) { f.resize(FIRST_RECORD + 20); put_dword(f, 28, 0); },
       KE_HELP_DAMAGED},
      {"index text beyond the end", [](auto& f) { put_word(f, FIRST_RECORD + 26, 0xFFFF); }, KE_HELP_DAMAGED},
      {"records overlapping their texts",
       [](auto& f) { put_word(f, FIRST_RECORD + 26, static_cast<unsigned>(f.size() - FIRST_RECORD - 32)); },
       KE_HELP_DAMAGED},
      {"name of 13 characters", [](auto& f) { f[FIRST_RECORD + 4] = 13; }, KE_HELP_DAMAGED},
      {"chain points at itself", [](auto& f) { put_dword(f, FIRST_RECORD + 28, FIRST_RECORD); }, KE_HELP_DAMAGED},
      {"chain returns to the first record", [](auto& f) { put_dword(f, SECOND_RECORD + 28, FIRST_RECORD); },
       KE_HELP_DAMAGED},
      {"chain goes beyond the end",
       [](auto& f) { put_dword(f, FIRST_RECORD + 28, static_cast<std::uint32_t>(f.size() + 100)); },
       KE_HELP_DAMAGED},
      {"chain points into the header", [](auto& f) { put_dword(f, FIRST_RECORD + 28, 8); }, KE_HELP_DAMAGED},
      {"topic record beyond the end",
       [](auto& f) { put_dword(f, FIRST_RECORD + 18, static_cast<std::uint32_t>(f.size() - 10)); },
       KE_HELP_DAMAGED},
      {"topic record in the header", [](auto& f) { put_dword(f, FIRST_RECORD + 18, 0); }, KE_HELP_DAMAGED},
      {"topic record of the other topic", [](auto& f) { put_dword(f, FIRST_RECORD + 18, dword(f, SECOND_RECORD + 18)); },
       KE_HELP_DAMAGED},
      {"topic word 0 not 0", [](auto& f) { put_word(f, alpha_topic(f), 1); }, KE_HELP_DAMAGED},
      {"topic word 2 not 62", [](auto& f) { put_word(f, alpha_topic(f) + 2, 64); }, KE_HELP_DAMAGED},
      {"topic name differs", [](auto& f) { f[alpha_topic(f) + 5] = 'X'; }, KE_HELP_DAMAGED},
      {"no image rows", [](auto& f) { put_word(f, alpha_topic(f) + 46, 0); }, KE_HELP_DAMAGED},
      {"no image columns", [](auto& f) { put_word(f, alpha_topic(f) + 48, 0); }, KE_HELP_DAMAGED},
      {"image of 32768 cells",
       [](auto& f) { put_word(f, alpha_topic(f) + 46, 128); put_word(f, alpha_topic(f) + 48, 256); },
       KE_HELP_DAMAGED},
      {"image of 65535 x 65535 cells",
       [](auto& f) { put_word(f, alpha_topic(f) + 46, 0xFFFF); put_word(f, alpha_topic(f) + 48, 0xFFFF); },
       KE_HELP_DAMAGED},
      {"image data beyond the end", [](auto& f) { put_word(f, alpha_topic(f) + 60, 0xFFFF); }, KE_HELP_DAMAGED},
      {"title beyond the end", [](auto& f) { put_word(f, alpha_topic(f) + 58, 0xFFFF); }, KE_HELP_DAMAGED},
      {"first row 0", [](auto& f) { put_word(f, alpha_topic(f) + 18, 0); }, KE_HELP_DAMAGED},
      {"last row below the screen", [](auto& f) { put_word(f, alpha_topic(f) + 22, 26); }, KE_HELP_DAMAGED},
      {"last column right of the screen", [](auto& f) { put_word(f, alpha_topic(f) + 24, 81); }, KE_HELP_DAMAGED},
      {"last row above the first", [](auto& f) { put_word(f, alpha_topic(f) + 22, 4); }, KE_HELP_DAMAGED},
      {"last topic cut off in its title", [](auto& f) { f.resize(f.size() - 1); put_dword(f, 28, 0); },
       KE_HELP_DAMAGED, "BETA"},
  };
  test::for_each_case(cases, [](const auto& c) { return c.what; }, [&](const auto& c) {
    auto bytes = sample_file();
    c.change(bytes);
    HelpTopic topic;
    EXPECT_EQ(load_and_read(bytes, c.topic, &topic), c.code);
  });
}

TEST(HelpFile, FailedLoadLeavesNoEntries) {
  auto bytes = sample_file();
  put_dword(bytes, SECOND_RECORD + 28, FIRST_RECORD);
  HelpIndex index;
  index.add({"OLD", 0, ""});
  EXPECT_EQ(load(bytes, &index), KE_HELP_DAMAGED);
  EXPECT_TRUE(index.entries().empty());
  EXPECT_EQ(index.find("ALPHA"), nullptr);
}

TEST(HelpFile, ChainEndsAtTheEndOfTheFile) {
  auto bytes = sample_file();
  put_dword(bytes, SECOND_RECORD + 28, static_cast<std::uint32_t>(bytes.size()));
  HelpIndex index;
  EXPECT_EQ(load(bytes, &index), 0);
  EXPECT_EQ(index.entries().size(), 2u);
}

TEST(HelpFile, RepeatedNameFindsTheFirstRecord) {
  const auto bytes = write_help_file({{small_topic("SAME", "one"), "a"}, {small_topic("SAME", "two"), "b"}});
  HelpIndex index;
  ASSERT_EQ(load(bytes, &index), 0);
  ASSERT_NE(index.find("SAME"), nullptr);
  EXPECT_EQ(index.find("SAME")->text, "a");
}

TEST(HelpFile, ShortImageDataLeavesTheRestBlank) {
  HelpTopic t = small_topic("ALPHA", "alpha");
  t.image.resize(8);  // the header, the attribute and the first two characters
  std::vector<Cell> cells = unpack_help_topic(t);
  ASSERT_EQ(cells.size(), 10u);
  EXPECT_EQ(cells[1].ch, 'l');
  EXPECT_EQ(cells[2], (Cell{' ', 0x30}));
}

TEST(HelpFile, TitleEndsAtItsFirstNul) {
  HelpTopic t = small_topic("ALPHA", "alpha");
  t.title = std::string("Ti\0tle", 6);
  const auto bytes = write_help_file({{t, ""}});
  HelpTopic read;
  ASSERT_EQ(load_and_read(bytes, "ALPHA", &read), 0);
  EXPECT_EQ(read.title, "Ti");
}

TEST(HelpFile, TopicKeyTakesTwelveCharactersTrimmedInUpperCase) {
  const struct {
    const char* topic;
    const char* key;
  } cases[] = {
      {"opening", "OPENING"},
      {"Edit Line", "EDIT LINE"},
      {"  dials  ", "DIALS"},
      {"Downloads    \xFB ", "DOWNLOADS"},   // a keyword's 17-character name field, marked
      {"ExtractProtocol", "EXTRACTPROTO"},
      {"ExtractProtoX", "EXTRACTPROTO"},
      {"\tmodem help\r\n", "MODEM HELP"},
      {"", ""},
      {"           x", "X"},
      {"            x", ""},                   // the x is the 13th character
  };
  test::for_each_case(cases, [](const auto& c) { return c.topic; }, [&](const auto& c) {
    EXPECT_EQ(help_topic_key(c.topic), c.key);
  });
}

TEST(HelpFile, OpenErrorsMapToHelpCodes) {
  const struct {
    int err;
    int code;
  } cases[] = {
      {ENOENT, KE_HELP_NOT_FOUND}, {ENOTDIR, KE_HELP_NOT_FOUND}, {EMFILE, KE_HELP_TOO_MANY_FILES},
      {ENFILE, KE_HELP_TOO_MANY_FILES}, {EACCES, KE_HELP_OPEN}, {EISDIR, KE_HELP_OPEN}, {EIO, KE_HELP_OPEN},
  };
  test::for_each_case(cases, [](const auto& c) { return std::strerror(c.err); }, [&](const auto& c) {
    EXPECT_EQ(help_open_error_code(c.err), c.code);
  });
}

}  // namespace
}  // namespace zant
