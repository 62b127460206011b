#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace crankels {

// The named sorting layers, drawn in their listed order: everything on a later layer covers everything on an
// earlier one, whatever its order or depth. Content sets the list at start; a name not in it is added at the end
// with a warning, so a typo shows on screen and in the log rather than crashing.
class SortingLayers {
 public:
  static void Set(std::vector<std::string> names);
  static const std::vector<std::string>& Names();
  static int Index(std::string_view name);
  // Moves on whenever the list changes, so renderers know their cached index is stale.
  static int revision();
};

}  // namespace crankels
