/*
 * Runs a Crankel's life in battle: finding enemies, shooting, walking between rooms, and mutating
 * back when its time is up. CrankelStateMachine::Step picks one Crankel method per call from the
 * current state and moves on by what it returns, while OnFrame counts the mutation time apart from
 * that. Dragging and swapping merely set nextNode; the walk starts when a later Step finds that it
 * differs from info.currentNode. A shot is tracked by shootingTimer and projectileShot, which the
 * search, the attack, blindness and walking all reset in their own way. The stage, the house and
 * the enemy manager are looked up at each use and may be absent.
 */
#include "game/battle/crankels/crankel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/animation/motion.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/crankels/anim_controllers.h"
#include "game/battle/crankels/crankel_sound.h"
#include "game/battle/crankels/stage_helpers.h"
#include "game/battle/crankels/weapons.h"
#include "game/battle/display/display_companions.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/house/house.h"
#include "game/battle/house/node.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/spawn/targetable.h"
#include "game/battle/stage/camera_movement.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/in_game_level_manager.h"

namespace crankels {

using State = CrankelStateMachine::State;
using Status = CrankelStatus::Status;
using AT = AnimController::AnimTransition;

namespace {

constexpr float largestFloat = std::numeric_limits<float>::max();

// A Crankel without a driver runs through the same states with no animation.
void Animate(const Handle<AnimController>& driver, AT transition) {
  if (driver) driver->ChangeAnimState(static_cast<int>(transition));
}

}  // namespace

// Creation and the first frame.

void Crankel::OnCreate() {
  // References that are already set are kept; the searches fill in the empty ones.
  RelatedTransfCard = -1;
  if (!weapon) weapon = object().GetComponentInChildren<Weapon>(true);
  if (!stateMachine) stateMachine = GetComponent<CrankelStateMachine>();
  if (!status) status = GetComponent<CrankelStatus>();
  if (!animController) animController = object().GetComponentInChildren<AnimController>(true);
  if (weapon) weapon->SetCrankel(this);
  if (status) status->SetCrankel(this);
  attackSpeed = {};
  // rateOfFire is the time between shots, while normalValue is shots per second: a rateOfFire of
  // 0.5 gives 2. A missing weapon or a rate of 0 gives 1, which keeps the later divisions by
  // normalValue valid.
  attackSpeed.normalValue = weapon && weapon->rateOfFire > 0 ? 1.0f / weapon->rateOfFire : 1.0f;
  shootAnimMinLength = shootAnimationLength;
}

void Crankel::OnFirstFrame() {
  // The goal is the Crankel's own place and node, so WasMoved sees no walk to start.
  nextPosition = object().transform().position;
  transformationTimeIsUp = false;
  transformationDurationTimer = 0;
  canTransform = canBeDragged = true;
  nextNode = info.currentNode;
  projectileShot = true;
  canAttack = EvaluateRoom(info.currentNode);
  goingThroughPortal = movingVertically = teleportIn = teleportOut = false;
  // Above the 1 second that TimerStep waits between flashes, so the first flash comes as soon as
  // the warning time begins.
  warningTimeUpTimer = largestFloat;
  warningRunning = false;
  blindPreviousState = static_cast<int>(State::Searching);
  FaceTo(true);
}

void Crankel::OnFrame() { TimerStep(world().clock().delta()); }

int Crankel::State() const { return stateMachine ? static_cast<int>(stateMachine->currentState) : 0; }

void Crankel::SetState(int state) {
  if (stateMachine) stateMachine->currentState = static_cast<CrankelStateMachine::State>(state);
}

House* Crankel::TheHouse() const {
  const GameManager* stage = GameManager::Instance();
  return stage ? stage->house.get() : nullptr;
}

Room* Crankel::CurrentRoom() const {
  const House* house = TheHouse();
  return house ? house->RoomAtNode(info.currentNode) : nullptr;
}

// The driver's clip wins; shootAnimationLength is the fallback when there is no driver or it
// reports 0.
float Crankel::ShootClipLength() const {
  const float fromDriver = animController ? animController->ClipLength(shootAnimation) : 0.0f;
  return fromDriver > 0 ? fromDriver : shootAnimationLength;
}

// A node without a room, or a stage without a house, does not forbid attacking.
bool Crankel::EvaluateRoom(int node) const {
  const House* house = TheHouse();
  const Room* room = house ? house->RoomAtNode(node) : nullptr;
  return !room || room->roomType.SharesAnyWith(roomType);
}

// Passes on changes alone, so callers may ask for the same status every frame.
void Crankel::SetStatus(Status next) {
  if (status && status->current != next) status->CheckCurrent(next);
}

// Target search.

float Crankel::DistanceToEdge(const SceneObject& enemy) const {
  // Distance is measured along x from the edge of the room, not from the Crankel, unless the room
  // has no edgeCenter. It has no sign, so both sides of the edge count alike.
  const Room* room = CurrentRoom();
  const float edgeX = room && room->edgeCenter ? room->edgeCenter->WorldPosition().x : object().WorldPosition().x;
  return std::fabs(enemy.WorldPosition().x - edgeX);
}

// The largest float exceeds the weapon's rate, so the first Attack starts a shot at once instead
// of waiting a full interval. projectileShot true means that no started shot is still waiting to
// leave.
void Crankel::BeginShotAt(HouseEnemy* enemy) {
  currentEnemy = enemy;
  shootingTimer = largestFloat;
  projectileShot = true;
}

// Returns true once currentEnemy is set and Attack may follow. The nearest enemy is chosen before
// the range is looked at, so when it is too far there is no shot, just a status.
bool Crankel::SearchForNearbyEnemies() {
  if (!canAttack) {
    SetStatus(Status::CantAttack);
    return false;
  }
  const Room* room = CurrentRoom();
  const EnemyManager* spawner = EnemyManager::Instance();
  if (!room || !spawner || !weapon) {
    SetStatus(Status::Sleeping);
    return false;
  }
  LaneEnemy* nearest = nullptr;
  float nearestDistance = largestFloat;
  for (const Handle<LaneEnemy>& handle : spawner->GetEnemiesInLane(room->roomId)) {
    LaneEnemy* enemy = handle.get();
    if (!enemy || !weapon->OnLayers(enemy->object())) continue;
    const float distance = DistanceToEdge(enemy->object());
    if (distance < nearestDistance) {
      nearest = enemy;
      nearestDistance = distance;
    }
  }
  if (!nearest) {
    SetStatus(Status::Sleeping);
    return false;
  }
  if (nearestDistance <= weapon->range) {
    BeginShotAt(nearest);
    return true;
  }
  // The status is worked out when the nearest enemy changes, not on each search.
  if (currentTarget.enemy.get() != &nearest->object()) {
    currentTarget.enemy = &nearest->object();
    const auto* targetable = dynamic_cast<const Targetable*>(nearest);
    // Compares the two ranges, not the distance: a weapon range of 5 against an attack range of 4
    // shows InRange even while the enemy is 8 away. An enemy that is not Targetable counts as in
    // range.
    currentTarget.inRange = !targetable || weapon->range >= targetable->AttackRange();
    SetStatus(currentTarget.inRange ? Status::InRange : Status::OutOfRange);
  }
  return false;
}

// Takes the first enemy of the lane list that is on the weapon's layers, whatever its distance.
bool CrankelAllLaneSearch::SearchForNearbyEnemies() {
  if (!canAttack) {
    SetStatus(Status::CantAttack);
    return false;
  }
  const Room* room = CurrentRoom();
  const EnemyManager* spawner = EnemyManager::Instance();
  if (room && spawner && weapon)
    for (const Handle<LaneEnemy>& handle : spawner->GetEnemiesInLane(room->roomId))
      if (LaneEnemy* enemy = handle.get(); enemy && weapon->OnLayers(enemy->object())) {
        BeginShotAt(enemy);
        return true;
      }
  SetStatus(Status::Sleeping);
  return false;
}

// Takes the farthest enemy still within range: with a range of 6 and enemies at 2, 5 and 8, the
// one at 5. An enemy exactly on the edge, at distance 0, is not chosen.
bool CrankelReverseSearch::SearchForNearbyEnemies() {
  if (!canAttack) {
    SetStatus(Status::CantAttack);
    return false;
  }
  const Room* room = CurrentRoom();
  const EnemyManager* spawner = EnemyManager::Instance();
  bool any = false;
  LaneEnemy* farthest = nullptr;
  float farthestDistance = 0;
  if (room && spawner && weapon)
    for (const Handle<LaneEnemy>& handle : spawner->GetEnemiesInLane(room->roomId)) {
      LaneEnemy* enemy = handle.get();
      if (!enemy || !weapon->OnLayers(enemy->object())) continue;
      any = true;
      const float distance = DistanceToEdge(enemy->object());
      if (distance > 0 && distance <= weapon->range && distance > farthestDistance) {
        farthest = enemy;
        farthestDistance = distance;
      }
    }
  if (farthest) {
    BeginShotAt(farthest);
    return true;
  }
  // Enemies on the weapon's layers but out of reach still show InRange here; Sleeping means there
  // were none.
  SetStatus(any ? Status::InRange : Status::Sleeping);
  return false;
}

// The weapon keeps its own current enemy, so both are changed together.
void Crankel::SwitchTarget(HouseEnemy* enemy) {
  currentEnemy = enemy;
  if (weapon) weapon->SetCurrentEnemy(enemy);
}

void CrankelReverseSearch::SwitchTarget(HouseEnemy* enemy) {
  if (enemy && enemy->object().HasTag("Wall") && weapon && weapon->ignoreEnemyWalls) return;
  Crankel::SwitchTarget(enemy);
}

// Shooting.

bool Crankel::Attack() {
  // Called once per frame while attacking. A shot starts when the timer passes the rate, leaves at
  // a percentage of the animation, and gives way to idle at the animation's end. With a rate of 2
  // seconds, an animation of 0.8 and 50 percent, it leaves at 0.4, idles from 0.8 and starts again
  // after 2. Returns true when a new shot is due but the enemy is gone, which sends the state
  // machine back to searching.
  SetStatus(Status::Attack);
  bool over = false;
  const float rate = weapon ? weapon->rateOfFire : shootAnimMinLength;
  if (shootingTimer > rate) {
    if (HouseEnemy* target = currentEnemy.get()) {
      // Must come before the release test below, since it sets the shootAnimMinLength that the
      // test scales.
      CheckAnimationSpeed(true);
      projectileShot = false;
      Animate(animController, AT::Shoot);
      if (weapon) weapon->SetCurrentEnemy(target);
      shootingTimer = 0;
    } else {
      projectileShot = true;
      over = true;
    }
  }
  if (!projectileShot &&
      shootingTimer >= shootAnimMinLength * static_cast<float>(animCompletionBeforeShoooting) / 100.0f) {
    projectileShot = true;
    // The enemy may have gone since the shot started, in which case the weapon is given null.
    if (weapon) weapon->Shoot(currentEnemy.get());
  }
  if (shootingTimer >= shootAnimMinLength) {
    CheckAnimationSpeed(false);
    Animate(animController, AT::Idle);
  }
  if (over) Animate(animController, AT::Idle);
  // The largest float marks a shot that is due at once and is left as it is; other values count
  // up.
  if (shootingTimer != largestFloat) shootingTimer += world().clock().delta();
  return over;
}

// Fits the shoot clip into the time between shots. A clip of 1 second at a rate of 0.5 plays at
// speed 2 and shootAnimMinLength becomes 0.5; at a rate of 2 it plays at speed 1 and keeps its
// full second. Passing false restores normal speed and length, which other animations need after a
// fast shot.
void Crankel::CheckAnimationSpeed(bool attacking) {
  const float clip = ShootClipLength();
  const float rate = weapon ? weapon->rateOfFire : 0.0f;
  float speedNow = 1;
  shootAnimMinLength = clip;
  if (attacking && rate > 0 && rate != shootAnimMinLength && (rate < shootAnimMinLength || rate < clip)) {
    speedNow = clip / rate;
    shootAnimMinLength = rate;
  }
  if (animController) animController->ChangeAnimSpeed(speedNow);
}

// Blindness and the attack-speed change.

void Crankel::Blinded() {
  // A walking or appearing Crankel cannot be blinded.
  const int state = State();
  if (state == static_cast<int>(State::Moving) || state == static_cast<int>(State::JustTransformed)) return;
  if (!blind) {
    blind = true;
    // The state to return to is stored once, when blindness begins. Blind itself is replaced by
    // Searching, or recovery would lead straight back into Blind.
    blindPreviousState = state == static_cast<int>(State::Blind) ? static_cast<int>(State::Searching) : state;
    CheckAnimationSpeed(false);
    Animate(animController, AT::Idle);
  }
  SetStatus(Status::Blinded);
}

// Clears the flag alone; the state machine leaves its Blind state on a later Step.
void Crankel::Sighted() {
  blind = false;
  SetStatus(Status::Sighted);
}

// Callers test for a value below 0, which means blind; otherwise it is the stored state number.
int Crankel::IsBlind() const { return blind ? -1 : blindPreviousState; }

// Blindness may have cut in after a shot started but before it left. That shot is dropped and the
// timer put just past the rate, 2.001 for a rate of 2, because Attack compares with a strict
// greater-than and so begins a new shot at once.
void Crankel::RecoverFromBlindness(int nextState) {
  if (nextState == static_cast<int>(State::Attacking) && !projectileShot && weapon) {
    shootingTimer = weapon->rateOfFire + 0.001f;
    projectileShot = true;
  }
}

void Crankel::ReduceAttackSpeed(float percent, float seconds) {
  const int state = State();
  if (state == static_cast<int>(State::Moving) || state == static_cast<int>(State::JustTransformed)) return;
  using T = CharacterModifier::Type;
  // An increase outranks a reduction, and a weaker reduction does not replace a stronger one. An
  // equal or stronger one takes over and restarts the duration.
  if (attackSpeed.type == T::Increase) return;
  if (attackSpeed.type == T::Reduce && percent < attackSpeed.modifier) return;
  const bool start = attackSpeed.type == T::None;
  attackSpeed.type = T::Reduce;
  // Nothing can shoot at a rate of zero or below: a reduction stops short of that.
  attackSpeed.modifier = std::min(percent, 95.0f);
  attackSpeed.duration = seconds;
  // One routine serves both kinds of change. If it is already running it reads the new values on
  // its next frame, so a second must not be started.
  if (start && !attackSpeedRoutine_) StartRoutine(AttackSpeedModifier());
}

void Crankel::IncreaseAttackSpeed(float percent, float seconds) {
  const int state = State();
  if (state == static_cast<int>(State::Moving) || state == static_cast<int>(State::JustTransformed)) return;
  using T = CharacterModifier::Type;
  // Replaces a reduction of whatever size, but not a stronger increase.
  if (attackSpeed.type == T::Increase && percent < attackSpeed.modifier) return;
  const bool start = attackSpeed.type == T::None;
  attackSpeed.type = T::Increase;
  attackSpeed.modifier = percent;
  attackSpeed.duration = seconds;
  if (start && !attackSpeedRoutine_) StartRoutine(AttackSpeedModifier());
}

// Keeps the weapon's rate changed until the duration runs out, then restores it from normalValue.
// The rate is rebuilt from normalValue each frame, so the change does not compound.
Routine Crankel::AttackSpeedModifier() {
  attackSpeedRoutine_ = true;
  using T = CharacterModifier::Type;
  while (true) {
    if (attackSpeed.duration <= 0) {
      if (weapon) weapon->rateOfFire = 1.0f / attackSpeed.normalValue;
      attackSpeed.type = T::None;
      SetStatus(Status::AttackSpeedNormal);
      break;
    }
    const float n = attackSpeed.normalValue;
    const float change = n * attackSpeed.modifier / 100.0f;
    // With 2 shots per second and a modifier of 50, a reduction gives 1 / (2 - 1) = 1 second
    // between shots, and an increase 1 / (2 + 1), about 0.33.
    if (weapon) weapon->rateOfFire = 1.0f / (attackSpeed.type == T::Reduce ? n - change : n + change);
    // Outside Attacking the status belongs to the search, blindness or the walk and is left to
    // them.
    if (State() == static_cast<int>(State::Attacking))
      SetStatus(attackSpeed.type == T::Reduce ? Status::AttackSpeedReduced : Status::AttackSpeedIncreased);
    attackSpeed.duration -= world().clock().delta();
    co_await NextFrame();
  }
  attackSpeedRoutine_ = false;
}

// Goes back to the original values before applying the level's entries, so that repeated calls do
// not pile up. Entries can depend on the node, which is why this runs again at the end of a walk.
void Crankel::CheckLevelModifiers() {
  if (!weapon) return;
  weapon->SetOriginalValues();
  if (const InGameLevelManager* levels = InGameLevelManager::Instance()) {
    const auto found = levels->currentCrankelLevelModifier.find(crankelType);
    if (found != levels->currentCrankelLevelModifier.end())
      for (const LevelModifier::CrankelModifier& entry : found->second) {
        if (!entry.AppliesIn(info.currentNode)) continue;
        entry.attackModifier.damage.ApplyTo(weapon->damage);
        entry.attackModifier.damageOvertimeDuration.ApplyTo(weapon->damageOvertimeDuration);
        entry.attackModifier.range.ApplyTo(weapon->range);
        entry.attackModifier.rateOfFire.ApplyTo(weapon->rateOfFire);
      }
  }
  // Taken after the modifiers, so that a running AttackSpeedModifier works from the new rate.
  attackSpeed.normalValue = weapon->rateOfFire > 0 ? 1.0f / weapon->rateOfFire : 1.0f;
}

// The mutation timer, the warning and the ring.

void Crankel::TimerStep(float delta) {
  // Tested before the time is added, so the flag is set on the frame after the one that passes the
  // duration.
  if (transformationDurationTimer > transformationDuration) transformationTimeIsUp = true;
  transformationDurationTimer += delta;
  // With a duration of 20 and warningSeconds of 5, flashes start at 15 seconds elapsed and repeat
  // a little over a second apart.
  if (!transformationTimeIsUp && transformationDuration - transformationDurationTimer <= warningSeconds) {
    if (warningTimeUpTimer > 1) {
      StartRoutine(TimeUpWarning());
      warningTimeUpTimer = 0;
    }
    warningTimeUpTimer += delta;
  }
  SceneObject* ring = transformationTimerContainer.get();
  if (!ring) return;
  // Durations of untimedDuration or more show no ring.
  if (transformationDurationTimer < transformationDuration && transformationDuration < untimedDuration) {
    if (!ring->activeSelf()) ring->SetActive(true);
    if (transformationTimerFiller)
      transformationTimerFiller->Fill(transformationDuration - transformationDurationTimer, transformationDuration);
  } else if (ring->activeSelf()) {
    ring->SetActive(false);
  }
}

void Crankel::Tint(const Color& color) {
  if (!bodyContainer) return;
  std::vector<SpriteRenderer*> drawings;
  bodyContainer->GetComponentsInChildren(drawings, true);
  for (SpriteRenderer* drawing : drawings) drawing->color = color;
}

Routine Crankel::TimeUpWarning() {
  warningRunning = true;
  Tint(warningTransformationEffect);
  co_await Seconds(0.2f);
  Tint(Color::White());
  warningRunning = false;
}

// Ends a flash early. It acts within the warning time alone, since no flash starts before it.
void Crankel::ResetSelectedMaterial() {
  if (transformationTimeIsUp || transformationDuration - transformationDurationTimer > warningSeconds) return;
  if (warningRunning) {
    // StopRoutines ends the attack-speed routine along with the flash, so its flag is cleared and
    // it is started again while a change is active. Otherwise the weapon would keep the changed
    // rate.
    StopRoutines();
    attackSpeedRoutine_ = false;
    if (attackSpeed.type != CharacterModifier::Type::None) StartRoutine(AttackSpeedModifier());
    warningRunning = false;
  }
  Tint(Color::White());
}

// Winds back the elapsed time rather than lengthening the duration: 12 seconds elapsed less 5
// gives 7. It stops at 0, so the time left cannot exceed the full duration.
void Crankel::IncreaseTransformationDuration(float seconds) {
  transformationDurationTimer = std::max(transformationDurationTimer - seconds, 0.0f);
}

// The end of a mutation.

bool Crankel::IsTransformationOver() const {
  // Time being up is not enough: a started shot must have left, the weapon must have finished
  // damaging, and canTransform must be set, which it is not during a walk or an appearance.
  return transformationTimeIsUp && canTransform && projectileShot && !(weapon && weapon->IsDamaging());
}

void Crankel::TurnOffRoomHighlights() const {
  if (const House* house = TheHouse())
    for (const Handle<Room>& room : house->rooms)
      if (room) room->TurnOffHighlight();
}

// Prepares the basic Crankel that takes over while this one still plays its ending. Selection and
// a drag in progress are ended first, as both refer to this Crankel.
void Crankel::TransformWhenTimeIsUp() {
  GameManager* stage = GameManager::Instance();
  if (!stage) return;
  if (stage->GetSelectedCrankel() == this) stage->CloseTransfPanel();
  // Does the clean-up of EndDrag, which returns at once when it finds no ghost.
  if (crankelGhost) {
    if (stage->cameraMovement) stage->cameraMovement->draggedObject = nullptr;
    stage->MakeCrankelsBeSeenByRaycast();
    crankelGhost->Destroy();
    crankelGhost = nullptr;
    TurnOffRoomHighlights();
  }
  if (stage->initialCrankelTemplate.empty()) return;
  SceneObject* made = stage->initialCrankelTemplate.Instantiate(world(), stage->crankelContainer.get());
  Crankel* base = made ? made->GetComponent<Crankel>() : nullptr;
  if (!base) {
    if (made) made->Destroy();
    return;
  }
  made->transform().position = object().transform().position;
  // Hands over the node, the facing side and the Crankel's number.
  base->info = info;
  if (House* house = TheHouse()) house->OccupyRoom(info.currentNode, base);
  base->SetState(static_cast<int>(State::JustTransformed));
  // The new Crankel waits inactive until FinishTransformation enables it by its number.
  made->SetActive(false);
  stage->SetSpecificCrankel(base, info.crankelNum);
}

// Called each frame until it returns true, which is once the time passes the stage's
// transformEffectLength. The animation, the sound and the cleared status belong to the first call
// alone.
bool Crankel::Transform() {
  canTransform = canBeDragged = false;
  if (firstTransformFrame_) {
    firstTransformFrame_ = false;
    SetStatus(Status::None);
    Animate(animController, AT::Transform);
    PlayCrankelSound(transformingSound);
  }
  const GameManager* stage = GameManager::Instance();
  const float length = stage ? stage->transformEffectLength : 0.0f;
  const bool done = transformingTimer > length;
  transformingTimer += world().clock().delta();
  return done;
}

void Crankel::FinishTransformation() {
  // The replacement is enabled before this object is destroyed.
  if (GameManager* stage = GameManager::Instance()) stage->EnableTransformingCrankel(info.crankelNum);
  DestroyObject();
}

// A power-up's new Crankel plays its appearance before it fights, as a mutated form does.
void Crankel::StartAsJustTransformed() { SetState(static_cast<int>(State::JustTransformed)); }

// Holds off dragging and mutation until the appearance has played.
bool Crankel::JustTransformed() {
  canTransform = canBeDragged = false;
  if (firstAppearFrame_) {
    firstAppearFrame_ = false;
    Animate(animController, AT::Appear);
  }
  transformingTimer += world().clock().delta();
  const GameManager* stage = GameManager::Instance();
  const float length = stage ? stage->appearAnimationLength : 0.0f;
  if (transformingTimer <= length) return false;
  // The appearance does not count against the mutation's duration.
  transformationDurationTimer = 0;
  canTransform = canBeDragged = true;
  transformingTimer = 0;
  return true;
}

void Crankel::CheckAfterTransformation() {
  Animate(animController, AT::Idle);
  canAttack = EvaluateRoom(info.currentNode);
  CheckLevelModifiers();
  // Clicked does nothing unless canTransform is set, so this must follow a JustTransformed that
  // returned true.
  if (const GameManager* stage = GameManager::Instance(); stage && stage->IsSameAsLastSelectedCrankel(info.crankelNum))
    Clicked();
}

// Selection.

void Crankel::Clicked() {
  if (!canTransform) return;
  GameManager* stage = GameManager::Instance();
  if (!stage) return;
  CrankelSelected();
  stage->OpenTransfPanel(RelatedTransfCard, info.crankelNum);
  // The end of this touch must not close the panel it opened.
  if (InGameCanvasHelper* display = InGameCanvasHelper::Instance(); display && display->interactivePanels)
    display->interactivePanels->CheckCloseState();
}

void Crankel::CrankelSelected() {
  if (!audioClips.empty())
    PlayCrankelSound(
        audioClips[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(audioClips.size()) - 1))]);
  selected = true;
  if (selectedEffect) selectedEffect->SetActive(true);
  if (Room* room = CurrentRoom()) room->HighlightSwapRoom();
}

