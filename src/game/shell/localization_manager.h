#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "game/shell/localization_table.h"

namespace crankels {

class ContentLibrary;

// The scene's texts: reads the localisation table when it is created, keeps the current language column and
// answers look-ups. A scene that shows texts brings one; a second one in the same world removes itself (only
// its own component) and the first stays in charge. Each copy starts on language 0 until the options apply the stored
// choice. A change of language is announced through the process-wide OnLanguageChanged.
class LocalizationManager : public Component {
  CRANKELS_COMPONENT(LocalizationManager)
 public:
  static constexpr const char* defaultTable = "text/localization.csv";

  // The table, a path below the content folder.
  std::string csvFile = defaultTable;

  static LocalizationManager* Instance() { return instance_; }
  static Event<>& OnLanguageChanged();
  // The device's language as its English name ("Spanish"); the host sets it at start.
  static void SetSystemLanguage(std::string name);
  static const std::string& SystemLanguage();

  // The current language's text of the key; a missing key or text is logged and gives the empty text.
  std::string GetTranslation(std::string_view key) const;
  // Fills "{arg}" placeholders: each argument replaces the first one left, searching from the start of the text
  // as the previous replacement left it. Arguments beyond the placeholders are ignored.
  static std::string ReplaceArguments(std::string translation, const std::vector<std::string>& arguments);
  // The same for one argument, in place: a text kept from call to call needs no new room once it has grown.
  static void FillArgument(std::string& translation, std::string_view argument);
  // Selects a language column and announces it; a negative index picks the device's language (else column 0), an
  // index beyond the columns changes nothing. Returns the index in use afterwards.
  int SetLanguage(int language);
  const std::vector<std::string>& GetLanguageNames() const { return languageNames_; }
  const std::vector<std::string>& languages() const { return languages_; }
  int currentLanguage() const { return currentLanguage_; }
  const LocalizationTable& table() const { return table_; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void ReadTranslationsFromCSV();

  static LocalizationManager* instance_;
  LocalizationTable table_;
  std::vector<std::string> languages_;
  std::vector<std::string> languageNames_;
  int currentLanguage_ = 0;

  BOOST_DESCRIBE_CLASS(LocalizationManager, (), (csvFile), (), ())
};

// The content check of the texts: the table's faults, and each key that a scene or template gives a localised
// label or drop-down which the table lacks. Keys that code builds are not seen here.
std::vector<std::string> CheckLocalization(ContentLibrary& content,
                                           std::string_view file = LocalizationManager::defaultTable);

}  // namespace crankels
