// The two configuration values the outbound model reads.
#include <cstring>

#include "config/config_file.h"
#include "config/keywords.h"
#include "outbound/outbound.h"

namespace zant {

std::string outbound_error_text(std::string_view operation, int error) {
  std::string text(operation);
  // The separator is added only when missing: "open" becomes "open: ", while "Lock a.bsy not
  // removed: " stays as it is.
  if (text.size() < 2 || text.compare(text.size() - 2, 2, ": ") != 0) text += ": ";
  text += std::strerror(error);
  return text;
}

OutboundSettings outbound_settings(const ConfigFile& cfg) {
  const std::string* hold = cfg.value(KW_HOLD);
  const auto& addresses = cfg.list(KW_ADDRESS);
  OutboundSettings settings{outbound_prefix(hold != nullptr ? hold->c_str() : nullptr),
                            own_address_from(addresses.empty() ? nullptr : addresses.front().text.c_str()),
                            {}, 0, {}};
  for (const ListEntry& entry : addresses) {
    // An entry that does not parse is skipped, so the first element here need not come from the
    // first configured entry, the one settings.own is read from.
    if (auto address = parse_fido_address(entry.text)) settings.addresses.push_back(*address);
  }
  if (settings.own.present) {
    // Zone 0 means the own zone is unknown; check_destination then refuses every address typed
    // with a zone.
    settings.zone = settings.own.address.has_zone ? settings.own.address.zone : 0;
    settings.domain = settings.own.address.domain;
  }
  return settings;
}

}  // namespace zant