void Crankel::CrankelDeselected() {
  selected = false;
  if (selectedEffect) selectedEffect->SetActive(false);
  if (Room* room = CurrentRoom()) room->TurnOffHighlight();
}

// Dragging.

void Crankel::BeginDrag() {
  // No drag starts within dragMargin of the mutation's end: with a duration of 20 and a margin of
  // 0.5, from 19.5 to 20.5 seconds elapsed.
  if (!canBeDragged || std::fabs(transformationDuration - transformationDurationTimer) <= dragMargin) return;
  GameManager* stage = GameManager::Instance();
  if (!stage) return;
  // Stays false through the drag and a walk that follows; EndDrag sets it again when the drop
  // leads nowhere.
  canBeDragged = false;
  SceneObject* ghost =
      stage->crankelGhostTemplate.empty() ? nullptr : stage->crankelGhostTemplate.Instantiate(world(), nullptr);
  if (ghost) {
    ghost->transform().position = object().WorldPosition();
    if (auto* look = ghost->GetComponent<CrankelGhost>()) look->Initialize(crankelType);
    crankelGhost = ghost;
    if (stage->cameraMovement) stage->cameraMovement->draggedObject = ghost;
  }
  // Undone by EndDrag, or by TransformWhenTimeIsUp if the mutation ends during the drag.
  stage->MakeCrankelsBeIgnoredByRaycast();
  stage->CloseTransfPanel();
  // The old selection is reset before this Crankel is selected.
  stage->ResetSelectedCrankel();
  CrankelSelected();
}

