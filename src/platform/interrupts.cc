/*
 * Keeps a fixed table of temporary files for the platform handlers to remove. A constructor claims
 * a slot, fills it and publishes it, and the destructor frees it. The walk passes on only slots in
 * state kRegistered, so it needs neither lock nor allocation.
 */
#include "platform/interrupts.h"

#include <atomic>
#include <cstring>

namespace csv2kvn {
namespace {

// Room for the temporary files written at once; one is the rule.
constexpr int kSlots = 8;
constexpr std::size_t kPathCapacity = 4096;

enum SlotState : int { kFree, kFilling, kRegistered };

struct Slot {
  std::atomic<int> state{kFree};
  std::atomic<bool> open{false};
  std::atomic<FileHandle> file{0};
  std::atomic<FileHandle> folder{kNoFolder};
  NativeChar path[kPathCapacity];
};

Slot slots[kSlots];

}  // namespace

RemovedOnInterrupt::RemovedOnInterrupt(const NativeName& path, FileHandle file,
                                       FileHandle folder) noexcept
    : slot_(-1) {
  // At most 4095 characters fit, as the terminator takes one. A longer path, or a ninth object
  // alive at once, leaves slot_ at -1, and the other methods then do nothing.
  if (path.size() >= kPathCapacity) return;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slots[i].path, path.c_str(), (path.size() + 1) * sizeof(NativeChar));
    slots[i].file = file;
    slots[i].folder = folder;
    slots[i].open = true;
    // Stored last, so that a handler never reads a half-copied path.
    slots[i].state = kRegistered;
    slot_ = i;
    return;
  }
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
  if (slot_ >= 0) slots[slot_].state = kFree;
}

void RemovedOnInterrupt::MarkClosed() noexcept {
  if (slot_ >= 0) slots[slot_].open = false;
}

void ForEachFileRemovedOnInterrupt(void (*remove)(const NativeChar* name, FileHandle folder,
                                                  FileHandle file, bool open)) {
  for (Slot& slot : slots) {
    if (slot.state.load() == kRegistered) {
      remove(slot.path, slot.folder.load(), slot.file.load(), slot.open.load());
    }
  }
}

}  // namespace csv2kvn
