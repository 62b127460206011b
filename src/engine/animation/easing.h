#pragma once

namespace crankels {

// How a tween's progress is shaped over its time.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  OutBack
};

// The shaped progress for a plain progress t in [0, 1]; 0 at 0 and 1 at 1 for every ease. OutBack overshoots
// 1 on the way.
float Eased(Ease ease, float t);

}  // namespace crankels