glm::vec3 Crankel::GetWorldPositionOnPlane(glm::vec2 screen, float z) const {
  const Camera* camera = Camera::Main(world());
  if (!camera) return glm::vec3(0, 0, z);
  // Touches count from the top of the screen, the camera from the bottom.
  const Ray ray = camera->ScreenPointToRay({screen.x, static_cast<float>(Screen::size().y) - screen.y});
  const float along = ray.direction.z;
  // From a camera at z -10 with a ray direction of 0.5 in z, the plane at 0 lies 20 along the ray.
  // A ray almost parallel to the plane would divide by nearly 0, so its origin is used.
  const float distance = std::fabs(along) < 1e-6f ? 0.0f : (z - ray.origin.z) / along;
  return ray.At(distance);
}

void Crankel::Drag(glm::vec2 screen, int touches) {
  SceneObject* ghost = crankelGhost.get();
  if (!ghost) return;
  // With more than one touch the ghost stays where it is.
  if (touches <= 1) {
    const glm::vec3 point = GetWorldPositionOnPlane(screen, 0);
    ghost->transform().position = {point.x, point.y, 0};
  }
  const House* house = TheHouse();
  if (!house) return;
  for (const Handle<Room>& room : house->rooms)
    if (room && room->nodeNumber != info.currentNode) room->HighlightRoom();
  const GameManager* stage = GameManager::Instance();
  // Comes after the loop, so the hovered room gets the swap highlight on top of the general one.
  if (Room::hovered && stage && stage->roomBeingHoveredNumber != nextNode)
    if (Room* hovered = house->RoomAtNode(stage->roomBeingHoveredNumber)) hovered->HighlightSwapRoom();
}

