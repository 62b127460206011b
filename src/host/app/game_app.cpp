#include "host/app/game_app.h"

#include "engine/audio/audio_components.h"
#include "engine/audio/silent_device.h"
#include "engine/core/log.h"
#include "engine/ui/ui_components.h"
#include "game/shell/localization_manager.h"
#include "game/shell/shell_components.h"
#include "game/shell/shell_interface.h"

namespace crankels {

void RegisterAllComponents(ComponentTypes& types) {
  RegisterUiComponents(types);
  RegisterAudioComponents(types);
  RegisterShellComponents(types);
  RegisterShellInterfaceComponents(types);
}

GameApp::GameApp(GameOptions options, const UiResources& resources, std::unique_ptr<AudioDevice> sound)
    : options_(std::move(options)), world_(options_.seed) {
  RegisterAllComponents(types_);
  content_ = std::make_unique<ContentLibrary>(options_.contentDir, types_);
  world_.SetService<ContentLibrary>(content_.get());
  std::error_code failure;
  std::filesystem::create_directories(options_.dataDir, failure);
  if (failure) Log::Error("the data folder {} cannot be made: {}", options_.dataDir.string(), failure.message());
  dataFolder_ = std::make_unique<DataFolder>(options_.dataDir);
  world_.SetService<DataFolder>(dataFolder_.get());
  preferences_ = std::make_unique<Preferences>(std::make_unique<DataFolderPreferenceStorage>(*dataFolder_));
  world_.SetService<Preferences>(preferences_.get());
  audio_ = std::make_unique<Audio>(sound ? std::move(sound) : std::make_unique<SilentDevice>());
  audio_->UseManifest(*content_);
  audioStep_ = audio_->Attach(world_);
  if (!options_.language.empty()) LocalizationManager::SetSystemLanguage(options_.language);
  world_.SetSceneFactory(content_->MakeSceneFactory());
  ui_ = std::make_unique<UiSystem>(world_, input_, resources);
}

GameApp::~GameApp() {
  preferences_->Save();
  world_.SetService<ContentLibrary>(nullptr);
}

bool GameApp::Start(std::string& error) {
  std::error_code failure;
  if (!std::filesystem::is_directory(options_.contentDir / "scenes", failure)) {
    error = "no content folder at " + options_.contentDir.string() + " (it should hold scenes/)";
    return false;
  }
  if (!options_.systemTemplate.empty() && content_->HasTemplate(options_.systemTemplate)) {
    if (SceneObject* system = content_->Instantiate(world_, options_.systemTemplate, nullptr, &world_.keptScene()))
      world_.KeepAcrossLoads(*system);
  }
  world_.LoadScene(options_.scene);
  return true;
}

void GameApp::Frame(float realSeconds) { world_.Frame(realSeconds); }

}  // namespace crankels
