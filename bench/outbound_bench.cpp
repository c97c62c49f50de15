// The outbound list's cost against the files the outbound holds. One run measures one of
// these for the directory given, and prints milliseconds, the peak memory, the list's
// lines and the directory listings made (whole ones with every file's status, and looks
// at the names alone):
//   screen  from entering the list screen to the list on the screen, waiting for a key
//   rebuild one rebuild of a shown list from the disk (what every command ends with)
//   poll, send, kill, flavour
//           one command of the list screen on a shown list, its rebuild included: a poll
//           of 255/65535 (Crash), a send of FILE to 255/65535, Kill of ffff0001.flo, Crash
//           on ffff0002.flo
// bench/outbound_bench.py makes the directories and runs this beside ls and find.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/disk.h"
#include "config/config_file.h"
#include "config/keywords.h"
#include "outbound/model/actions.h"
#include "outbound/screens/outbound_screen.h"
#include "kit/backend.h"
#include "kit/window.h"

namespace {

using Clock = std::chrono::steady_clock;

// The first key wait marks the screen as listed; Q leaves it.
class FirstWait : public zant::Backend {
 public:
  void present(const zant::ScreenImage&, const zant::CursorState&) override {}
  bool next_key(zant::KeyEvent& key) override {
    if (!waited) first_wait = Clock::now();
    waited = true;
    key = zant::KeyEvent{'q', 16};
    return true;
  }
  bool waited = false;
  Clock::time_point first_wait;
};

// The peak resident size of this program (VmHWM; getrusage would report the process that
// started it when that one was larger, since its maximum survives exec).
long peak_rss_kb() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
  }
  std::fclose(f);
  return kb;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The real disk, counting the directory listings asked of it.
class CountingDisk : public zant::RealDiskInterface {
 public:
  int list_directory(const std::string& directory, std::vector<zant::DiskDirEntry>* entries) override {
    ++whole;
    return RealDiskInterface::list_directory(directory, entries);
  }
  int list_names(const std::string& directory, std::vector<zant::DiskDirEntry>* entries) override {
    ++names;
    return RealDiskInterface::list_names(directory, entries);
  }
  int whole = 0;
  int names = 0;
};

bool is_command(const char* what) {
  for (const char* c : {"poll", "send", "kill", "flavour"}) {
    if (std::strcmp(what, c) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool command = argc >= 3 && is_command(argv[1]);
  if (argc < 3 || argc > 4 || (!command && std::strcmp(argv[1], "screen") != 0 && std::strcmp(argv[1], "rebuild") != 0) ||
      (std::strcmp(argv[1], "send") == 0) != (argc == 4)) {
    std::fprintf(stderr, "usage: zant_outbound_bench screen|rebuild|poll|kill|flavour DIR, or send DIR FILE\n");
    return 2;
  }
  CountingDisk disk;
  zant::set_program_disk(&disk);
  zant::ConfigFile cfg;
  cfg.set_keyword_value(zant::KW_HOLD, argv[2]);
  cfg.set_mark(zant::KW_HOLD);
  FirstWait backend;
  zant::set_backend(&backend);
  double elapsed = 0;
  int count = 0;
  if (std::strcmp(argv[1], "screen") == 0) {
    const auto start = Clock::now();
    zant::outbound_screen(cfg);
    elapsed = ms(backend.first_wait - start);
  } else {
    // Both runs start from the list as the screen shows it.
    std::vector<zant::OutboundEntry> table;
    zant::Menu* menu = zant::menu_create(zant::OUTBOUND_MENU_MIN_ROWS, 78, 0x0B, 0x70, 0, 0);
    const zant::OutboundSettings settings = zant::outbound_settings(cfg);
    count = zant::build_outbound_list(settings, 0, menu, &table);
    zant::BorderRecord border;
    border.type = zant::BT_FILL_FRAME | zant::BT_TOP_CENTER | zant::BT_BOTTOM_CENTER;
    zant::menu_display(menu, zant::WhereRecord{1, 0, 1, 1}, 18, 78, 0, 0, border);
    zant::ActionResult result;
    const std::string what = argv[1];
    if (command) {
      zant::FidoAddress to;
      to.net = 255;
      to.node = 65535;
      const char* victim = what == "kill" ? "ffff0001.flo" : "ffff0002.flo";
      const auto line =
          std::find_if(table.begin(), table.end(), [&](const zant::OutboundEntry& e) { return e.file_name == victim; });
      if ((what == "kill" || what == "flavour") && line == table.end()) {
        std::fprintf(stderr, "zant_outbound_bench: no %s in %s\n", victim, argv[2]);
        return 1;
      }
      disk.whole = 0;
      disk.names = 0;
      const auto start = Clock::now();
      if (what == "poll") {
        result = zant::outbound_poll(settings.prefix, to, 1);
      } else if (what == "send") {
        result = zant::outbound_send(settings.prefix, to, 0, argv[3], false);
      } else if (what == "kill") {
        result = zant::kill_outbound_file(settings.prefix, *line);
      } else {
        result = zant::change_flavour(settings.prefix, *line, 'C');
      }
      count = zant::build_outbound_list(settings, count, menu, &table);
      elapsed = ms(Clock::now() - start);
    } else {
      disk.whole = 0;
      disk.names = 0;
      const auto start = Clock::now();
      count = zant::build_outbound_list(settings, count, menu, &table);
      elapsed = ms(Clock::now() - start);
    }
    zant::menu_destroy(menu);
    if (command && !result.done()) {
      std::fprintf(stderr, "zant_outbound_bench: %s: %s\n", argv[1], result.message.c_str());
      return 1;
    }
  }
  std::printf("%s %.1f ms %ld KiB %d %d whole %d names\n", argv[1], elapsed, peak_rss_kb(), count, disk.whole,
              disk.names);
  zant::set_backend(nullptr);
  zant::set_program_disk(nullptr);
  return 0;
}
