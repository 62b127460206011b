#pragma once
#include <boost/describe.hpp>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/core/event.h"
#include "engine/ui/pointer.h"
#include "game/battle/enemies/filling_bar.h"
#include "game/battle/enemies/sprite_sorter.h"
#include "game/battle/house/character_modifier.h"
#include "game/battle/powerups/power_up_seams.h"
#include "game/battle/spawn/targetable.h"
#include "game/data/crankel_type_id.h"

namespace crankels {

class AttackMode;
class EnemyAnimController;
class EnemyStateMachine;
class HouseCrankel;
class ParticleSystem;
class Room;

// A visitor in a stage. The spawner makes it from its type's template and sets up its walk; its state machine
// then steps it every frame: it walks its lane's baked path toward its room, stops once its x is within its attack
// mode's range of the room's edge point and attacks the room, on the attack clip's timing, until it is beaten,
// stunned or scared. Hits only lower its health: the state machine notices the death on its next step, pays the
// kill to the stage and removes the enemy. Slows, hastes, stuns, fears and damage over time run as routines of
// the enemy and end with it. A tap on it (its collider) shows its weaknesses.
class Enemy : public Targetable, public PointerHandler, public PowerUpEnemy {
  CRANKELS_COMPONENT(Enemy)
 public:
  static constexpr float DEAD_TOLERANCE = 0.0001f;
  static constexpr float MOV_SPEED_NORMALIZER = 0.01f;
  // How long a fear holds the enemy in place, shocked, before it turns to walk away.
  static constexpr float FEAR_SHOCK_SECONDS = 0.25f;

  enum class Direction : std::int32_t { Negative = -1, Positive = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(Direction, Negative, Positive)

  // Where on its lane the enemy is; the ice cart's cubes copy it to slide along the same lane.
  struct Movement {
    Direction direction = Direction::Positive;
    glm::vec3 offset{0.0f};
    Handle<BezierSpline> spline;
    float progress = 0;
  };

  // One running damage-over-time stack; at most one per damage type.
  struct Overtime {
    float duration = 0;
    float damage = 0;
    DamageIndicator damageIndicator = DamageIndicator::None;
    WeaponType weaponType = WeaponType::Normal;
  };

  // A stun (seconds left, the state to return to), a fear (seconds left, 0 while shocked and 1 while walking
  // away) or the Crankel hit count (hits in a row by one Crankel type, seconds before it wears off).
  struct CrowdControl {
    float duration = 0;
    float value = 0;
  };

  // Raised when the enemy is tapped during a story or endless level, after the stage display's enemy panel has
  // been filled with its weaknesses and shown.
  static inline Event<Enemy&> Tapped;
  // Raised when the enemy is tapped during a tap level, for the tap game's controller to deal the tap's damage.
  static inline Event<Enemy&> TappedInTapGame;

  int enemyFacingSide = 1;
  Movement movement;
  float attackTimer = 0;
  bool damageDone = true;
  std::list<Overtime> overtimeStacks;
  CharacterModifier movSpeed;
  CharacterModifier attackSpeed;
  std::optional<CrowdControl> stunApplied;
  std::optional<CrowdControl> fearApplied;
  CrankelTypeID lastCrankelTypeAttack = CrankelTypeID::Laser;
  Handle<HouseCrankel> lastCrankelHit;
  CrowdControl timesHitByCrankel;

  float health = 10;
  float speed = 5;
  int currencyValue = 1;
  float maxHealth = 0;
  std::vector<WeaponType> weaknesses;
  std::vector<WeaponType> strengths;
  bool immuneToStun = false;
  bool immuneToFear = false;
  int animCompletionBeforeDamage = 50;
  bool persistentAttacks = false;
  // The attack clip, by name in the animation driver's rig; its length is the base attack time.
  std::string attackAnimation = "Attack";
  bool dontInterruptAttackAnimationOnStun = false;
  float attackAnimMinLength = 0;
  std::vector<std::string> deadSounds;
  std::vector<std::string> takeDmgSounds;
  Handle<SceneObject> bodyContainer;
  Handle<AttackMode> attackMode;
  Handle<EnemyAnimController> animController;
  Handle<FillingBar> healthBar;
  Handle<EnemyStateMachine> stateMachine;
  // Keeps its parts together in depth; sorted where it is placed.
  Handle<SpriteSorter> spriteSorter;
  bool runningAttackAnimation = false;
  Handle<ParticleSystem> stunParticles;
  Handle<ParticleSystem> attackSpeedUpParticles;
  Handle<ParticleSystem> attackSpeedDownParticles;
  TemplateRef deathEffect;

