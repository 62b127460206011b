#pragma once
#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/color.h"
#include "engine/ui/pointer.h"
#include "game/battle/crankels/crankel_status.h"
#include "game/battle/house/card_owner.h"
#include "game/battle/house/character_modifier.h"
#include "game/battle/house/flags.h"
#include "game/battle/house/house_crankel.h"
#include "game/battle/house/room.h"
#include "game/battle/powerups/power_up_seams.h"
#include "game/data/crankel_type_id.h"

namespace crankels {

class AnimController;
class CrankelStateMachine;
class GameManager;
class House;
class HouseEnemy;
class RadialSpriteFiller;
class Weapon;

// One defender of the house. It stands in a room, shoots the nearest enemy of its room's lane within its weapon's
// range at a fixed point of its shoot clip, is blinded by smoke, slowed by goo or hastened by a power-up, walks to
// another room when dragged there, and may be mutated into another type for a while, after which it turns back
// into the base type. Its state machine beside it calls the steps below once a frame.
class Crankel : public HouseCrankel, public PointerHandler, public CardOwner, public PowerUpCrankel {
  CRANKELS_COMPONENT(Crankel)
 public:
  static constexpr int DEFAULT_FACING_SIDE = 1;
  // Mutation time at or above which the ring is never shown.
  static constexpr float untimedDuration = 999;
  static constexpr float warningSeconds = 5;
  static constexpr float dragMargin = 0.5f;

  struct Info {
    int currentNode = 0;
    int facingSide = 1;
    int crankelNum = 0;
  };
  struct Target {
    Handle<SceneObject> enemy;
    bool inRange = false;
  };

  Info info;
  float speed = 5;
  int animCompletionBeforeShoooting = 50;
  CrankelTypeID crankelType = CrankelTypeID::Laser;
  int RelatedTransfCard = -1;
  Flags<Room::RoomType> roomType = Flags<Room::RoomType>::FromBits(7);
  int costInflation = 0;
  float transformationDuration = untimedDuration;
  std::vector<std::string> audioClips;
  // The shoot clip's name on the animation driver and its length when the driver has none.
  std::string shootAnimation = "Shoot";
  float shootAnimationLength = 0.5f;
  Handle<SceneObject> bodyContainer;
  // Shown while selected.
  Handle<SceneObject> selectedEffect;
  std::string transformingSound;
  Handle<CrankelStateMachine> stateMachine;
  Handle<CrankelStatus> status;
  Handle<Weapon> weapon;
  Handle<AnimController> animController;
  // The tint of the warning flash of a mutation's last seconds.
  Color warningTransformationEffect{1.0f, 0.55f, 0.9f, 1.0f};
  Handle<SceneObject> transformationTimerContainer;
  Handle<RadialSpriteFiller> transformationTimerFiller;
  Handle<SceneObject> crankelGhost;

  bool blind = false;
  int blindPreviousState = 0;
  CharacterModifier attackSpeed{1};
  Handle<HouseEnemy> currentEnemy;
  float shootAnimMinLength = 0.5f;
  float shootingTimer = 0;
  float transformingTimer = 0;
  int nextNode = 0;
  glm::vec3 nextPosition{0.0f};
  bool goingThroughPortal = false;
  bool movingVertically = false;
  bool teleportIn = false;
  bool teleportOut = false;
  bool warningRunning = false;
  bool canTransform = false;
  bool canBeDragged = false;
  bool projectileShot = true;
  bool canAttack = true;
  bool transformationTimeIsUp = false;
  float transformationDurationTimer = 0;
  float warningTimeUpTimer = std::numeric_limits<float>::max();
  Target currentTarget;
  bool selected = false;

  // The house room interface.
  void ReduceAttackSpeed(float percent, float seconds) override;
  void SwitchTarget(HouseEnemy* enemy) override;
  void Blinded() override;
  void Sighted() override;
  CrankelTypeID CrankelType() const override { return crankelType; }
  // What the mutation cards read of the selected Crankel.
  int CardKillCount() const override { return killCount; }
  int CardCostInflation() const override { return costInflation; }
  int RelatedCard() const override { return RelatedTransfCard; }
  void CardDeselected() override { CrankelDeselected(); }

