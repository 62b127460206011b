/*
 * Ties the component classes of the Crankels, their weapons, shots and display helpers to the
 * names they are registered under. It also offers two methods as named operations, so that
 * animation clips can call them.
 */
#include "game/battle/crankels/crankels_components.h"

#include "engine/animation/operations.h"
#include "game/battle/crankels/anim_controllers.h"
#include "game/battle/crankels/crankel.h"
#include "game/battle/crankels/crankel_status.h"
#include "game/battle/crankels/material_effects.h"
#include "game/battle/crankels/projectiles.h"
#include "game/battle/crankels/stage_helpers.h"
#include "game/battle/crankels/weapons.h"

namespace crankels {

void RegisterCrankelComponents(ComponentTypes& types) {
  // The name is a separate string, so renaming a class leaves its registered name alone until the
  // string is changed too.
  types.Register<Crankel>("Crankel");
  // The two search variants need entries of their own beside Crankel, because each overrides how a
  // target is found.
  types.Register<CrankelAllLaneSearch>("CrankelAllLaneSearch");
  types.Register<CrankelReverseSearch>("CrankelReverseSearch");
  types.Register<CrankelStateMachine>("CrankelStateMachine");
  types.Register<CrankelStatus>("CrankelStatus");
  types.Register<OverrideMaterial>("OverrideMaterial");
  types.Register<SelectedCharacter>("SelectedCharacter");
  types.Register<CrankelMutationEffect>("CrankelMutationEffect");
  types.Register<BodyVisibility>("BodyVisibility");
  types.Register<SingleAnimController>("SingleAnimController");
  types.Register<MultiAnimController>("MultiAnimController");
  types.Register<MultiAnimVariantController>("MultiAnimVariantController");
  types.Register<MultiAnimVariantHelper>("MultiAnimVariantHelper");
  types.Register<ElectricGun>("ElectricGun");
  types.Register<FlameThrower>("FlameThrower");
  types.Register<IceBeam>("IceBeam");
  // Shots and launchers are registered as concrete types; the shared bases Projectile and
  // ArcProjectile have no entry here.
  types.Register<ProjectileLauncher>("ProjectileLauncher");
  types.Register<ProjectileLauncherVariant>("ProjectileLauncherVariant");
  types.Register<WaveImpact>("WaveImpact");
  types.Register<Laser>("Laser");
  types.Register<CatLaser>("CatLaser");
  types.Register<Diaper>("Diaper");
  types.Register<GolfBall>("GolfBall");
  types.Register<Grenade>("Grenade");
  types.Register<Teeth>("Teeth");
  types.Register<RadialSpriteFiller>("RadialSpriteFiller");
  types.Register<CrankelGhost>("CrankelGhost");
  types.Register<PointerRelay>("PointerRelay");
  types.Register<RoomMarker>("RoomMarker");
  // What clips of the Crankels and their shots call.
  Operations::Offer("DoneCharging", &Laser::DoneCharging);
  // The clip must use exactly this name. DoneCharging above has a second caller, the laser's own
  // charge timer, so a charge ends by whichever comes first.
  Operations::Offer("StartTrigger", &MultiAnimVariantHelper::StartTrigger);
}

}  // namespace crankels
