/*
 * Runs timed changes of a value from one list. Move, Scale and Value each wrap the change in an
 * apply function and hand it to Add, which numbers and stores it. Step advances the stored tweens,
 * passes the eased progress to apply and calls onDone at the end. An id of 0 marks a tween as
 * ended; Step erases such entries only after its loop, so indices hold while callbacks run.
 */
#include "engine/animation/tweens.h"

#include <algorithm>

#include "engine/animation/animation_system.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {

Tweens& Tweens::Of(World& world) { return AnimationSystem::Of(world).tweens(); }

TweenId Tweens::Move(SceneObject& object, const glm::vec3& to, float seconds, TweenOptions options) {
  const glm::vec3 from = object.transform().position;
  // The closure outlives this call, so it holds a handle and looks the object up at each step.
  Handle<SceneObject> target(&object);
  Tween tween{0, target, {}, false, seconds, 0, std::move(options), [target, from, to](float t) {
                if (SceneObject* at = target.get()) at->transform().position = glm::mix(from, to, t);
              }};
  return Add(std::move(tween));
}

TweenId Tweens::Scale(SceneObject& object, const glm::vec3& to, float seconds, TweenOptions options) {
  const glm::vec3 from = object.transform().scale;
  Handle<SceneObject> target(&object);
  Tween tween{0, target, {}, false, seconds, 0, std::move(options), [target, from, to](float t) {
                if (SceneObject* at = target.get()) at->transform().scale = glm::mix(from, to, t);
              }};
  return Add(std::move(tween));
}

TweenId Tweens::Value(Component& owner, float from, float to, float seconds, std::function<void(float)> apply,
                      TweenOptions options) {
  Tween tween{0,
              Handle<SceneObject>(&owner.object()),
              Handle<Component>(&owner),
              true,
              seconds,
              0,
              std::move(options),
              [apply = std::move(apply), from, to](float t) { apply(from + (to - from) * t); }};
  return Add(std::move(tween));
}

TweenId Tweens::Add(Tween tween) {
  tween.id = nextId_++;
  // 0 means no tween, so the counter skips it when it wraps round.
  if (nextId_ == 0) nextId_ = 1;
  const TweenId id{tween.id};
  tweens_.push_back(std::move(tween));
  return id;
}

void Tweens::Cancel(TweenId id) {
  for (Tween& tween : tweens_)
    if (tween.id == id.value) tween.id = 0;
}

bool Tweens::Running(TweenId id) const {
  return id && std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& tween) { return tween.id == id.value; });
}

void Tweens::Step(float delta, float unscaledDelta) {
  // A tween's apply or onDone may start or cancel tweens: those started now first step in the next frame.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
    if (tweens_[i].id == 0) continue;
    SceneObject* object = tweens_[i].object.get();
    const bool ownerGone = tweens_[i].owned && !tweens_[i].owner;
    if (!object || !object->activeInHierarchy() || ownerGone) {
      tweens_[i].id = 0;
      continue;
    }
    Tween& tween = tweens_[i];
    tween.elapsed += tween.options.unscaledTime ? unscaledDelta : delta;
    // A tween of 1.2 seconds stepped by 0.5 gets about 0.42, 0.83 and then 1, not 1.25. With no
    // duration it finishes at its first step.
    const float progress = tween.seconds > 0 ? std::min(tween.elapsed / tween.seconds, 1.0f) : 1.0f;
    // Starting a tween inside apply can move the list's storage, so the id and the function are
    // copied out and the reference is not used after the call.
    const std::uint32_t id = tween.id;
    std::function<void(float)> apply = tween.apply;
    apply(Eased(tween.options.ease, progress));
    if (progress < 1) continue;
    std::function<void()> done = std::move(tweens_[i].options.onDone);
    // Cleared before done runs, so inside onDone this tween no longer counts as running.
    if (tweens_[i].id == id) tweens_[i].id = 0;
    if (done) done();
  }
  std::erase_if(tweens_, [](const Tween& tween) { return tween.id == 0; });
}

}  // namespace crankels
