// Outbound names: addresses, types, flavours and the list line of each record.
#include <charconv>
#include <ctime>

#include "base/text.h"
#include "outbound/outbound.h"

namespace zant {

namespace {

// Turns outbound file names into addresses, types, flavours and list lines, and parses typed
// addresses. A record needs its upper-case shown_name before derive_address runs, since the tests
// on extension letters compare with capitals only. derive_address then stores net, node and the
// address text, which format_outbound_line lays out beside the type, flavour, date, time, size and
// name. outbound_line_attr picks the line's colour from the flavour text, and make_line_cells
// joins text and colour into screen cells. No state is kept between calls; what is shared travels
// in the OutboundEntry.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of the leading hexadecimal digits (0 when there are none).
long leading_hex(std::string_view text) {
  // Stops at the first character that is no digit: "00fa" gives 250, "12g4" gives 18. Callers here
  // pass at most four characters, so the value stays within 65535.
  long value = 0;
  for (char c : text) {
    const int d = hex_digit(c);
    if (d < 0) break;
    value = value * 16 + d;
  }
  return value;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal number 0..65535 filling text exactly.
std::optional<int> parse_16bit(std::string_view text) {
  // Five digits at most keep the sum below 100000, so the int cannot overflow before the range
  // test. "00001" gives 1, while "000001" is refused for its length and "65536" for its value.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!is_digit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 65535) return std::nullopt;
  return value;
}


// Position 10, 11 or 12 of an 8.3 name: the first, second or third extension character
// (upper case; a blank when the name has no three-character extension).
char ext_char(const OutboundEntry& entry, int index) {
  const std::string_view ext = outbound_extension(entry.shown_name);
  return ext.size() == 3 ? ext[static_cast<std::size_t>(index)] : ' ';
}

}  // namespace

// Cuts the text from the outside in: domain, zone, net, point, and what remains is the node.
// "2:250/1.3@net" gives zone 2, net 250, point 3 and node 1. The domain is dropped, not stored.
// Each part that is announced by its separator must be there, so "250/1@", ":250/1" and "250/1."
// are all refused, and so is a text without a slash.
std::optional<FidoAddress> parse_fido_address(std::string_view text) {
  FidoAddress address;
  const std::size_t at = text.find('@');
  if (at != std::string_view::npos) {
    if (at + 1 == text.size()) return std::nullopt;
    text = text.substr(0, at);
  }
  const std::size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    const auto zone = parse_16bit(text.substr(0, colon));
    if (!zone) return std::nullopt;
    address.has_zone = true;
    address.zone = *zone;
    text = text.substr(colon + 1);
  }
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto net = parse_16bit(text.substr(0, slash));
  if (!net) return std::nullopt;
  address.net = *net;
  text = text.substr(slash + 1);
  // The dot is looked for only behind the slash, so a dot in the net part makes that number fail
  // instead of starting a point.
  const std::size_t dot = text.find('.');
  if (dot != std::string_view::npos) {
    const auto point = parse_16bit(text.substr(dot + 1));
    if (!point) return std::nullopt;
    address.has_point = true;
    address.point = *point;
    text = text.substr(0, dot);
  }
  const auto node = parse_16bit(text);
  if (!node) return std::nullopt;
  address.node = *node;
  return address;
}

// A null or unreadable entry gives the default OwnAddress; present is set only together with a
// parsed address.
OwnAddress own_address_from(const char* first_address_entry) {
  OwnAddress own;
  if (first_address_entry == nullptr) return own;
  if (auto address = parse_fido_address(first_address_entry)) {
    own.present = true;
    own.address = *address;
  }
  return own;
}

// Callers append a file name directly to the result, so "outbound" becomes "outbound/", while a
// name already ending in either slash is kept. A missing value stays empty rather than becoming
// "/", which would name the root directory.
std::string outbound_prefix(const char* hold) {
  if (hold == nullptr || *hold == '\0') return {};
  std::string prefix = hold;
  if (prefix.back() != '/' && prefix.back() != '\\') prefix += '/';
  return prefix;
}

// Only an extension of exactly three characters after the last dot counts: "a.b.flo" gives "flo",
// "a.fl" gives nothing. The result is a view into name and must not outlive it.
std::string_view outbound_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.size() - dot - 1 != 3) return {};
  return name.substr(dot + 1);
}

std::string_view outbound_base_name(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// The comparison is exact apart from "?", which takes any character, so with an upper-case pattern
// the caller must fold ext first.
bool outbound_pattern_matches(const char* pattern, std::string_view ext) {
  if (ext.size() != 3) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    if (pattern[i] != '?' && pattern[i] != ext[i]) return false;
  }
  return true;
}

std::string to_upper_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

