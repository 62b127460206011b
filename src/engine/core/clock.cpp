#include "engine/core/clock.h"

#include <algorithm>

namespace crankels {

void Clock::Advance(float realSeconds) {
  unscaledDelta_ = std::clamp(realSeconds, 0.0f, maxDelta);
  delta_ = unscaledDelta_ * timeScale_;
  unscaledTime_ += unscaledDelta_;
  time_ += delta_;
  ++frame_;
}

}  // namespace crankels
