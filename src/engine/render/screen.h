#pragma once
#include <glm/vec2.hpp>

#include "engine/platform/surface.h"

namespace crankels {

// The size of the screen the game draws on, in pixels, and its safe area. The host sets it before each frame
// from its surface; cameras take their aspect from it. Tests set it by hand.
class Screen {
 public:
  static glm::ivec2 size();
  static int width() { return size().x; }
  static int height() { return size().y; }
  static SafeArea safeArea();
  static void Set(glm::ivec2 size, SafeArea safeArea = {});
};

}  // namespace crankels
