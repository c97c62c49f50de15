// The outbound directory read into a table: one directory listing per scan, searched
// pattern by pattern.
#include <algorithm>
#include <cstdint>
#include <tuple>

#include "outbound/model/outbound.h"
#include "outbound/model/zones.h"

namespace zant {

namespace {

constexpr const char* SPEC_STAR = "*.";

// Splits a search such as "outbound/*.FLO" into its directory ("outbound/") and its
// three-character extension pattern ("FLO"); false when it has no such form.
bool split_spec(const std::string& spec, std::string* directory, std::string* pattern) {
  const std::size_t star = spec.rfind(SPEC_STAR);
  if (star == std::string::npos || spec.size() - star - 2 != 3) return false;
  *directory = spec.substr(0, star);
  *pattern = to_upper_ascii(spec.substr(star + 2));
  return true;
}

bool listable(const DiskDirEntry& entry) {
  return entry.is_regular && !entry.name.empty() && entry.name[0] != '.';
}

// The DOS date and time of the files of one scan: files written together (a tosser's
// run, a mailer's session) share their second, and the local time of a second is worked
// out once. A few hundred seconds are remembered, each in the place its value picks.
class DosTimes {
 public:
  void pack(std::int64_t mtime, std::uint16_t* file_date, std::uint16_t* file_time) {
    Known& known = known_[static_cast<std::uint64_t>(mtime) % PLACES];
    if (!known.used || known.mtime != mtime) {
      pack_dos_date_time(mtime, &known.date, &known.time);
      known.mtime = mtime;
      known.used = true;
    }
    *file_date = known.date;
    *file_time = known.time;
  }

 private:
  static constexpr std::size_t PLACES = 256;
  struct Known {
    bool used = false;
    std::int64_t mtime = 0;
    std::uint16_t date = 0;
    std::uint16_t time = 0;
  };
  std::vector<Known> known_ = std::vector<Known>(PLACES);
};

// Up to sixteen characters of a text as two numbers in the order of the texts: where the
// numbers differ the texts differ the same way (a shorter text's missing characters count
// as 0, below any character); where they are equal the texts are compared whole.
struct TextKey {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  friend auto operator<=>(const TextKey&, const TextKey&) = default;
};

TextKey text_key(const std::string& text) {
  std::uint64_t part[2] = {0, 0};
  const std::size_t n = std::min<std::size_t>(text.size(), 16);
  for (std::size_t i = 0; i < n; ++i) {
    part[i / 8] |= std::uint64_t{static_cast<unsigned char>(text[i])} << (56 - 8 * (i % 8));
  }
  return {part[0], part[1]};
}

struct SortKey {
  TextKey address;
  TextKey name;
  std::uint32_t index = 0;
};

}  // namespace

int find_outbound_file(OutboundSearch& search, OutboundEntry* record, const std::string& spec) {
  std::string directory;
  std::string pattern;
  if (!split_spec(spec, &directory, &pattern)) return 1;
  if (!same_name_any_case(spec, search.last_search_spec)) {
    search.last_search_spec = spec;
    search.next = 0;
    if (!search.listed || search.directory != directory) {
      search.directory = directory;
      search.error = program_disk().list_directory(directory, &search.listing);
      if (search.error != 0) search.listing.clear();
      search.listed = true;
      search.pattern_of.clear();
      search.pattern_of.reserve(search.listing.size());
      for (const DiskDirEntry& entry : search.listing) {
        search.pattern_of.push_back(static_cast<std::int8_t>(listable(entry) ? outbound_pattern_of(entry.name) : -1));
      }
    }
  }
  const auto* found = std::find(std::begin(OUTBOUND_PATTERNS), std::end(OUTBOUND_PATTERNS), std::string_view(pattern));
  const int pattern_index = found == std::end(OUTBOUND_PATTERNS) ? -1 : static_cast<int>(found - std::begin(OUTBOUND_PATTERNS));
  while (search.next < search.listing.size()) {
    const std::size_t i = search.next++;
    const DiskDirEntry& entry = search.listing[i];
    const int first = search.pattern_of[i];
    if (first < 0) continue;
    // SUT and TUT match both a packet and a bundle pattern: a file is listed once, under
    // the first pattern it matches. A pattern of no table row finds what it matches.
    if (pattern_index >= 0 ? first != pattern_index
                           : !outbound_pattern_matches(pattern.c_str(), to_upper_ascii(outbound_extension(entry.name)))) {
      continue;
    }
    record->file_name = entry.name;
    record->shown_name = to_upper_ascii(entry.name);
    record->file_size = entry.size;
    record->mtime = entry.mtime;
    pack_dos_date_time(entry.mtime, &record->file_date, &record->file_time);
    record->address_text.clear();
    record->net = 0;
    record->node = 0;
    return 0;
  }
  return 1;
}

int scan_outbound(const std::string& prefix, std::vector<OutboundEntry>* table, int* list_error,
                  std::vector<OutboundEntry>* locks, std::vector<std::string>* point_folders) {
  table->clear();
  if (locks != nullptr) locks->clear();
  if (point_folders != nullptr) point_folders->clear();
  if (list_error != nullptr) *list_error = 0;
  if (prefix.empty()) return 0;
  // What the searches pattern by pattern find (find_outbound_file), in one pass over one
  // listing: each name's pattern worked out once, the records in pattern order and, within
  // a pattern, in the listing's order.
  std::vector<DiskDirEntry> listing;
  if (const int error = program_disk().list_directory(prefix, &listing); error != 0) {
    if (list_error != nullptr) *list_error = error;
    return 0;
  }
  std::vector<std::int8_t> pattern_of(listing.size(), -1);
  std::size_t found = 0;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    if (point_folders != nullptr && listing[i].is_directory && node_of_point_folder(listing[i].name)) {
      point_folders->push_back(listing[i].name);
    }
    if (!listable(listing[i])) continue;
    pattern_of[i] = static_cast<std::int8_t>(outbound_pattern_of(listing[i].name));
    if (pattern_of[i] >= 0) ++found;
    if (locks != nullptr && outbound_base_name(listing[i].name).size() == 8 &&
        to_upper_ascii(outbound_extension(listing[i].name)) == "BSY") {
      OutboundEntry& lock = locks->emplace_back();
      lock.file_name = listing[i].name;
      lock.shown_name = to_upper_ascii(listing[i].name);
      lock.file_size = listing[i].size;
      lock.mtime = listing[i].mtime;
      pack_dos_date_time(lock.mtime, &lock.file_date, &lock.file_time);
    }
  }
  table->reserve(found);
  DosTimes times;
  for (int pattern = 0; pattern < OUTBOUND_PATTERN_COUNT; ++pattern) {
    for (std::size_t i = 0; i < listing.size(); ++i) {
      if (pattern_of[i] != pattern) continue;
      DiskDirEntry& entry = listing[i];
      OutboundEntry& record = table->emplace_back();
      record.shown_name = to_upper_ascii(entry.name);
      record.file_name = std::move(entry.name);
      record.file_size = entry.size;
      record.mtime = entry.mtime;
      times.pack(entry.mtime, &record.file_date, &record.file_time);
    }
  }
  return static_cast<int>(table->size());
}

