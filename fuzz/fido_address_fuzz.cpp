// Feeds any text to the FidoNet address parser. Checked: no crash, no undefined behaviour;
// every part of an address it accepts is within 0..65535, and the address written back in
// its plain form ([zone:]net/node[.point]) parses to the same address. The parser is strict,
// so the accepted text itself is the plain form with leading zeros or a domain at most.
// The folder and file names of the address (for an own zone taken from the input) read back
// as the same node: the zone from the zone folder, net and node from the file name or the
// point folder, the point from the file name.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "outbound/model/actions.h"
#include "outbound/model/outbound.h"
#include "outbound/model/zones.h"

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

  // Zone 0 is no zone: refused before any name is made.
  if (address->has_zone && address->zone == 0) return 0;
  const int own_zone = size > 0 ? data[0] % 8 : 0;  // 0: not known
  const NodePlace place = node_place_names("spool/out/", own_zone, *address);
  check(place.base.size() == 8, "eight characters of a base name");
  std::string rest = place.directory.substr(std::string("spool/").size());
  const std::size_t slash = rest.find('/');
  const std::string first = rest.substr(0, slash);
  rest = rest.substr(slash + 1);
  const bool other_zone = address->has_zone && own_zone != 0 && address->zone != own_zone;
  if (other_zone) {
    check(zone_of_folder_name("out", first) == address->zone, "the zone folder gives the zone");
  } else {
    check(first == "out", "the own zone's files lie in the outbound");
  }
  if (address->point != 0) {
    check(rest.size() == 13 && rest.back() == '/', "one point folder");
    const auto node = node_of_point_folder(rest.substr(0, 12));
    check(node && node->first == address->net && node->second == address->node, "the point folder gives the node");
    check(point_of_base_name(place.base) == address->point, "the file name gives the point");
  } else {
    check(rest.empty(), "no point folder for a node");
    check(place.base == node_base_name(address->net, address->node), "the file name gives the node");
  }
  check(place.missing.size() == static_cast<std::size_t>(other_zone) + (address->point != 0 ? 1 : 0),
        "each folder on the way to be made");
  return 0;
}
