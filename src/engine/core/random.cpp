/*
 * Produces a repeatable number sequence from two words of state. Both Range overloads and Unit
 * draw through Next, so equal results need the same seed and the same order of calls.
 */
#include "engine/core/random.h"

namespace crankels {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t Rotate(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::Seed(std::uint64_t seed) {
  // SplitMix advances seed through its reference, so the second call yields a different word.
  state_[0] = SplitMix(seed);
  state_[1] = SplitMix(seed);
}

// xoroshiro128+ : small, fast, and the same everywhere.
std::uint32_t Random::Next() {
  const std::uint64_t s0 = state_[0];
  std::uint64_t s1 = state_[1];
  const std::uint64_t result = s0 + s1;
  s1 ^= s0;
  state_[0] = Rotate(s0, 24) ^ s1 ^ (s1 << 16);
  state_[1] = Rotate(s1, 37);
  return static_cast<std::uint32_t>(result >> 32);
}

int Random::Range(int low, int high) {
  // Returns without a draw, so the sequence does not move on.
  if (high <= low) return low;
  // Both ends are included: for 1 to 6 the span is 6, and a draw of 2^31 gives 1 + 3 = 4.
  const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) + 1;
  return static_cast<int>(low + static_cast<std::int64_t>((static_cast<std::uint64_t>(Next()) * span) >> 32));
}

// Keeps 24 bits, which a float holds exactly, so the result stays below 1.
float Random::Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float low, float high) { return low + (high - low) * Unit(); }

}  // namespace crankels
