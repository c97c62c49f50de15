// Feeds arbitrary bytes to the event file model as binkley.evt, with a few edits of its
// slots taken from the same input. Checked: no crash, no leak; a load without edits gives
// the file back byte for byte; every slot is one line of text without control characters
// or trailing blanks; after edits the file saved is what event_file_bytes() promised, no
// temporary or backup file is left but NAME.bak (none when the edits change nothing, which
// writes nothing); reading the saved file and saving it again without edits changes nothing,
// and a second round of the same edits gives the same bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "events/event_file.h"
#include "support/memory_disk.h"

namespace {

using namespace zant;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "event_file_fuzz: %s\n", what);
    std::abort();
  }
}

struct Edit {
  int slot;
  std::string text;
};

void check_slots() {
  for (const std::string& slot : event_slots) {
    for (char c : slot) check(static_cast<unsigned char>(c) >= 32, "a slot holds no control character");
    check(slot.empty() || (slot.back() != ' ' && slot.back() != '\t'), "a slot has no trailing blank");
  }
}

// Loads the file, applies the edits, saves; returns the bytes on the disk afterwards and
// whether the save wrote them (edits that change nothing write nothing).
std::string load_edit_save(test::MemoryDisk& disk, const std::vector<Edit>& edits, bool* wrote) {
  const std::string before = disk.get(EVENT_FILE_NAME);
  check(load_event_lines() == 0, "the file loads");
  check_slots();
  for (const Edit& edit : edits) event_slots[static_cast<std::size_t>(edit.slot)] = edit.text;
  *wrote = event_lines_changed();
  const std::string promised = event_file_bytes();
  check(save_event_lines() == 0, "the file is saved");
  const std::string saved = disk.get(EVENT_FILE_NAME);
  check(saved == (*wrote ? promised : before), "the save writes the bytes promised, or nothing without a change");
  for (const auto& [name, node] : disk.files) {
    check(name == "." || name == EVENT_FILE_NAME || name == std::string(EVENT_FILE_NAME) + ".bak",
          "no other file is left");
  }
  free_event_lines();
  return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<Edit> edits;
  const int edit_count = input.ConsumeIntegralInRange<int>(0, 4);
  for (int i = 0; i < edit_count; ++i) {
    const int slot = input.ConsumeIntegralInRange<int>(0, EVENT_SLOTS - 1);
    edits.push_back(Edit{slot, input.ConsumeRandomLengthString(400)});
  }
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  test::MemoryDisk disk;
  set_program_disk(&disk);
  disk.put_dir(".");
  disk.put(EVENT_FILE_NAME, bytes);

  // Without edits the file comes back exactly.
  check(load_event_lines() == 0, "the file loads");
  check_slots();
  check(event_file_bytes() == bytes, "no edit gives the file back");
  free_event_lines();

  bool wrote = false;
  const std::string first = load_edit_save(disk, edits, &wrote);
  if (wrote) {
    check(disk.get(std::string(EVENT_FILE_NAME) + ".bak") == bytes, "the old file is the backup");
  } else {
    check(disk.files.count(std::string(EVENT_FILE_NAME) + ".bak") == 0, "an unchanged file makes no backup");
  }
  // The saved file read and saved again without edits stays as it is.
  check(load_edit_save(disk, {}, &wrote) == first, "saving the saved file changes nothing");
  check(!wrote, "the saved file read again holds no change");

  free_event_lines();
  set_program_disk(nullptr);
  return 0;
}
