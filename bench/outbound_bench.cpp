// The outbound list's cost against the files the outbound holds. One run measures one of
// two things for the directory given, and prints milliseconds and the peak memory:
//   screen  from entering the list screen to the list on the screen, waiting for a key
//   rebuild one rebuild of a shown list from the disk (what every command ends with)
// bench/outbound_bench.py makes the directories and runs this beside ls and find.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/keywords.h"
#include "outbound/outbound_screen.h"
#include "screen/backend.h"
#include "screen/window.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "screen") != 0 && std::strcmp(argv[1], "rebuild") != 0)) {
    std::fprintf(stderr, "usage: zant_outbound_bench screen|rebuild DIR\n");
    return 2;
  }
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
    std::vector<zant::OutboundEntry> table;
    zant::Menu* menu = zant::menu_create(zant::OUTBOUND_MENU_MIN_ROWS, 78, 0x0B, 0x70, 0, 0);
    const zant::OutboundSettings settings = zant::outbound_settings(cfg);
    count = zant::build_outbound_list(settings, 0, menu, &table);
    zant::BorderRecord border;
    border.type = 0x25F;
    zant::menu_display(menu, zant::WhereRecord{1, 0, 1, 1}, 18, 78, 0, 0, border);
    const auto start = Clock::now();
    count = zant::build_outbound_list(settings, count, menu, &table);
    elapsed = ms(Clock::now() - start);
    zant::menu_destroy(menu);
  }
  std::printf("%s %.1f ms %ld KiB %d\n", argv[1], elapsed, peak_rss_kb(), count);
  zant::set_backend(nullptr);
  return 0;
}
