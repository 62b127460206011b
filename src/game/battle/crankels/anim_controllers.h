#pragma once
#include <boost/describe.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

class Animator;

// Shows and hides a body by switching its drawings off and on, so that a hidden body stays in play, keeps its
// pose and its animator plays on.
class BodyVisibility : public Component {
  CRANKELS_COMPONENT(BodyVisibility)
 public:
  // Whether the body starts hidden.
  bool startHidden = false;

  bool hidden() const { return hidden_; }
  void Show();
  void Hide();

 protected:
  void OnCreate() override;

 private:
  void Put(bool shown);
  bool hidden_ = false;
  BOOST_DESCRIBE_CLASS(BodyVisibility, (), (startHidden), (), ())
};

// What drives a Crankel's look: the Crankel passes each change of its animation state, and the driver turns it
// into animator parameters and into which body shows.
class AnimController : public Component {
 public:
  enum class AnimTransition {
    Idle = 0,
    Move = 1,
    Stop = 2,
    Shoot = 3,
    Transform = 4,
    Appear = 5,
    TeleportIn = 6,
    TeleportOut = 7
  };
  BOOST_DESCRIBE_NESTED_ENUM(AnimTransition, Idle, Move, Stop, Shoot, Transform, Appear, TeleportIn, TeleportOut)

  static constexpr std::string_view MOVE = "ToMoving";
  static constexpr std::string_view SHOOT = "ToShooting";
  static constexpr std::string_view TRANSFORM = "Transform";
  static constexpr std::string_view APPEAR = "Appear";

  virtual void Idle() {}
  virtual void Move() {}
  virtual void Stop() {}
  virtual void Shoot() {}
  virtual void Transform() {}
  virtual void Appear() {}
  virtual void TeleportIn() {}
  virtual void TeleportOut() {}
  virtual void ChangeAnimSpeed(float newSpeed) { (void)newSpeed; }
  // Told every frame of a walk whether the hop is a climb, so that a body may show the climb.
  virtual void Climb(bool climbing) { (void)climbing; }
  // The length of a clip of the normal body, 0 when it has none.
  virtual float ClipLength(std::string_view clip) const {
    (void)clip;
    return 0;
  }

  // Calls the operation of that number; other numbers do nothing.
  void ChangeAnimState(int transition);
};

// One normal body and one body for the mutation's effects.
class SingleAnimController : public AnimController {
  CRANKELS_COMPONENT(SingleAnimController)
 public:
  Handle<Animator> animator;
  Handle<Animator> transfAnim;
  Handle<BodyVisibility> normalBodyReferences;
  Handle<BodyVisibility> transfBodyReferences;
  Handle<SceneObject> teleportBody;
  // A bool of the normal body's animator that is set while it climbs; none when the body has no climb.
  std::string climbParameter;

  void Idle() override;
  void Move() override;
  void Stop() override;
  void Shoot() override;
  void Transform() override;
  void Appear() override;
  void TeleportIn() override;
  void TeleportOut() override;
  void ChangeAnimSpeed(float newSpeed) override;
  void Climb(bool climbing) override;
  float ClipLength(std::string_view clip) const override;

 private:
  BOOST_DESCRIBE_CLASS(SingleAnimController, (),
                       (animator, transfAnim, normalBodyReferences, transfBodyReferences, teleportBody, climbParameter),
                       (), ())
};

// One body per transition, switched as the transitions come.
class MultiAnimController : public AnimController {
  CRANKELS_COMPONENT(MultiAnimController)
 public:
  struct AnimBody {
    Handle<Animator> anim;
    Handle<BodyVisibility> bodyReferences;
    AnimTransition transition = AnimTransition::Idle;
    BOOST_DESCRIBE_CLASS(AnimBody, (), (anim, bodyReferences, transition), (), ())
  };

  std::vector<AnimBody> animators;
  AnimBody currentAnimBody;
  float currentSpeed = 1;

  void Idle() override;
  void Move() override;
  void Stop() override;
  void Shoot() override;
  void Transform() override;
  void Appear() override;
  void TeleportIn() override;
  void TeleportOut() override;
  void ChangeAnimSpeed(float newSpeed) override;
  float ClipLength(std::string_view clip) const override;
  void SwitchCurrentAnim(const AnimBody& next);

 protected:
  void OnCreate() override;
  // Switches to body k unless its label is the current one; false when it did nothing.
  bool SwitchTo(int k);
  const AnimBody* Body(int k) const;

 private:
  BOOST_DESCRIBE_CLASS(MultiAnimController, (), (animators), (), ())
};

// A multi driver whose shot plays in two parts: the first on the idle body, whose clip then calls for the second.
class MultiAnimVariantController : public MultiAnimController {
  CRANKELS_COMPONENT(MultiAnimVariantController)
 public:
  void Shoot() override;
  void TriggerSecondPartAnimation();

 private:
  BOOST_DESCRIBE_CLASS(MultiAnimVariantController, (MultiAnimController), (), (), ())
};

// On a body whose shoot clip has two parts: the clip's event calls StartTrigger.
class MultiAnimVariantHelper : public Component {
  CRANKELS_COMPONENT(MultiAnimVariantHelper)
 public:
  Handle<MultiAnimVariantController> controller;
  void StartTrigger();

 private:
  BOOST_DESCRIBE_CLASS(MultiAnimVariantHelper, (), (controller, StartTrigger), (), ())
};

}  // namespace crankels
