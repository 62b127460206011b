#pragma once
#include <boost/describe.hpp>
#include <vector>

#include "engine/core/color.h"

namespace crankels {

// A colour that changes over 0 to 1: colour keys and alpha keys, each sorted by time, blended linearly between
// keys or held until the next key in Fixed mode. Before the first key and after the last, that key holds. With no
// keys it is opaque white. Used for health bars, particle colour over life and trails.
struct Gradient {
  enum class Mode { Blend, Fixed };
  BOOST_DESCRIBE_NESTED_ENUM(Mode, Blend, Fixed)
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
  static Gradient Between(const Color& from, const Color& to);
};
BOOST_DESCRIBE_STRUCT(Gradient::ColorKey, (), (color, time))
BOOST_DESCRIBE_STRUCT(Gradient::AlphaKey, (), (alpha, time))
BOOST_DESCRIBE_STRUCT(Gradient, (), (colorKeys, alphaKeys, mode))

}  // namespace crankels
