#pragma once

namespace crankels {

// The game's clock. The host feeds it the real time between frames; it caps a long frame at maxDelta so a
// stall never teleports anything, and scales game time by timeScale (pause is a scale of 0). Unscaled time
// keeps running while paused, for interface animation.
class Clock {
 public:
  static constexpr float maxDelta = 0.1f;

  void Advance(float realSeconds);

  float delta() const { return delta_; }
  float unscaledDelta() const { return unscaledDelta_; }
  // The real time of the frame, uncapped: what sound and film, which the device plays on regardless, follow.
  float realDelta() const { return realDelta_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  long frame() const { return frame_; }

  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

 private:
  float delta_ = 0;
  float unscaledDelta_ = 0;
  float realDelta_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  long frame_ = 0;
  float timeScale_ = 1;
};

}  // namespace crankels
