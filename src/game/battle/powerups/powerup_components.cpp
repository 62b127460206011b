/*
 * Connects the names of power-up components to their C++ classes. The single function hands the
 * registry one class after another, covering the power-ups themselves, their projectiles and
 * effect, the panel with its knobs, the massive weapon and the input manager.
 */
#include "game/battle/powerups/powerup_components.h"

#include "engine/content/component_types.h"
#include "game/battle/powerups/input_pc_manager.h"
#include "game/battle/powerups/massive_weapon.h"
#include "game/battle/powerups/power_up_panel.h"
#include "game/battle/powerups/power_up_projectiles.h"
#include "game/battle/powerups/power_ups.h"

namespace crankels {

// Each name is spelled exactly like its class. PowerUp and RoomPowerUp are left out: they are
// shared bases, and RoomPowerUp has pure virtual methods, so no object of it can be made.
void RegisterPowerUpComponents(ComponentTypes& types) {
  types.Register<PutOutFire>("PutOutFire");
  types.Register<ClearSmoke>("ClearSmoke");
  types.Register<MeltFrozenWall>("MeltFrozenWall");
  types.Register<IncreaseCrankelAttackSpeed>("IncreaseCrankelAttackSpeed");
  types.Register<PowerUpProjectileLauncher>("PowerUpProjectileLauncher");
  types.Register<FixRoom>("FixRoom");
  types.Register<ShieldRoom>("ShieldRoom");
  types.Register<IncreaseCrankelTransformation>("IncreaseCrankelTransformation");
  types.Register<RevertCrankel>("RevertCrankel");
  types.Register<CloneCrankel>("CloneCrankel");
  types.Register<TransformToCrankel>("TransformToCrankel");
  types.Register<PowerUpMissile>("PowerUpMissile");
  types.Register<SlowASMov>("SlowASMov");
  types.Register<PowerUpEffect>("PowerUpEffect");
  types.Register<PowerUpPanel>("PowerUpPanel");
  types.Register<PowerUpKnob>("PowerUpKnob");
  types.Register<MassiveWeapon>("MassiveWeapon");
  types.Register<InputPCManager>("InputPCManager");
}

}  // namespace crankels
