/*
 * Loads the localisation table, answers look-ups in the current language column and checks content
 * files for keys without a row. OnCreate reads the table, GetTranslation searches it with the
 * column index, and SetLanguage stores a new index before it raises the event, so subscribers
 * already read the new language. The event and the device language belong to the process and
 * outlast each manager. CheckLocalization works apart from the live manager, on a table it reads
 * itself.
 */
#include "game/shell/localization_manager.h"

#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

constexpr std::string_view placeholder = "{arg}";

// Built on first use, so it does not depend on the order in which other static objects are set up.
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
  // The removed duplicate passes here too and must leave the first manager registered.
  if (instance_ == this) instance_ = nullptr;
}

void LocalizationManager::ReadTranslationsFromCSV() {
  ContentLibrary* content = world().service<ContentLibrary>();
  std::optional<std::string> text = content ? content->ReadText(csvFile) : std::nullopt;
  if (!text) {
    Log::Error("Error loading localization file. Exception: cannot read '{}'", csvFile);
    // The manager stays in charge without any columns: SetLanguage then turns a negative index
    // into 0 and refuses every other.
    return;
  }
  table_ = LocalizationTable::Read(*text);
  // Faults are only logged; whatever the table did yield stays in use.
  for (const auto& fault : table_.faults) Log::Error("{}: {}", csvFile, fault.message);
  languages_ = table_.languages.value_or(std::vector<std::string>());
  languageNames_ = table_.languageNames.value_or(std::vector<std::string>());
}

std::string LocalizationManager::GetTranslation(std::string_view key) const {
  if (const std::string* text = table_.Find(key, currentLanguage_)) return *text;
  Log::Error("Key '{}' not found or language index {} out of range in localization file", key, currentLanguage_);
  return {};
}

// With "{arg}/{arg}", the arguments 3 and 10 give "3/{arg}" and then "3/10". An argument that
// itself contains the placeholder is filled by the next one.
std::string LocalizationManager::ReplaceArguments(std::string translation, const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) FillArgument(translation, argument);
  return translation;
}

void LocalizationManager::FillArgument(std::string& translation, std::string_view argument) {
  if (const std::size_t at = translation.find(placeholder); at != std::string::npos)
    translation.replace(at, placeholder.size(), argument);
}

int LocalizationManager::SetLanguage(int language) {
  if (language < 0) {
    language = 0;
    for (std::size_t i = 0; i < languages_.size(); ++i) {
      // Names must match exactly, and the first match wins. With columns English and Spanish, a
      // device set to "Spanish" gets 1; without a match the 0 set above stands.
      if (languages_[i] == SystemLanguage()) {
        language = static_cast<int>(i);
        break;
      }
    }
  } else if (static_cast<std::size_t>(language) >= languages_.size()) {
    // Leaves before the event, so a refused index causes no refresh.
    return currentLanguage_;
  }
  currentLanguage_ = language;
  // Raised even when the index is the same as before.
  OnLanguageChanged().Raise();
  return currentLanguage_;
}

namespace {

// Walks the objects written in a scene or template file and reports each text key that the table lacks.
class KeyCheck {
 public:
  KeyCheck(const LocalizationTable& table, std::vector<std::string>& faults) : table_(table), faults_(faults) {}

  // Handles one object and then its children, extending the path by each name: child "title" of
  // "menu" is reported as "menu.title".
  void Node(const std::string& file, const std::string& path, const Value& node) const {
    if (const Value* components = node.Find("components"); components && components->isObject()) {
      if (const Value* object = components->Find("LocalizationObject"))
        if (const Value* key = object->Find("currentKey"); key && key->isString())
          Key(file, path + ".components.LocalizationObject.currentKey", key->asString());
      if (const Value* dropdown = components->Find("LocalizationDropdown"))
        if (const Value* keys = dropdown->Find("keys"); keys && keys->isArray())
          for (std::size_t i = 0; i < keys->asArray().size(); ++i)
            if (keys->asArray()[i].isString())
              Key(file, path + ".components.LocalizationDropdown.keys." + std::to_string(i),
                  keys->asArray()[i].asString());
    }
    if (const Value* children = node.Find("children"); children && children->isObject())
      for (const auto& [name, child] : children->asObject()) Node(file, path + "." + name, child);
  }

 private:
  // The object's own key is looked up trimmed; an empty one shows nothing and needs no row.
  void Key(const std::string& file, const std::string& field, std::string_view key) const {
    const char* space = " \t\r\n";
    const std::size_t first = key.find_first_not_of(space);
    if (first == std::string_view::npos) return;
    // For " Play " the first kept index is 1 and the last is 4, so the length is 4 - 1 + 1 = 4.
    key = key.substr(first, key.find_last_not_of(space) - first + 1);
    // Tests only that the key has a row, not that each language has a text in it.
    if (table_.texts.find(key) == table_.texts.end())
      faults_.push_back(file + ": " + field + ": no text '" + std::string(key) + "' in the localisation table");
  }

  // Both references are borrowed, so the table and the fault list must outlive the check.
  const LocalizationTable& table_;
  std::vector<std::string>& faults_;
};

}  // namespace

std::vector<std::string> CheckLocalization(ContentLibrary& content, std::string_view file) {
  const std::string path(file);
  std::optional<std::string> text = content.ReadText(path);
  if (!text) return {path + ": cannot be read"};
  // The table's own faults come first; KeyCheck then appends to the same list.
  std::vector<std::string> faults = CheckLocalizationTable(*text, path);
  const LocalizationTable table = LocalizationTable::Read(*text);
  const KeyCheck check(table, faults);
  // Passed to File but not read here: a file that does not load is skipped without adding a fault.
  std::string error;
  for (const std::string& name : content.SceneNames()) {
    const Value* scene = content.File("scenes/" + name, error);
    const Value* objects = scene ? scene->Find("objects") : nullptr;
    if (!objects || !objects->isObject()) continue;  // the loader's own check reports a malformed scene
    for (const auto& [object, node] : objects->asObject()) check.Node("scenes/" + name, object, node);
  }
  // A template is a single node, not a map of objects, so its own name starts the path.
  for (const std::string& name : content.TemplateNames())
    if (const Value* node = content.File("templates/" + name, error)) check.Node("templates/" + name, name, *node);
  return faults;
}

}  // namespace crankels
