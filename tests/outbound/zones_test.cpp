// Other zones' folders and point folders: their names both ways, the list of the whole
// outbound, and the commands on a point and on another zone (the memory disk).
#include "outbound/model/zones.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/clock.h"
#include "outbound/model/actions.h"
#include "support/memory_disk.h"
#include "support/table_cases.h"

namespace zant {
namespace {

FidoAddress address(int zone, int net, int node, int point) {
  FidoAddress a;
  a.has_zone = zone != 0;
  a.zone = zone;
  a.net = net;
  a.node = node;
  a.has_point = point != 0;
  a.point = point;
  return a;
}

TEST(OutboundZoneNames, FolderAndFileNamesBothWays) {
  // Own zone 2, the outbound "spool/out/".
  struct Case {
    int zone;  // 0: none typed (the own zone)
    int net;
    int node;
    int point;
    const char* directory;
    const char* base;
  } cases[] = {
      {0, 250, 1, 0, "spool/out/", "00fa0001"},
      {2, 250, 1, 0, "spool/out/", "00fa0001"},
      {2, 250, 1, 1, "spool/out/00fa0001.pnt/", "00000001"},
      {0, 250, 1, 65535, "spool/out/00fa0001.pnt/", "0000ffff"},
      {1, 100, 1, 0, "spool/out.001/", "00640001"},
      {1, 100, 1, 7, "spool/out.001/00640001.pnt/", "00000007"},
      {4095, 65535, 65535, 65535, "spool/out.fff/ffffffff.pnt/", "0000ffff"},
      {4096, 1, 2, 0, "spool/out.1000/", "00010002"},
  };
  test::for_each_case(cases, [](const auto& c) { return std::string(c.directory) + c.base; }, [&](const auto& c) {
    const NodePlace place = node_place_names("spool/out/", 2, address(c.zone, c.net, c.node, c.point));
    EXPECT_EQ(place.directory, c.directory);
    EXPECT_EQ(place.base, c.base);
    // And back: the folders and the base name give the address again.
    std::string rest = place.directory.substr(std::string("spool/").size());
    const std::size_t first = rest.find('/');
    const std::string zone_folder = rest.substr(0, first);
    rest = rest.substr(first + 1);
    const int zone = zone_folder == "out" ? 2 : zone_of_folder_name("out", zone_folder).value_or(-1);
    EXPECT_EQ(zone, c.zone == 0 ? 2 : c.zone);
    if (rest.empty()) {
      EXPECT_EQ(c.point, 0);
      EXPECT_EQ(place.base, node_base_name(c.net, c.node));
    } else {
      const auto node = node_of_point_folder(rest.substr(0, rest.size() - 1));
      ASSERT_TRUE(node.has_value());
      EXPECT_EQ(node->first, c.net);
      EXPECT_EQ(node->second, c.node);
      EXPECT_EQ(point_of_base_name(place.base), c.point);
    }
  });
}

TEST(OutboundZoneNames, NamesReadInAnyCaseAndStraysRefused) {
  struct Case {
    const char* name;
    int zone;  // -1: not a zone folder of "outbound"
  } zones[] = {
      {"outbound.001", 1},  {"OUTBOUND.001", 1}, {"Outbound.0Fa", 250}, {"outbound.fff", 4095},
      {"outbound.1000", 4096}, {"outbound.000", -1}, {"outbound.0001", -1}, {"outbound.01", -1},
      {"outbound.00g", -1}, {"outbound", -1},     {"outbound.", -1},     {"outbnd.001", -1},
      {"outbound.001.bak", -1},
  };
  test::for_each_case(zones, [&](const auto& c) {
    EXPECT_EQ(zone_of_folder_name("outbound", c.name).value_or(-1), c.zone);
  });
  EXPECT_EQ(node_of_point_folder("00FA0001.PNT"), std::make_pair(250, 1));
  EXPECT_EQ(node_of_point_folder("00fa0001.Pnt"), std::make_pair(250, 1));
  for (const char* stray : {"00fa0001.pnx", "00fa001.pnt", "00fa00011.pnt", "00fz0001.pnt", "00fa0001pnt"}) {
    SCOPED_TRACE(stray);
    EXPECT_FALSE(node_of_point_folder(stray).has_value());
  }
  EXPECT_EQ(point_of_base_name("0000FFFF"), 65535);
  EXPECT_FALSE(point_of_base_name("00010000").has_value());
  EXPECT_FALSE(point_of_base_name("0000001").has_value());
  // The outbound's own name and the folder it lies in.
  struct Parts {
    const char* prefix;
    const char* parent;
    const char* name;
  } parts[] = {
      {"out/", "", "out"}, {"/var/spool/out/", "/var/spool/", "out"}, {"out//", "", "out"},
      {"/", "", ""},       {"./", "", ""},                            {"a/../", "a/", ""},
  };
  for (const Parts& p : parts) {
    SCOPED_TRACE(p.prefix);
    const OutboundParts got = outbound_parts(p.prefix);
    EXPECT_EQ(got.name, p.name);
    if (!got.name.empty()) {
      EXPECT_EQ(got.parent, p.parent);
    }
  }
  EXPECT_EQ(zone_folder_prefix("./", 1), "");
}

class FixedClock : public Clock {
 public:
  std::int64_t now() override { return 631152000 + 60; }
};

class OutboundZones : public ::testing::Test {
 protected:
  void SetUp() override {
    set_program_disk(&disk);
    set_program_clock(&clock);
    disk.put_dir("out");
    settings.prefix = "out/";
    settings.own = own_address_from("2:250/10");
    settings.addresses = {*parse_fido_address("2:250/10"), *parse_fido_address("1:100/10")};
    settings.zone = 2;
  }
  void TearDown() override {
    EXPECT_EQ(disk.open_count(), 0u);
    set_program_clock(nullptr);
    set_program_disk(nullptr);
  }
  std::vector<OutboundEntry> list() {
    std::vector<OutboundEntry> table;
    read_whole_outbound(settings, &table);
    return table;
  }
  // The line of a file (in a folder other than the outbound's own, when given).
  static const OutboundEntry* line_of(const std::vector<OutboundEntry>& table, const std::string& name,
                                      const std::string& folder = "") {
    for (const OutboundEntry& e : table) {
      if (e.file_name == name && (folder.empty() || e.folder == folder)) return &e;
    }
    return nullptr;
  }
  bool has_lock() const {
    for (const auto& [path, node] : disk.files) {
      if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bsy") == 0) return true;
    }
    return false;
  }

