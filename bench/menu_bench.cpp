// How a menu's cost grows with the rows it holds: builds menus of 100 to 200,000 one-line
// items shown 18 rows at a time (as the outbound list shows its files; the menu starts
// with one row and grows as its items are added) and times building them and reading
// keys that move the bar (Down, PgDn, End, Home, Up, PgUp). Prints one line per size:
// build time, microseconds per key, and the process's peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/menu.h"
#include "kit/window.h"

namespace {

using zant::KeyEvent;

class ScriptedKeys : public zant::Backend {
 public:
  explicit ScriptedKeys(std::vector<KeyEvent> keys) : keys_(std::move(keys)) {}
  void present(const zant::ScreenImage&, const zant::CursorState&) override { ++frames; }
  bool next_key(KeyEvent& key) override {
    if (next_ >= keys_.size()) return false;
    key = keys_[next_++];
    return true;
  }
  int frames = 0;

 private:
  std::vector<KeyEvent> keys_;
  std::size_t next_ = 0;
};

long peak_rss_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main() {
  using clock = std::chrono::steady_clock;
  const KeyEvent moves[] = {zant::keys::DOWN, zant::keys::PGDN, zant::keys::END,
                            zant::keys::HOME, zant::keys::UP,   zant::keys::PGUP};
  constexpr int KEYS_PER_READ = 600;
  std::printf("%8s %12s %12s %14s\n", "rows", "build ms", "us per key", "peak RSS KiB");
  for (int rows : {100, 1000, 10000, 100000, 200000}) {
    std::vector<KeyEvent> keys;
    for (int i = 0; i < KEYS_PER_READ; ++i) keys.push_back(moves[i % 6]);
    keys.push_back(zant::keys::ESC);
    ScriptedKeys backend(keys);
    zant::set_backend(&backend);

    const auto t0 = clock::now();
    zant::Menu* menu = zant::menu_create(1, 78, 0x1F, 0x70, 0x1F, 0x1F);
    const std::string label(78, 'x');
    for (int r = 0; r < rows; ++r) zant::menu_item_set(menu, r, 0, 0, label.c_str());
    zant::WhereRecord where;
    where.row = 1;
    where.col = 1;
    zant::BorderRecord border;
    border.type = 1;
    zant::menu_display(menu, where, 18, 78, 0, 0, border);
    const auto t1 = clock::now();
    int row = 0, col = 0, ch = 0, scan = 0;
    zant::menu_read(menu, 0, 0, &row, &col, &ch, &scan, zant::MR_START_AT);
    const auto t2 = clock::now();
    zant::menu_destroy(menu);
    zant::set_backend(nullptr);

    const double build_ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double per_key_us = std::chrono::duration<double, std::micro>(t2 - t1).count() / (KEYS_PER_READ + 1);
    std::printf("%8d %12.1f %12.1f %14ld\n", rows, build_ms, per_key_us, peak_rss_kb());
  }
  return 0;
}
