/*
 * Counts a negative frame as zero and caps before scaling: 0.25 s at scale 0.5 adds 0.05 to time_.
 */
#include "engine/core/clock.h"

#include <algorithm>

namespace crankels {

void Clock::Advance(float realSeconds) {
  realDelta_ = std::max(realSeconds, 0.0f);
  unscaledDelta_ = std::min(realDelta_, maxDelta);
  delta_ = unscaledDelta_ * timeScale_;
  unscaledTime_ += unscaledDelta_;
  time_ += delta_;
  ++frame_;
}

}  // namespace crankels
