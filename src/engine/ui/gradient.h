#pragma once
#include <algorithm>
#include <vector>

#include "engine/content/fields.h"

namespace crankels {

struct GradientKey {
  float time = 0;
  Color color;
};
BOOST_DESCRIBE_STRUCT(GradientKey, (), (time, color))

// Colours along 0 to 1, mixed linearly between keys; before the first key and after the last their colours hold.
struct Gradient {
  std::vector<GradientKey> keys;

  glm::vec4 Evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1.0f);
    if (t <= keys.front().time) return keys.front().color.vec();
    for (std::size_t i = 1; i < keys.size(); ++i) {
      if (t <= keys[i].time) {
        const float span = keys[i].time - keys[i - 1].time;
        const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
        return glm::mix(keys[i - 1].color.vec(), keys[i].color.vec(), f);
      }
    }
    return keys.back().color.vec();
  }
};
BOOST_DESCRIBE_STRUCT(Gradient, (), (keys))

}  // namespace crankels
