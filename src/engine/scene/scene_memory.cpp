/*
 * Serves small requests from size classes 16 bytes apart and passes larger ones to the general
 * heap. SceneMemory takes the lock and calls SizePools, which first reuses a released room, then
 * cuts from the newest block, and only then asks NewSceneBlock for another. Allocate and Release
 * choose between pools and heap by the same test on the size, so a caller must release with the
 * size it asked for.
 */
#include "engine/scene/scene_memory.h"

#include <algorithm>
#include <mutex>
#include <utility>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define CRANKELS_SCENE_MEMORY_MAPS 1
#endif

#if defined(__SANITIZE_ADDRESS__)
#define CRANKELS_SCENE_MEMORY_PASSES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CRANKELS_SCENE_MEMORY_PASSES 1
#endif
#endif

namespace crankels {

SizePools::SizePools(std::size_t blockBytes, std::function<char*()> newBlock)
    : blockBytes_(blockBytes), newBlock_(std::move(newBlock)) {}

// A request for 40 bytes falls in class (40 + 15) / 16 - 1 = 2 and takes (2 + 1) * 16 = 48 bytes.
void* SizePools::Take(std::size_t bytes) {
  const std::size_t kind = ClassOf(std::max<std::size_t>(bytes, 1));
  const std::size_t rounded = (kind + 1) * alignment;
  if (Room* room = free_[kind]) {
    free_[kind] = room->next;
    inUse_ += rounded;
    return room;
  }
  if (left_ < rounded) {
    // Asked for before anything else changes, so a failure leaves the pools as they were.
    char* block = newBlock_();
    if (!block) throw std::bad_alloc();
    // What is left of the old block goes to the lists of the sizes it still holds.
    while (left_ >= alignment) {
      // With 800 bytes left and 1024 wanted, the 800 go to list 49.
      const std::size_t piece = std::min(left_, largestClass);
      auto* room = reinterpret_cast<Room*>(next_);
      room->next = free_[ClassOf(piece)];
      free_[ClassOf(piece)] = room;
      next_ += piece;
      left_ -= piece;
    }
    next_ = block;
    left_ = blockBytes_;
    ++blocks_;
  }
  void* at = next_;
  next_ += rounded;
  left_ -= rounded;
  inUse_ += rounded;
  return at;
}

// The room itself holds the list link, so its first bytes are overwritten. No size is stored with
// it: `bytes` must round to the class it was taken from, or the room joins the wrong list.
void SizePools::Give(void* at, std::size_t bytes) noexcept {
  if (!at) return;
  const std::size_t kind = ClassOf(std::max<std::size_t>(bytes, 1));
  inUse_ -= (kind + 1) * alignment;
  auto* room = static_cast<Room*>(at);
  room->next = free_[kind];
  free_[kind] = room;
}

namespace {

// A block aligned to its own size, so that the system can back it with one large page.
char* NewSceneBlock() {
  constexpr std::size_t size = SceneMemory::blockBytes;
#ifdef CRANKELS_SCENE_MEMORY_MAPS
  // Twice the size is sure to contain an aligned block. If the mapping starts at 3 MiB, the block
  // is 4 to 6 MiB, and the 1 MiB before and after it are unmapped.
  const std::size_t span = 2 * size;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  // Rounding up with a mask needs `size` to be a power of two.
  const std::uintptr_t aligned = (start + size - 1) & ~(size - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t end = aligned + size;
  if (start + span > end) munmap(reinterpret_cast<void*>(end), start + span - end);
  auto* block = reinterpret_cast<char*>(aligned);
  madvise(block, size, MADV_HUGEPAGE);  // a hint: without large pages the block works the same
  return block;
#else
  return static_cast<char*>(::operator new (size, std::align_val_t{SizePools::alignment}));
#endif
}

struct Shared {
  std::mutex lock;
  SizePools pools{SceneMemory::blockBytes, NewSceneBlock};
};

Shared& shared() {
  // Never destroyed: objects may still be released while the program's statics go away.
  static Shared* const all = new Shared();
  return *all;
}

}  // namespace

bool SceneMemory::pooled() {
#ifdef CRANKELS_SCENE_MEMORY_PASSES
  return false;
#else
  return true;
#endif
}

void* SceneMemory::Allocate(std::size_t bytes) {
  if (!pooled() || bytes > SizePools::largestClass)
    return ::operator new (bytes, std::align_val_t{SizePools::alignment});
  Shared& all = shared();
  // The lock also covers the making of a new block; if Take throws, the guard still unlocks.
  const std::lock_guard<std::mutex> held(all.lock);
  return all.pools.Take(bytes);
}

void SceneMemory::Release(void* at, std::size_t bytes) noexcept {
  if (!at) return;
  if (!pooled() || bytes > SizePools::largestClass) {
    ::operator delete (at, std::align_val_t{SizePools::alignment});
    return;
  }
  Shared& all = shared();
  const std::lock_guard<std::mutex> held(all.lock);
  all.pools.Give(at, bytes);
}

}  // namespace crankels
