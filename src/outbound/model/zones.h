#pragma once
// The outbound beyond its own folder, as the mailer keeps it: mail for another zone lies in
// a folder beside the outbound named after it and the zone as three hexadecimal digits
// (outbound.001 beside outbound for zone 1), mail for a point in a folder named after its
// boss node (00fa0001.pnt) that holds files named after the point (0000000f.flo). Names
// are read in any letter case and made in lower case. Nothing here draws or prints.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "outbound/model/outbound.h"

namespace zant {

// "001": a zone as a folder's extension, lower-case hexadecimal, at least three digits.
std::string zone_extension(int zone);

// The outbound's own name and the directory holding it: "spool/outbound/" gives
// "spool/" and "outbound", "outbound/" gives "" and "outbound". The name is empty when
// the outbound has none a zone's extension can be put on ("/", "./", "../").
struct OutboundParts {
  std::string parent;
  std::string name;
};
OutboundParts outbound_parts(const std::string& prefix);

// "spool/outbound.001/": the folder of another zone as a prefix; "" when the outbound's
// name cannot take an extension.
std::string zone_folder_prefix(const std::string& prefix, int zone);
// The zone of a folder name that is outbound_name, a dot and zone_extension(zone), in any
// letter case; nullopt for any other name (zone 0 and extensions with leading zeros beyond
// three digits included: the mailer never makes them).
std::optional<int> zone_of_folder_name(std::string_view outbound_name, std::string_view name);

// "00fa0001.pnt": the folder of a node's points.
std::string point_folder_name(int net, int node);
// Net and node of a point folder's name (eight hexadecimal digits and ".pnt", any case).
std::optional<std::pair<int, int>> node_of_point_folder(std::string_view name);
// "0000000f": the base of a point's file names in its boss's point folder.
std::string point_base_name(int point);
// The point of a base name of eight hexadecimal digits (any case) up to 65535.
std::optional<int> point_of_base_name(std::string_view base);

// Where the mailer looks for a node's files: the directory (a prefix ending in "/") and the
// base of their names (eight lower-case hexadecimal digits), for the own zone's nodes the
// outbound itself, for another zone's its folder, for a point the point folder in either.
// own_zone 0: the own zone is not known, and every address is taken as in it.
struct NodePlace {
  std::string directory;
  std::string base;
  // Folders on the way that do not exist yet (prefixes ending in "/", outermost first),
  // for make_place_folders.
  std::vector<std::string> missing;
};
// The names as they are: an existing zone or point folder is taken in whatever letter
// case it has. 0, or the errno of a folder that could not be listed; ENOTDIR when a name
// on the way is a file, and EINVAL when the outbound's name cannot take a zone.
int find_node_place(const std::string& prefix, int own_zone, const FidoAddress& to, NodePlace* place);
// The names alone, as made for a node that has no folders yet.
NodePlace node_place_names(const std::string& prefix, int own_zone, const FidoAddress& to);

// Makes the missing folders of a place (mode 0777 less the umask), recording each one made
// in *made; 0 or the errno of the first that could not be made.
int make_place_folders(const NodePlace& place, std::vector<std::string>* made);
// Removes the folders a command made, innermost first (a folder something else has put a
// file into meanwhile stays).
void remove_made_folders(const std::vector<std::string>& made);

// The address a list line shows: the own zone's nodes as net/node (as ever), a point as
// net/node.point, another zone's nodes and points with the zone in front; a bundle found
// outside the own zone's folder as the folder's zone and ":?".
std::string shown_address(const OutboundEntry& entry);
// The full address of a line, zone:net/node[.point] ("1:?" for such a bundle); the zone
// is left out when it is not known.
std::string full_address(const OutboundEntry& entry);

// The whole outbound the list shows: the outbound's own files (ordered by their address
// text, as ever), then the own zone's point folders, then each other zone's folder with
// its point folders in ascending zone; within each but the first, lines by net, node and
// point as numbers. Folders that cannot be listed are left out; list_error gets the errno
// of the outbound itself when it cannot be listed. locks (if given) gets the nodes' busy
// locks of every folder, in the same order.
int read_whole_outbound(const OutboundSettings& settings, std::vector<OutboundEntry>* table,
                        int* list_error = nullptr, std::vector<OutboundEntry>* locks = nullptr);

}  // namespace zant
