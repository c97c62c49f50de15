// The outbound directory read into a table: one directory listing per scan, searched
// pattern by pattern.
#include <algorithm>
#include <tuple>

#include "outbound/outbound.h"

namespace zant {

namespace {

// Reads the outbound directory into a table of records with addresses, sorted for the list.
// read_outbound runs the steps in order: scan_outbound collects the files, derive_address gives
// each its address, and sort_outbound orders them by it. scan_outbound calls find_outbound_file
// for one pattern after another until it reports no more. The OutboundSearch passed along holds
// the listing and the position in it, so the patterns share a single listing of the directory.
constexpr const char* SPEC_STAR = "*.";

// Splits a search such as "outbound/*.FLO" into its directory ("outbound/") and its
// three-character extension pattern ("FLO"); false when it has no such form.
bool split_spec(const std::string& spec, std::string* directory, std::string* pattern) {
  const std::size_t star = spec.rfind(SPEC_STAR);
  // The npos test must come first, as the length is counted from star. "*.FLO" alone is valid and
  // has an empty directory.
  if (star == std::string::npos || spec.size() - star - 2 != 3) return false;
  *directory = spec.substr(0, star);
  *pattern = to_upper_ascii(spec.substr(star + 2));
  return true;
}

bool same_spec(const std::string& a, const std::string& b) {
  return a.size() == b.size() && same_name_any_case(a, b);
}

}  // namespace

// Returns 0 with the record filled, or 1 when nothing more matches or spec has no usable form.
// Repeating the same spec continues behind the last file found; another spec starts again at the
// top of the listing.
int find_outbound_file(OutboundSearch& search, OutboundEntry* record, const std::string& spec) {
  std::string directory;
  std::string pattern;
  if (!split_spec(spec, &directory, &pattern)) return 1;
  if (!same_spec(spec, search.last_search_spec)) {
    search.last_search_spec = spec;
    search.next = 0;
    // The listing is kept while the directory stays the same, so files that appear during a search
    // are not seen by it.
    if (!search.listed || search.directory != directory) {
      search.directory = directory;
      search.error = program_disk().list_directory(directory, &search.listing);
      if (search.error != 0) search.listing.clear();
      // Set after a failure too: the directory is not tried again for each pattern, and
      // search.error keeps the reason for scan_outbound.
      search.listed = true;
      search.pattern_of.clear();
      search.pattern_of.reserve(search.listing.size());
      for (const DiskDirEntry& entry : search.listing) {
        const bool listable = entry.is_regular && !entry.name.empty() && entry.name[0] != '.';
        // pattern_of runs parallel to listing, one entry for each file, and -1 marks those to pass
        // over.
        search.pattern_of.push_back(static_cast<std::int8_t>(listable ? outbound_pattern_of(entry.name) : -1));
      }
    }
  }
  const auto* found = std::find(std::begin(OUTBOUND_PATTERNS), std::end(OUTBOUND_PATTERNS), std::string_view(pattern));
  const int pattern_index = found == std::end(OUTBOUND_PATTERNS) ? -1 : static_cast<int>(found - std::begin(OUTBOUND_PATTERNS));
  while (search.next < search.listing.size()) {
    // The position moves on before the tests, so the next call starts behind this file whether it
    // matches or not.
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
    // file_name keeps the spelling on disk, while shown_name is the folded form that the tests in
    // derive_address and type_text rely on.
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

int scan_outbound(const std::string& prefix, std::vector<OutboundEntry>* table, int* list_error) {
  table->clear();
  if (list_error != nullptr) *list_error = 0;
  // An empty prefix means no outbound: the table is empty and no error is reported.
  if (prefix.empty()) return 0;
  OutboundSearch search;
  table->reserve(64);
  for (const char* pattern : OUTBOUND_PATTERNS) {
    const std::string spec = prefix + SPEC_STAR + pattern;
    for (;;) {
      OutboundEntry record;
      if (find_outbound_file(search, &record, spec) != 0) break;
      // Each file matches under one pattern only, so the listing's size is an upper limit and the
      // table has to grow at most once beyond its first 64 records.
      if (table->capacity() == table->size()) table->reserve(std::max<std::size_t>(64, search.listing.size()));
      table->push_back(std::move(record));
    }
  }
  if (list_error != nullptr) *list_error = search.error;
  return static_cast<int>(table->size());
}

void sort_outbound(std::vector<OutboundEntry>& table) {
  std::sort(table.begin(), table.end(), [](const OutboundEntry& a, const OutboundEntry& b) {
    // Addresses compare as text, so "10/1" comes before "2/1". file_name settles the order of two
    // files whose names differ only in letter case.
    return std::tie(a.address_text, a.shown_name, a.file_name) <
           std::tie(b.address_text, b.shown_name, b.file_name);
  });
}

int read_outbound(const std::string& prefix, const OwnAddress& own, std::vector<OutboundEntry>* table,
                  int* list_error) {
  scan_outbound(prefix, table, list_error);
  // Has to come before the sort, whose first key is the address text set here.
  for (OutboundEntry& entry : *table) derive_address(&entry, own);
  sort_outbound(*table);
  return static_cast<int>(table->size());
}

}  // namespace zant
