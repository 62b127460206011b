#pragma once
#include <boost/describe.hpp>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animated_properties.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/controller_ref.h"
#include "engine/scene/component.h"

namespace crankels {

class AnimationSystem;

// Plays a state machine of clips on its object and the objects below it. It steps at step 7 of each frame,
// on scaled time or, with `unscaledTime`, on real time. Each step first takes the transitions whose
// conditions hold, then plays the current state forward; an exit time reached inside the step hands the rest
// of the step to the next state, and every event whose moment the step passed fires in that step, however
// long it was, in time order. Only the current state's events fire; a state being blended out fires none.
// While a blend runs the pose goes from the old state's to the new one's; a property the controller animates
// somewhere but the current state does not is held at its rest value, the value it had when the animator
// first bound to the objects. Triggers stay set until a transition uses them or they are reset. Parameter
// names that the controller does not have are logged as errors. An animator that leaves play (disabled, or its
// object deactivated) and comes back starts over as after Reset, as a pooled effect expects. Content names the
// controller in `controller`; the animator plays it from its creation on.
class Animator : public Component {
  CRANKELS_COMPONENT(Animator)
 public:
  ControllerRef controller;
  bool unscaledTime = false;

  void SetController(std::shared_ptr<const AnimatorController> played);
  const AnimatorController* currentController() const { return controller_.get(); }

  void SetBool(std::string_view parameter, bool value);
  bool GetBool(std::string_view parameter) const;
  void SetTrigger(std::string_view parameter);
  void ResetTrigger(std::string_view parameter);

  // The playback speed; it multiplies every state's own speed. Negative counts as 0.
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }

  // Back to the initial state at its start, the parameters as authored and every animated property at rest;
  // the objects are bound afresh at the next step.
  void Reset();

  std::string_view currentState() const;
  // Seconds of the current state's clip played since it was entered, counting every loop.
  float stateTime() const { return time_; }
  // stateTime over the clip's length: 1 at the end of the first play.
  float normalizedTime() const;
  bool inTransition() const { return previous_ >= 0; }
  // The current state's share of the pose: 1 except while a blend runs.
  float blendWeight() const;
  float currentClipLength() const;
  // The length of a clip that one of the controller's states plays, or 0 (and an error) when none does.
  float ClipLength(std::string_view clip) const;

  // Plays on by a number of seconds, before speeds; the animation system calls it once a frame.
  void Step(float seconds);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The pointers are used only after `watch` says their object still exists: a step writes thousands of
  // these, and the check costs no more than a look at the object's own memory.
  struct Binding {
    // What every step reads comes first.
    std::weak_ptr<SceneObject> watch;
    SceneObject* target = nullptr;
    TrackProperty property = TrackProperty::Position;
    bool written = false;
    // The last angles written, and the rotation made of them, so that a still joint costs no sines.
    glm::vec4 writtenAngles{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::weak_ptr<Component> drawerWatch;
    Component* drawer = nullptr;
    AnimatedProperties* properties = nullptr;  // none when the track draws nothing
    glm::vec4 rest{0.0f};
    std::string restSprite;
    std::string shownSprite;
  };
  // A track of a state's clip: the binding it writes, or -1, and its key found at the last step.
  struct TrackSlot {
    int binding = -1;
    std::size_t key = 0;
  };

  int Parameter(std::string_view name, AnimatorController::ParameterKind kind) const;
  void SetValue(int parameter, bool value);
  bool Holds(const AnimatorController::Transition& transition) const;
  bool TakeTransitions();
  void Begin(const AnimatorController::Transition& transition);
  float ExitPoint(const AnimatorController::Transition& transition) const;
  int NextExit(float from, float to) const;
  bool FireEvents(float from, float to);
  void Bind();
  int BindingFor(const Clip& clip, const Track& track);
  void ApplyPose();
  // Asks for the memory that the next step reads and writes: the bindings and the objects they move.
  void Prefetch() const;
  void WriteRest();
  float LengthOf(int state) const;
  static SceneObject* Live(const Binding& binding);
  static AnimatedProperties* Drawer(const Binding& binding);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<char> values_;    // one per parameter: a bool's value, or whether a trigger is set
  bool transitionsDue_ = true;  // a parameter or the state changed since transitions were last tried
  float speed_ = 1;
  int current_ = -1;
  float time_ = 0;
  bool entered_ = true;  // nothing of the current state has played yet, so an event at 0 is still due
  int previous_ = -1;
  float previousTime_ = 0;
  float blendElapsed_ = 0;
  float blendLength_ = 0;
  std::uint32_t generation_ = 0;  // moves on at every reset, so a step interrupted by one ends there

  bool bound_ = false;
  std::vector<Binding> bindings_;
  std::vector<std::vector<TrackSlot>> trackBindings_;  // per state, per track of its clip
  std::vector<glm::vec4> pose_;
  std::vector<const std::string*> spritePose_;
  // The rest values side by side, which each step starts its pose from.
  std::vector<glm::vec4> restPose_;
  std::vector<const std::string*> restSpritePose_;
  // The pose being blended out, kept between steps so that a blend allocates nothing.
  std::vector<glm::vec4> blendPose_;
  std::vector<const std::string*> blendSpritePose_;

  AnimationSystem* system_ = nullptr;
  int systemSlot_ = -1;
  bool leftPlay_ = false;
  friend class AnimationSystem;
  BOOST_DESCRIBE_CLASS(Animator, (), (controller, unscaledTime), (), ())
};

}  // namespace crankels
