// Feeds any text to the FidoNet address parser. Checked: no crash, no undefined behaviour;
// every part of an address it accepts is within 0..65535, and the address written back in
// its plain form ([zone:]net/node[.point]) parses to the same address. The parser is strict,
// so the accepted text itself is the plain form with leading zeros or a domain at most.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "outbound/outbound.h"

namespace {

using namespace zant;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fido_address_fuzz: %s\n", what);
    std::abort();
  }
}

bool in_range(int value) { return value >= 0 && value <= 65535; }

std::string plain(const FidoAddress& a) {
  std::string text;
  if (a.has_zone) text += std::to_string(a.zone) + ":";
  text += std::to_string(a.net) + "/" + std::to_string(a.node);
  if (a.has_point) text += "." + std::to_string(a.point);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto address = parse_fido_address(text);
  const OwnAddress own = own_address_from(text.c_str());
  if (!address) {
    // The C string stops at a 0 byte; only then may it hold an address the whole text is not.
    if (text.find('\0') == std::string::npos) check(!own.present, "the own address parses as the text does");
    return 0;
  }
  check(in_range(address->zone) && in_range(address->net) && in_range(address->node) && in_range(address->point),
        "every part within 0..65535");
  check(address->has_zone || address->zone == 0, "no zone given is zone 0");
  check(address->has_point || address->point == 0, "no point given is point 0");
  const std::string before_domain = text.substr(0, text.find('@'));
  for (char c : before_domain) {
    check((c >= '0' && c <= '9') || c == ':' || c == '/' || c == '.', "only digits and separators accepted");
  }
  const auto again = parse_fido_address(plain(*address));
  check(again.has_value(), "the plain form parses");
  check(again->has_zone == address->has_zone && again->zone == address->zone && again->net == address->net &&
            again->node == address->node && again->has_point == address->has_point &&
            again->point == address->point,
        "the plain form is the same address");
  return 0;
}
