#pragma once
#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "game/data/level_modifier.h"
#include "game/data/weapon_type.h"

namespace crankels {

class Crankel;
class HouseCrankel;
class HouseEnemy;
class Room;

// A Crankel's weapon, on a child object of the Crankel. The Crankel's shot timing calls Shoot at the firing
// point of its shoot clip; every hit of the weapon or of its projectiles goes through DamageEnemy: the damage
// with the weapon's type, the hit counted for the Crankel that fired (stacks and kill credit), and the crowd
// control every `onHitStacks`-th hit.
class Weapon : public Component {
 public:
  float range = 9;
  float damage = 5;
  float rateOfFire = 0.8f;
  float damageOvertimeDuration = 0;
  int onHitStacks = 0;
  float timeBeforeStacksWearOff = 0;
  Handle<Crankel> relatedCrankel;
  float slow = 0;
  float slowDuration = 0;
  float stunDuration = 0;
  float fearDuration = 0;
  float attackSpeedSlow = 0;
  float attackSpeedSlowDuration = 0;
  // The layers of the enemies it targets and hits, by name.
  std::vector<std::string> enemyLayers;
  LayerMask enemyLayerMask = 0;
  WeaponType weaponType = WeaponType::Normal;
  bool ignoreEnemyWalls = false;
  std::vector<std::string> audioClips;

  Handle<HouseEnemy> currentEnemy;
  glm::vec3 lastKnownEnemyPosition{0.0f};
  LevelModifier::GeneralAttackModifier originalValues;
  bool damaging = false;

  bool IsDamaging() const { return damaging; }
  // Fires at the target (none when it was destroyed after the shot began).
  virtual void Shoot(HouseEnemy* target) = 0;
  // One hit, credited to the weapon's Crankel.
  void DamageEnemy(HouseEnemy* enemy) { Hit(enemy, 1.0f); }
  // One hit with the damage multiplied.
  void Hit(HouseEnemy* enemy, float damageMultiplier) const;
  // One hit with this weapon's numbers credited to a given Crankel (none: no credit); reaches only the enemy, so
  // a shot whose weapon is gone still lands with its numbers.
  virtual void HitWith(HouseEnemy* enemy, HouseCrankel* credited, float damageMultiplier, float stunMultiplier) const;
  // Counts a hit on the enemy's counter without damage.
  void HitEnemy(HouseEnemy* enemy) const;
  virtual void ShowEffect() {}
  virtual void HideEffect(bool forcedToStop) { (void)forcedToStop; }
  void SetCurrentEnemy(HouseEnemy* enemy);
  void SetOriginalValues();
  void SetCrankel(Crankel* crankel);
  bool OnLayers(const SceneObject& target) const;
  // The room its Crankel stands in or walks to, or none on a connector.
  Room* CrankelRoom() const;
  // -1 while the weapon is mirrored to face left.
  float Facing() const;
  void PlayShotSound() const;
  // A copy of an effect from the special-effects pool at a point, activated; none without a pool or template.
  SceneObject* SpawnEffect(const TemplateRef& effect, const glm::vec3& at, float facing) const;

 protected:
  void OnCreate() override;

 private:
  BOOST_DESCRIBE_CLASS(Weapon, (),
                       (range, damage, rateOfFire, damageOvertimeDuration, onHitStacks, timeBeforeStacksWearOff, slow,
                        slowDuration, stunDuration, fearDuration, attackSpeedSlow, attackSpeedSlowDuration, enemyLayers,
                        weaponType, ignoreEnemyWalls, audioClips),
                       (), ())
};

// Hits at once and draws a bent bolt to the target.
class ElectricGun : public Weapon {
  CRANKELS_COMPONENT(ElectricGun)
 public:
  struct GenerationsThreshold {
    float threshold = 0;
    int generations = 1;
    BOOST_DESCRIBE_CLASS(GenerationsThreshold, (), (threshold, generations), (), ())
  };

