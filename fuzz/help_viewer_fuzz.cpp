// libFuzzer target for help_show over the window kit: the input is a help file followed
// by keys, so damaged records that pass the reader still meet the real windows, borders,
// titles and scrolling. Layout: byte 0 = number of keys k (at most 255), then k pairs
// (character, scan code), then the help file. Every topic of the file is shown in turn;
// each sees the same keys and then Esc.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "help/help_viewer.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "kit/window.h"

namespace {

class FuzzBackend : public zant::Backend {
 public:
  void present(const zant::ScreenImage&, const zant::CursorState&) override {}
  // Never runs out: once the keys are used up, Esc leaves the topic.
  bool next_key(zant::KeyEvent& key) override {
    key = next_ < keys.size() ? keys[next_++] : zant::keys::ESC;
    return true;
  }
  void restart() { next_ = 0; }
  std::vector<zant::KeyEvent> keys;

 private:
  std::size_t next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static FuzzBackend backend;
  zant::set_backend(&backend);
  const std::size_t key_count = data[0];
  if (size < 1 + 2 * key_count) return 0;
  backend.keys.clear();
  for (std::size_t i = 0; i < key_count; ++i) backend.keys.push_back({data[1 + 2 * i], data[2 + 2 * i]});
  const std::size_t file_at = 1 + 2 * key_count;

  // The reader's file seam serves the bytes straight from the input.
  zant::set_help_file_opener([&](const std::string&, int*) -> std::unique_ptr<zant::HelpFileSource> {
    return std::make_unique<zant::MemoryHelpSource>(std::span<const std::uint8_t>(data + file_at, size - file_at));
  });
  zant::help_forget_index();

  static zant::ScreenImage blank = zant::physical_screen();
  zant::physical_screen() = blank;
  // A cursor somewhere on the screen, visible: help_show must put it back so.
  const zant::CursorState cursor{7, 33, true, zant::CursorShape::Underline};
  zant::physical_cursor() = cursor;
  zant::MemoryHelpSource file({data + file_at, size - file_at});
  zant::HelpIndex index;
  if (zant::load_help_index(file, &index) == 0) {
    for (const auto& entry : index.entries()) {
      backend.restart();
      zant::help_show("fuzz.hlp", entry.name.c_str(), 0, 0, zant::HELP_REMOVE_DESTROY);
      // Whatever was shown is gone again, and the screen and the cursor are as they were.
      if (zant::current_window() != nullptr || !(zant::physical_screen() == blank) ||
          !(zant::physical_cursor() == cursor)) {
        std::fprintf(stderr, "help fuzz: topic %s left the screen or the cursor changed\n", entry.name.c_str());
        std::abort();
      }
    }
  }
  zant::set_help_file_opener(nullptr);
  return 0;
}
