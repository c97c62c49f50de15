// The folders of other zones and of points: their names both ways, where a node's files
// go, and the list of the whole outbound.
#include "outbound/model/zones.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <tuple>

#include "base/disk.h"
#include "base/text.h"
#include "outbound/model/actions.h"

namespace zant {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of text when it is hexadecimal digits only (up to eight), else nullopt.
std::optional<unsigned long> all_hex(std::string_view text) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  unsigned long value = 0;
  for (char c : text) {
    const int d = hex_value(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned long>(d);
  }
  return value;
}

// The leading hexadecimal digits of text as a number (0 when there are none).
unsigned long leading_hex_value(std::string_view text) {
  unsigned long value = 0;
  for (char c : text) {
    const int d = hex_value(c);
    if (d < 0) break;
    value = value * 16 + static_cast<unsigned long>(d);
  }
  return value;
}

bool same_any_case(std::string_view a, std::string_view b) {
  return same_name_any_case(std::string(a), std::string(b));
}

// Whether the listed name is a folder: the listing says so, or (a symbolic link, or a
// system that does not tell) what it leads to is one.
bool is_folder(const std::string& directory, const DiskDirEntry& entry) {
  if (entry.is_directory) return true;
  if (entry.is_regular) return false;
  DiskFileStatus status;
  return program_disk().stat(directory + entry.name, &status) == 0 && status.exists && status.is_directory;
}

// The folder in directory whose name is want in any letter case (of several spellings the
// least): 0 and its name, ENOENT when there is none, ENOTDIR when only something else has
// that name, or the errno of a listing that failed.
int find_folder(const std::string& directory, const std::string& want, std::string* found) {
  std::vector<DiskDirEntry> names;
  if (int error = program_disk().list_names(directory, &names); error != 0) return error;
  found->clear();
  bool other = false;
  for (const DiskDirEntry& entry : names) {
    if (!same_name_any_case(entry.name, want)) continue;
    if (!is_folder(directory, entry)) {
      other = true;
      continue;
    }
    if (found->empty() || entry.name < *found) *found = entry.name;
  }
  if (!found->empty()) return 0;
  return other ? ENOTDIR : ENOENT;
}

std::string without_slash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string decimal_address(int net, int node) { return std::to_string(net) + "/" + std::to_string(node); }

// A folder that is not the outbound itself, as its lines need it.
struct Folder {
  std::string prefix;
  int zone = 0;
  bool other_zone = false;
  bool points = false;  // a point folder: net and node are its boss's
  int net = 0;
  int node = 0;
};

// A file of a folder made a list line of its folder.
void place_in_folder(const Folder& folder, OutboundEntry* entry) {
  entry->folder = folder.prefix;
  entry->zone = folder.zone;
  entry->other_zone = folder.other_zone;
  entry->in_point_folder = folder.points;
  const std::string_view ext = outbound_extension(entry->shown_name);
  const bool bundle = ext.size() == 3 && is_ascii_digit(ext[2]) && ext[0] != '$';
  const std::string_view base = outbound_base_name(entry->shown_name);
  if (folder.points) {
    entry->net = folder.net;
    entry->node = folder.node;
    const unsigned long point = base.size() == 8 ? leading_hex_value(base) : 0;
    entry->point = point <= 0xFFFF ? static_cast<int>(point) : 0;
    entry->node_known = !bundle && point <= 0xFFFF;
  } else {
    // The mailer's bundle names count from the own address, known for the own zone only.
    derive_address(entry, OwnAddress{});
    entry->node_known = !bundle;
    if (bundle) entry->net = entry->node = 0;
  }
  entry->address_text = shown_address(*entry);
}

// Lines of a group by net, node and point as numbers; those whose destination is not
// known last; then by name.
void sort_group(std::vector<OutboundEntry>::iterator from, std::vector<OutboundEntry>::iterator to) {
  std::stable_sort(from, to, [](const OutboundEntry& a, const OutboundEntry& b) {
    return std::make_tuple(!a.node_known, a.net, a.node, a.point, std::cref(a.shown_name), std::cref(a.file_name)) <
           std::make_tuple(!b.node_known, b.net, b.node, b.point, std::cref(b.shown_name), std::cref(b.file_name));
  });
}

// The files of one folder as list lines, and its locks (when wanted); the names of the
// point folders in it go to point_folders (when given).
void read_folder(const Folder& folder, std::vector<OutboundEntry>* out, std::vector<OutboundEntry>* locks,
                 std::vector<std::string>* point_folders = nullptr) {
  std::vector<OutboundEntry> records;
  std::vector<OutboundEntry> found_locks;
  scan_outbound(folder.prefix, &records, nullptr, locks != nullptr ? &found_locks : nullptr, point_folders);
  for (OutboundEntry& record : records) {
    OutboundEntry& entry = out->emplace_back(std::move(record));
    place_in_folder(folder, &entry);
  }
  if (locks == nullptr) return;
  const std::size_t from = locks->size();
  for (OutboundEntry& lock : found_locks) {
    OutboundEntry& entry = locks->emplace_back(std::move(lock));
    place_in_folder(folder, &entry);
  }
  sort_group(locks->begin() + static_cast<std::ptrdiff_t>(from), locks->end());
}

// The point folders of a folder (names, in any case, as its listing gave them), each read
// in name order.
void read_point_folders(const std::string& directory, std::vector<std::string> names, int zone, bool other_zone,
                        std::vector<OutboundEntry>* out, std::vector<OutboundEntry>* locks) {
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const auto node = node_of_point_folder(name);
    if (!node) continue;
    read_folder(Folder{directory + name + "/", zone, other_zone, true, node->first, node->second}, out, locks);
  }
}

}  // namespace

