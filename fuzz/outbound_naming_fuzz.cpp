// Feeds any file name (8.3 or not), any size and any time, and the node's own address as
// any text, to the outbound model as the directory scan would: the record is filled, its
// address derived, and its list line, colour and cells made. Checked: no crash, no
// undefined behaviour; the address is "net/node" in decimal within the 16-bit range the
// name can give; the line is 78 characters when every field fits and keeps the columns
// in place, shows the name in upper case at its column, and its cells are two bytes a
// character with one 0 byte at the end only.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "outbound/model/outbound.h"

namespace {

using namespace zant;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "outbound_naming_fuzz: %s\n", what);
    std::abort();
  }
}

// Column of the name in the list line: after address, type, flavour, date, time, size.
constexpr std::size_t NAME_COLUMN = 2 + 9 + 2 + 7 + 2 + 7 + 3 + 8 + 3 + 8 + 4 + 7 + 3;

bool parses_as_number(const std::string& text, int low, int high) {
  if (text.empty() || text.size() > 6) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const int value = std::stoi(text);
  return value >= low && value <= high;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string own_text = input.ConsumeRandomLengthString(40);
  OutboundEntry entry;
  entry.file_size = input.ConsumeIntegral<std::uint64_t>();
  entry.mtime = input.ConsumeIntegral<std::int64_t>();
  std::string name = input.ConsumeRemainingBytesAsString();
  // A name on disk holds neither "/" nor a 0 byte.
  for (char& c : name) {
    if (c == '/' || c == '\0') c = '_';
  }
  if (name.empty()) name = "_";

  entry.file_name = name;
  entry.shown_name = to_upper_ascii(name);
  pack_dos_date_time(entry.mtime, &entry.file_date, &entry.file_time);
  check(entry.file_date >> 9 <= 127, "the year fits DOS");
  const int month = (entry.file_date >> 5) & 0x0F;
  const int day = entry.file_date & 0x1F;
  check(month >= 1 && month <= 12 && day >= 1 && day <= 31, "a real month and day");
  check((entry.file_time >> 11) <= 23 && ((entry.file_time >> 5) & 0x3F) <= 59, "a real time of day");

  const OwnAddress own = own_address_from(own_text.c_str());
  derive_address(&entry, own);
  const std::size_t slash = entry.address_text.find('/');
  check(slash != std::string::npos, "the address has a slash");
  const std::string net = entry.address_text.substr(0, slash);
  const std::string node = entry.address_text.substr(slash + 1);
  check(parses_as_number(net, -32768, 65535) && parses_as_number(node, -32768, 65535),
        "net and node are numbers a name half can give");
  check(std::stoi(net) == entry.net && std::stoi(node) == entry.node, "the numbers match the text");

  const std::string line = format_outbound_line(entry);
  const std::string size_text = std::to_string(entry.file_size);
  const bool fits = entry.address_text.size() <= 9 && size_text.size() <= 7 && entry.shown_name.size() <= 12 &&
                    format_file_date(entry.file_date).size() <= 8;
  if (fits) {
    check(line.size() == 78, "a line of fields that fit is 78 characters");
    check(line.compare(NAME_COLUMN, entry.shown_name.size(), entry.shown_name) == 0, "the name at its column");
  } else {
    check(line.size() >= 78, "a wider field widens the line");
  }
  check(line.find(entry.shown_name) != std::string::npos, "the line shows the name");
  check(line.compare(2, entry.address_text.size(), entry.address_text) == 0, "the address begins the line");

  const std::uint8_t attr = outbound_line_attr(entry);
  check(attr == OUTBOUND_CRASH_ATTR || attr == OUTBOUND_DIRECT_ATTR || attr == OUTBOUND_HOLD_ATTR ||
            attr == OUTBOUND_OTHER_ATTR,
        "one of the four colours");
  const std::string cells = make_line_cells(line, attr);
  check(cells.size() == 2 * line.size() + 1 && cells.back() == '\0', "two bytes a character and a 0");
  for (std::size_t i = 0; i + 1 < cells.size(); i += 2) check(cells[i] != '\0', "no 0 byte inside");

  // The raw packed fields of any file, not only of those the packer made.
  const auto raw = static_cast<std::uint16_t>(entry.file_size);
  check(!format_file_date(raw).empty() && !format_file_time(raw).empty(), "any packed value has a text");
  return 0;
}
