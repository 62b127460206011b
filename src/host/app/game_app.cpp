#include "host/app/game_app.h"

#include "engine/animation/animation_components.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/silent_device.h"
#include "engine/core/log.h"
#include "engine/physics/physics_components.h"
#include "engine/ui/ui_components.h"
#include "game/battle/house/house_components.h"
#include "game/battle/spawn/spawn_components.h"
#include "game/battle/stage/stage_components.h"
#include "game/player/player_data_manager.h"
#include "game/player/services_manager.h"
#include "game/shell/localization_manager.h"
#include "game/shell/shell_components.h"
#include "game/shell/shell_interface.h"
#include "game/sudoku/sudoku_components.h"

namespace crankels {

void RegisterAllComponents(ComponentTypes& types) {
  RegisterUiComponents(types);
  RegisterAudioComponents(types);
  RegisterAnimationComponents(types);
  RegisterPhysicsComponents(types);
  RegisterShellComponents(types);
  RegisterShellInterfaceComponents(types);
  RegisterHouseComponents(types);
  RegisterStageComponents(types);
  RegisterSpawnComponents(types);
  RegisterSudokuComponents(types);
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
  // The player's saved state, kept for the whole run. No backend is wired in yet, so it runs offline and
  // every commit goes straight to the save file.
  SceneObject& player = world_.CreateObject("PlayerData", nullptr, &world_.keptScene());
  world_.KeepAcrossLoads(player);
  ServicesManager& services = player.AddComponent<ServicesManager>(nullptr, nullptr);
  player.AddComponent<PlayerDataManager>(services, *dataFolder_);
  ChooseLanguage();
  world_.LoadScene(options_.scene);
  return true;
}

// The stored language, or on the first start the device's, which is then stored.
void GameApp::ChooseLanguage() {
  LocalizationManager* texts = LocalizationManager::Instance();
  if (!texts) return;
  const int stored = preferences_->GetInt(selectedLanguageKey, -1);
  const int chosen = texts->SetLanguage(stored);
  if (stored < 0) preferences_->SetInt(selectedLanguageKey, chosen);
}

void GameApp::Frame(float realSeconds) {
  world_.Frame(realSeconds);
  preferences_->Save();
}

void GameApp::Feed(const std::vector<InputEvent>& events, glm::vec2 screenSize, glm::vec4 safeInsets) {
  input_.screenSize = screenSize;
  input_.safeInsets = safeInsets;
  for (const InputEvent& event : events) {
    if (const auto* pointer = std::get_if<PointerSample>(&event)) {
      PointerInput input;
      input.id = pointer->id;
      input.position = {pointer->position.x, screenSize.y - pointer->position.y};
      switch (pointer->phase) {
        case PointerPhase::Began:
          input.kind = PointerInput::Kind::Down;
          break;
        case PointerPhase::Moved:
          input.kind = PointerInput::Kind::Move;
          break;
        case PointerPhase::Ended:
          input.kind = PointerInput::Kind::Up;
          break;
        case PointerPhase::Canceled:
          input.kind = PointerInput::Kind::Cancel;
          break;
      }
      input_.Push(input);
    } else if (const auto* key = std::get_if<KeyEvent>(&event)) {
      if (key->down) input_.PushKey({key->key});
    } else if (const auto* text = std::get_if<TextEvent>(&event)) {
      input_.PushText(text->text);
    }
  }
}

}  // namespace crankels