std::string zone_extension(int zone) {
  char text[16];
  std::snprintf(text, sizeof text, "%03x", static_cast<unsigned>(zone) & 0xFFFFu);
  return text;
}

OutboundParts outbound_parts(const std::string& prefix) {
  OutboundParts parts;
  std::string path = prefix;
  while (!path.empty() && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  parts.parent = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  parts.name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (parts.name == "." || parts.name == "..") parts.name.clear();
  return parts;
}

std::string zone_folder_prefix(const std::string& prefix, int zone) {
  const OutboundParts parts = outbound_parts(prefix);
  if (parts.name.empty()) return {};
  return parts.parent + parts.name + "." + zone_extension(zone) + "/";
}

std::optional<int> zone_of_folder_name(std::string_view outbound_name, std::string_view name) {
  const std::size_t n = outbound_name.size();
  if (n == 0 || name.size() < n + 4 || name[n] != '.') return std::nullopt;
  if (!same_any_case(name.substr(0, n), outbound_name)) return std::nullopt;
  const std::string_view ext = name.substr(n + 1);
  const auto zone = all_hex(ext);
  if (!zone || *zone == 0 || *zone > 0xFFFF) return std::nullopt;
  if (zone_extension(static_cast<int>(*zone)).size() != ext.size()) return std::nullopt;
  return static_cast<int>(*zone);
}

std::string node_base_name(int net, int node) {
  char text[16];
  std::snprintf(text, sizeof text, "%04x%04x", static_cast<unsigned>(net) & 0xFFFFu,
                static_cast<unsigned>(node) & 0xFFFFu);
  return text;
}

std::string point_folder_name(int net, int node) { return node_base_name(net, node) + ".pnt"; }

std::optional<std::pair<int, int>> node_of_point_folder(std::string_view name) {
  if (name.size() != 12 || name[8] != '.' || !same_any_case(name.substr(9), "pnt")) return std::nullopt;
  const auto net = all_hex(name.substr(0, 4));
  const auto node = all_hex(name.substr(4, 4));
  if (!net || !node) return std::nullopt;
  return std::make_pair(static_cast<int>(*net), static_cast<int>(*node));
}

std::string point_base_name(int point) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(point) & 0xFFFFu);
  return text;
}

std::optional<int> point_of_base_name(std::string_view base) {
  if (base.size() != 8) return std::nullopt;
  const auto point = all_hex(base);
  if (!point || *point > 0xFFFF) return std::nullopt;
  return static_cast<int>(*point);
}

NodePlace node_place_names(const std::string& prefix, int own_zone, const FidoAddress& to) {
  NodePlace place;
  place.directory = prefix;
  if (to.has_zone && own_zone != 0 && to.zone != own_zone) {
    place.directory = zone_folder_prefix(prefix, to.zone);
    place.missing.push_back(place.directory);
  }
  if (to.has_point && to.point != 0) {
    place.directory += point_folder_name(to.net, to.node) + "/";
    place.missing.push_back(place.directory);
    place.base = point_base_name(to.point);
  } else {
    place.base = node_base_name(to.net, to.node);
  }
  return place;
}

