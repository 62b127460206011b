#pragma once
#include <vector>

#include "engine/render/color.h"

namespace crankels {

// A colour that changes over 0 to 1: colour keys and alpha keys, each sorted by time, blended linearly between
// keys or held until the next key in Fixed mode. Before the first key and after the last, that key holds. With no
// keys it is opaque white. Used for health bars, particle colour over life and trails.
struct ColorGradient {
  enum class Mode { Blend, Fixed };
  struct ColorKey {
    Color color;  // its alpha is ignored; alpha comes from the alpha keys
    float time = 0;
  };
  struct AlphaKey {
    float alpha = 1;
    float time = 0;
  };

  std::vector<ColorKey> colorKeys;
  std::vector<AlphaKey> alphaKeys;
  Mode mode = Mode::Blend;

  Color Evaluate(float time) const;
  // Two keys from one colour to another, alpha taken from each.
  static ColorGradient Between(const Color& from, const Color& to);
};

}  // namespace crankels
