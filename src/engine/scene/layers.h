#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace crankels {

using LayerMask = std::uint32_t;
constexpr LayerMask allLayers = 0xffffffffu;

// The named layers that overlap queries and cameras filter on. A name gets its index on first use; there are
// at most 32.
class Layers {
 public:
  static constexpr int maxLayers = 32;
  // Returns -1 when the table is full.
  static int Index(std::string_view name);
  static const std::string& Name(int index);
  static LayerMask Mask(std::string_view name) {
    const int index = Index(name);
    return index < 0 ? 0 : LayerMask{1} << index;
  }
};

}  // namespace crankels
