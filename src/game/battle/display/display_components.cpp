/*
 * Enters the component classes of the stage display and its effects in the type table it is given,
 * pairing each class with a text name.
 */
#include "game/battle/display/display_components.h"

#include "game/battle/display/display_companions.h"
#include "game/battle/display/effects.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/stage_helpers.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/stage/object_pooler.h"

namespace crankels {

// The names are plain strings that match the class names today. Renaming a class in code does not
// change its registered name, so content that uses the old name depends on the string staying the
// same.
void RegisterDisplayComponents(ComponentTypes& types) {
  types.Register<InGameCanvasHelper>("InGameCanvasHelper");
  types.Register<TransfPanel>("TransfPanel");
  types.Register<TransfCard>("TransfCard");
  types.Register<InteractivePanels>("InteractivePanels");
  types.Register<EnemyOnTap>("EnemyOnTap");
  types.Register<TipsContainer>("TipsContainer");
  types.Register<SlicedBarFill>("SlicedBarFill");
  types.Register<HouseMaterialsColorSetter>("HouseMaterialsColorSetter");
  types.Register<StageChecker>("StageChecker");
  types.Register<ScenarioSFXHelper>("ScenarioSFXHelper");
  types.Register<GalleryAnimatorHelper>("GalleryAnimatorHelper");
  // The stage's particles: bursts of the effects, and the drops that splat where they land.
  types.Register<ParticleSystem>("ParticleSystem");
  // Explosion, SelfDestruct and SelfDisable hold handles to a ParticleSystem, which is why that
  // engine type is entered along with them.
  types.Register<Explosion>("Explosion");
  types.Register<IceFloorEffect>("IceFloorEffect");
  // These two work as a pair: the collision side looks for the spawns component on the object that
  // was hit and ignores objects without it.
  types.Register<MucusParticlesCollision>("MucusParticlesCollision");
  types.Register<MucusParticlesSpawns>("MucusParticlesSpawns");
  types.Register<SelfDestruct>("SelfDestruct");
  types.Register<SelfDisable>("SelfDisable");
  types.Register<SpriteAnimator>("SpriteAnimator");
  types.Register<FillImageEdgeDetector>("FillImageEdgeDetector");
  types.Register<ImageColorUpdater>("ImageColorUpdater");
  types.Register<ParticlesColorUpdater>("ParticlesColorUpdater");
  types.Register<ParticlesFollowShape>("ParticlesFollowShape");
}

}  // namespace crankels
