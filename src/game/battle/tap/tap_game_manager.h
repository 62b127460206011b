#pragma once
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/core/event.h"
#include "engine/scene/layers.h"
#include "game/battle/stage/game_manager.h"

namespace crankels {

class Enemy;
class InGameTapCanvasHelper;

// The stage controller of the tap scenes, which play the story's tap levels and the tap-infinite mode. There are
// no Crankels and no stage currency: the player taps the visitors, one damage a tap, and has two timed power-ups,
// double damage and area damage, each working for its duration and then cooling down before its button can be
// pressed again. A level starts from the start panel's ready button, ends as won once every visitor is beaten
// and as lost when the house's health runs out; a won level moves the story's or the tap-infinite progress on.
class TapGameManager : public GameManager {
  CRANKELS_COMPONENT(TapGameManager)
 public:
  static TapGameManager* Instance() { return dynamic_cast<TapGameManager*>(GameManager::Instance()); }

  Handle<InGameTapCanvasHelper> tapCanvas;
  bool doubleDamageActive = false;
  bool aoeDamageActive = false;
  float doubleDamageDuration = 0;
  float aoeDamageDuration = 0;
  float doubleDamageCooldown = 0;
  float aoeDamageCooldown = 0;
  // The tap effect without a power-up, with double damage and with area damage; a tap shows one at most every
  // explosionCooldown seconds.
  TemplateRef explosionEffect;
  TemplateRef doubleDamageEffect;
  TemplateRef aoeEffect;
  float explosionCooldown = 0;
  float lastExplosionSpawnTime = -10000;
  // Area damage reaches the visitors on these layers within a capsule of this depth and radius about the tap.
  std::vector<std::string> enemyLayer;
  float tapZrange = 0;
  float tapAreaRadius = 0;
  // Shown while each power-up works.
  Handle<SceneObject> powerUpDobleDmgEffect;
  Handle<SceneObject> powerUpAreaDmgEffect;

  // The damage of a tap on a visitor: 2 with double damage, else 1; with area damage 1 to every other visitor
  // in the capsule about it. Only while the level runs.
  void TapEnemy(Enemy& enemy);
  void ActivateDoubleDamage();
  void ActivateAOEDamage();
  // Places the tap effect at the point, unless one was placed less than explosionCooldown ago.
  void GenerateTapExplosionEffect(const glm::vec3& point);
  bool doubleDamageRunning() const { return doubleDamageRoutine_ != 0; }
  bool aoeDamageRunning() const { return aoeDamageRoutine_ != 0; }

  void InitialUI() override;
  void StartLevel() override;
  void AdvanceToNextLevel() override;
  void SetUpNextLevel() override;
  void RetryLevel() override;
  void PauseGame() override;
  void Continue() override;
  void SetUpGame(bool retry) override;
  void StartGame() override;
  void LoseGame() override;
  void WinGame() override;
  void SetInfiniteState() override;
  void FinishGame(Color color, bool win) override;
  void DeactivateControls() override;
  void AddKill(int currencyValue) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  // One power-up's state: its flag, duration, cooldown, effect object and its button's parts.
  struct PowerUp;
  PowerUp DoubleDamage();
  PowerUp AreaDamage();
  void Activate(const PowerUp& powerUp);
  Routine DoubleDamageCooldown(int token);
  Routine AOEDamageCooldown(int token);
  Routine PowerUpRoutine(PowerUp powerUp, int token);
  void StopPowerUps();
  void Load(const std::string& scene);

  // The running power-up routines' tokens (0: none); a set-up forgets them, which ends them.
  int doubleDamageRoutine_ = 0;
  int aoeDamageRoutine_ = 0;
  int nextToken_ = 0;
  Subscription enemyTaps_;

  BOOST_DESCRIBE_CLASS(TapGameManager, (GameManager),
                       (tapCanvas, doubleDamageDuration, aoeDamageDuration, doubleDamageCooldown, aoeDamageCooldown,
                        explosionEffect, doubleDamageEffect, aoeEffect, explosionCooldown, enemyLayer, tapZrange,
                        tapAreaRadius, powerUpDobleDmgEffect, powerUpAreaDmgEffect, ActivateDoubleDamage,
                        ActivateAOEDamage),
                       (), ())
};

}  // namespace crankels
