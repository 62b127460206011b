/*
 * Ties the concrete component classes of the film and the credits to the names they are registered
 * under.
 */
#include "game/film/film_components.h"

#include "engine/content/component_types.h"
#include "game/film/cinematic_manager.h"
#include "game/film/credit_line_instance.h"
#include "game/film/credits.h"
#include "game/film/credits_manager.h"

namespace crankels {

void RegisterFilmComponents(ComponentTypes& types) {
  types.Register<CinematicManager>("CinematicManager");
  types.Register<Credits>("Credits");
  types.Register<CreditsManager>("CreditsManager");
  // Six line classes serve the nine kinds of credit, because some kinds differ only in their
  // templates. CreditLineInstance and CreditLineText are left out: they do not implement
  // SetVisual, so no object of them can be made.
  types.Register<CreditLineInstanceTitle>("CreditLineInstanceTitle");
  types.Register<CreditLineInstanceSingleColumn>("CreditLineInstanceSingleColumn");
  types.Register<CreditLineInstanceTwoColumns>("CreditLineInstanceTwoColumns");
  types.Register<CreditLineInstanceImage>("CreditLineInstanceImage");
  types.Register<CreditLineInstanceTwoImages>("CreditLineInstanceTwoImages");
  types.Register<CreditLineInstanceSpace>("CreditLineInstanceSpace");
}

}  // namespace crankels
