#include "game/shell/localization_manager.h"

#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

constexpr std::string_view placeholder = "{arg}";

std::string& SystemLanguageName() {
  static std::string name;
  return name;
}

}  // namespace

LocalizationManager* LocalizationManager::instance_ = nullptr;

Event<>& LocalizationManager::OnLanguageChanged() {
  static Event<> changed;
  return changed;
}

void LocalizationManager::SetSystemLanguage(std::string name) { SystemLanguageName() = std::move(name); }
const std::string& LocalizationManager::SystemLanguage() { return SystemLanguageName(); }

void LocalizationManager::OnCreate() {
  if (instance_ && instance_ != this) {
    Destroy();  // only this component: its object may carry others
    return;
  }
  instance_ = this;
  currentLanguage_ = 0;
  ReadTranslationsFromCSV();
}

void LocalizationManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void LocalizationManager::ReadTranslationsFromCSV() {
  ContentLibrary* content = world().service<ContentLibrary>();
  std::optional<std::string> text = content ? content->ReadText(csvFile) : std::nullopt;
  if (!text) {
    Log::Error("Error loading localization file. Exception: cannot read '{}'", csvFile);
    return;
  }
  table_ = LocalizationTable::Read(*text);
  for (const auto& fault : table_.faults) Log::Error("{}: {}", csvFile, fault.message);
  languages_ = table_.languages.value_or(std::vector<std::string>());
  languageNames_ = table_.languageNames.value_or(std::vector<std::string>());
}

std::string LocalizationManager::GetTranslation(std::string_view key) const {
  if (const std::string* text = table_.Find(key, currentLanguage_)) return *text;
  Log::Error("Key '{}' not found or language index {} out of range in localization file", key, currentLanguage_);
  return {};
}

std::string LocalizationManager::ReplaceArguments(std::string translation, const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    const std::size_t at = translation.find(placeholder);
    if (at == std::string::npos) continue;
    translation.replace(at, placeholder.size(), argument);
  }
  return translation;
}

int LocalizationManager::SetLanguage(int language) {
  if (language < 0) {
    language = 0;
    for (std::size_t i = 0; i < languages_.size(); ++i) {
      if (languages_[i] == SystemLanguage()) {
        language = static_cast<int>(i);
        break;
      }
    }
  } else if (static_cast<std::size_t>(language) >= languages_.size()) {
    return currentLanguage_;
  }
  currentLanguage_ = language;
  OnLanguageChanged().Raise();
  return currentLanguage_;
}

std::vector<std::string> CheckLocalization(ContentLibrary& content, std::string_view file) {
  const std::string path(file);
  std::optional<std::string> text = content.ReadText(path);
  if (!text) return {path + ": cannot be read"};
  return CheckLocalizationTable(*text, path);
}

}  // namespace crankels
