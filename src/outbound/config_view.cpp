// The two configuration values the outbound model reads.
#include <cstring>

#include "config/keywords.h"
#include "outbound/outbound.h"

namespace zant {

// The separator is added only when the operation does not already end in it, so "rename failed"
// and "Request failed: " both get exactly one ": " before the system's text.
std::string outbound_error_text(std::string_view operation, int error) {
  std::string text(operation);
  if (text.size() < 2 || text.compare(text.size() - 2, 2, ": ") != 0) text += ": ";
  text += std::strerror(error);
  return text;
}

std::string configured_outbound_prefix() { return outbound_prefix(keyword_table[KW_HOLD].value); }

OwnAddress configured_own_address() { return own_address_from(address_list[0]); }

}  // namespace zant
