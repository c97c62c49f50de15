#pragma once
// The outbound directory as the mailer keeps it: one file per destination and kind of work,
// named after the destination's net and node, the extension telling what the file is and
// with which priority (flavour) it is sent. This is the model: it reads the directory into
// a sorted table and turns records into list lines; it never draws or prints, so the list
// screen and the command line share it. Every file access goes through program_disk().
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/disk.h"

namespace zant {

// Extension patterns in search order; "?" matches any one character.
inline constexpr const char* OUTBOUND_PATTERNS[] = {"?LO", "?UT", "REQ", "$$?", "SU?", "MO?",
                                                    "TU?", "WE?", "TH?", "FR?", "SA?"};
inline constexpr int OUTBOUND_PATTERN_COUNT = 11;
// The list menu has at least this many rows (more when the outbound holds more files).
inline constexpr int OUTBOUND_MENU_MIN_ROWS = 50;

// Colours of the list lines, by the first character of the flavour text (all on black).
inline constexpr std::uint8_t OUTBOUND_CRASH_ATTR = 0x0A;
inline constexpr std::uint8_t OUTBOUND_DIRECT_ATTR = 0x0E;
inline constexpr std::uint8_t OUTBOUND_HOLD_ATTR = 0x0C;
inline constexpr std::uint8_t OUTBOUND_OTHER_ATTR = 0x09;

struct OutboundEntry {
  std::string file_name;    // the name on disk: every file operation uses it
  std::string shown_name;   // the name in upper case: shown, and every test of its characters
  std::uint16_t file_time = 0;  // DOS packed: hours bits 11-15, minutes 5-10, 2-second units 0-4
  std::uint16_t file_date = 0;  // DOS packed: years since 1980 bits 9-15, month 5-8, day 0-4
  std::uint64_t file_size = 0;
  std::int64_t mtime = 0;   // seconds since 1970-01-01 00:00 UTC
  // The destination as shown ("net/node" in decimal) and as numbers (a bundle's arithmetic
  // may give values outside 0..65535; the file names use their low 16 bits).
  std::string address_text;
  int net = 0;
  int node = 0;
  // Beyond the outbound's own folder: folder is the prefix of the folder holding the file
  // ("" for the outbound itself); zone the destination's zone (the own zone for the
  // outbound and its point folders, 0 when that is not known); point the point of a file
  // in a point folder; node_known false for a bundle outside the outbound itself, whose
  // name does not tell its destination.
  std::string folder;
  int zone = 0;
  int point = 0;
  bool in_point_folder = false;
  bool other_zone = false;
  bool node_known = true;
};
using outbound_entry = OutboundEntry;

// A FidoNet address [zone:]net/node[.point][@domain], each number 0..65535.
struct FidoAddress {
  bool has_zone = false;
  int zone = 0;
  int net = 0;
  int node = 0;
  bool has_point = false;
  int point = 0;
  std::string domain;  // the text after "@" ("" when there is none)
};
// Strict: anything else (blanks inside, a missing part, a number beyond 65535) is nullopt.
// The domain after "@" is kept as it stands; its form is checked where an address is typed.
std::optional<FidoAddress> parse_fido_address(std::string_view text);

// The node's own address, the first Address entry; without one (or one that is not an
// address) bundles decode against 0/0 and present is false.
struct OwnAddress {
  bool present = false;
  FidoAddress address;
};
OwnAddress own_address_from(const char* first_address_entry);

// The directory part of every outbound path: the Hold value with each backslash read as
// "/" (a configuration copied from DOS) and a "/" appended when it has none. Empty when
// there is no Hold value.
std::string outbound_prefix(const char* hold);

// The three characters after the last dot, or "" when the name has no extension of
// exactly three characters.
std::string_view outbound_extension(std::string_view name);
// The name without its extension and dot.
std::string_view outbound_base_name(std::string_view name);
// Whether ext (upper case, three characters) matches pattern.
bool outbound_pattern_matches(const char* pattern, std::string_view ext);
// Index of the first pattern the name matches (case-insensitively), or -1.
int outbound_pattern_of(std::string_view name);
std::string to_upper_ascii(std::string_view text);

// The four hexadecimal characters of a name half as a decimal text: the leading hex digits
// count, none gives "0" (00FA gives "250", ZZZZ gives "0").
std::string hex_part_to_decimal(std::string_view four);
// A bundle name half holds own - destination in 16-bit two's complement: own_number
// minus the four hex digits read as a signed 16-bit value (own 100: 0005 gives 95, FFFF 101).
std::string arcmail_part_to_decimal(std::string_view four, int own_number);
// Fills address_text, net and node from the name (and the own address for bundles).
void derive_address(OutboundEntry* entry, const OwnAddress& own);

const char* type_text(const OutboundEntry& entry);
const char* flavour_text(const OutboundEntry& entry);
std::string format_file_date(std::uint16_t file_date);
std::string format_file_time(std::uint16_t file_time);
// Packs a local time as the DOS listing did; years before 1980 or after 2107 are clamped
// to the first or last moment DOS can hold.
void pack_dos_date_time(int year, int month, int day, int hour, int minute, int second,
                        std::uint16_t* file_date, std::uint16_t* file_time);
// The same for seconds since 1970, in the local time zone.
void pack_dos_date_time(std::int64_t mtime, std::uint16_t* file_date, std::uint16_t* file_time);

// The list line of a record: 78 characters when every field fits its width (a longer
// field widens it), under the list's column titles.
std::string format_outbound_line(const OutboundEntry& entry);
// The same into a buffer kept from line to line.
void format_outbound_line(const OutboundEntry& entry, std::string* line);
// The line's colour, by its flavour.
std::uint8_t outbound_line_attr(const OutboundEntry& entry);
// text as character/attribute pairs followed by one 0 byte, as menus take an item image.
std::string make_line_cells(std::string_view text, std::uint8_t attr);

// One directory search over a listing of the directory. A search (directory + "*." +
// pattern) that differs from the previous one (case ignored) starts a new search; the
// same one goes on with the next matching name. The listing is read when a search starts unless a scan
// has already read it for the same directory.
struct OutboundSearch {
  std::string last_search_spec;
  std::string directory;
  std::vector<DiskDirEntry> listing;
  // The first pattern each listed name matches (-1: none, or not a regular file, or a
  // name beginning with "."), worked out once per listing.
  std::vector<std::int8_t> pattern_of;
  bool listed = false;
  std::size_t next = 0;
  int error = 0;  // errno of a failed listing (nothing is found)
};
// 0 when a file matching spec (directory + "*." + pattern) was found and copied into
// record (name, size, time; the address is derived later), nonzero when nothing more
// matches. Only regular files (a symbolic link to one counts) whose name does not begin
// with "." are found, and each name only under the first pattern it matches.
int find_outbound_file(OutboundSearch& search, OutboundEntry* record, const std::string& spec);

// Reads the outbound directory (prefix as from outbound_prefix) into table, in pattern
// order; returns the number of records. An empty prefix, a missing or unreadable
// directory give 0.
// locks (if given) gets the nodes' busy locks (NNNNnnnn.bsy) of the same listing.
// point_folders (if given) gets the names of the point folders (NNNNnnnn.pnt, any case) in
// the same listing.
int scan_outbound(const std::string& prefix, std::vector<OutboundEntry>* table,
                  int* list_error = nullptr, std::vector<OutboundEntry>* locks = nullptr,
                  std::vector<std::string>* point_folders = nullptr);
// Ascending by address text (textual: 1000/1 before 250/1), then by the shown name and
// the name on disk, so the order never depends on the directory's.
void sort_outbound(std::vector<OutboundEntry>& table);
// Scan, addresses, sort: the table a list shows. list_error (if given) gets the errno of
// a directory that could not be listed.
int read_outbound(const std::string& prefix, const OwnAddress& own, std::vector<OutboundEntry>* table,
                  int* list_error = nullptr, std::vector<OutboundEntry>* locks = nullptr,
                  std::vector<std::string>* point_folders = nullptr);

}  // namespace zant

namespace zant {

// The failure text of an outbound operation: the operation's own text, ": " unless it
// already ends so, and the system's description of the error.
std::string outbound_error_text(std::string_view operation, int error);

// Why the outbound at prefix could not be listed (error from the listing): what stands
// there when it is no directory ("is a file, not a directory"), else the system's text.
std::string outbound_list_fault(const std::string& prefix, int error);

class ConfigFile;

// What the outbound screens and commands take from the configuration: the outbound
// prefix (Hold) and the own address (the first Address entry).
struct OutboundSettings {
  std::string prefix;
  OwnAddress own;
  // Every Address entry that is an address, in order; the own zone (the first entry's, 0
  // when it names none) and the own domain (the first entry's, "" when it names none).
  std::vector<FidoAddress> addresses;
  int zone = 0;
  std::string domain;
};
OutboundSettings outbound_settings(const ConfigFile& cfg);

}  // namespace zant
