#pragma once
#include <cstddef>

namespace crankels {

// The master bus's soft limiter. It follows the loudest sample of each frame at once and lets its hold fall back
// over the release time; while that level stays below the knee the sound passes untouched, above it the level is
// bent smoothly towards the ceiling and never passes it. One clip at its baked level passes as it is; many
// at once are pressed under full scale instead of clipping.
class SoftLimiter {
 public:
  static constexpr float knee = 0.7f;      // about -3 dB of full scale
  static constexpr float ceiling = 0.95f;  // about -0.45 dB
  static constexpr float releaseSeconds = 0.25f;

  explicit SoftLimiter(int sampleRate);

  // Limits interleaved samples in place, full scale being 1.
  void Process(float* samples, std::size_t frames, int channels);
  // The output level for a held level: unchanged up to the knee, then bent to stay under the ceiling.
  static float Curve(float level);

 private:
  float release_;  // how much of the held level is kept per frame
  float held_ = 0.0f;
};

}  // namespace crankels
