/*
 * Packs page by page with stb_rect_pack. Each round offers the waiting rectangles to an empty
 * page, records where the packed ones landed, and carries the rest over to the next round until
 * none wait.
 */
#include "packer.h"

#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <stdexcept>

namespace crankels::bake {
namespace {

int RoundUpToFour(int value) { return (value + 3) / 4 * 4; }

}  // namespace

Packing PackPages(const std::vector<std::array<int, 2>>& sizes, int maxSide, int padding) {
  // Each rectangle is packed with `padding` added on its right and bottom, and placements are then
  // shifted by one more `padding`, so the packing area gives up that strip. With maxSide 1024 and
  // padding 2, usable is 1022 and the widest rectangle is 1020, lying from 2 to 1022.
  const int usable = maxSide - padding;
  for (const auto& [width, height] : sizes) {
    // The loop below ends only because of this check: a rectangle that fits an empty page is
    // placed sooner or later, while one that doesn't would wait forever.
    if (width <= 0 || height <= 0 || width + padding > usable || height + padding > usable)
      throw std::invalid_argument("a " + std::to_string(width) + " x " + std::to_string(height) +
                                  " rectangle does not fit a page");
  }
  Packing packing;
  packing.placements.resize(sizes.size());
  std::vector<int> waiting(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) waiting[i] = static_cast<int>(i);

  // One node per pixel of width lets stb pack without rounding widths up.
  std::vector<stbrp_node> nodes(static_cast<std::size_t>(usable));
  while (!waiting.empty()) {
    stbrp_context context;
    stbrp_init_target(&context, usable, usable, nodes.data(), static_cast<int>(nodes.size()));
    std::vector<stbrp_rect> rects(waiting.size());
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      // The id is the index into `sizes`, which differs from the index in `rects` once some
      // rectangles are placed.
      rects[i].id = waiting[i];
      rects[i].w = sizes[static_cast<std::size_t>(waiting[i])][0] + padding;
      rects[i].h = sizes[static_cast<std::size_t>(waiting[i])][1] + padding;
    }
    stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));

    const int page = static_cast<int>(packing.pageSizes.size());
    int usedWidth = 0, usedHeight = 0;
    std::vector<int> left;
    for (const stbrp_rect& rect : rects) {
      if (!rect.was_packed) {
        left.push_back(rect.id);
        continue;
      }
      packing.placements[static_cast<std::size_t>(rect.id)] = {page, rect.x + padding, rect.y + padding};
      // rect.w already holds one padding, and the other makes up for the shift. A 10 wide
      // rectangle at x 0 with padding 2 gives 0 + 12 + 2 = 14, which rounds up to 16.
      usedWidth = std::max(usedWidth, rect.x + rect.w + padding);
      usedHeight = std::max(usedHeight, rect.y + rect.h + padding);
    }
    // Rounding up can pass the limit when maxSide is no multiple of four, hence the min.
    packing.pageSizes.push_back(
        {std::min(maxSide, RoundUpToFour(usedWidth)), std::min(maxSide, RoundUpToFour(usedHeight))});
    std::sort(left.begin(), left.end());
    waiting = std::move(left);
  }
  return packing;
}

}  // namespace crankels::bake
