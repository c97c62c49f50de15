// Outbound names: addresses, types, flavours and the list line of each record.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <ctime>

#include "base/text.h"
#include "outbound/model/outbound.h"

namespace zant {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of the leading hexadecimal digits (0 when there are none).
long leading_hex(std::string_view text) {
  long value = 0;
  for (char c : text) {
    const int d = hex_digit(c);
    if (d < 0) break;
    value = value * 16 + d;
  }
  return value;
}


// A decimal number 0..65535 filling text exactly.
std::optional<int> parse_16bit(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!is_ascii_digit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 65535) return std::nullopt;
  return value;
}


// The three extension characters of an 8.3 name, positions 10 to 12 (upper case; blanks
// when the name has no three-character extension).
struct ExtChars {
  char c[3];
};

ExtChars ext_chars(const OutboundEntry& entry) {
  const std::string_view ext = outbound_extension(entry.shown_name);
  if (ext.size() != 3) return {{' ', ' ', ' '}};
  return {{ext[0], ext[1], ext[2]}};
}

const char* type_of(const ExtChars& ext) {
  if (is_ascii_digit(ext.c[2])) return "ArcMail";
  if (ext.c[1] == '$') return "Dial";
  if (ext.c[1] == 'L') return "Attach";
  return "Packet";
}

const char* flavour_of(const ExtChars& ext, std::uint64_t file_size) {
  if (is_ascii_digit(ext.c[2])) return file_size != 0 ? "-------" : "NULL";
  switch (ext.c[0]) {
    case '$': return "-------";
    case 'C': return "Crash";
    case 'D': return "Direct";
    case 'H': return "Hold";
    default: return "Normal";
  }
}

}  // namespace

std::optional<FidoAddress> parse_fido_address(std::string_view text) {
  FidoAddress address;
  const std::size_t at = text.find('@');
  if (at != std::string_view::npos) {
    if (at + 1 == text.size()) return std::nullopt;
    address.domain = std::string(text.substr(at + 1));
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

OwnAddress own_address_from(const char* first_address_entry) {
  OwnAddress own;
  if (first_address_entry == nullptr) return own;
  if (auto address = parse_fido_address(first_address_entry)) {
    own.present = true;
    own.address = *address;
  }
  return own;
}

std::string outbound_prefix(const char* hold) {
  if (hold == nullptr || *hold == '\0') return {};
  // "outbound" and a backslash, from a configuration copied from DOS, is outbound/.
  std::string prefix = local_path(hold);
  if (prefix.back() != '/') prefix += '/';
  return prefix;
}

std::string_view outbound_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.size() - dot - 1 != 3) return {};
  return name.substr(dot + 1);
}

std::string_view outbound_base_name(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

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
  const auto difference = static_cast<std::int16_t>(static_cast<std::uint16_t>(leading_hex(four.substr(0, 4))));
  const auto own = static_cast<std::int16_t>(static_cast<std::uint16_t>(own_number));
  return static_cast<std::int16_t>(own - difference);
}

}  // namespace

std::string hex_part_to_decimal(std::string_view four) {
  return std::to_string(leading_hex(four.substr(0, 4)));
}

std::string arcmail_part_to_decimal(std::string_view four, int own_number) {
  return std::to_string(arcmail_half(four, own_number));
}

void derive_address(OutboundEntry* entry, const OwnAddress& own) {
  const std::string_view base = outbound_base_name(entry->shown_name);
  int net = 0;
  int node = 0;
  if (base.size() == 8) {
    const ExtChars ext = ext_chars(*entry);
    if (is_ascii_digit(ext.c[2]) && ext.c[0] != '$') {
      net = arcmail_half(base.substr(0, 4), own.address.net);
      node = arcmail_half(base.substr(4, 4), own.address.node);
    } else {
      net = static_cast<int>(leading_hex(base.substr(0, 4)));
      node = static_cast<int>(leading_hex(base.substr(4, 4)));
    }
  }
  entry->net = net;
  entry->node = node;
  char net_text[12];
  char node_text[12];
  const char* net_end = std::to_chars(std::begin(net_text), std::end(net_text), net).ptr;
  const char* node_end = std::to_chars(std::begin(node_text), std::end(node_text), node).ptr;
  entry->address_text.assign(net_text, static_cast<std::size_t>(net_end - net_text));
  entry->address_text += '/';
  entry->address_text.append(node_text, static_cast<std::size_t>(node_end - node_text));
}

const char* type_text(const OutboundEntry& entry) { return type_of(ext_chars(entry)); }

const char* flavour_text(const OutboundEntry& entry) { return flavour_of(ext_chars(entry), entry.file_size); }

