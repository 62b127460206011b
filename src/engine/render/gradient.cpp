/*
 * Evaluates colour and alpha as two separate tracks, each through the same search for the keys
 * around a time, and joins them into one colour.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace crankels {
namespace {

// Finds the two keys around a time and how far between them it lies; both are the same key outside the range.
template <typename Key>
void Bracket(const std::vector<Key>& keys, float time, Gradient::Mode mode, const Key*& from, const Key*& to,
             float& t) {
  // The list must not be empty; Evaluate checks that before each call.
  from = &keys.front();
  to = &keys.front();
  t = 0;
  if (time <= keys.front().time) return;
  if (time >= keys.back().time) {
    from = to = &keys.back();
    return;
  }
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (time > keys[i].time) continue;
    from = &keys[i - 1];
    to = &keys[i];
    const float span = to->time - from->time;
    // Keys at 0.2 and 0.6 with a time of 0.3 give 0.1 / 0.4 = 0.25, a quarter of the way to the
    // later key.
    t = span > 0 ? (time - from->time) / span : 1.0f;
    if (mode == Gradient::Mode::Fixed) {
      if (time < to->time) to = from;
      t = 0;
    }
    return;
  }
}

}  // namespace

Color Gradient::Evaluate(float time) const {
  Color result = Color::White();
  if (!colorKeys.empty()) {
    const ColorKey* from;
    const ColorKey* to;
    float t;
    Bracket(colorKeys, time, mode, from, to, t);
    result = Lerp(from->color, to->color, t);
  }
  // Drops the alpha that came along with the colour keys, so a gradient without alpha keys is
  // opaque.
  result.a = 1;
  if (!alphaKeys.empty()) {
    const AlphaKey* from;
    const AlphaKey* to;
    float t;
    Bracket(alphaKeys, time, mode, from, to, t);
    result.a = from->alpha + (to->alpha - from->alpha) * t;
  }
  return result;
}

Gradient Gradient::Between(const Color& from, const Color& to) {
  Gradient gradient;
  gradient.colorKeys = {{from, 0}, {to, 1}};
  gradient.alphaKeys = {{from.a, 0}, {to.a, 1}};
  return gradient;
}

}  // namespace crankels
