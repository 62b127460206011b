#include "engine/scene/scene_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace crankels {
namespace {

// Pools over small blocks that the fixture owns, so that a block's end comes after a few rooms.
struct SmallBlocks {
  static constexpr std::size_t size = 256;
  std::vector<std::unique_ptr<char[]>> blocks;
  SizePools pools{size, [this] {
                    blocks.push_back(std::make_unique<char[]>(size + SizePools::alignment));
                    const auto at = reinterpret_cast<std::uintptr_t>(blocks.back().get());
                    return reinterpret_cast<char*>((at + SizePools::alignment - 1) & ~(SizePools::alignment - 1));
                  }};
};

TEST(SizePools, RoomsAreAlignedApartAndServeTheirOwnSizeAgain) {
  SmallBlocks fixture;
  SizePools& pools = fixture.pools;
  void* a = pools.Take(24);
  void* b = pools.Take(32);  // the same class as 24: both round to 32
  void* c = pools.Take(1);
  for (void* at : {a, b, c}) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % SizePools::alignment, 0u);
  EXPECT_GE(static_cast<char*>(b) - static_cast<char*>(a), 32);
  EXPECT_GE(static_cast<char*>(c) - static_cast<char*>(b), 32);
  EXPECT_EQ(pools.inUse(), 32u + 32u + 16u);

  pools.Give(a, 24);
  EXPECT_EQ(pools.Take(48), static_cast<char*>(c) + 16) << "another size must not take the room of 32";
  EXPECT_EQ(pools.Take(30), a) << "the next request of the same size takes the room given back";
  pools.Give(b, 32);
  pools.Give(c, 1);
  EXPECT_EQ(pools.inUse(), 32u + 48u);
  EXPECT_EQ(pools.blocks(), 1u);
}

TEST(SizePools, TheRestOfAFullBlockServesSmallerSizes) {
  SmallBlocks fixture;
  SizePools& pools = fixture.pools;
  void* first = pools.Take(160);
  void* second = pools.Take(160);  // 96 bytes are left in the first block: too few
  EXPECT_EQ(pools.blocks(), 2u);
  const char* firstBlock = static_cast<char*>(first);
  EXPECT_TRUE(static_cast<char*>(second) < firstBlock || static_cast<char*>(second) >= firstBlock + 256);
  EXPECT_EQ(pools.Take(96), firstBlock + 160) << "the old block's end went to the list of its size";
  // Many rooms in a row: none overlaps another.
  std::vector<char*> rooms;
  for (int i = 0; i < 40; ++i) rooms.push_back(static_cast<char*>(pools.Take(48)));
  std::sort(rooms.begin(), rooms.end());
  for (std::size_t i = 1; i < rooms.size(); ++i) EXPECT_GE(rooms[i] - rooms[i - 1], 48);
}

struct Counted {
  static inline int alive = 0;
  Counted() { ++alive; }
  ~Counted() { --alive; }
  std::uint64_t payload[6] = {};
};

TEST(SceneMemory, SharedObjectsAreMadeAndEndedThroughIt) {
  std::weak_ptr<Counted> watch;
  {
    auto made = std::allocate_shared<Counted>(SceneAllocator<Counted>());
    watch = made;
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(made.get()) % alignof(Counted), 0u);
  }
  EXPECT_EQ(Counted::alive, 0);
  EXPECT_TRUE(watch.expired());
  // Above the largest class the general heap serves, and gets it back.
  SceneAllocator<char> bytes;
  char* big = bytes.allocate(SizePools::largestClass + 1);
  big[SizePools::largestClass] = 1;
  bytes.deallocate(big, SizePools::largestClass + 1);
}

}  // namespace
}  // namespace crankels