  TemplateRef particlesEffect;
  TemplateRef boltTemplate;
  float scaleMultiplier = 1;
  float boltSize = 1;
  std::vector<GenerationsThreshold> generationsThresholds;

  void Shoot(HouseEnemy* target) override;
  void ShowEffect() override;
  // The points of a bolt from the weapon to the end point, bent sideways in x-y.
  std::vector<glm::vec3> BoltPoints(const glm::vec3& from, const glm::vec3& to);
  int GenerationsFor(float distance) const;
  void CreateBolt(const glm::vec3& end);

 private:
  BOOST_DESCRIBE_CLASS(ElectricGun, (Weapon),
                       (particlesEffect, boltTemplate, scaleMultiplier, boltSize, generationsThresholds), (), ())
};

// Flames for a second, then a burn of everything in a box in front of the room.
class FlameThrower : public Weapon {
  CRANKELS_COMPONENT(FlameThrower)
 public:
  static constexpr float flameSeconds = 1.0f;
  static constexpr float reachUpAndDown = 4.0f;

  TemplateRef effect;
  float zRange = 1;
  float iceWallMultiplier = 1;

  void Shoot(HouseEnemy* target) override;
  void DamageNearbyEnemies(const glm::vec3& edge);

 private:
  Routine DisplayFlames(glm::vec3 edge);
  BOOST_DESCRIBE_CLASS(FlameThrower, (Weapon), (effect, zRange, iceWallMultiplier), (), ())
};

// A beam down the whole lane: the stage's ice floor slides out along the room's lane, then every enemy of the lane
// is hit.
class IceBeam : public Weapon {
  CRANKELS_COMPONENT(IceBeam)
 public:
  TemplateRef beamEffectTemplate;
  float iceMultiplier = 1;
  float damageDelay = 0.2f;
  float iceDelay = 0.2f;

  void Shoot(HouseEnemy* target) override;
  void DamageEnemies(int roomId);

 private:
  Routine DisplayEffect();
  BOOST_DESCRIBE_CLASS(IceBeam, (Weapon), (beamEffectTemplate, iceMultiplier, damageDelay, iceDelay), (), ())
};

class Projectile;

// Launches a pooled projectile at the aim point.
class ProjectileLauncher : public Weapon {
  CRANKELS_COMPONENT(ProjectileLauncher)
 public:
  TemplateRef projectileTemplate;
  float projectileSpeed = 10;
  bool exponentialSpeed = false;

  void Shoot(HouseEnemy* target) override;
  float ExponentialSpeed() const;

 private:
  BOOST_DESCRIBE_CLASS(ProjectileLauncher, (Weapon), (projectileTemplate, projectileSpeed, exponentialSpeed), (), ())
};

// A launcher whose hits only damage: no stacks, no crowd control, no kill credit.
class ProjectileLauncherVariant : public ProjectileLauncher {
  CRANKELS_COMPONENT(ProjectileLauncherVariant)
 public:
  void HitWith(HouseEnemy* enemy, HouseCrankel* credited, float damageMultiplier, float stunMultiplier) const override;

 private:
  BOOST_DESCRIBE_CLASS(ProjectileLauncherVariant, (ProjectileLauncher), (), (), ())
};

// Stamps the floor: the enemies near the room when it stamps are hit after a delay, harder at the epicentre.
class WaveImpact : public Weapon {
  CRANKELS_COMPONENT(WaveImpact)
 public:
  TemplateRef wave;
  float epicenterDamageMultiplier = 1.5f;
  float epicenterRange = 3;
  float impactDelay = 0.2f;
  float effectDelay = 0.1f;
  float wallMultiplier = 1;

  void Shoot(HouseEnemy* target) override;
  void ShowEffect() override;

 private:
  Routine DamageAfterImpact(std::vector<Handle<HouseEnemy>> enemies, float edgeX);
  Routine Effects();
  BOOST_DESCRIBE_CLASS(WaveImpact, (Weapon),
                       (wave, epicenterDamageMultiplier, epicenterRange, impactDelay, effectDelay, wallMultiplier), (),
                       ())
};

}  // namespace crankels
