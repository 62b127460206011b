#pragma once
#include <cstddef>

namespace crankels {

// The frame's walks go over objects and components that lie apart in the heap, and that the drawing between two
// frames has pushed out of the caches: most of a walk's time is spent waiting for memory. A walk asks for what
// it will read a few steps on, so that the wait overlaps the work on the step at hand. A hint only: it changes
// no result, and costs nothing where the machine has no such instruction.
inline constexpr std::size_t cacheLine = 64;

inline void PrefetchLine(const void* at) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(at);
#else
  (void)at;
#endif
}

// The first `bytes` of what `at` points to.
inline void PrefetchBytes(const void* at, std::size_t bytes) {
  const char* start = static_cast<const char*>(at);
  for (std::size_t offset = 0; offset < bytes; offset += cacheLine) PrefetchLine(start + offset);
}

}  // namespace crankels
