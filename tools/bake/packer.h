#pragma once
#include <array>
#include <vector>

namespace crankels::bake {

// Where one rectangle went.
struct Placement {
  int page = 0;
  int x = 0;
  int y = 0;
};

// The result of packing: a placement for every rectangle, in the order given, and each page's size.
struct Packing {
  std::vector<Placement> placements;
  std::vector<std::array<int, 2>> pageSizes;
};

// Packs rectangles (width, height) onto as few pages of at most maxSide x maxSide as it can, keeping `padding`
// clear pixels between rectangles and along the page edges. A page is cut down to what it uses, rounded up to
// a multiple of four. The same input always gives the same packing. Throws std::invalid_argument for a
// rectangle that cannot fit a page; the caller checks sizes first to name the sprite.
Packing PackPages(const std::vector<std::array<int, 2>>& sizes, int maxSide, int padding);

}  // namespace crankels::bake