namespace {

// At least two digits, as "%2.2d" writes them (every value here is 0..99, the hour 0..23).
char* put_2d(char* out, int value) {
  if (value >= 100) *out++ = static_cast<char>('0' + value / 100);
  *out++ = static_cast<char>('0' + value / 10 % 10);
  *out++ = static_cast<char>('0' + value % 10);
  return out;
}

// "mm/dd/yy", the year in two digits in every century (12/31/26, 01/05/05).
char* put_file_date(char* out, std::uint16_t file_date) {
  out = put_2d(out, (file_date >> 5) & 0x0F);
  *out++ = '/';
  out = put_2d(out, file_date & 0x1F);
  *out++ = '/';
  return put_2d(out, ((file_date >> 9) + 80) % 100);
}

// "hh:mm am" on a twelve-hour clock: midnight is 12:00 am, noon 12:00 pm.
char* put_file_time(char* out, std::uint16_t file_time) {
  const int hour = file_time >> 11;
  out = put_2d(out, hour % 12 == 0 ? 12 : hour % 12);
  *out++ = ':';
  out = put_2d(out, (file_time >> 5) & 0x3F);
  std::memcpy(out, hour < 12 ? " am" : " pm", 3);
  return out + 3;
}

// A field and the blanks that fill it to width, on the left or the right of it.
char* put_padded(char* out, std::string_view field, std::size_t width, bool right) {
  const std::size_t pad = field.size() < width ? width - field.size() : 0;
  if (right) out = static_cast<char*>(std::memset(out, ' ', pad)) + pad;
  if (!field.empty()) std::memcpy(out, field.data(), field.size());
  out += field.size();
  if (!right) out = static_cast<char*>(std::memset(out, ' ', pad)) + pad;
  return out;
}

char* put_text(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

std::string format_file_date(std::uint16_t file_date) {
  char text[16];
  return std::string(text, put_file_date(text, file_date));
}

std::string format_file_time(std::uint16_t file_time) {
  char text[16];
  return std::string(text, put_file_time(text, file_time));
}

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

void format_outbound_line(const OutboundEntry& entry, std::string* out) {
  // "  %-9s  %-7s  %-7s   %-8s   %-8s    %7s   %-12s " of address, type, flavour, date,
  // time, size and name, written in place: a hub's list has a hundred thousand lines.
  const ExtChars ext = ext_chars(entry);
  const std::string_view type = type_of(ext);
  const std::string_view flavour = flavour_of(ext, entry.file_size);
  char date[16];
  const std::string_view date_text(date, static_cast<std::size_t>(put_file_date(date, entry.file_date) - date));
  char time[16];
  const std::string_view time_text(time, static_cast<std::size_t>(put_file_time(time, entry.file_time) - time));
  char size[24];
  const std::string_view size_text(size, static_cast<std::size_t>(std::to_chars(std::begin(size), std::end(size), entry.file_size).ptr - size));
  const auto width = [](std::string_view field, std::size_t least) { return std::max(field.size(), least); };
  // A full address (another zone's node, a point) of ten characters takes one of the two
  // blanks behind its column, so the columns stay; a longer one widens the line rather
  // than lose a part of itself. The own zone's nodes keep the column as it always was.
  const std::size_t address_width = entry.folder.empty() ? width(entry.address_text, 9) + 2
                                                          : std::max<std::size_t>(entry.address_text.size() + 1, 11);
  const std::size_t length = 2 + address_width + width(type, 7) + 2 + width(flavour, 7) + 3 +
                             width(date_text, 8) + 3 + width(time_text, 8) + 4 + width(size_text, 7) + 3 +
                             width(entry.shown_name, 12) + 1;
  std::string& line = *out;
  line.resize(length);
  char* p = line.data();
  p = put_text(p, "  ");
  p = put_padded(p, entry.address_text, address_width, false);
  p = put_padded(p, type, 7, false);
  p = put_text(p, "  ");
  p = put_padded(p, flavour, 7, false);
  p = put_text(p, "   ");
  p = put_padded(p, date_text, 8, false);
  p = put_text(p, "   ");
  p = put_padded(p, time_text, 8, false);
  p = put_text(p, "    ");
  p = put_padded(p, size_text, 7, true);
  p = put_text(p, "   ");
  p = put_padded(p, entry.shown_name, 12, false);
  *p = ' ';
}

std::uint8_t outbound_line_attr(const OutboundEntry& entry) {
  switch (flavour_of(ext_chars(entry), entry.file_size)[0]) {
    case 'C': return OUTBOUND_CRASH_ATTR;
    case 'D': return OUTBOUND_DIRECT_ATTR;
    case 'H': return OUTBOUND_HOLD_ATTR;
    default: return OUTBOUND_OTHER_ATTR;
  }
}

std::string make_line_cells(std::string_view text, std::uint8_t attr) {
  std::string cells(2 * text.size() + 1, '\0');
  char* cell = cells.data();
  for (char c : text) {
    // A 0 byte would end the image early; no name holds one, but a blank keeps the
    // columns behind it in place if one ever came.
    *cell++ = c == '\0' ? ' ' : c;
    *cell++ = static_cast<char>(attr);
  }
  return cells;
}

}  // namespace zant