int find_node_place(const std::string& prefix, int own_zone, const FidoAddress& to, NodePlace* place) {
  *place = NodePlace{};
  place->directory = prefix;
  if (to.has_zone && own_zone != 0 && to.zone != own_zone) {
    const OutboundParts parts = outbound_parts(prefix);
    if (parts.name.empty()) return EINVAL;
    const std::string want = parts.name + "." + zone_extension(to.zone);
    std::string found;
    const int error = find_folder(parts.parent, want, &found);
    if (error == 0) {
      place->directory = parts.parent + found + "/";
    } else if (error == ENOENT) {
      place->directory = parts.parent + want + "/";
      place->missing.push_back(place->directory);
    } else {
      return error;
    }
  }
  if (to.has_point && to.point != 0) {
    const std::string want = point_folder_name(to.net, to.node);
    std::string found;
    const int error = place->missing.empty() ? find_folder(place->directory, want, &found) : ENOENT;
    if (error == 0) {
      place->directory += found + "/";
    } else if (error == ENOENT) {
      place->directory += want + "/";
      place->missing.push_back(place->directory);
    } else {
      return error;
    }
    place->base = point_base_name(to.point);
  } else {
    place->base = node_base_name(to.net, to.node);
  }
  return 0;
}

int make_place_folders(const NodePlace& place, std::vector<std::string>* made) {
  DiskInterface& disk = program_disk();
  for (const std::string& folder : place.missing) {
    const std::string path = without_slash(folder);
    const int error = disk.mkdir(path, 0777);
    if (error == EEXIST) {
      // Made meanwhile (the mailer, another zant): used as it is, and not this command's.
      DiskFileStatus status;
      if (disk.stat(path, &status) == 0 && status.is_directory) continue;
      return ENOTDIR;
    }
    if (error != 0) return error;
    made->push_back(path);
  }
  return 0;
}

void remove_made_folders(const std::vector<std::string>& made) {
  for (auto it = made.rbegin(); it != made.rend(); ++it) (void)program_disk().rmdir(*it);
}

std::string shown_address(const OutboundEntry& entry) {
  if (!entry.node_known) return (entry.zone != 0 ? std::to_string(entry.zone) : std::string("?")) + ":?";
  std::string text = entry.other_zone ? std::to_string(entry.zone) + ":" : std::string();
  text += decimal_address(entry.net, entry.node);
  if (entry.in_point_folder && entry.point != 0) text += "." + std::to_string(entry.point);
  return text;
}

std::string full_address(const OutboundEntry& entry) {
  if (!entry.node_known) return shown_address(entry);
  std::string text = entry.zone != 0 ? std::to_string(entry.zone) + ":" : std::string();
  text += decimal_address(entry.net, entry.node);
  if (entry.in_point_folder && entry.point != 0) text += "." + std::to_string(entry.point);
  return text;
}

int read_whole_outbound(const OutboundSettings& settings, std::vector<OutboundEntry>* table, int* list_error,
                        std::vector<OutboundEntry>* locks) {
  std::vector<std::string> own_points;
  read_outbound(settings.prefix, settings.own, table, list_error, locks, &own_points);
  for (OutboundEntry& entry : *table) entry.zone = settings.zone;
  if (locks != nullptr) {
    for (OutboundEntry& lock : *locks) lock.zone = settings.zone;
  }
  if (settings.prefix.empty()) return static_cast<int>(table->size());
  std::vector<OutboundEntry> more;
  read_point_folders(settings.prefix, std::move(own_points), settings.zone, false, &more, locks);
  sort_group(more.begin(), more.end());
  const OutboundParts parts = outbound_parts(settings.prefix);
  if (!parts.name.empty()) {
    std::vector<std::pair<int, std::string>> zones;
    std::vector<DiskDirEntry> names;
    if (program_disk().list_names(parts.parent, &names) == 0) {
      for (const DiskDirEntry& entry : names) {
        const auto zone = zone_of_folder_name(parts.name, entry.name);
        // The own zone's mail lies in the outbound itself: a folder named for it is not
        // the mailer's.
        if (!zone || *zone == settings.zone || !is_folder(parts.parent, entry)) continue;
        zones.emplace_back(*zone, entry.name);
      }
    }
    std::sort(zones.begin(), zones.end());
    for (const auto& [zone, name] : zones) {
      const std::size_t from = more.size();
      const std::string prefix = parts.parent + name + "/";
      std::vector<std::string> points;
      read_folder(Folder{prefix, zone, true, false, 0, 0}, &more, locks, &points);
      read_point_folders(prefix, std::move(points), zone, true, &more, locks);
      sort_group(more.begin() + static_cast<std::ptrdiff_t>(from), more.end());
    }
  }
  table->reserve(table->size() + more.size());
  for (OutboundEntry& entry : more) table->push_back(std::move(entry));
  return static_cast<int>(table->size());
}

}  // namespace zant
