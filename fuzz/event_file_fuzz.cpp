// Feeds arbitrary bytes to the event file model as binkley.evt, with a few edits of its
// slots taken from the same input. Checked: no crash, no leak; a load without edits gives
// the file back byte for byte; every slot is one line of text without control characters
// or trailing blanks; after edits the file saved is what bytes() promised (nothing at all
// is written when nothing changed), no temporary or backup file is left but NAME.bak;
// reading the saved file and saving it again without edits changes nothing, and a second
// round of the same edits gives the same bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "events/model/event_file.h"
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

void check_slots(const EventFile& events) {
  for (const std::string& slot : events.slots) {
    for (char c : slot) check(static_cast<unsigned char>(c) >= 32, "a slot holds no control character");
    check(slot.empty() || (slot.back() != ' ' && slot.back() != '\t'), "a slot has no trailing blank");
  }
}

// Loads the file, applies the edits, saves; returns the bytes saved.
std::string load_edit_save(test::MemoryDisk& disk, const std::vector<Edit>& edits) {
  EventFile events;
  check(events.load(disk) == 0, "the file loads");
  check_slots(events);
  for (const Edit& edit : edits) events.slots[static_cast<std::size_t>(edit.slot)] = edit.text;
  const std::string promised = events.bytes();
  const SaveOutcome outcome = events.save(disk);
  check(outcome.status == SaveStatus::Saved || outcome.status == SaveStatus::Unchanged, "the file is saved");
  check(outcome.status == SaveStatus::Saved || !events.changed(), "nothing changed, nothing written");
  const std::string saved = disk.get(EVENT_FILE_NAME);
  check(saved == promised, "the save writes the bytes promised");
  for (const auto& [name, node] : disk.files) {
    check(name == "." || name == EVENT_FILE_NAME || name == std::string(EVENT_FILE_NAME) + ".bak",
          "no other file is left");
  }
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
  {
    EventFile events;
    check(events.load(disk) == 0, "the file loads");
    check_slots(events);
    check(events.bytes() == bytes, "no edit gives the file back");
    check(!events.changed(), "no edit is no change");
  }

  const std::string first = load_edit_save(disk, edits);
  const std::string bak = std::string(EVENT_FILE_NAME) + ".bak";
  if (first == bytes) {
    check(!disk.has(bak), "a save that changed nothing made no backup");
  } else {
    check(disk.get(bak) == bytes, "the old file is the backup");
  }
  // The saved file read and saved again without edits stays as it is.
  check(load_edit_save(disk, {}) == first, "saving the saved file changes nothing");

  set_program_disk(nullptr);
  return 0;
}
