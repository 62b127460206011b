#pragma once
#include <boost/describe.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

class Animator;
class SpriteRenderer;

// One sprite body of a character, shown or hidden by moving its renderers to a render layer that no camera draws:
// a hidden body stays in play and keeps its pose.
class BodyReferencesHelper : public Component {
  CRANKELS_COMPONENT(BodyReferencesHelper)
 public:
  static constexpr int defaultHidingLayer = 29;

  int normalLayer = 0;
  int hidingLayer = defaultHidingLayer;
  Handle<SceneObject> body;
  std::vector<Handle<SpriteRenderer>> spriteReferences;
  // The layer last applied; 0 as authored means normalLayer.
  int currentLayer = 0;

  void Show();
  void ShowBody() { Show(); }
  void Hide();
  void HideBody() { Hide(); }
  bool IsHidden() const { return currentLayer == hidingLayer; }
  // Puts every collected renderer's object on the layer, leaving currentLayer as it is.
  void ChangeLayers(int layer);
  // Collects every sprite renderer under the body (a content-time tool: nothing calls it while playing).
  void GetReferences();

 protected:
  void OnCreate() override;

 private:
  BOOST_DESCRIBE_CLASS(BodyReferencesHelper, (),
                       (normalLayer, hidingLayer, body, spriteReferences, currentLayer, Show, ShowBody, Hide, HideBody),
                       (), ())
};

// Fires a trigger on an animator at random intervals, never sooner than the clip it plays has ended.
class RandomAnimationHelper : public Component {
  CRANKELS_COMPONENT(RandomAnimationHelper)
 public:
  std::string triggerToApply;
  Handle<Animator> animator;
  // The clip the trigger plays, by name in the animator's rig.
  std::string triggeredAnimation;
  glm::vec2 applyInterval{2.0f, 5.0f};
  float timer = 0;
  bool triggered = false;
  float nextTriggerTime = 0;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  float ClipLength() const;
  BOOST_DESCRIBE_CLASS(RandomAnimationHelper, (), (triggerToApply, animator, triggeredAnimation, applyInterval), (), ())
};

// The driver of an enemy's look. The enemy calls these as its state changes; a driver turns each call into
// parameters of an animation state machine and, with several bodies, into a switch of the visible body.
class EnemyAnimController : public Component {
  CRANKELS_COMPONENT(EnemyAnimController)
 public:
  enum class AnimTransition : std::int32_t {
    Idle = 0,
    Move = 1,
    Attack = 2,
    Stunned = 3,
    KeepAttacking = 4,
    StopAttacking = 5,
    ResetAttack = 6
  };
  BOOST_DESCRIBE_NESTED_ENUM(AnimTransition, Idle, Move, Attack, Stunned, KeepAttacking, StopAttacking, ResetAttack)

  static constexpr std::string_view MOVE = "Move";
  static constexpr std::string_view STUN = "Stun";
  static constexpr std::string_view KEEP_ATTACK = "KeepAttacking";
  static constexpr std::string_view ATTACK = "Attack";

  virtual void Idle() {}
  virtual void Move() {}
  virtual void Attack() {}
  virtual void Stunned() {}
  virtual void KeepAttacking() {}
  virtual void StopAttacking() {}
  virtual void ResetAttack() {}
  virtual void ChangeAnimSpeed(float newSpeed) { (void)newSpeed; }

  // For animation events: the operation of that transition's number; other numbers do nothing.
  void ChangeAnimState(int transition);
  // The length of a clip of the attack's animator, 0 when it has none of that name.
  virtual float ClipLength(std::string_view clip) const {
    (void)clip;
    return 0;
  }

 private:
  BOOST_DESCRIBE_CLASS(EnemyAnimController, (), (ChangeAnimState), (), ())
};

// One animation state machine for the whole body.
class EnemySingleAnimController : public EnemyAnimController {
  CRANKELS_COMPONENT(EnemySingleAnimController)
 public:
  Handle<Animator> animator;

  void Idle() override;
  void Move() override;
  void Attack() override;
  void Stunned() override;
  void KeepAttacking() override;
  void StopAttacking() override;
  void ResetAttack() override;
  void ChangeAnimSpeed(float newSpeed) override;
  float ClipLength(std::string_view clip) const override;

 private:
  BOOST_DESCRIBE_CLASS(EnemySingleAnimController, (EnemyAnimController), (animator), (), ())
};

