/*
 * Checks how outbound file names become a sorted table of addresses, types, flavours, dates and
 * sizes, and how that table is shown as text lines. The fixture tests write real files into a
 * temporary directory, turn its path into a prefix, read the table back and compare fields or
 * order. The scan tests replace the program disk with an in-memory one, so that they can count
 * listings and inject errors. The remaining tests call the small conversion functions directly
 * with tables of inputs and expected texts. The time zone and the program disk belong to the whole
 * process, so a test that changes either must put it back before the next one runs.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "outbound/model/outbound.h"
#include "support/memory_disk.h"
#include "support/table_cases.h"

namespace zant {
namespace {

namespace fs = std::filesystem;

// 1990-06-15 14:35:00 UTC.
constexpr std::int64_t JUNE_1990 = 645460500;

// Local time is UTC in these tests, so file times give the same columns everywhere.
class UtcZone {
 public:
  UtcZone() {
    const char* tz = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer getenv returned. had_ tells an
    // unset variable from one set to an empty text, which the destructor restores differently.
    if (tz != nullptr) saved_ = tz, had_ = true;
    setenv("TZ", "UTC0", 1);
    // The C library caches the zone, so tzset has to follow a change of TZ, here and again on
    // restoring.
    tzset();
  }
  ~UtcZone() {
    if (had_) setenv("TZ", saved_.c_str(), 1); else unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

// A real outbound directory in a fresh temporary folder.
class OutboundDir : public ::testing::Test {
 protected:
  // mkdtemp overwrites the X characters in place, so the pattern is a writable array and root_ is
  // taken from it only afterwards. A fatal failure here keeps the test body from running.
  void SetUp() override {
    char pattern[] = "/tmp/zant-outbound-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    dir_ = root_ / "outbound";
    fs::create_directory(dir_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // The stream is a temporary that is closed at the end of its statement. The time is set after
  // that, since a later write would replace it with the current time. A size of 0 gives an empty
  // file, which the NULL flavour cases need. A failed assertion leaves only this helper, not the
  // calling test.
  void put(const std::string& name, std::size_t size, std::int64_t mtime = JUNE_1990) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << std::string(size, 'x');
    const struct timespec times[2] = {{static_cast<time_t>(mtime), 0}, {static_cast<time_t>(mtime), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
  }
  std::string prefix() const { return outbound_prefix(dir_.c_str()); }
  // The default own address, net 100 and node 10, is the base that the bundle names in these tests
  // are subtracted from: 0005FFFF gives 95/11.
  std::vector<OutboundEntry> read(const char* own = "1:100/10") {
    std::vector<OutboundEntry> table;
    read_outbound(prefix(), own_address_from(own), &table);
    return table;
  }
  // Takes the names as they are on disk, in table order, so one comparison checks selection, order
  // and letter case together.
  static std::vector<std::string> names(const std::vector<OutboundEntry>& table) {
    std::vector<std::string> out;
    for (const auto& e : table) out.push_back(e.file_name);
    return out;
  }

  // As a member, the zone is switched before SetUp and restored after TearDown, once for each
  // test.
  UtcZone zone_;
  fs::path root_;
  fs::path dir_;
};

// Flow files and packets carry the address itself in hexadecimal: 00FA0001 is 250/1. Bundles carry
// the difference from the own address as signed 16-bit halves: FFFF0001 is -1 and 1, so 100/10
// gives 101/9. A digit after $$ means ArcMail and a letter Dial, and an empty bundle has the
// flavour NULL. Half a name is read up to its first bad digit, so 00FZ is 15.
TEST_F(OutboundDir, EveryKindOfNameInEitherCase) {
  struct Case {
    const char* name;
    std::size_t size;
    const char* address;
    const char* type;
    const char* flavour;
  } cases[] = {
      {"00FA0001.FLO", 5, "250/1", "Attach", "Normal"},
      {"00FA0001.CLO", 5, "250/1", "Attach", "Crash"},
      {"00FA0001.DLO", 5, "250/1", "Attach", "Direct"},
      {"00FA0001.HLO", 5, "250/1", "Attach", "Hold"},
      {"00FA0001.OUT", 5, "250/1", "Packet", "Normal"},
      {"00FA0001.CUT", 5, "250/1", "Packet", "Crash"},
      {"00FA0001.DUT", 5, "250/1", "Packet", "Direct"},
      {"00FA0001.HUT", 5, "250/1", "Packet", "Hold"},
      {"00FA0001.REQ", 5, "250/1", "Packet", "Normal"},
      {"00FA0001.$$1", 5, "250/1", "ArcMail", "-------"},
      {"00FA0001.$$1", 0, "250/1", "ArcMail", "NULL"},
      {"00FA0001.$$A", 5, "250/1", "Dial", "-------"},
      {"0005FFFF.MO0", 0, "95/11", "ArcMail", "NULL"},
      {"0005FFFF.MO0", 9, "95/11", "ArcMail", "-------"},
      {"00000000.SU9", 1, "100/10", "ArcMail", "-------"},
      {"FFFF0001.TU3", 1, "101/9", "ArcMail", "-------"},
      {"00010002.WE0", 1, "99/8", "ArcMail", "-------"},
      {"00010002.TH1", 1, "99/8", "ArcMail", "-------"},
      {"00010002.FR2", 1, "99/8", "ArcMail", "-------"},
      {"00010002.SA3", 1, "99/8", "ArcMail", "-------"},
      {"FFFFFFFF.FLO", 1, "65535/65535", "Attach", "Normal"},
      {"ZZZZ0001.FLO", 1, "0/1", "Attach", "Normal"},    // not hexadecimal
      {"00FZ0001.FLO", 1, "15/1", "Attach", "Normal"},   // leading hex digits count
      {"NODE.FLO", 1, "0/0", "Attach", "Normal"},        // not an 8-character base name
      {"LONGNAME0001.CLO", 1, "0/0", "Attach", "Crash"},
  };
  // The second pass puts the same names on disk in lower case. file_name must keep that case,
  // while shown_name must still equal the upper-case text of the table.
  for (bool lower : {false, true}) {
    for (const auto& c : cases) {
      std::string name = c.name;
      if (lower) {
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      }
      SCOPED_TRACE(name + " size " + std::to_string(c.size));
      // Starting from an empty directory leaves one file for each case, which the size check and
      // the use of table[0] depend on.
      fs::remove_all(dir_);
      fs::create_directory(dir_);
      put(name, c.size);
      const auto table = read();
      ASSERT_EQ(table.size(), 1u);
      EXPECT_EQ(table[0].file_name, name);
      EXPECT_EQ(table[0].shown_name, c.name);
      EXPECT_EQ(table[0].address_text, c.address);
      EXPECT_STREQ(type_text(table[0]), c.type);
      EXPECT_STREQ(flavour_text(table[0]), c.flavour);
      EXPECT_EQ(table[0].file_size, c.size);
    }
  }
}

// A name must have an extension of exactly three characters that fits a pattern, must not begin
// with a dot, and must lead to a regular file. Links are judged by their target, so a directory or
// a pipe with a fitting name is still left out.
TEST_F(OutboundDir, OnlyOutboundFilesAreListed) {
  put("00fa0001.flo", 1);
  put("00fa0001.txt", 1);       // no pattern
  put("00fa0001.flox", 1);      // a four-character extension
  put("00fa0001", 1);           // none
  put(".00fa0002.flo", 1);      // hidden
  put("00fa0003.fl", 1);
  fs::create_directory(dir_ / "00fa0004.flo");          // a directory
  fs::create_symlink("00fa0001.flo", dir_ / "00fa0005.clo");  // a link to a regular file counts
  fs::create_symlink("missing", dir_ / "00fa0006.clo");       // a dangling one does not
  ASSERT_EQ(mkfifo((dir_ / "00fa0007.hlo").c_str(), 0600), 0);
  EXPECT_EQ(names(read()), (std::vector<std::string>{"00fa0001.flo", "00fa0005.clo"}));
}

// Both extensions also fit a weekday bundle pattern. The packet reading wins, and a file must not
// be added again for its second match.
TEST_F(OutboundDir, NameMatchingTwoPatternsIsListedOnce) {
  put("00FA0001.SUT", 1);  // ?UT and SU?
  put("00FA0001.TUT", 1);  // ?UT and TU?
  const auto table = read();
  ASSERT_EQ(names(table), (std::vector<std::string>{"00FA0001.SUT", "00FA0001.TUT"}));
  EXPECT_STREQ(type_text(table[0]), "Packet");
}

// Addresses compare as text, not as numbers: 03E8 is 1000, and "1000/1" comes before "250/1", just
// as "250/10" comes before "250/2". Within one address the upper-case name decides, so the
// lower-case req file still comes after FLO. The two CLO names tie there and are settled by the
// name on disk, capitals first. This needs a file system that tells case apart.
TEST_F(OutboundDir, SortedByAddressTextThenName) {
  put("00FA0001.FLO", 1);
  put("00FA0001.CUT", 1);
  put("03E80001.HLO", 1);
  put("00FA000A.FLO", 1);  // 250/10
  put("00FA0002.FLO", 1);  // 250/2
  put("00fa0001.req", 1);
  put("00fa0001.clo", 1);
  put("00FA0001.CLO", 1);  // the same name in another case: both listed
  EXPECT_EQ(names(read()), (std::vector<std::string>{"03E80001.HLO", "00FA0001.CLO", "00fa0001.clo",
                                                     "00FA0001.CUT", "00FA0001.FLO", "00fa0001.req",
                                                     "00FA000A.FLO", "00FA0002.FLO"}));
}

// Long names that agree in their first sixteen characters, and names that differ only in
// case: the order is that of the whole texts (address, upper-case name, name on disk).
TEST_F(OutboundDir, LongNamesAlikeAtTheStartSortByTheirWholeText) {
  // None of these base names has eight characters, so they share the address 0/0 and only the
  // names decide. The sixteen-character base comes first because its next character is a dot,
  // which sorts before a digit.
  put("longername0000002.flo", 1);
  put("LONGERNAME0000001.FLO", 1);
  put("longername0000001.flo", 1);
  put("longername000000.flo", 1);
  put("longername0000001.clo", 1);
  EXPECT_EQ(names(read()), (std::vector<std::string>{"longername000000.flo", "longername0000001.clo",
                                                     "LONGERNAME0000001.FLO", "longername0000001.flo",
                                                     "longername0000002.flo"}));
}

// Null, empty and unreadable own addresses all count as 0/0, so the halves 5 and -1 give 0 - 5 =
// -5 and 0 + 1 = 1.
TEST_F(OutboundDir, BundlesWithoutOwnAddressDecodeAgainstZero) {
  put("0005FFFF.MO0", 0);
  // The cast gives the braced list a single element type; a bare nullptr beside string literals
  // would not compile.
  for (const char* own : {static_cast<const char*>(nullptr), "", "not an address"}) {
    std::vector<OutboundEntry> table;
    read_outbound(prefix(), own_address_from(own), &table);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].address_text, "-5/1");
  }
}

// DOS dates begin in 1980, so an earlier file time becomes the first moment of that year, clock
// included, rather than wrapping round.
TEST_F(OutboundDir, FileTimeIsTheModificationTimeInLocalTime) {
  struct Case {
    std::int64_t mtime;
    const char* date;
    const char* time;
  } cases[] = {
      {JUNE_1990, "06/15/90", "02:35 pm"},
      {1104883200 + 12 * 3600 + 5 * 60, "01/05/05", "12:05 pm"},  // 2005-01-05 12:05
      {1104883200, "01/05/05", "12:00 am"},                        // midnight
      {100, "01/01/80", "12:00 am"},                               // 1970: before DOS time
  };
  test::for_each_case(cases, [](const auto& c) { return c.date; }, [&](const auto& c) {
    // The same file name is used again, so the directory is emptied between cases. An assertion
    // that fails inside the lambda ends only that call.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    put("00fa0001.flo", 37, c.mtime);
    const auto table = read();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(format_file_date(table[0].file_date), c.date);
    EXPECT_EQ(format_file_time(table[0].file_time), c.time);
  });
}

// The indexes below rely on the text order of addresses: "95/11" comes last, after "250/4",
// because 9 sorts after 2. The colours are 0x09 for Normal and NULL, 0x0A for Crash, 0x0E for
// Direct and 0x0C for Hold.
TEST_F(OutboundDir, ListLineIsSeventyEightColumnsInItsFlavourColour) {
  put("00FA0001.FLO", 37);
  put("00fa0002.clo", 37);
  put("00fa0003.dut", 37);
  put("00fa0004.hlo", 37);
  put("0005ffff.mo0", 0);
  const auto table = read();
  ASSERT_EQ(table.size(), 5u);
  const std::string line = format_outbound_line(table[0]);
  EXPECT_EQ(line, "  250/1      Attach   Normal    06/15/90   02:35 pm         37   00FA0001.FLO ");
  EXPECT_EQ(line.size(), 78u);
  EXPECT_EQ(outbound_line_attr(table[0]), 0x09);
  EXPECT_EQ(format_outbound_line(table[1]),
            "  250/2      Attach   Crash     06/15/90   02:35 pm         37   00FA0002.CLO ");
  EXPECT_EQ(outbound_line_attr(table[1]), 0x0A);
  EXPECT_EQ(outbound_line_attr(table[2]), 0x0E);
  EXPECT_EQ(outbound_line_attr(table[3]), 0x0C);
  EXPECT_EQ(format_outbound_line(table[4]),
            "  95/11      ArcMail  NULL      06/15/90   02:35 pm          0   0005FFFF.MO0 ");
  EXPECT_EQ(outbound_line_attr(table[4]), 0x09);

  // Each character is followed by its attribute byte, and one zero byte ends the whole, so two
  // characters make five bytes. The literal is split because B would otherwise be read as a
  // further hexadecimal digit of the escape.
  const std::string cells = make_line_cells("AB", 0x0A);
  EXPECT_EQ(cells, std::string("A\x0A" "B\x0A", 4) + '\0');
}

// Nothing is cut off when a field is too long. The eight-digit size takes one column more than its
// field and the name five more than a 12-character one, so the line grows from 78 to 84 columns.
// The file really is written at that size.
TEST_F(OutboundDir, LongFieldsWidenTheLine) {
  put("longername001.hlo", 12345678);
  const auto table = read();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(format_outbound_line(table[0]),
            "  0/0        Attach   Hold      06/15/90   02:35 pm    12345678   LONGERNAME001.HLO ");
}

// The path with and without a final slash must reach the same directory, and no own address is
// needed for the listing.
TEST_F(OutboundDir, HoldWithoutSeparatorGetsOne) {
  put("00fa0001.flo", 1);
  std::vector<OutboundEntry> table;
  EXPECT_EQ(read_outbound(outbound_prefix(dir_.c_str()), {}, &table), 1);
  EXPECT_EQ(read_outbound(outbound_prefix((dir_.string() + "/").c_str()), {}, &table), 1);
}

// An empty setting stays empty. Adding a separator to it would turn it into the root directory.
TEST(OutboundPrefix, SeparatorAppendedOnlyWhenMissing) {
  EXPECT_EQ(outbound_prefix(nullptr), "");
  EXPECT_EQ(outbound_prefix(""), "");
  EXPECT_EQ(outbound_prefix("out"), "out/");
  EXPECT_EQ(outbound_prefix("out/"), "out/");
  // A backslash of a configuration copied from DOS is read as "/".
  EXPECT_EQ(outbound_prefix("outbound\\"), "outbound/");
  EXPECT_EQ(outbound_prefix("fido\\out"), "fido/out/");
}

TEST(OutboundScan, NoHoldOrMissingDirectoryIsEmpty) {
  test::MemoryDisk disk;
  set_program_disk(&disk);
  // The table starts with three entries to show that a scan clears what the caller left in it.
  std::vector<OutboundEntry> table(3);
  int error = -1;
  EXPECT_EQ(scan_outbound("", &table, &error), 0);
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(scan_outbound("outbound/", &table, &error), 0);
  EXPECT_EQ(error, ENOENT);
  disk.put("outbound/00fa0001.flo", "x");
  // The injected failure applies to one listing only: the scan after it finds the file again. A
  // failed listing returns 0 like an empty directory, so only the error value tells them apart.
  disk.fail("list_directory", EACCES);
  EXPECT_EQ(scan_outbound("outbound/", &table, &error), 0);
  EXPECT_EQ(error, EACCES);
  EXPECT_EQ(scan_outbound("outbound/", &table, &error), 1);
  // The disk is a local object, so the program must let go of it before the test returns. The
  // checks above are non-fatal, which ensures that this line is reached.
  set_program_disk(nullptr);
}

TEST(OutboundScan, OneListingPerScanAndSearchesGoOnWhileTheSpecIsTheSame) {
  test::MemoryDisk disk;
  set_program_disk(&disk);
  disk.put("out/00fa0001.flo", "x");
  disk.put("out/00fa0002.flo", "x");
  disk.put("out/00fa0003.req", "x");
  std::vector<OutboundEntry> table;
  EXPECT_EQ(scan_outbound("out/", &table), 3);
  // The names are matched against the patterns from a single directory listing, not from one
  // listing for each pattern.
  EXPECT_EQ(std::count(disk.calls.begin(), disk.calls.end(), "list_directory"), 1);

  // The search object keeps the position between calls. A result of 0 means a file was found;
  // another value means no more match. Specs are compared without regard to case, and a different
  // spec drops the old position, so going back to the first one finds its first file again.
  OutboundSearch search;
  OutboundEntry record;
  EXPECT_EQ(find_outbound_file(search, &record, "out/*.?LO"), 0);
  EXPECT_EQ(record.file_name, "00fa0001.flo");
  EXPECT_EQ(find_outbound_file(search, &record, "OUT/*.?lo"), 0);  // the same, in another case
  EXPECT_EQ(record.file_name, "00fa0002.flo");
  EXPECT_NE(find_outbound_file(search, &record, "out/*.?LO"), 0);
  EXPECT_EQ(find_outbound_file(search, &record, "out/*.REQ"), 0);
  EXPECT_EQ(record.file_name, "00fa0003.req");
  EXPECT_EQ(find_outbound_file(search, &record, "out/*.?LO"), 0);  // a new search starts over
  EXPECT_EQ(record.file_name, "00fa0001.flo");
  set_program_disk(nullptr);
}

TEST(OutboundNaming, HalvesToDecimal) {
  EXPECT_EQ(hex_part_to_decimal("00FA"), "250");
  EXPECT_EQ(hex_part_to_decimal("0001"), "1");
  EXPECT_EQ(hex_part_to_decimal("FFFF"), "65535");
  EXPECT_EQ(hex_part_to_decimal("ffff"), "65535");
  EXPECT_EQ(hex_part_to_decimal("ZZZZ"), "0");
  // The half is subtracted from the own number in 16 bits: 100 - 65535 is -65435, which wraps to
  // 101.
  EXPECT_EQ(arcmail_part_to_decimal("0005", 100), "95");
  EXPECT_EQ(arcmail_part_to_decimal("FFFF", 100), "101");
  // 65535 - 0 keeps all 16 bits set, which reads as -1 when signed.
  EXPECT_EQ(arcmail_part_to_decimal("0000", 65535), "-1");  // 16-bit arithmetic
}

// Each case is packed into the two DOS words and formatted from them, so both directions are
// checked together. The year is stored as an offset from 1980 in seven bits, which ends at 2107;
// hence 2200 shows as 07. Clamping replaces the time too, with midnight or 11:59 pm.
TEST(OutboundNaming, DatesAndTimesAsTheDosListing) {
  struct Case {
    int year, month, day, hour, minute;
    const char* date;
    const char* time;
  } cases[] = {
      {1990, 6, 15, 14, 35, "06/15/90", "02:35 pm"},
      // Two-digit years in every century; 12 for the hours 0 and 12.
      {2003, 12, 1, 12, 5, "12/01/03", "12:05 pm"},
      {2000, 1, 1, 0, 0, "01/01/00", "12:00 am"},
      {2026, 12, 31, 0, 59, "12/31/26", "12:59 am"},
      {2026, 12, 31, 12, 0, "12/31/26", "12:00 pm"},
      {2026, 12, 31, 13, 0, "12/31/26", "01:00 pm"},
      {2026, 12, 31, 11, 59, "12/31/26", "11:59 am"},
      {1999, 12, 31, 23, 59, "12/31/99", "11:59 pm"},
      {1975, 6, 1, 10, 0, "01/01/80", "12:00 am"},    // clamped to the first DOS day
      {2200, 6, 1, 10, 0, "12/31/07", "11:59 pm"},    // and to the last
  };
  test::for_each_case(cases, [](const auto& c) { return c.date; }, [&](const auto& c) {
    std::uint16_t date = 0;
    std::uint16_t time = 0;
    pack_dos_date_time(c.year, c.month, c.day, c.hour, c.minute, 0, &date, &time);
    EXPECT_EQ(format_file_date(date), c.date);
    EXPECT_EQ(format_file_time(time), c.time);
  });
}

// Net and node are required, and zone, point and domain are optional. Numbers stop at 65535, and a
// separator with nothing after it makes the whole text invalid, as does a leading space. A missing
// zone or point reads as 0, so the has_ flags are what tells it from a written 0.
TEST(OutboundNaming, FidoAddresses) {
  struct Case {
    const char* text;
    bool ok;
    bool has_zone;
    int zone, net, node;
    bool has_point;
    int point;
  } cases[] = {
      {"250/1", true, false, 0, 250, 1, false, 0},
      {"1:100/10", true, true, 1, 100, 10, false, 0},
      {"2:250/10.1", true, true, 2, 250, 10, true, 1},
      {"21:3/104@othernet", true, true, 21, 3, 104, false, 0},
      {"65535/65535", true, false, 0, 65535, 65535, false, 0},
      {"65536/1", false, false, 0, 0, 0, false, 0},
      {"250", false, false, 0, 0, 0, false, 0},
      {"abc/def", false, false, 0, 0, 0, false, 0},
      {"250/", false, false, 0, 0, 0, false, 0},
      {"/1", false, false, 0, 0, 0, false, 0},
      {" 250/1", false, false, 0, 0, 0, false, 0},
      {"250/1.", false, false, 0, 0, 0, false, 0},
      {"250/1@", false, false, 0, 0, 0, false, 0},
      {"1:2:250/1", false, false, 0, 0, 0, false, 0},
      {"", false, false, 0, 0, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto a = parse_fido_address(c.text);
    ASSERT_EQ(a.has_value(), c.ok);
    // Rejected texts have no value to look at, so this must come before the accesses below. The
    // assertion above has already made sure that the result agrees with the table.
    if (!c.ok) continue;
    EXPECT_EQ(a->has_zone, c.has_zone);
    EXPECT_EQ(a->zone, c.zone);
    EXPECT_EQ(a->net, c.net);
    EXPECT_EQ(a->node, c.node);
    EXPECT_EQ(a->has_point, c.has_point);
    EXPECT_EQ(a->point, c.point);
  }
}

// A colon and space are put between the two texts only when the first does not already end with
// them. The second part is the system's message for the error number.
TEST(OutboundNaming, ErrorTexts) {
  EXPECT_EQ(outbound_error_text("rename failed", ENOENT), "rename failed: No such file or directory");
  EXPECT_EQ(outbound_error_text("File Delete failed: ", EACCES), "File Delete failed: Permission denied");
}

}  // namespace
}  // namespace zant
