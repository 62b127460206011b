/*
 * Registers the four card components and the two selection managers with the component table, each
 * under a string equal to its class name; renaming a class does not change the string, which must
 * be edited separately.
 */
#include "game/battle/selection/selection_components.h"

#include "engine/content/component_types.h"
#include "game/battle/selection/char_select_manager.h"
#include "game/battle/selection/power_up_select_manager.h"
#include "game/battle/selection/selection_cards.h"

namespace crankels {

void RegisterSelectionComponents(ComponentTypes& types) {
  types.Register<CrankelPick>("CrankelPick");
  types.Register<CrankelSlot>("CrankelSlot");
  types.Register<PowerUpPick>("PowerUpPick");
  types.Register<PowerUpSlot>("PowerUpSlot");
  types.Register<CharSelectManager>("CharSelectManager");
  types.Register<PowerUpSelectManager>("PowerUpSelectManager");
}

}  // namespace crankels
