/*
 * Keeps the list of a world's animators in play and steps them in order, then steps the tweens. An
 * animator stores the index of its slot, so it can be taken off without a search. Because an
 * animator's step can add or remove others, Unregister only empties a slot, and Step closes the
 * gaps after its loop and gives the animators their new indices.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>
#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/prefetch.h"
#include "engine/scene/world.h"

namespace crankels {

AnimationSystem& AnimationSystem::Of(World& world) {
  if (AnimationSystem* existing = world.service<AnimationSystem>()) return *existing;
  auto system = std::make_shared<AnimationSystem>(world);
  // The world's animation phase owns it, so it lives exactly as long as the world.
  system->step_ = world.OnPhase(FramePhase::Animation, [system] { system->Step(); });
  world.SetService(system.get());
  return *system;
}

std::size_t AnimationSystem::animatorCount() const {
  return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(), [](auto* a) { return a; }));
}

void AnimationSystem::Register(Animator& animator) {
  animator.systemSlot_ = static_cast<int>(animators_.size());
  animators_.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
  const int slot = animator.systemSlot_;
  // The slot must still hold this very animator, so a second call, which finds the slot at -1,
  // changes nothing.
  if (slot >= 0 && slot < static_cast<int>(animators_.size()) && animators_[slot] == &animator) {
    animators_[slot] = nullptr;
    compact_ = true;
  }
  animator.systemSlot_ = -1;
}

void AnimationSystem::Step() {
  const float delta = world_.clock().delta();
  const float unscaled = world_.clock().unscaledDelta();
  const std::size_t count = animators_.size();
  // Indices rather than iterators, since a Register during the loop may move the array.
  for (std::size_t i = 0; i < count; ++i) {
    // Animators and the joints they move lie apart in memory: ask for the next ones while this one plays.
    if (i + 2 < count && animators_[i + 2]) PrefetchBytes(animators_[i + 2], 4 * cacheLine);
    if (i + 1 < count && animators_[i + 1]) animators_[i + 1]->Prefetch();
    if (Animator* animator = animators_[i]) animator->Step(animator->unscaledTime ? unscaled : delta);
  }
  if (compact_) {
    std::erase(animators_, nullptr);
    for (std::size_t i = 0; i < animators_.size(); ++i) animators_[i]->systemSlot_ = static_cast<int>(i);
    compact_ = false;
  }
  tweens_.Step(delta, unscaled);
}

}  // namespace crankels
