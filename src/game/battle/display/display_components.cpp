#include "game/battle/display/display_components.h"

#include "game/battle/display/display_companions.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/stage_helpers.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/stage/object_pooler.h"

namespace crankels {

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
}

}  // namespace crankels
