/*
 * Ties the stage's component types to the names they are registered under, and passes the same
 * registry on to the display's own registration. The names are plain strings equal to the class
 * names, so renaming a class doesn't change its registered name; the two have to be changed
 * together.
 */
#include "game/battle/stage/stage_components.h"

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/battle/display/display_components.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/stage_helpers.h"
#include "game/battle/house/physical_house.h"
#include "game/battle/stage/camera_helpers.h"
#include "game/battle/stage/camera_movement.h"
#include "game/battle/stage/camera_particle_effects.h"
#include "game/battle/stage/drawn_sprite.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/battle/stage/lift_off.h"
#include "game/battle/stage/object_pooler.h"

namespace crankels {

void RegisterStageComponents(ComponentTypes& types) {
  // The stage's world pictures: a camera and sprite renderers, configured by the stage's own components.
  types.Register<Camera>("Camera");
  types.Register<SpriteRenderer>("SpriteRenderer");
  types.Register<DrawnSprite>("DrawnSprite");
  types.Register<CameraMovement>("CameraMovement");
  types.Register<CameraParticleEffects>("CameraParticleEffects");
  types.Register<ParallaxOffset>("ParallaxOffset");
  types.Register<CameraFocus>("CameraFocus");
  types.Register<GameManager>("GameManager");
  types.Register<InGameLevelManager>("InGameLevelManager");
  types.Register<ObjectPooler>("ObjectPooler");
  types.Register<LiftOff>("LiftOff");
  // The display components come in through this call, so a caller that registers the stage needs
  // no separate call for them.
  RegisterDisplayComponents(types);
}

}  // namespace crankels
