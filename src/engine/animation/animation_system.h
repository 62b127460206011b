#pragma once
#include <vector>

#include "engine/animation/tweens.h"
#include "engine/core/event.h"

namespace crankels {

class Animator;
class World;

// Steps the animators in play and then the tweens, at step 7 of every frame. There is one per world, made on
// first use and gone with the world. Animators step in the order they came into play; one that comes into
// play during the step first steps in the next frame, one that leaves play is not stepped again.
class AnimationSystem {
 public:
  static AnimationSystem& Of(World& world);

  explicit AnimationSystem(World& world) : world_(world) {}
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  Tweens& tweens() { return tweens_; }
  std::size_t animatorCount() const;

  // The world calls it at step 7.
  void Step();

 private:
  friend class Animator;
  void Register(Animator& animator);
  void Unregister(Animator& animator);

  World& world_;
  std::vector<Animator*> animators_;  // a slot is emptied when its animator leaves, and closed up after a step
  bool compact_ = false;
  Tweens tweens_;
  Subscription step_;
};

}  // namespace crankels
