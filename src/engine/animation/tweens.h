#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/animation/easing.h"
#include "engine/scene/handle.h"

namespace crankels {

class Component;
class SceneObject;
class World;

struct TweenOptions {
  Ease ease = Ease::Linear;
  bool unscaledTime = false;     // runs on while the game is paused
  std::function<void()> onDone;  // after the last value is set; not called when the tween is cancelled
};

// Names a running tween so that it can be cancelled; 0 is none.
struct TweenId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
};

// Moves, scales or fades a value over a time, stepped at step 7 after the animators. A tween starts from
// the value at the call and sets a value at every step, the last one exactly the target. It belongs to an
// object (or to a component, for a value) and ends, without its onDone, when that object is deactivated or
// destroyed, as a routine does. Several tweens on one property each write every step until each ends; the
// one started last writes last.
class Tweens {
 public:
  static Tweens& Of(World& world);

  // The object's local position and local scale.
  TweenId Move(SceneObject& object, const glm::vec3& to, float seconds, TweenOptions options = {});
  TweenId Scale(SceneObject& object, const glm::vec3& to, float seconds, TweenOptions options = {});
  // Any number, set through `apply`, for as long as `owner` is in play.
  TweenId Value(Component& owner, float from, float to, float seconds, std::function<void(float)> apply,
                TweenOptions options = {});

  void Cancel(TweenId id);
  bool Running(TweenId id) const;
  std::size_t runningCount() const { return tweens_.size(); }

  void Step(float delta, float unscaledDelta);

 private:
  struct Tween {
    std::uint32_t id = 0;
    Handle<SceneObject> object;
    Handle<Component> owner;
    bool owned = false;  // a value tween, which ends with its owner
    float seconds = 0;
    float elapsed = 0;
    TweenOptions options;
    std::function<void(float)> apply;  // given the eased progress
  };

  TweenId Add(Tween tween);

  std::vector<Tween> tweens_;
  std::uint32_t nextId_ = 1;
};

}  // namespace crankels