// The first matching row wins, so the order of OUTBOUND_PATTERNS decides where a name that fits
// two patterns belongs. The empty test must come before the three characters are read.
int outbound_pattern_of(std::string_view name) {
  const std::string_view ext = outbound_extension(name);
  if (ext.empty()) return -1;
  const char upper[3] = {ascii_upper(ext[0]), ascii_upper(ext[1]), ascii_upper(ext[2])};
  for (int i = 0; i < OUTBOUND_PATTERN_COUNT; ++i) {
    if (outbound_pattern_matches(OUTBOUND_PATTERNS[i], std::string_view(upper, 3))) return i;
  }
  return -1;
}

namespace {

// A name half of a bundle: own minus the half read as a signed 16-bit value, in 16 bits.
int arcmail_half(std::string_view four, int own_number) {
  // The half is a difference that may be negative. With own number 10, "0005" gives 10 - 5 = 5 and
  // "ffff", read as -1, gives 10 + 1 = 11.
  const auto difference = static_cast<std::int16_t>(static_cast<std::uint16_t>(leading_hex(four.substr(0, 4))));
  const auto own = static_cast<std::int16_t>(static_cast<std::uint16_t>(own_number));
  return static_cast<std::int16_t>(own - difference);
}

void append_number(std::string& out, long long value) {
  // The longest 64-bit number takes 20 characters with its sign, so to_chars always has room and
  // its error code needs no test.
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  out.append(digits, end);
}

}  // namespace

// Only the first four characters count; a shorter text is read as far as it goes.
std::string hex_part_to_decimal(std::string_view four) {
  return std::to_string(leading_hex(four.substr(0, 4)));
}

std::string arcmail_part_to_decimal(std::string_view four, int own_number) {
  return std::to_string(arcmail_half(four, own_number));
}

// Only an eight-character base carries an address; any other name gets 0/0. With own address
// 250/10, 00FA0001.FLO is read as plain hexadecimal and gives 250/1, while 0005FFFF.MO0 ends in a
// digit, holds differences and gives 245/11.
void derive_address(OutboundEntry* entry, const OwnAddress& own) {
  const std::string_view base = outbound_base_name(entry->shown_name);
  int net = 0;
  int node = 0;
  if (base.size() == 8) {
    const char first = ext_char(*entry, 0);
    const char third = ext_char(*entry, 2);
    if (is_digit(third) && first != '$') {
      net = arcmail_half(base.substr(0, 4), own.address.net);
      node = arcmail_half(base.substr(4, 4), own.address.node);
    } else {
      net = static_cast<int>(leading_hex(base.substr(0, 4)));
      node = static_cast<int>(leading_hex(base.substr(4, 4)));
    }
  }
  entry->net = net;
  entry->node = node;
  entry->address_text.clear();
  append_number(entry->address_text, net);
  entry->address_text += '/';
  append_number(entry->address_text, node);
}

// The digit test comes first, so a bundle is told by its last character whatever its second one
// is. MO0 gives ArcMail, FLO gives Attach for its L, and a name without a three-character
// extension falls through to Packet.
const char* type_text(const OutboundEntry& entry) {
  if (is_digit(ext_char(entry, 2))) return "ArcMail";
  if (ext_char(entry, 1) == '$') return "Dial";
  if (ext_char(entry, 1) == 'L') return "Attach";
  return "Packet";
}

// For an extension ending in a digit the size decides the text and the letters are not looked at.
// outbound_line_attr goes by the first letter of these texts, so a new text beginning with C, D or
// H would take on that flavour's colour.
const char* flavour_text(const OutboundEntry& entry) {
  if (is_digit(ext_char(entry, 2))) return entry.file_size != 0 ? "-------" : "NULL";
  switch (ext_char(entry, 0)) {
    case '$': return "-------";
    case 'C': return "Crash";
    case 'D': return "Direct";
    case 'H': return "Hold";
    default: return "Normal";
  }
}