void Crankel::EndDrag() {
  if (!crankelGhost) return;
  crankelGhost->Destroy();
  crankelGhost = nullptr;
  GameManager* stage = GameManager::Instance();
  House* house = TheHouse();
  const bool transforming = State() == static_cast<int>(State::Transforming);
  // A drop counts when a room is hovered, the mutation is neither under way nor within dragMargin
  // of its end, and the node has a room.
  if (stage && house && Room::hovered && std::fabs(transformationDuration - transformationDurationTimer) > dragMargin &&
      !transforming && house->RoomAtNode(stage->roomBeingHoveredNumber)) {
    const int r = stage->roomBeingHoveredNumber;
    auto* occupant = dynamic_cast<Crankel*>(house->GetCrankelInRoom(r));
    // Dropping on its own room, on the room it already holds, or on a Crankel that is still
    // appearing changes nothing.
    if (occupant == this || r == nextNode ||
        (occupant && occupant->State() == static_cast<int>(State::JustTransformed))) {
      canBeDragged = true;
    } else {
      // Rooms are held by nextNode. Moving from 3 to 5, this Crankel sends the occupant of 5 to 3,
      // or gives 3 back when 5 is empty.
      if (occupant)
        occupant->SwapRoom(nextNode);
      else
        house->GiveBackRoom(nextNode);
      house->OccupyRoom(r, this);
      nextNode = r;
      canAttack = EvaluateRoom(r);
    }
  } else if (!transforming) {
    canBeDragged = true;
  }
  CrankelDeselected();
  if (stage) {
    if (stage->cameraMovement) stage->cameraMovement->draggedObject = nullptr;
    stage->MakeCrankelsBeSeenByRaycast();
  }
  TurnOffRoomHighlights();
}

