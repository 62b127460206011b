#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace crankels {

// What an animator may change on an object beyond its transform: a tint and the name of the sprite shown.
// A drawing component offers it by deriving from it as well as from Component; the animator finds it on the
// track's target object when it binds.
class AnimatedProperties {
 public:
  virtual ~AnimatedProperties() = default;

  virtual glm::vec4 AnimatedTint() const = 0;
  virtual void SetAnimatedTint(const glm::vec4& tint) = 0;
  virtual std::string AnimatedSprite() const = 0;
  // A name the drawing component does not know is its to report.
  virtual void SetAnimatedSprite(std::string_view sprite) = 0;
};

}  // namespace crankels
