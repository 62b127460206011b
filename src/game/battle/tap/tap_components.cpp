#include "game/battle/tap/tap_components.h"

// The controller's and the display's references name these types, which reading them needs whole.
#include "game/battle/display/display_companions.h"
#include "game/battle/display/stage_helpers.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/house/physical_house.h"
#include "game/battle/stage/camera_movement.h"
#include "game/battle/stage/object_pooler.h"
#include "game/battle/tap/in_game_tap_canvas_helper.h"
#include "game/battle/tap/tap_game_manager.h"

namespace crankels {

void RegisterTapComponents(ComponentTypes& types) {
  types.Register<TapGameManager>("TapGameManager");
  types.Register<InGameTapCanvasHelper>("InGameTapCanvasHelper");
}

}  // namespace crankels
