/*
 * Maps a tween's progress to a shaped one by a formula for each ease, after clamping it so that
 * values outside the range hold the end values.
 */
#include "engine/animation/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace crankels {

float Eased(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float pi = std::numbers::pi_v<float>;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InSine:
      return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
      return std::sin(t * pi / 2);
    case Ease::InOutSine:
      return (1 - std::cos(t * pi)) / 2;
    case Ease::OutBack: {
      constexpr float overshoot = 1.70158f;
      const float u = t - 1;
      // u runs from -1 to 0; halfway, at u = -0.5, the result is about 1.088, already past the
      // target.
      return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
    }
  }
  return t;
}

}  // namespace crankels