  // The spawner's seam.
  void TakeDamage(float value, WeaponType type, float damageOvertimeDuration) override;
  void SetUpMovement(bool goingRight, BezierSpline* spline, const glm::vec3& offset) override;
  void MoveAhead(float progress) override;
  Tunables LevelTunables() override;
  void OnPlaced(const glm::vec3& sortReference) override;

  // The virtual operations that an ice wall replaces or silences.
  virtual void Attack();
  virtual void ReceivingDamageIndicator(DamageIndicator indicator);
  void ReduceMovementSpeed(float percent, float seconds) override;
  void GetStunned(float seconds) override;
  void GetScared(float seconds) override;
  void ReduceAttackSpeed(float percent, float seconds) override;
  virtual void IncreaseAttackSpeed(float percent, float seconds);

  bool CheckIfDead() const override;
  Walk CurrentWalk() const override;
  float CheckDamageModifiers(WeaponType type, float value) const;
  // A Crankel weapon's hit: the count of hits in a row by its type, renewed for `seconds`, and the kill credit. A
  // hit whose Crankel is gone counts for the type of the last one and leaves no one to credit.
  void HitByCrankel(HouseCrankel* crankel, float seconds) override;
  void ConsumeStacks(CrowdControl& stacks);
  void ConsumeStacks() override { ConsumeStacks(timesHitByCrankel); }
  float AttackRange() const override;
  int TimesHitByCrankel() const override { return static_cast<int>(timesHitByCrankel.value); }
  bool IsWeakTo(WeaponType type) const override;
  void OnClicked();
  std::uint32_t pointerEvents() const override { return kPointerClick; }
  void OnPointerClick(const PointerEvent&) override { OnClicked(); }
  void EnablePersistentAttacks();
  void StopPersistentAttacks();
  void DealDamage(Room* room);
  bool WasStunned() const;
  bool WasScared() const;

  // The state machine's steps.
  bool Move();
  int Stunned();
  void RecoverFromStun(int state);
  bool Scared();
  void Die();

  Room* room() const;
  float rateOfFire() const;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  // The path point and direction of a progress, with no interpolation between baked points.
  glm::vec3 PathPoint(float progress) const;
  // Places the enemy at a progress of its lane and turns it along the lane there, reading the baked path once.
  void WalkTo(const BezierSpline& spline, float progress);
  void CheckAnimationSpeed(bool attacking);
  void ChangeFacingSide(SceneObject* part) const;
  void PlaySoundOf(const std::vector<std::string>& sounds, int priority) const;
  void StartOvertime(WeaponType type);
  Overtime* FindStack(WeaponType type);

 private:
  Routine OvertimeTicks(WeaponType type);
  Routine WearOffHits();
  Routine FearShock();
  Routine MovementModifier();
  Routine AttackSpeedModifier();
  void TurnAround();
  float ClipLength() const;

  BOOST_DESCRIBE_CLASS(Enemy, (),
                       (health, speed, currencyValue, weaknesses, strengths, immuneToStun, immuneToFear,
                        animCompletionBeforeDamage, persistentAttacks, attackAnimation,
                        dontInterruptAttackAnimationOnStun, deadSounds, takeDmgSounds, bodyContainer, attackMode,
                        animController, healthBar, stateMachine, spriteSorter, stunParticles, attackSpeedUpParticles,
                        attackSpeedDownParticles, deathEffect, OnClicked, EnablePersistentAttacks,
                        StopPersistentAttacks),
                       (), ())
};

// Drives an enemy through its states once a frame: Moving, Attacking, Stunned, Scared and Dying. A step that
// decides a change only writes the new state; that state's behaviour runs from the next frame on.
class EnemyStateMachine : public Component {
  CRANKELS_COMPONENT(EnemyStateMachine)
 public:
  enum class State : std::int32_t { Moving = 0, Attacking = 1, Stunned = 2, Scared = 3, Dying = 4 };
  BOOST_DESCRIBE_NESTED_ENUM(State, Moving, Attacking, Stunned, Scared, Dying)

  State currentState = State::Moving;
  Handle<Enemy> enemy;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(EnemyStateMachine, (), (), (), ())
};

}  // namespace crankels
