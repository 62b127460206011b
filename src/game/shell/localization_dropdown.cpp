/*
 * Copies the drop-down's options, overwrites those that have a key with translations and hands the
 * list back, on enabling and at each language event until disabled.
 */
#include "game/shell/localization_dropdown.h"

#include <algorithm>

#include "game/shell/localization_manager.h"

namespace crankels {

void LocalizationDropdown::Localize() {
  LocalizationManager* texts = LocalizationManager::Instance();
  Dropdown* list = dropdown.get();
  if (!texts || !list) return;
  std::vector<std::string> options = list->options;
  const std::size_t count = std::min(options.size(), keys.size());
  for (std::size_t i = 0; i < count; ++i) options[i] = texts->GetTranslation(keys[i]);
  list->SetOptions(std::move(options));  // shows the selected option in the caption
}

void LocalizationDropdown::OnEnable() {
  // Catches up first, since a language change while disabled was not heard here.
  Localize();
  languageChanged_ = LocalizationManager::OnLanguageChanged().Subscribe([this] { Localize(); });
}

void LocalizationDropdown::OnDisable() { languageChanged_.Cancel(); }

}  // namespace crankels
