#pragma once

namespace crankels {

// A monotonic clock in seconds. The host measures the real time between frames with it and feeds the world's
// clock; tests use a source they step by hand.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual double NowSeconds() const = 0;
};

}  // namespace crankels