// Takes the room and sets the goal at once; the walk itself begins when the state machine next
// asks WasMoved.
void Crankel::SwapRoom(int node) {
  if (House* house = TheHouse()) house->OccupyRoom(node, this);
  nextNode = node;
  canBeDragged = false;
  canAttack = EvaluateRoom(node);
}

// Walking.

bool Crankel::WasMoved() {
  // When the goal differs from the current node, this ends what the Crankel was doing, including
  // blindness and a shot that has not left, and sets up the first hop.
  if (info.currentNode == nextNode) return false;
  CheckAnimationSpeed(false);
  if (weapon) weapon->HideEffect(true);
  blind = false;
  SetStatus(Status::Sighted);
  GetIntermediateNode();
  SetStatus(Status::None);
  currentEnemy = nullptr;
  projectileShot = true;
  return true;
}

// Plans one hop towards nextNode. info.currentNode becomes the hop's end here, before the body has
// moved there.
void Crankel::GetIntermediateNode() {
  const House* house = TheHouse();
  if (!house) return;
  const int hop = house->FindNextNodePosition(info.currentNode, nextNode);
  auto flagsOf = [&](int node) {
    // A node number outside the house gives empty flags, so such a hop is treated as a plain one.
    const Node* at =
        node >= 0 && node < house->nodeCount() ? house->nodes[static_cast<std::size_t>(node)].get() : nullptr;
    return at ? at->nodeType : Flags<Node::NodeType>{};
  };
  const Flags<Node::NodeType> c = flagsOf(info.currentNode);
  const Flags<Node::NodeType> h = flagsOf(hop);
  using N = Node::NodeType;
  goingThroughPortal = c.Has(N::Portal) && h.Has(N::Portal);
  movingVertically = c.Has(N::VerticalMovement) && h.Has(N::VerticalMovement);
  // Must run before teleportIn is set anew, as it needs the value of the previous hop. Going from
  // one teleport node to a second and then to a plain one sets teleportIn for the first hop and
  // teleportOut for the next.
  if (teleportIn) teleportOut = c.Has(N::Teleport) && !h.Has(N::Teleport);
  teleportIn = c.Has(N::Teleport) && h.Has(N::Teleport);
  const Node* target =
      hop >= 0 && hop < house->nodeCount() ? house->nodes[static_cast<std::size_t>(hop)].get() : nullptr;
  if (target) {
    const glm::vec3 world = target->object().WorldPosition();
    const SceneObject* parent = object().parent();
    // transform().position is relative to the parent, so the node's world position is brought into
    // the parent's space.
    nextPosition = parent ? glm::vec3(glm::inverse(parent->WorldMatrix()) * glm::vec4(world, 1)) : world;
  }
  info.currentNode = hop;
}

