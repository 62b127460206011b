/*
 * Runs a one-shot area blast. TurnOn starts two independent routines: Blast shows the effect,
 * plays the sound and calls Activate partway through, while ShakeLater shakes the camera on its
 * own delay. `blasting_` makes further TurnOn calls do nothing until Blast has finished.
 */
#include "game/battle/powerups/massive_weapon.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/house/house_enemy.h"
#include "game/battle/powerups/power_up_seams.h"
#include "game/battle/stage/camera_movement.h"
#include "game/battle/stage/game_manager.h"
#include "game/shell/audio_manager.h"

namespace crankels {

void MassiveWeapon::OnCreate() {
  blasting_ = false;
  if (SceneObject* effect = visualEffect.get()) effect->SetActive(false);
}

void MassiveWeapon::TurnOn() {
  if (blasting_) return;
  blasting_ = true;
  StartRoutine(Blast());
  StartRoutine(ShakeLater());
}

Routine MassiveWeapon::Blast() {
  const float length = std::max(0.0f, visualEffectLength);
  // `waitBeforeImpact` is a share of the effect's length, unlike `waitBeforeShake`, which is in
  // seconds. A length of 2 and a share of 0.25 put the impact at 0.5 s and leave 1.5 s after it.
  const float share = std::clamp(waitBeforeImpact, 0.0f, 1.0f);
  if (SceneObject* effect = visualEffect.get()) effect->SetActive(true);
  if (AudioManager* audio = AudioManager::Instance(); audio && !sound.empty())
    audio->AddAudioClip(sound, AudioManager::Prio::High);
  co_await Seconds(share * length);
  GameManager* stage = GameManager::Instance();
  // Set before Activate so that the block already holds while the damage is dealt.
  if (stage) stage->blockCurrency = true;
  Activate();
  co_await Seconds((1 - share) * length);
  // The stage is fetched again because it may have changed or gone during the wait.
  if (GameManager* now = GameManager::Instance()) now->blockCurrency = false;
  if (SceneObject* effect = visualEffect.get()) effect->SetActive(false);
  blasting_ = false;
}

Routine MassiveWeapon::ShakeLater() {
  co_await Seconds(waitBeforeShake);
  if (const GameManager* stage = GameManager::Instance())
    if (CameraMovement* camera = stage->cameraMovement.get()) camera->Shake();
}

void MassiveWeapon::Activate() {
  for (Collider* hit :
       Physics::Of(world()).OverlapSphere(object().WorldPosition(), radius, enemyLayer, Triggers::Include)) {
    // The collider may sit on a child of the enemy's object.
    HouseEnemy* enemy = hit->object().GetComponentInParent<HouseEnemy>();
    if (!enemy) continue;
    PowerUpEnemy* seam = FindOn<PowerUpEnemy>(enemy->object());
    // Enemies already dead are passed over; one without a PowerUpEnemy still takes the damage but
    // no stun.
    if (seam && seam->CheckIfDead()) continue;
    enemy->TakeDamage(damage, WeaponType::Normal, 0);
    if (seam) seam->GetStunned(stunDuration);
  }
}

}  // namespace crankels
