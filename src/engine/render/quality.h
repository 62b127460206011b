#pragma once
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace crankels {

// One step of the graphics option: how many particles effects emit (a share of what they are authored with) and
// whether trails are drawn.
struct QualityLevel {
  std::string name;
  float particleDensity = 1.0f;
  bool trails = true;
};

// The quality levels and the one in use. Content may replace the list; the default is "Low", "Medium", "High",
// starting at the highest. A change lasts until the process ends, and is announced so that effects can adapt.
class Quality {
 public:
  static const std::vector<QualityLevel>& Levels();
  static void SetLevels(std::vector<QualityLevel> levels);
  static int level();
  // Clamps to the list.
  static void SetLevel(int level);
  static const QualityLevel& Current();
  static Event<int>& changed();
};

}  // namespace crankels