  test::MemoryDisk disk;
  FixedClock clock;
  OutboundSettings settings;
};

TEST_F(OutboundZones, ListShowsPointsThenOtherZonesInOrder) {
  disk.put("out/00fa0002.flo", "");
  disk.put("out/00fa0001.hut", "x");
  disk.put("out/00FA0002.PNT/0000000F.HLO", "");
  disk.put("out/00fa0001.pnt/00000005.flo", "");
  disk.put("out/00fa0001.pnt/00000001.cut", "xx");
  disk.put("out/00fa0003.pnt", "a file named like a point folder");
  disk.put("out.003/00c80001.pnt/00000002.req", "FILES\r\n");
  disk.put("out.003/00c80001.clo", "");
  disk.put("OUT.001/00640001.flo", "");
  disk.put("OUT.001/0000ffff.mo1", "bundle");
  disk.put("OUT.001/000a0001.dut", "");
  disk.put("out.004", "a file named like a zone folder");
  disk.put("out.002/00fa0009.flo", "");  // named for the own zone: not the mailer's
  const std::vector<OutboundEntry> table = list();
  std::vector<std::string> shown;
  for (const OutboundEntry& e : table) shown.push_back(e.address_text + " " + e.file_name);
  const std::vector<std::string> expected = {
      "250/1 00fa0001.hut",         "250/2 00fa0002.flo",         "250/1.1 00000001.cut",
      "250/1.5 00000005.flo",       "250/2.15 0000000F.HLO",      "1:10/1 000a0001.dut",
      "1:100/1 00640001.flo",       "1:? 0000ffff.mo1",           "3:200/1 00c80001.clo",
      "3:200/1.2 00000002.req",
  };
  EXPECT_EQ(shown, expected);
  const OutboundEntry* point = line_of(table, "0000000F.HLO");
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->folder, "out/00FA0002.PNT/");
  EXPECT_EQ(full_address(*point), "2:250/2.15");
  const OutboundEntry* zoned = line_of(table, "00000002.req");
  ASSERT_NE(zoned, nullptr);
  EXPECT_EQ(zoned->folder, "out.003/00c80001.pnt/");
  EXPECT_EQ(full_address(*zoned), "3:200/1.2");
  EXPECT_EQ(full_address(*line_of(table, "00fa0002.flo")), "2:250/2");
  // The own zone's lines are as ever; a full address keeps the columns while it fits.
  EXPECT_EQ(format_outbound_line(table[1]).substr(0, 15), "  250/2      At");
  EXPECT_EQ(format_outbound_line(*point).substr(0, 15), "  250/2.15   At");
  OutboundEntry wide = *zoned;
  wide.address_text = "3:5020/1042";  // 11 characters: the line widens by one
  EXPECT_EQ(format_outbound_line(wide).substr(0, 16), "  3:5020/1042 Pa");
  EXPECT_EQ(format_outbound_line(wide).size(), format_outbound_line(*zoned).size() + 1);
  wide.address_text = "1:100/1.17";  // 10 characters: one blank is enough
  EXPECT_EQ(format_outbound_line(wide).size(), format_outbound_line(*zoned).size());
}

TEST_F(OutboundZones, PollOfAPointAndOfAnotherZoneGoWhereTheMailerLooks) {
  struct Case {
    const char* address;
    const char* flow;  // the file the poll makes
  } cases[] = {
      {"250/1.5", "out/00fa0001.pnt/00000005.flo"},
      {"2:250/1.65535", "out/00fa0001.pnt/0000ffff.flo"},
      {"1:100/1", "out.001/00640001.flo"},
      {"1:100/1.7", "out.001/00640001.pnt/00000007.flo"},
      {"4095:1/1", "out.fff/00010001.flo"},
  };
  test::for_each_case(cases, [](const auto& c) { return c.address; }, [&](const auto& c) {
    const ActionResult result = outbound_poll("out/", *parse_fido_address(c.address), 0, 2);
    EXPECT_TRUE(result.done()) << result.message;
    EXPECT_TRUE(disk.has(c.flow));
    EXPECT_FALSE(has_lock());
  });
  // Each made file is listed back under its address.
  std::vector<std::string> shown;
  for (const OutboundEntry& e : list()) shown.push_back(e.address_text);
  EXPECT_EQ(shown, (std::vector<std::string>{"250/1.5", "250/1.65535", "1:100/1", "1:100/1.7", "4095:1/1"}));
}

TEST_F(OutboundZones, FoldersAreTakenInTheirCaseAndMadeInLowerCase) {
  disk.put_dir("OUT.001/00640001.PNT");
  ActionResult result = outbound_poll("out/", *parse_fido_address("1:100/1.7"), 1, 2);
  ASSERT_TRUE(result.done()) << result.message;
  EXPECT_TRUE(disk.has("OUT.001/00640001.PNT/00000007.clo"));
  EXPECT_EQ(result.folder, "OUT.001/00640001.PNT/");
  EXPECT_FALSE(disk.has("out.001"));
  result = outbound_poll("out/", *parse_fido_address("1:100/2.3"), 0, 2);
  ASSERT_TRUE(result.done()) << result.message;
  EXPECT_TRUE(disk.has("OUT.001/00640002.pnt/00000003.flo"));
}

TEST_F(OutboundZones, SendToAPointUnderItsOwnLock) {
  disk.put("/files/a.zip", "zip");
  disk.put("out/00fa0001.pnt/00000005.bsy", "4321\n");
  ActionResult result = outbound_send("out/", *parse_fido_address("250/1.5"), 0, "/files/a.zip", false, 2);
  EXPECT_TRUE(result.busy);
  EXPECT_EQ(result.message,
            "Node 250/1.5 is busy (00000005.bsy, 60 seconds old, process 4321); nothing was changed.");
  EXPECT_FALSE(disk.has("out/00fa0001.pnt/00000005.flo"));
  // The boss node and the other points are not locked by it.
  result = outbound_send("out/", *parse_fido_address("250/1.6"), 0, "/files/a.zip", true, 2);
  ASSERT_TRUE(result.done()) << result.message;
  EXPECT_EQ(disk.get("out/00fa0001.pnt/00000006.flo"), "^/files/a.zip\r\n");
  result = outbound_send("out/", *parse_fido_address("250/1"), 0, "/files/a.zip", false, 2);
  ASSERT_TRUE(result.done()) << result.message;
  EXPECT_EQ(disk.get("out/00fa0001.flo"), "/files/a.zip\r\n");
  EXPECT_TRUE(disk.has("out/00fa0001.pnt/00000005.bsy"));
  disk.files.erase("out/00fa0001.pnt/00000005.bsy");
}

TEST_F(OutboundZones, FoldersACommandMadeGoWhenItFails) {
  // The lock is made, then the flow file fails: nothing of the command stays.
  disk.fail("create_exclusive", EIO, 2);
  ActionResult result = outbound_poll("out/", *parse_fido_address("1:100/1.7"), 0, 2);
  EXPECT_FALSE(result.done());
  EXPECT_EQ(result.message, "Flow file failed: Input/output error");
  EXPECT_FALSE(disk.has("out.001/00640001.pnt"));
  EXPECT_FALSE(disk.has("out.001"));
  // A folder that was there stays.
  disk.put_dir("out.001");
  disk.fail("write", ENOSPC, 2);  // the lock's process id is written first
  disk.put("/files/a.zip", "zip");
  result = outbound_send("out/", *parse_fido_address("1:100/1.7"), 0, "/files/a.zip", false, 2);
  EXPECT_EQ(result.message, "Flow file failed: No space left on device");
  EXPECT_TRUE(disk.has("out.001"));
  EXPECT_FALSE(disk.has("out.001/00640001.pnt"));
  // A folder that cannot be made says why; a file in the way of one is no folder.
  disk.fail("mkdir", EACCES);
  result = outbound_poll("out/", *parse_fido_address("3:1/1"), 0, 2);
  EXPECT_EQ(result.message, "Flow file failed: Permission denied");
  disk.put("out/00fa0001.pnt", "a file");
  result = outbound_poll("out/", *parse_fido_address("250/1.5"), 0, 2);
  EXPECT_EQ(result.message, "Flow file failed: Not a directory");
  EXPECT_EQ(disk.get("out/00fa0001.pnt"), "a file");
  // An outbound whose name takes no extension has no other zones.
  result = outbound_poll("./", *parse_fido_address("1:100/1"), 0, 2);
  EXPECT_EQ(result.message, "Flow file failed: the outbound's name cannot take a zone's extension");
  EXPECT_FALSE(has_lock());
}

TEST_F(OutboundZones, ListedLinesOfOtherFoldersAreKilledAndRenamedThere) {
  disk.put("out/00fa0001.pnt/00000005.clo", "/files/a.zip\r\n");
  disk.put("out.001/00640001.hut", "pkt");
  disk.put("out.001/0000ffff.mo1", "bundle");
  disk.put("out/00000005.clo", "the own zone's 0/5, not the point");
  std::vector<OutboundEntry> table = list();
  ActionResult result = change_flavour("out/", *line_of(table, "00640001.hut"), 'N');
  ASSERT_TRUE(result.done()) << result.message;
  EXPECT_TRUE(disk.has("out.001/00640001.out"));
  // A busy point is left alone; its line's file is what it was.
  disk.put("out/00fa0001.pnt/00000005.bsy", "");
  result = kill_outbound_file("out/", *line_of(table, "00000005.clo", "out/00fa0001.pnt/"));
  EXPECT_TRUE(result.busy);
  EXPECT_EQ(result.message.substr(0, 36), "Node 250/1.5 is busy (00000005.bsy, ");
  EXPECT_TRUE(disk.has("out/00fa0001.pnt/00000005.clo"));
  disk.files.erase("out/00fa0001.pnt/00000005.bsy");
  result = kill_outbound_file("out/", *line_of(table, "00000005.clo", "out/00fa0001.pnt/"));
  ASSERT_TRUE(result.done()) << result.message;
  EXPECT_FALSE(disk.has("out/00fa0001.pnt/00000005.clo"));
  EXPECT_TRUE(disk.has("out/00000005.clo"));
  // A bundle of another zone: no node to lock, deleted as listed.
  result = kill_outbound_file("out/", *line_of(table, "0000ffff.mo1"));
  ASSERT_TRUE(result.done()) << result.message;
  EXPECT_FALSE(disk.has("out.001/0000ffff.mo1"));
  EXPECT_FALSE(has_lock());
}

}  // namespace
}  // namespace zant

