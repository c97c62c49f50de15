// The two configuration values the outbound model reads.
#include <cerrno>
#include <cstring>

#include "config/config_file.h"
#include "config/keywords.h"
#include "outbound/model/outbound.h"

namespace zant {

std::string outbound_error_text(std::string_view operation, int error) {
  std::string text(operation);
  // The length test comes first because size() - 2 would wrap around on a shorter text. "File
  // Delete failed: " stays as it is, while "rename failed" gets its ": " here.
  if (text.size() < 2 || text.compare(text.size() - 2, 2, ": ") != 0) text += ": ";
  text += std::strerror(error);
  return text;
}

std::string outbound_list_fault(const std::string& prefix, int error) {
  if (error == ENOTDIR || error == ENOENT) {
    // The prefix ends in "/", and a path to a regular file written that way fails with ENOTDIR, so
    // the slashes go before the stat; a lone "/" stays, as the root.
    std::string path = prefix;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    DiskFileStatus status;
    if (program_disk().stat(path, &status) == 0 && status.exists && !status.is_directory) {
      return status.is_regular ? "is a file, not a directory" : "is not a directory";
    }
  }
  return std::strerror(error);
}

OutboundSettings outbound_settings(const ConfigFile& cfg) {
  // The outbound's names are the disk's: Hold in the locale's character set.
  const std::string hold = cfg.locale_value(KW_HOLD);
  const auto& addresses = cfg.list(KW_ADDRESS);
  OutboundSettings settings{outbound_prefix(cfg.value(KW_HOLD) != nullptr ? hold.c_str() : nullptr),
                            own_address_from(addresses.empty() ? nullptr : addresses.front().text.c_str()),
                            {}, 0, {}};
  // Entries that don't parse are skipped, so the first element here need not be the own address:
  // after a malformed first entry, own.present is false though later addresses are listed.
  for (const ListEntry& entry : addresses) {
    if (auto address = parse_fido_address(entry.text)) settings.addresses.push_back(*address);
  }
  if (settings.own.present) {
    settings.zone = settings.own.address.has_zone ? settings.own.address.zone : 0;
    settings.domain = settings.own.address.domain;
  }
  return settings;
}

}  // namespace zant