  bool CanTransform() const override { return canTransform; }
  int CurrentNode() const override { return info.currentNode; }
  CrankelTypeID CurrentType() const override { return crankelType; }
  void StartAsJustTransformed() override;
  int State() const;
  void SetState(int state);
  void IncreaseAttackSpeed(float percent, float seconds) override;
  int IsBlind() const;
  void RecoverFromBlindness(int nextState);
  void SetStatus(CrankelStatus::Status next);
  void CheckLevelModifiers();
  bool EvaluateRoom(int node) const;
  virtual bool SearchForNearbyEnemies();
  bool Attack();
  void CheckAnimationSpeed(bool attacking);
  float ShootClipLength() const;

  // Movement, mutation and selection.
  bool WasMoved();
  void GetIntermediateNode();
  bool Move();
  void FaceTo(bool first);
  static void ChangeFacingSide(SceneObject* target, bool scaleOnly);
  bool IsTransformationOver() const;
  void TransformWhenTimeIsUp();
  bool Transform();
  void FinishTransformation();
  bool JustTransformed();
  void CheckAfterTransformation();
  void Clicked();
  void CrankelSelected();
  void CrankelDeselected();
  void BeginDrag();
  void Drag(glm::vec2 screen, int touches);
  void EndDrag();
  void SwapRoom(int node);
  void ResetSelectedMaterial() override;
  void IncreaseTransformationDuration(float seconds) override;
  // Where the camera ray through a screen point meets the plane z = `z`.
  glm::vec3 GetWorldPositionOnPlane(glm::vec2 screen, float z) const;
  void TimerStep(float delta);

  // Pointer events of its object.
  std::uint32_t pointerEvents() const override { return kPointerClick | kBeginDrag | kDrag | kEndDrag; }
  void OnPointerClick(const PointerEvent&) override { Clicked(); }
  void OnBeginDrag(const PointerEvent&) override { BeginDrag(); }
  void OnDrag(const PointerEvent& event) override { Drag(event.position, event.touchCount); }
  void OnEndDrag(const PointerEvent&) override { EndDrag(); }

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  // The lane of the room it stands in.
  Room* CurrentRoom() const;
  House* TheHouse() const;
  float DistanceToEdge(const SceneObject& enemy) const;
  void BeginShotAt(HouseEnemy* enemy);

 private:
  Routine AttackSpeedModifier();
  Routine TimeUpWarning();
  void Tint(const Color& color);
  void TurnOffRoomHighlights() const;
  bool attackSpeedRoutine_ = false;
  bool firstTransformFrame_ = true;
  bool firstAppearFrame_ = true;

  BOOST_DESCRIBE_CLASS(Crankel, (),
                       (speed, animCompletionBeforeShoooting, crankelType, roomType, costInflation,
                        transformationDuration, audioClips, shootAnimation, shootAnimationLength, bodyContainer,
                        selectedEffect, transformingSound, stateMachine, status, weapon, animController,
                        warningTransformationEffect, transformationTimerContainer, transformationTimerFiller),
                       (), ())
};

// Targets the first enemy of its lane at any distance.
class CrankelAllLaneSearch : public Crankel {
  CRANKELS_COMPONENT(CrankelAllLaneSearch)
 public:
  bool SearchForNearbyEnemies() override;

 private:
  BOOST_DESCRIBE_CLASS(CrankelAllLaneSearch, (Crankel), (), (), ())
};

// Targets the farthest enemy within range, and may pass over ice walls.
class CrankelReverseSearch : public Crankel {
  CRANKELS_COMPONENT(CrankelReverseSearch)
 public:
  bool SearchForNearbyEnemies() override;
  void SwitchTarget(HouseEnemy* enemy) override;

 private:
  BOOST_DESCRIBE_CLASS(CrankelReverseSearch, (Crankel), (), (), ())
};

// Drives its Crankel once a frame through the states.
class CrankelStateMachine : public Component {
  CRANKELS_COMPONENT(CrankelStateMachine)
 public:
  enum class State { Searching = 0, Moving = 1, Attacking = 2, Transforming = 3, Blind = 4, JustTransformed = 5 };
  BOOST_DESCRIBE_NESTED_ENUM(State, Searching, Moving, Attacking, Transforming, Blind, JustTransformed)

  State currentState = State::Searching;
  Handle<Crankel> crankel;

  void Step();

 protected:
  void OnCreate() override { currentState = State::Searching; }
  void OnFirstFrame() override;
  void OnFrame() override { Step(); }

 private:
  BOOST_DESCRIBE_CLASS(CrankelStateMachine, (), (), (), ())
};

}  // namespace crankels
