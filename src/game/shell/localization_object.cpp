/*
 * Keeps one on-screen label in step with the current language. Enabling the component translates
 * its key and then subscribes to language changes, so a change runs the same LocalizeString again
 * until disabling cancels the subscription. The first frame tries once more when no earlier
 * attempt had both a key and a manager.
 */
#include "game/shell/localization_object.h"

#include "engine/ui/text_target.h"
#include "game/shell/localization_manager.h"

namespace crankels {
namespace {

TextTarget* LabelOn(const SceneObject* object) {
  if (!object) return nullptr;
  // A destroyed label can still be in the object's list, so it is passed over for a later live
  // one.
  for (const auto& component : object->components())
    if (auto* label = dynamic_cast<TextTarget*>(component.get()); label && !component->destroyed()) return label;
  return nullptr;
}

std::string_view Trimmed(std::string_view text) {
  const char* space = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

TextTarget* LocalizationObject::Target() const {
  // A handle that is set decides alone: when its object has no label, the next choice is not
  // tried.
  if (text3D) return LabelOn(text3D.get());
  if (text) return LabelOn(text.get());
  return LabelOn(&object());
}

void LocalizationObject::LocalizeString() {
  LocalizationManager* texts = LocalizationManager::Instance();
  if (currentKey.empty() || !texts) return;
  // Set before the label is known, so a missing label does not make OnFirstFrame try again.
  initialDone = true;
  TextTarget* label = Target();
  std::string translation = texts->GetTranslation(Trimmed(currentKey));
  if (!label) return;
  label->SetText(extraData.empty() ? std::move(translation)
                                   : LocalizationManager::ReplaceArguments(std::move(translation), extraData));
}

void LocalizationObject::LocalizeString(std::optional<std::string_view> key, std::vector<std::string> data) {
  Set(key, std::move(data));
  LocalizeString();
}

void LocalizationObject::Set(std::optional<std::string_view> key, std::vector<std::string> data) {
  extraData = std::move(data);
  if (key) currentKey = std::string(*key);
}

void LocalizationObject::OnEnable() {
  LocalizeString();
  languageChanged_ = LocalizationManager::OnLanguageChanged().Subscribe([this] { LocalizeString(); });
}

void LocalizationObject::OnFirstFrame() {
  if (!initialDone) LocalizeString();
}

void LocalizationObject::OnDisable() { languageChanged_.Cancel(); }

}  // namespace crankels