namespace {

// At least two digits, as "%2.2d" writes them (every value here is 0..207).
void append_2d(std::string& out, int value) {
  // A third digit appears only from 100 on: 7 gives "07", 99 gives "99" and 124 gives "124".
  if (value >= 100) out += static_cast<char>('0' + value / 100);
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

void append_padded(std::string& out, std::string_view field, std::size_t width, bool right) {
  // A field longer than its width is written whole, never cut, and moves the columns behind it.
  const std::size_t pad = field.size() < width ? width - field.size() : 0;
  if (right) out.append(pad, ' ');
  out += field;
  if (!right) out.append(pad, ' ');
}

// Blanks after what was appended since start, up to width characters.
void pad_from(std::string& out, std::size_t start, std::size_t width) {
  const std::size_t written = out.size() - start;
  if (written < width) out.append(width - written, ' ');
}

// The word holds the day in bits 0-4, the month in bits 5-8 and the years since 1980 above them.
// The year is shown counted from 1900: 22629 is 44, 3 and 5, and is written "03/05/124".
void append_file_date(std::string& text, std::uint16_t file_date) {
  append_2d(text, (file_date >> 5) & 0x0F);
  text += '/';
  append_2d(text, file_date & 0x1F);
  text += '/';
  append_2d(text, (file_date >> 9) + 80);
}

void append_file_time(std::string& text, std::uint16_t file_time) {
  // The hour is shown as 0 to 11, so noon is "00:00 pm", midnight "00:00 am", and 13:05 "01:05
  // pm".
  const int hour = file_time >> 11;
  append_2d(text, hour % 12);
  text += ':';
  append_2d(text, (file_time >> 5) & 0x3F);
  text += hour < 12 ? " am" : " pm";
}

}  // namespace

std::string format_file_date(std::uint16_t file_date) {
  std::string text;
  append_file_date(text, file_date);
  return text;
}

std::string format_file_time(std::uint16_t file_time) {
  std::string text;
  append_file_time(text, file_time);
  return text;
}

// The year field has seven bits, so 1980 to 2107 is all it can hold; a date outside is moved to
// the nearest end as a whole, since cutting only the year would give an unrelated day. Seconds are
// kept in steps of two. 2024-03-05 13:05:30 packs to 22629 and 26799.
void pack_dos_date_time(int year, int month, int day, int hour, int minute, int second,
                        std::uint16_t* file_date, std::uint16_t* file_time) {
  if (year < 1980) {
    year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  } else if (year > 2107) {
    year = 2107, month = 12, day = 31, hour = 23, minute = 59, second = 59;
  }
  *file_date = static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
  *file_time = static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

void pack_dos_date_time(std::int64_t mtime, std::uint16_t* file_date, std::uint16_t* file_time) {
  const auto seconds = static_cast<std::time_t>(mtime);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) {
    // A time localtime_r cannot express has no year to clamp, so its sign picks one beyond either
    // end, and the other overload turns that into the first or last date.
    pack_dos_date_time(mtime < 0 ? 1970 : 9999, 1, 1, 0, 0, 0, file_date, file_time);
    return;
  }
  pack_dos_date_time(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec, file_date, file_time);
}

std::string format_outbound_line(const OutboundEntry& entry) {
  std::string line;
  format_outbound_line(entry, &line);
  return line;
}

// The fields and blanks add up to 78 columns when nothing overflows. Passing the same string for
// many lines lets its storage be used again.
void format_outbound_line(const OutboundEntry& entry, std::string* out) {
  // "  %-9s  %-7s  %-7s   %-8s   %-8s    %7s   %-12s " of address, type, flavour, date,
  // time, size and name, built directly: a hub's list has a hundred thousand lines.
  std::string& line = *out;
  line.clear();
  line.reserve(80);
  line += "  ";
  append_padded(line, entry.address_text, 9, false);
  line += "  ";
  append_padded(line, type_text(entry), 7, false);
  line += "  ";
  append_padded(line, flavour_text(entry), 7, false);
  line += "   ";
  std::size_t start = line.size();
  append_file_date(line, entry.file_date);
  pad_from(line, start, 8);
  line += "   ";
  start = line.size();
  append_file_time(line, entry.file_time);
  pad_from(line, start, 8);
  line += "    ";
  char size[24];
  const auto size_end = std::to_chars(std::begin(size), std::end(size), entry.file_size).ptr;
  append_padded(line, std::string_view(size, static_cast<std::size_t>(size_end - size)), 7, true);
  line += "   ";
  append_padded(line, entry.shown_name, 12, false);
  line += ' ';
}

std::uint8_t outbound_line_attr(const OutboundEntry& entry) {
  // The dashes, "NULL" and "Normal" all fall to the default colour.
  switch (flavour_text(entry)[0]) {
    case 'C': return OUTBOUND_CRASH_ATTR;
    case 'D': return OUTBOUND_DIRECT_ATTR;
    case 'H': return OUTBOUND_HOLD_ATTR;
    default: return OUTBOUND_OTHER_ATTR;
  }
}

std::string make_line_cells(std::string_view text, std::uint8_t attr) {
  std::string cells;
  make_line_cells(text, attr, &cells);
  return cells;
}

void make_line_cells(std::string_view text, std::uint8_t attr, std::string* out) {
  std::string& cells = *out;
  // Two bytes for each character and one for the closing 0: "AB" with attribute 7 becomes A, 7, B,
  // 7, 0. The attribute must not be 0 where the image is read as a C string. text must not point
  // into *out, which is resized before text is read.
  cells.resize(2 * text.size() + 1);
  char* cell = cells.data();
  for (char c : text) {
    // A 0 byte would end the image early; no name holds one, but a blank keeps the
    // columns behind it in place if one ever came.
    *cell++ = c == '\0' ? ' ' : c;
    *cell++ = static_cast<char>(attr);
  }
  *cell = '\0';
}

}  // namespace zant
