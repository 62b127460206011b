#include "engine/animation/clip.h"

#include <algorithm>

namespace crankels {
namespace {

// The index of the last key at or before the time, or 0 before the first.
std::size_t KeyAt(const std::vector<float>& times, float time) {
  const auto after = std::upper_bound(times.begin(), times.end(), time);
  return after == times.begin() ? 0 : static_cast<std::size_t>(after - times.begin() - 1);
}

// KeyAt, trying the last key found and the two after it before searching.
std::size_t KeyAt(const std::vector<float>& times, float time, std::size_t& last) {
  const std::size_t count = times.size();
  std::size_t at = last;
  for (int tries = 0; tries < 3 && at < count && times[at] <= time; ++tries, ++at) {
    if (at + 1 == count || time < times[at + 1]) return last = at;
  }
  return last = KeyAt(times, time);
}

}  // namespace

glm::vec4 Track::Sample(float time) const {
  std::size_t key = 0;
  return Sample(time, key);
}

const std::string& Track::SpriteAt(float time) const {
  std::size_t key = 0;
  return SpriteAt(time, key);
}

glm::vec4 Track::Sample(float time, std::size_t& key) const {
  if (values.empty()) return glm::vec4(0.0f);
  const std::size_t at = KeyAt(times, time, key);
  if (time <= times.front() || at + 1 >= values.size()) return values[time <= times.front() ? 0 : at];
  const float span = times[at + 1] - times[at];
  const float along = span > 0 ? (time - times[at]) / span : 1.0f;
  return glm::mix(values[at], values[at + 1], along);
}

const std::string& Track::SpriteAt(float time, std::size_t& key) const {
  static const std::string none;
  if (sprites.empty()) return none;
  return sprites[std::min(KeyAt(times, time, key), sprites.size() - 1)];
}

}  // namespace crankels