// Advances the current hop by one frame and returns true when the last one is done. A normal hop
// is seen as arrived on the frame after the body reaches its end, since the test comes before the
// step; a portal hop jumps and arrives in the same frame.
bool Crankel::Move() {
  canTransform = false;
  glm::vec3& position = object().transform().position;
  bool arrived = Arrived(position, nextPosition);
  if (!arrived) {
    if (goingThroughPortal) {
      position = nextPosition;
      goingThroughPortal = false;
      arrived = true;
    } else {
      position = MoveTowards(position, nextPosition, speed * world().clock().delta());
    }
    FaceTo(false);
  }
  if (animController) animController->Climb(movingVertically && !arrived);
  if (teleportIn) {
    Animate(animController, AT::TeleportIn);
  } else if (teleportOut) {
    // Cleared at once, so the teleport-out animation is asked for a single time.
    teleportOut = false;
    Animate(animController, AT::TeleportOut);
  } else {
    Animate(animController, movingVertically ? AT::Stop : AT::Move);
  }
  if (!arrived) return false;
  // Compared after each hop, so a goal changed by SwapRoom during the walk is followed from the
  // next hop on.
  if (info.currentNode == nextNode) {
    canTransform = canBeDragged = true;
    movingVertically = false;
    if (animController) animController->Climb(false);
    // The level's modifiers may differ by node, so they are applied afresh here.
    CheckLevelModifiers();
    Animate(animController, AT::Stop);
    return true;
  }
  movingVertically = false;
  GetIntermediateNode();
  return false;
}