void sort_outbound(std::vector<OutboundEntry>& table) {
  // The records' order is worked out on short keys made once (most comparisons end on
  // them), and the records are then moved each once into their places.
  const std::size_t n = table.size();
  std::vector<SortKey> keys(n);
  for (std::size_t i = 0; i < n; ++i) {
    keys[i] = SortKey{text_key(table[i].address_text), text_key(table[i].shown_name), static_cast<std::uint32_t>(i)};
  }
  std::sort(keys.begin(), keys.end(), [&table](const SortKey& a, const SortKey& b) {
    if (a.address != b.address) return a.address < b.address;
    if (a.name != b.name) return a.name < b.name;
    const OutboundEntry& x = table[a.index];
    const OutboundEntry& y = table[b.index];
    return std::tie(x.address_text, x.shown_name, x.file_name) < std::tie(y.address_text, y.shown_name, y.file_name);
  });
  // Place i takes the record keys[i].index names; each cycle of the permutation is
  // followed once, every place marked done (its index set to itself) as it is filled.
  for (std::size_t start = 0; start < n; ++start) {
    if (keys[start].index == start) continue;
    OutboundEntry held = std::move(table[start]);
    std::size_t place = start;
    for (;;) {
      const std::size_t from = keys[place].index;
      keys[place].index = static_cast<std::uint32_t>(place);
      if (from == start) {
        table[place] = std::move(held);
        break;
      }
      table[place] = std::move(table[from]);
      place = from;
    }
  }
}

int read_outbound(const std::string& prefix, const OwnAddress& own, std::vector<OutboundEntry>* table,
                  int* list_error, std::vector<OutboundEntry>* locks, std::vector<std::string>* point_folders) {
  scan_outbound(prefix, table, list_error, locks, point_folders);
  for (OutboundEntry& entry : *table) derive_address(&entry, own);
  sort_outbound(*table);
  if (locks != nullptr) {
    for (OutboundEntry& lock : *locks) derive_address(&lock, own);
    sort_outbound(*locks);
  }
  return static_cast<int>(table->size());
}

}  // namespace zant