// The bodies of a composed driver, one per transition; one animator plays them all.
class EnemyComposedAnimHelper : public Component {
  CRANKELS_COMPONENT(EnemyComposedAnimHelper)
 public:
  struct AnimBody {
    Handle<BodyReferencesHelper> bodyReferences;
    EnemyAnimController::AnimTransition transition = EnemyAnimController::AnimTransition::Idle;
    BOOST_DESCRIBE_CLASS(AnimBody, (), (bodyReferences, transition), (), ())
  };

  std::vector<AnimBody> animators;
  AnimBody currentAnimBody;

  void Switch(EnemyAnimController::AnimTransition transition);

 protected:
  void OnCreate() override;

 private:
  BOOST_DESCRIBE_CLASS(EnemyComposedAnimHelper, (), (animators), (), ())
};

// One animator with a body switch after each change.
class EnemyComposedAnimController : public EnemySingleAnimController {
  CRANKELS_COMPONENT(EnemyComposedAnimController)
 public:
  Handle<EnemyComposedAnimHelper> helper;

  void Attack() override;
  void Idle() override;
  void Move() override;
  void StopAttacking() override;
  void Stunned() override;

 private:
  void SwitchTo(AnimTransition transition);
  BOOST_DESCRIBE_CLASS(EnemyComposedAnimController, (EnemySingleAnimController), (helper), (), ())
};

// A body with its own animator for each transition.
class EnemyMultiAnimController : public EnemyAnimController {
  CRANKELS_COMPONENT(EnemyMultiAnimController)
 public:
  struct AnimBody {
    Handle<Animator> anim;
    Handle<BodyReferencesHelper> bodyReferences;
    AnimTransition transition = AnimTransition::Idle;
    BOOST_DESCRIBE_CLASS(AnimBody, (), (anim, bodyReferences, transition), (), ())
  };

  std::vector<AnimBody> animators;
  AnimBody currentAnimBody;
  float currentSpeed = 1;

  void Idle() override;
  void Move() override;
  void Attack() override;
  void Stunned() override;
  void KeepAttacking() override;
  void StopAttacking() override;
  void ResetAttack() override;
  void ChangeAnimSpeed(float newSpeed) override;
  float ClipLength(std::string_view clip) const override;
  virtual void SwitchCurrentAnim(const AnimBody& next);

 protected:
  void OnCreate() override;
  // The body at the transition's index, or none when the list is shorter.
  const AnimBody* BodyAt(AnimTransition transition) const;
  // The label test, the switch and the parameter, as every transition but the speed does them.
  void Go(AnimTransition transition, const std::function<void(Animator&)>& parameter);

 private:
  BOOST_DESCRIBE_CLASS(EnemyMultiAnimController, (EnemyAnimController), (animators), (), ())
};

// A two-part attack: the first part plays on the idle body and an event in it starts the second.
class EnemyMultiAnimVariantController : public EnemyMultiAnimController {
  CRANKELS_COMPONENT(EnemyMultiAnimVariantController)
 public:
  void Attack() override;
  virtual void TriggerSecondPartAnimation();

 private:
  BOOST_DESCRIBE_CLASS(EnemyMultiAnimVariantController, (EnemyMultiAnimController), (), (), ())
};

// A two-part attack whose second part is a body of its own, shown over the attack body.
class EnemyMultiAnimVariantController2 : public EnemyMultiAnimVariantController {
  CRANKELS_COMPONENT(EnemyMultiAnimVariantController2)
 public:
  AnimBody secondAttackBody;

  void SwitchCurrentAnim(const AnimBody& next) override;
  void Attack() override;
  void TriggerSecondPartAnimation() override;

 private:
  BOOST_DESCRIBE_CLASS(EnemyMultiAnimVariantController2, (EnemyMultiAnimVariantController), (secondAttackBody), (), ())
};

// On a body of a two-part attack: its clip's event starts the second part.
class EnemyMultiAnimVariantHelper : public Component {
  CRANKELS_COMPONENT(EnemyMultiAnimVariantHelper)
 public:
  Handle<EnemyMultiAnimVariantController> controller;

  void StartTrigger();
  void ResetBody() {}

 private:
  BOOST_DESCRIBE_CLASS(EnemyMultiAnimVariantHelper, (), (controller, StartTrigger, ResetBody), (), ())
};

}  // namespace crankels
