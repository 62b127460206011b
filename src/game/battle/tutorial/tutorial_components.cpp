/*
 * Binds the tutorial's component classes to string names in the registry it is given; the strings
 * are separate from the C++ names, so renaming a class in code does not by itself change the name
 * it is registered under.
 */
#include "game/battle/tutorial/tutorial_components.h"

#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/stage_helpers.h"
#include "game/battle/house/physical_house.h"
#include "game/battle/tutorial/gesture_hints.h"
#include "game/battle/tutorial/tutorial_flow.h"
#include "game/battle/tutorial/tutorial_manager.h"
#include "game/battle/tutorial/tutorial_ui_highlight.h"

namespace crankels {

void RegisterTutorialComponents(ComponentTypes& types) {
  types.Register<TutorialManager>("TutorialManager");
  types.Register<TutorialFlow>("TutorialFlow");
  types.Register<TutorialUIHighlight>("TutorialUIHighlight");
  types.Register<TutorialDragHint>("TutorialDragHint");
  types.Register<TutorialPinchHint>("TutorialPinchHint");
}

}  // namespace crankels