namespace zant {
namespace {

TEST(OutboundZoneDestination, ZonesOfTheAddressLinesAndDomains) {
  // This node: 2:250/10@fidonet, also 1:100/10 (same network, no domain written), and
  // 21:1/100@fsxnet, another network with an outbound of its own.
  OutboundSettings settings;
  settings.own = own_address_from("2:250/10@fidonet");
  for (const char* line : {"2:250/10@fidonet", "1:100/10", "21:1/100@fsxnet", "2:5020/1@Fidonet"}) {
    settings.addresses.push_back(*parse_fido_address(line));
  }
  settings.zone = 2;
  settings.domain = "fidonet";
  const std::string other_domain = "has its own outbound, which zant does not handle yet";
  struct Case {
    const char* answer;
    std::string fault;
    bool unlisted;
    bool own;
  } cases[] = {
      {"250/1", "", false, false},
      {"250/1.5", "", false, false},
      {"1:100/1.7", "", false, false},
      {"1:100/1@fidonet", "", false, false},
      {"1:100/1@FIDONET", "", false, false},
      {"3:1/1", "", true, false},
      {"3:1/1@fidonet", "", true, false},
      {"2:250/10", "", false, true},
      {"250/10.0@fidonet", "", false, true},
      {"250/1@othernet", "the domain othernet " + other_domain, false, false},
      {"3:1/1@othernet", "the domain othernet " + other_domain, false, false},
      // The only Address line of zone 21 is of another network; zone 2 has two lines.
      {"21:1/1", "the domain fsxnet " + other_domain, false, false},
      {"21:1/1.2@fsxnet", "the domain fsxnet " + other_domain, false, false},
      {"2:5020/2", "", false, false},
  };
  test::for_each_case(cases, [](const auto& c) { return c.answer; }, [&](const auto& c) {
    const DestinationCheck check = check_destination(c.answer, settings);
    EXPECT_EQ(check.fault, c.fault);
    EXPECT_EQ(check.unlisted_zone, c.unlisted);
    EXPECT_EQ(check.own, c.own);
  });
  // Without a domain on the first line, a domain that no Address line names cannot be
  // told from the own network's.
  settings.domain.clear();
  EXPECT_EQ(check_destination("250/1@othernet", settings).fault, "");
}

TEST(OutboundZoneDestination, FirstAddressLineWithoutADomain) {
  // As the demo node: 2:250/10, its point 2:250/10.1, and 21:3/104@othernet.
  OutboundSettings settings;
  settings.own = own_address_from("2:250/10");
  for (const char* line : {"2:250/10", "2:250/10.1@fidonet", "21:3/104@othernet"}) {
    settings.addresses.push_back(*parse_fido_address(line));
  }
  settings.zone = 2;
  const std::string other = "the domain othernet has its own outbound, which zant does not handle yet";
  struct Case {
    const char* answer;
    std::string fault;
  } cases[] = {
      {"250/1", ""},
      {"250/1@fidonet", ""},   // named by a line of the own zone: the own domain
      {"250/1@fido", ""},      // named by no line: nothing tells it from the own
      {"250/1@othernet", other},
      {"21:3/1", other},       // the only line of zone 21 is of othernet
      {"21:3/1.7", other},
      {"1:100/1", ""},
  };
  test::for_each_case(cases, [](const auto& c) { return c.answer; }, [&](const auto& c) {
    EXPECT_EQ(check_destination(c.answer, settings).fault, c.fault);
  });
}

}  // namespace
}  // namespace zant
