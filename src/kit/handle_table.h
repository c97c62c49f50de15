#pragma once
// Handles of the kit's objects (windows, menus) are ids, not addresses: a slot number in
// the low half of the pointer-sized value and the slot's generation in the high half. A
// slot freed by a destroy takes the next generation, so a handle kept past the destroy
// never reaches the object made in the same slot afterwards; it fails like any bad handle.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zant {

template <typename Handle, typename Data>
class HandleTable {
 public:
  // Takes data into a free slot and returns its handle (never null). May throw bad_alloc,
  // in which case nothing changed.
  Handle* add(std::unique_ptr<Data> data) {
    if (free_.empty()) {
      free_.reserve(slots_.size() + 1);
      slots_.emplace_back();
      free_.push_back(slots_.size() - 1);
    }
    const std::size_t slot = free_.back();
    free_.pop_back();
    slots_[slot].data = std::move(data);
    return handle_of(slot);
  }

  // The object of a live handle; null for null, a stale or a made-up handle.
  Data* find(const Handle* handle) const {
    const std::size_t slot = slot_of(handle);
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    if (!s.data || (s.generation & HALF_MASK) != id_of(handle) >> HALF_BITS) return nullptr;
    return s.data.get();
  }

  // Frees the object of a live handle; its slot takes the next generation.
  void remove(const Handle* handle) {
    if (find(handle) == nullptr) return;
    const std::size_t slot = slot_of(handle);
    slots_[slot].data.reset();
    ++slots_[slot].generation;
    free_.push_back(slot);  // free_ has room: it was reserved when the slot was made
  }

 private:
  static constexpr int HALF_BITS = static_cast<int>(sizeof(std::uintptr_t) * 4);
  static constexpr std::uintptr_t HALF_MASK = (std::uintptr_t{1} << HALF_BITS) - 1;

  struct Slot {
    std::unique_ptr<Data> data;
    std::uintptr_t generation = 0;
  };

  static std::uintptr_t id_of(const Handle* handle) { return reinterpret_cast<std::uintptr_t>(handle); }
  // Slot numbers in handles start at 1, so that no handle is null; 0 becomes SIZE_MAX here.
  static std::size_t slot_of(const Handle* handle) { return static_cast<std::size_t>((id_of(handle) & HALF_MASK) - 1); }

  Handle* handle_of(std::size_t slot) const {
    const std::uintptr_t id = ((slots_[slot].generation & HALF_MASK) << HALF_BITS) | (slot + 1);
    return reinterpret_cast<Handle*>(id);  // never dereferenced: find() turns it back
  }

  std::vector<Slot> slots_;
  std::vector<std::size_t> free_;
};

}  // namespace zant
