/*
 * Supplies the current localization manager as the look-up for an error's text, or gives the empty
 * text when there is none.
 */
#include "game/shell/error_ids.h"

#include "game/shell/localization_manager.h"

namespace crankels::ErrorSystem {

std::string GetErrorLocalization(ErrorIds id) {
  const LocalizationManager* localization = LocalizationManager::Instance();
  if (!localization) return {};
  return GetErrorLocalization(id, [localization](std::string_view key) { return localization->GetTranslation(key); });
}

}  // namespace crankels::ErrorSystem
