/*
 * Plays a controller's states in time and writes the resulting pose to scene objects. Step binds
 * when needed, tries transitions that are due, moves time_ on from exit to exit while FireEvents
 * calls the operations passed, and ends in ApplyPose. Bind gathers one entry in bindings_ per
 * object and property; the pose, rest and blend arrays run parallel to it, and trackBindings_
 * leads from a state's tracks to those entries. Reset and SetController put the rest values back
 * before the binding is dropped, since the next Bind reads them from the objects.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animation_system.h"
#include "engine/animation/operations.h"
#include "engine/core/log.h"
#include "engine/core/prefetch.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

// A step may hand over from state to state several times (short clips with exit times); this bounds a
// chain of states that would hand over forever within one step.
constexpr int maxHandOversPerStep = 16;
// FireEvents goes at most this many loops past the first, which bounds a long step over a very
// short clip; later loops of that step fire nothing.
constexpr int maxLoopsPerStep = 1000;

glm::vec4 EulerDegrees(const glm::quat& rotation) { return glm::vec4(glm::degrees(glm::eulerAngles(rotation)), 0); }

glm::quat FromEulerDegrees(const glm::vec4& angles) {
  // A cut-out turns about z alone; that needs one sine and cosine, not three.
  if (angles.x == 0 && angles.y == 0) return glm::angleAxis(glm::radians(angles.z), glm::vec3(0, 0, 1));
  return glm::quat(glm::radians(glm::vec3(angles)));
}

}  // namespace

// The old rest values must go back while their bindings are still there, and bound_ is cleared
// before Reset so that it does not write them again. values_ and current_ are emptied here because
// Reset returns before setting them when `played` is null.
void Animator::SetController(std::shared_ptr<const AnimatorController> played) {
  if (bound_) WriteRest();
  controller_ = std::move(played);
  bound_ = false;
  values_.clear();
  current_ = -1;
  Reset();
}

// May be called from an animation event in the middle of a step: the new generation_ makes
// FireEvents return false, and that step ends without applying a pose.
void Animator::Reset() {
  ++generation_;
  if (bound_) WriteRest();
  bound_ = false;
  previous_ = -1;
  time_ = 0;
  entered_ = true;
  blendElapsed_ = blendLength_ = 0;
  if (!controller_) return;
  transitionsDue_ = true;
  values_.assign(controller_->parameters.size(), 0);
  // A trigger starts unset, whatever its `initial` says.
  for (std::size_t i = 0; i < values_.size(); ++i)
    values_[i] = controller_->parameters[i].kind == AnimatorController::ParameterKind::Bool &&
                 controller_->parameters[i].initial;
  // Without states current_ stays at -1, and Step then does nothing.
  current_ = controller_->states.empty() ? -1 : controller_->initialState;
}

// Turns a name into an index into values_. A name of the other kind is refused as well, so SetBool
// on a trigger logs an error and changes nothing.
int Animator::Parameter(std::string_view name, AnimatorController::ParameterKind kind) const {
  const int index = controller_ ? controller_->FindParameter(name) : -1;
  if (index < 0 || controller_->parameters[index].kind != kind) {
    Log::Error("animator on '{}' has no {} parameter '{}'", object().name(),
               kind == AnimatorController::ParameterKind::Bool ? "bool" : "trigger", name);
    return -1;
  }
  return index;
}

void Animator::SetValue(int parameter, bool value) {
  // Setting the same value again, as game code may do every frame, must not cause another search
  // through the transitions.
  if ((values_[parameter] != 0) == value) return;
  values_[parameter] = value;
  transitionsDue_ = true;
}

void Animator::SetBool(std::string_view parameter, bool value) {
  if (const int index = Parameter(parameter, AnimatorController::ParameterKind::Bool); index >= 0)
    SetValue(index, value);
}

bool Animator::GetBool(std::string_view parameter) const {
  const int index = Parameter(parameter, AnimatorController::ParameterKind::Bool);
  return index >= 0 && values_[index];
}

void Animator::SetTrigger(std::string_view parameter) {
  if (const int index = Parameter(parameter, AnimatorController::ParameterKind::Trigger); index >= 0)
    SetValue(index, true);
}

void Animator::ResetTrigger(std::string_view parameter) {
  if (const int index = Parameter(parameter, AnimatorController::ParameterKind::Trigger); index >= 0)
    SetValue(index, false);
}

std::string_view Animator::currentState() const {
  return controller_ && current_ >= 0 ? std::string_view(controller_->states[current_].name) : std::string_view();
}

float Animator::LengthOf(int state) const {
  const auto& clip = controller_->states[state].clip;
  return clip ? clip->length : 0.0f;
}

// Not capped: 3 seconds into a looping clip of 2 seconds gives 1.5. A state without a clip, or
// with one of no length, counts as played through from the start.
float Animator::normalizedTime() const {
  if (current_ < 0) return 0;
  const float length = LengthOf(current_);
  return length > 0 ? time_ / length : 1.0f;
}

float Animator::blendWeight() const {
  if (previous_ < 0 || blendLength_ <= 0) return 1;
  return std::min(blendElapsed_ / blendLength_, 1.0f);
}

float Animator::currentClipLength() const { return current_ >= 0 ? LengthOf(current_) : 0.0f; }

float Animator::ClipLength(std::string_view clip) const {
  if (controller_)
    for (const auto& state : controller_->states)
      if (state.clip && state.clip->name == clip) return state.clip->length;
  Log::Error("animator on '{}' plays no clip '{}'", object().name(), clip);
  return 0;
}

void Animator::OnCreate() {
  // A controller set before creation wins over the one that content names.
  if (controller.asset && !controller_) SetController(controller.asset);
}

// At the first enable leftPlay_ is still false, so parameters set before then are kept.
void Animator::OnEnable() {
  // Back in play after leaving it, as a pooled effect comes back: it plays from the start again.
  if (leftPlay_) Reset();
  leftPlay_ = false;
  system_ = &AnimationSystem::Of(world());
  system_->Register(*this);
}

// The objects keep their last pose here; the rest values go back in the Reset of the next enable.
void Animator::OnDisable() {
  leftPlay_ = true;
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
}

// An empty list of conditions holds, which lets a transition depend on its exit time alone. For a
// trigger the condition's `value` is not looked at.
bool Animator::Holds(const AnimatorController::Transition& transition) const {
  for (const auto& condition : transition.conditions) {
    const bool trigger =
        controller_->parameters[condition.parameter].kind == AnimatorController::ParameterKind::Trigger;
    const bool value = values_[condition.parameter] != 0;
    if (trigger ? !value : value != condition.value) return false;
  }
  return true;
}

// The transition must have an exit time. The result is on the scale of time_, which is not wrapped
// at a loop: an exitTime of 1.5 on a clip of 2 seconds gives 3, halfway through the second play.
float Animator::ExitPoint(const AnimatorController::Transition& transition) const {
  return *transition.exitTime * LengthOf(current_);
}

// Takes one transition at most. Begin marks transitions as due again, so a chain whose conditions
// all hold already moves on by one state per step here.
bool Animator::TakeTransitions() {
  // Transitions from any state come first, as they interrupt whatever plays.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& transition : controller_->transitions) {
      const bool fromAny = transition.from == AnimatorController::Transition::anyState;
      if (fromAny != (pass == 0) || (!fromAny && transition.from != current_)) continue;
      if (!Holds(transition)) continue;
      // This catches a condition that starts to hold after the exit point has gone by; NextExit
      // finds only points still ahead.
      if (!fromAny && transition.exitTime && time_ < ExitPoint(transition)) continue;
      // Without this check a bool that stays true would start the state over at every step,
      // because Begin sets transitionsDue_ each time.
      if (fromAny && transition.to == current_) {
        // Only an explicit request, a trigger, starts the playing state over.
        const bool hasTrigger = std::any_of(transition.conditions.begin(), transition.conditions.end(), [&](auto& c) {
          return controller_->parameters[c.parameter].kind == AnimatorController::ParameterKind::Trigger;
        });
        if (!hasTrigger) continue;
      }
      Begin(transition);
      return true;
    }
  }
  return false;
}

// Uses up the triggers that the transition asks for, so that one request causes one transition;
// bools stay as they are.
void Animator::Begin(const AnimatorController::Transition& transition) {
  for (const auto& condition : transition.conditions)
    if (controller_->parameters[condition.parameter].kind == AnimatorController::ParameterKind::Trigger)
      values_[condition.parameter] = false;
  // Only one outgoing state is kept. A transition during a blend drops the older state at once and
  // blends from the one being left. Its time is saved before time_ goes back to 0, so a state
  // started over can blend with its own earlier play.
  if (transition.blend > 0) {
    previous_ = current_;
    previousTime_ = time_;
    blendElapsed_ = 0;
    blendLength_ = transition.blend;
  } else {
    previous_ = -1;
  }
  current_ = transition.to;
  time_ = 0;
  entered_ = true;
  transitionsDue_ = true;
}

// Finds the transition with the earliest exit point after `from` and up to `to`, or -1. For 1.2 to
// 1.7, points at 1.5 and 1.7 both count and 1.5 is chosen; of equal points the first in the list
// wins. Transitions from any state never match, as their `from` is -1.
int Animator::NextExit(float from, float to) const {
  int best = -1;
  float bestAt = 0;
  for (std::size_t i = 0; i < controller_->transitions.size(); ++i) {
    const auto& transition = controller_->transitions[i];
    if (transition.from != current_ || !transition.exitTime || !Holds(transition)) continue;
    const float at = ExitPoint(transition);
    if (at <= from || at > to) continue;
    if (best < 0 || at < bestAt) {
      best = static_cast<int>(i);
      bestAt = at;
    }
  }
  return best;
}

bool Animator::FireEvents(float from, float to) {
  const auto& clip = controller_->states[current_].clip;
  if (!clip || clip->events.empty() || clip->length <= 0) return true;
  // Taken before the first call: an operation may destroy this animator, so `self` has to be
  // tested before any member is read again.
  const std::uint32_t generation = generation_;
  const Handle<Component> self(this);
  const float length = clip->length;
  // Times run on over the loops. With a length of 2, a step from 3.5 to 4.5 covers loops 1 and 2,
  // and an event at 0.25 is tried at 2.25 and 4.25; only the second is due.
  const int firstLoop = clip->loop ? static_cast<int>(std::floor(from / length)) : 0;
  const int lastLoop =
      clip->loop ? std::min(static_cast<int>(std::floor(to / length)), firstLoop + maxLoopsPerStep) : 0;
  for (int loop = firstLoop; loop <= lastLoop; ++loop) {
    for (const ClipEvent& event : clip->events) {
      const float at = static_cast<float>(loop) * length + event.time;
      // An event exactly at `from` fired in the step that ended there, so it is left out now. A
      // state just entered has no such step, and entered_ lets its event at 0 fire once.
      const bool due = (at > from || (entered_ && at == from)) && at <= to;
      if (!due) continue;
      if (Operations::CallOn(object(), event.operation, event.argument) == 0)
        Log::Warning("animation event '{}' of clip '{}' on '{}' found no component that offers it", event.operation,
                     clip->name, object().name());
      // An event may reset this animator, switch it off or take its object away; then the step ends here.
      if (!self || generation != generation_ || !isActiveAndEnabled()) return false;
    }
  }
  return true;
}

void Animator::Step(float seconds) {
  if (!controller_ || current_ < 0) return;
  if (!bound_) Bind();
  const std::uint32_t generation = generation_;
  // Transitions can only start to hold when a parameter or the state changes; time alone is the exit
  // times' business, which the playing below looks after.
  if (transitionsDue_) {
    // Cleared before the try, because Begin sets it again for the state it enters.
    transitionsDue_ = false;
    TakeTransitions();
  }
  float remaining = std::max(seconds, 0.0f) * speed_;
  // Each pass plays up to the next exit or to the end of the step. With 0.8 seconds left, a state
  // speed of 2 and an exit point at 1, a state at time 0 would end at 1.6; it stops at 1, has used
  // 0.5, and hands 0.3 to the next state.
  for (int handOver = 0; handOver < maxHandOversPerStep; ++handOver) {
    const float rate = std::max(controller_->states[current_].speed, 0.0f);
    const float end = time_ + remaining * rate;
    const int exit = NextExit(time_, end);
    const float stop = exit >= 0 ? ExitPoint(controller_->transitions[exit]) : end;
    // Converted back to seconds before the state's own speed, since the blend and the next state
    // count in those. A state with speed 0 reaches no exit and uses up all that remains.
    const float used = rate > 0 ? (stop - time_) / rate : remaining;
    const float from = time_;
    time_ = stop;
    if (previous_ >= 0) {
      previousTime_ += used * std::max(controller_->states[previous_].speed, 0.0f);
      blendElapsed_ += used;
      if (blendElapsed_ >= blendLength_) previous_ = -1;
    }
    // Return at once and touch no member, as the animator itself may be gone.
    if (!FireEvents(from, stop)) return;
    entered_ = false;
    remaining -= used;
    if (exit < 0) break;
    Begin(controller_->transitions[exit]);
    // The new state has not played yet; entered_ is still true, so its events at 0 fire in the
    // next step.
    if (remaining <= 0) break;
  }
  if (generation == generation_) ApplyPose();
}

void Animator::Prefetch() const {
  PrefetchBytes(bindings_.data(), bindings_.size() * sizeof(Binding));
  for (const Binding& binding : bindings_)
    if (binding.target) binding.target->Prefetch();
}

SceneObject* Animator::Live(const Binding& binding) {
  return !binding.watch.expired() && !binding.target->destroyed() ? binding.target : nullptr;
}

// The component has its own watch, because Live vouches only for the object. A binding that needs
// no drawer gives null.
AnimatedProperties* Animator::Drawer(const Binding& binding) {
  return binding.drawer && !binding.drawerWatch.expired() && !binding.drawer->destroyed() ? binding.properties
                                                                                          : nullptr;
}

void Animator::Bind() {
  bound_ = true;
  bindings_.clear();
  trackBindings_.assign(controller_->states.size(), {});
  for (std::size_t state = 0; state < controller_->states.size(); ++state) {
    const auto& clip = controller_->states[state].clip;
    if (!clip) continue;
    // A track that could not be bound still gets a slot, with -1, so that slot i belongs to track
    // i.
    for (const Track& track : clip->tracks) trackBindings_[state].push_back({BindingFor(*clip, track), 0});
  }
  pose_.assign(bindings_.size(), glm::vec4(0.0f));
  spritePose_.assign(bindings_.size(), nullptr);
  // The blended-out pose gets its room with the others, so that an animator's first blend allocates nothing.
  blendPose_.assign(bindings_.size(), glm::vec4(0.0f));
  blendSpritePose_.assign(bindings_.size(), nullptr);
  restPose_.clear();
  restSpritePose_.clear();
  // This waits until all bindings are gathered: the pointers lead into bindings_, and adding
  // another entry could move the strings.
  for (const Binding& binding : bindings_) {
    restPose_.push_back(binding.rest);
    restSpritePose_.push_back(&binding.restSprite);
  }
}

int Animator::BindingFor(const Clip& clip, const Track& track) {
  SceneObject* target = track.path.empty() ? &object() : object().FindChild(track.path);
  if (!target) {
    Log::Error("animator on '{}': a track of clip '{}' names no object '{}'", object().name(), clip.name, track.path);
    return -1;
  }
  // Tracks of several clips that animate the same property of the same object share one entry.
  // This lets ApplyPose blend between them and write the property once.
  for (std::size_t i = 0; i < bindings_.size(); ++i)
    if (Live(bindings_[i]) == target && bindings_[i].property == track.property) return static_cast<int>(i);
  Binding binding;
  binding.watch = target->shared_from_this();
  binding.target = target;
  binding.property = track.property;
  // The rest value is whatever the object holds now, so an earlier animated pose has to be undone
  // before binding.
  switch (track.property) {
    case TrackProperty::Position:
      binding.rest = glm::vec4(target->transform().position, 0);
      break;
    case TrackProperty::Rotation:
      binding.rest = EulerDegrees(target->transform().rotation);
      break;
    case TrackProperty::Scale:
      binding.rest = glm::vec4(target->transform().scale, 0);
      break;
    case TrackProperty::Tint:
    case TrackProperty::Sprite:
      // The first component that offers AnimatedProperties is taken, and the break leaves this
      // loop, not the switch.
      for (const auto& component : target->components())
        if (auto* properties = dynamic_cast<AnimatedProperties*>(component.get())) {
          binding.drawerWatch = component;
          binding.drawer = component.get();
          binding.properties = properties;
          break;
        }
      if (!binding.properties) {
        Log::Error("animator on '{}': clip '{}' tints or switches '{}', which draws nothing", object().name(),
                   clip.name, target->name());
        return -1;
      }
      if (track.property == TrackProperty::Tint) binding.rest = binding.properties->AnimatedTint();
      // With shownSprite equal to what is drawn now, ApplyPose sets a sprite only once the pose
      // asks for another.
      binding.restSprite = binding.shownSprite = binding.properties->AnimatedSprite();
      break;
  }
  bindings_.push_back(std::move(binding));
  return static_cast<int>(bindings_.size() - 1);
}

void Animator::ApplyPose() {
  const auto sample = [&](int state, float time, std::vector<glm::vec4>& pose,
                          std::vector<const std::string*>& sprites) {
    const auto& clip = controller_->states[state].clip;
    if (!clip) return;
    // A time of 5 on a clip of 2 seconds samples at 1 when it loops, and at 2, its last pose, when
    // it does not.
    const float at = clip->loop && clip->length > 0 ? std::fmod(time, clip->length) : std::min(time, clip->length);
    std::vector<TrackSlot>& slots = trackBindings_[state];
    for (std::size_t i = 0; i < clip->tracks.size(); ++i) {
      TrackSlot& slot = slots[i];
      if (slot.binding < 0) continue;
      if (clip->tracks[i].property == TrackProperty::Sprite)
        sprites[slot.binding] = &clip->tracks[i].SpriteAt(at, slot.key);
      else
        pose[slot.binding] = clip->tracks[i].Sample(at, slot.key);
    }
  };
  // Starting from the rest values holds every property that the current state has no track for.
  pose_ = restPose_;
  spritePose_ = restSpritePose_;
  if (previous_ >= 0) {
    // pose_ still holds the rest values here, so both states are sampled on top of the same base.
    blendPose_ = pose_;
    blendSpritePose_ = spritePose_;
    sample(previous_, previousTime_, blendPose_, blendSpritePose_);
    sample(current_, time_, pose_, spritePose_);
    const float weight = blendWeight();
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
      // Rotations are mixed as angles in degrees: from 0 to 90 at a weight of 0.25 gives 22.5.
      // Sprites cannot be mixed and switch at half weight.
      pose_[i] = glm::mix(blendPose_[i], pose_[i], weight);
      if (weight < 0.5f) spritePose_[i] = blendSpritePose_[i];
    }
  } else {
    sample(current_, time_, pose_, spritePose_);
  }
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    Binding& binding = bindings_[i];
    SceneObject* target = Live(binding);
    if (!target) continue;
    switch (binding.property) {
      case TrackProperty::Position:
        target->transform().position = glm::vec3(pose_[i]);
        break;
      case TrackProperty::Rotation:
        // Equal bits mean equal angles, so the stored rotation can be used again. It is still
        // written to the transform every step, which overrides a change made elsewhere.
        if (!binding.written || std::memcmp(&binding.writtenAngles, &pose_[i], sizeof(glm::vec4)) != 0) {
          binding.writtenAngles = pose_[i];
          binding.writtenRotation = FromEulerDegrees(pose_[i]);
          binding.written = true;
        }
        target->transform().rotation = binding.writtenRotation;
        break;
      case TrackProperty::Scale:
        target->transform().scale = glm::vec3(pose_[i]);
        break;
      case TrackProperty::Tint:
        if (AnimatedProperties* drawer = Drawer(binding)) drawer->SetAnimatedTint(pose_[i]);
        break;
      case TrackProperty::Sprite:
        if (AnimatedProperties* drawer = Drawer(binding); drawer && *spritePose_[i] != binding.shownSprite) {
          binding.shownSprite = *spritePose_[i];
          drawer->SetAnimatedSprite(binding.shownSprite);
        }
        break;
    }
  }
}

// Leaves shownSprite and pose_ as they were, so the bindings must not be used for another pose
// afterwards; both callers clear bound_ for that reason.
void Animator::WriteRest() {
  for (Binding& binding : bindings_) {
    SceneObject* target = Live(binding);
    if (!target) continue;
    switch (binding.property) {
      case TrackProperty::Position:
        target->transform().position = glm::vec3(binding.rest);
        break;
      case TrackProperty::Rotation:
        target->transform().rotation = FromEulerDegrees(binding.rest);
        break;
      case TrackProperty::Scale:
        target->transform().scale = glm::vec3(binding.rest);
        break;
      case TrackProperty::Tint:
        if (AnimatedProperties* drawer = Drawer(binding)) drawer->SetAnimatedTint(binding.rest);
        break;
      case TrackProperty::Sprite:
        if (AnimatedProperties* drawer = Drawer(binding)) drawer->SetAnimatedSprite(binding.restSprite);
        break;
    }
  }
}

}  // namespace crankels
