/*
 * Tracks a decaying peak across calls and turns it into one gain per frame, so successive buffers
 * must pass through the same limiter in order.
 */
#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace crankels {

SoftLimiter::SoftLimiter(int sampleRate)
    : release_(std::exp(-1.0f / (releaseSeconds * static_cast<float>(std::max(sampleRate, 1))))) {}

float SoftLimiter::Curve(float level) {
  if (level <= knee) return level;
  const float room = ceiling - knee;
  // The slope is 1 at the knee, so the bend has no corner; level 1.0 gives about 0.91.
  return knee + room * std::tanh((level - knee) / room);
}

void SoftLimiter::Process(float* samples, std::size_t frames, int channels) {
  if (channels <= 0) return;
  const auto width = static_cast<std::size_t>(channels);
  for (std::size_t frame = 0; frame < frames; ++frame) {
    float* at = samples + frame * width;
    float peak = 0.0f;
    for (std::size_t c = 0; c < width; ++c) peak = std::max(peak, std::abs(at[c]));
    held_ = std::max(peak, held_ * release_);
    if (held_ <= knee) continue;
    // One gain for all channels keeps their balance.
    const float gain = Curve(held_) / held_;
    for (std::size_t c = 0; c < width; ++c) at[c] = std::clamp(at[c] * gain, -ceiling, ceiling);
  }
}

}  // namespace crankels
