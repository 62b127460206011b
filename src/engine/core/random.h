#pragma once
#include <cstdint>

namespace crankels {

// Seeded random numbers that give the same sequence on every host and standard library, so a seed and a list
// of touches replay a game exactly. Not for secrets.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint32_t Next();

  // A whole number in [low, high], both included. An empty range gives low.
  int Range(int low, int high);
  // A number in [low, high).
  float Range(float low, float high);
  // A number in [0, 1).
  float Unit();

 private:
  std::uint64_t state_[2] = {};
};

}  // namespace crankels
