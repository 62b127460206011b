#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>

namespace crankels {

// Rooms of a few sizes, cut from big blocks: a released room serves the next request of its size, and blocks are
// never given back. Not locked; SceneMemory holds the one the program uses behind a lock.
class SizePools {
 public:
  static constexpr std::size_t alignment = 16;
  static constexpr std::size_t largestClass = 1024;

  // Gives a new block of `blockBytes`, aligned to `alignment` at least, that lives as long as the pools.
  SizePools(std::size_t blockBytes, std::function<char*()> newBlock);

  // For 1 to largestClass bytes.
  void* Take(std::size_t bytes);
  void Give(void* at, std::size_t bytes) noexcept;

  std::size_t blocks() const { return blocks_; }
  std::size_t inUse() const { return inUse_; }  // bytes handed out and not given back, rounded up

 private:
  struct Room {
    Room* next;
  };
  static constexpr std::size_t classCount = largestClass / alignment;
  static std::size_t ClassOf(std::size_t bytes) { return (bytes + alignment - 1) / alignment - 1; }

  std::size_t blockBytes_;
  std::function<char*()> newBlock_;
  std::array<Room*, classCount> free_{};
  char* next_ = nullptr;  // the unused end of the newest block
  std::size_t left_ = 0;
  std::size_t blocks_ = 0;
  std::size_t inUse_ = 0;
};

// Scene objects and components live in big blocks of their own rather than among the general heap's strings and
// lists. Each frame walks nearly all of them after the drawing has pushed them out of the caches, so what counts
// is how many trips to memory the walk makes: packed together, and on the large pages of the system where it has
// them, the same objects cost fewer trips (and fewer misses of the page tables). Sizes above the largest class,
// and every size in a build with the address sanitizer (so that it still sees a use after free), go to the
// general heap. Safe from any thread.
class SceneMemory {
 public:
  static constexpr std::size_t blockBytes = std::size_t{2} << 20;

  static void* Allocate(std::size_t bytes);
  static void Release(void* at, std::size_t bytes) noexcept;
  // Whether requests are served from the blocks (not in a sanitized build).
  static bool pooled();
};

// An allocator over SceneMemory, for std::allocate_shared: the object and its count share one allocation.
template <typename T>
struct SceneAllocator {
  using value_type = T;

  SceneAllocator() = default;
  template <typename U>
  SceneAllocator(const SceneAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    static_assert(alignof(T) <= SizePools::alignment, "scene memory aligns to 16 bytes at most");
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(SceneMemory::Allocate(count * sizeof(T)));
  }
  void deallocate(T* at, std::size_t count) noexcept { SceneMemory::Release(at, count * sizeof(T)); }

  template <typename U>
  bool operator==(const SceneAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace crankels