// Turns towards nextPosition: 1 for a goal at larger x, -1 for smaller, unchanged when x is equal.
// On the first frame a Crankel that took over a side of -1 must be mirrored although the side has
// not changed, because its parts still face the way of side 1.
void Crankel::FaceTo(bool first) {
  const int old = info.facingSide;
  const float x = object().transform().position.x;
  if (x < nextPosition.x) info.facingSide = 1;
  if (x > nextPosition.x) info.facingSide = -1;
  if (old != info.facingSide || (first && old != 1)) {
    ChangeFacingSide(bodyContainer.get(), false);
    if (weapon) ChangeFacingSide(&weapon->object(), false);
    // The ring is flipped in scale but keeps its place.
    ChangeFacingSide(transformationTimerContainer.get(), true);
  }
}

// Mirrors by negation, so a second call undoes the first; an offset of 0.3 becomes -0.3.
void Crankel::ChangeFacingSide(SceneObject* target, bool scaleOnly) {
  if (!target) return;
  target->transform().scale.x = -target->transform().scale.x;
  if (!scaleOnly) target->transform().position.x = -target->transform().position.x;
}

// The state machine.

void CrankelStateMachine::OnFirstFrame() {
  if (!crankel) crankel = GetComponent<Crankel>();
}

// Handles one state per call; a new state is acted on at the next call.
void CrankelStateMachine::Step() {
  Crankel* c = crankel.get();
  if (!c) return;
  // Shared by Searching, Attacking and Blind, so even a blind Crankel can walk or mutate. Walking
  // is asked first: a Crankel with a new goal and its time up walks there before it changes.
  // WasMoved also sets up the walk, so a true result must lead to Moving.
  auto fightOrLeave = [&](bool& decided) {
    decided = true;
    if (c->WasMoved()) {
      currentState = State::Moving;
    } else if (c->IsTransformationOver()) {
      c->TransformWhenTimeIsUp();
      currentState = State::Transforming;
    } else {
      decided = false;
    }
  };
  bool decided = false;
  switch (currentState) {
    case State::Searching:
      fightOrLeave(decided);
      if (decided) break;
      if (c->IsBlind() < 0)
        currentState = State::Blind;
      else if (c->SearchForNearbyEnemies())
        currentState = State::Attacking;
      break;
    case State::Moving:
      if (c->Move()) currentState = State::Searching;
      break;
    case State::Attacking:
      fightOrLeave(decided);
      if (decided) break;
      if (c->IsBlind() < 0)
        currentState = State::Blind;
      else if (c->Attack())
        currentState = State::Searching;
      break;
    case State::Transforming:
      if (c->Transform()) c->FinishTransformation();
      break;
    case State::Blind:
      fightOrLeave(decided);
      if (decided || c->blind) break;
      // The shot timer is put right before the stored state resumes, since Attacking would
      // otherwise go on with the interrupted shot.
      c->RecoverFromBlindness(c->blindPreviousState);
      currentState = static_cast<State>(c->blindPreviousState);
      break;
    case State::JustTransformed:
      if (c->JustTransformed()) {
        c->CheckAfterTransformation();
        currentState = State::Searching;
      }
      break;
  }
}

}  // namespace crankels
