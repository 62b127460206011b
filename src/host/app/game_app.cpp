#include "host/app/game_app.h"

#include "backend/embedded/backend_choice.h"
#include "engine/animation/animation_components.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/silent_device.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_components.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_components.h"
#include "engine/video/video_components.h"
#include "engine/video/webm/webm_decoder.h"
#include "game/battle/crankels/crankels_components.h"
#include "game/battle/enemies/enemy_components.h"
#include "game/battle/hazards/hazard_components.h"
#include "game/battle/house/house_components.h"
#include "game/battle/motion/motion_components.h"
#include "game/battle/powerups/powerup_components.h"
#include "game/battle/selection/selection_components.h"
#include "game/battle/spawn/spawn_components.h"
#include "game/battle/stage/stage_components.h"
#include "game/battle/tap/tap_components.h"
#include "game/film/film_components.h"
#include "game/menus/menu_components.h"
#include "game/player/ads_service.h"
#include "game/player/backend_service.h"
#include "game/player/player_data_manager.h"
#include "game/player/services_manager.h"
#include "game/player/spot_ad_provider.h"
#include "game/shell/localization_manager.h"
#include "game/shell/pop_ups.h"
#include "game/shell/shell_components.h"
#include "game/shell/shell_interface.h"
#include "game/sudoku/sudoku_components.h"
#include "online/client.h"

namespace crankels {

void RegisterAllComponents(ComponentTypes& types) {
  RegisterUiComponents(types);
  RegisterAudioComponents(types);
  RegisterVideoComponents(types);
  RegisterAnimationComponents(types);
  RegisterPhysicsComponents(types);
  RegisterShellComponents(types);
  RegisterShellInterfaceComponents(types);
  RegisterHouseComponents(types);
  RegisterStageComponents(types);
  RegisterSpawnComponents(types);
  RegisterMotionComponents(types);
  RegisterCrankelComponents(types);
  RegisterEnemyComponents(types);
  RegisterHazardComponents(types);
  RegisterSelectionComponents(types);
  RegisterPowerUpComponents(types);
  RegisterTapComponents(types);
  RegisterMenuComponents(types);
  RegisterFilmComponents(types);
  RegisterSudokuComponents(types);
}

GameApp::GameApp(GameOptions options, const UiResources& resources, std::unique_ptr<AudioDevice> sound)
    : options_(std::move(options)), world_(options_.seed) {
  RegisterAllComponents(types_);
  // In the browser the same call installs the page's own video decoder.
  WebmDecoder::UseForVideoPlayers();
  content_ = std::make_unique<ContentLibrary>(options_.contentDir, types_);
  world_.SetService<ContentLibrary>(content_.get());
  std::error_code failure;
  std::filesystem::create_directories(options_.dataDir, failure);
  if (failure) Log::Error("the data folder {} cannot be made: {}", options_.dataDir.string(), failure.message());
  dataFolder_ = std::make_unique<DataFolder>(options_.dataDir);
  world_.SetService<DataFolder>(dataFolder_.get());
  // The client is made here, not started: the services facade starts it with the first scene.
  backend::BackendChoice choice;
  try {
    choice = backend::ChooseBackend(options_.backend.empty() ? "off" : options_.backend, options_.dataDir,
                                    [this](std::function<void()> task) { world_.Post(std::move(task)); });
  } catch (const std::invalid_argument& refused) {
    backendError_ = "--backend must be embedded, off or an http(s) URL: " + std::string(refused.what());
  }
  client_ = std::move(choice.client);
  // With the backend off the saves have a part of their own too, beside the backends'.
  const std::filesystem::path saves = choice.folder.empty() ? options_.dataDir / "off" : choice.folder;
  std::filesystem::create_directories(saves, failure);
  if (failure) Log::Error("the save folder {} cannot be made: {}", saves.string(), failure.message());
  saveFolder_ = std::make_unique<DataFolder>(saves);
  preferences_ = std::make_unique<Preferences>(std::make_unique<DataFolderPreferenceStorage>(*dataFolder_));
  world_.SetService<Preferences>(preferences_.get());
  audio_ = std::make_unique<Audio>(sound ? std::move(sound) : std::make_unique<SilentDevice>());
  audio_->UseManifest(*content_);
  audioStep_ = audio_->Attach(world_);
  if (!options_.language.empty()) LocalizationManager::SetSystemLanguage(options_.language);
  world_.SetSceneFactory(content_->MakeSceneFactory());
  ui_ = std::make_unique<UiSystem>(world_, input_, resources);
  // A touch that no interface element takes goes to the nearest collider under it in the scene, except on the
  // layers of what must not take touches (a Crankel being dragged, the rooms' bodies).
  ui_->worldPicker = [this](glm::vec2 screen) -> SceneObject* {
    const Camera* camera = Camera::Main(world_);
    if (!camera) return nullptr;
    // The rooms' bodies, which the enemies' blows hit, stand in front of the Crankels and take no touches.
    const LayerMask skipped = Layers::Mask("IgnoreRaycast") | Layers::Mask("AerialRoom") | Layers::Mask("GroundRoom") |
                              Layers::Mask("UndergroundRoom");
    // Touches count from the top of the screen, the camera from the bottom.
    const glm::vec2 fromBottom{screen.x, static_cast<float>(Screen::size().y) - screen.y};
    const auto hit = Physics::Of(world_).Pick(camera->ScreenPointToRay(fromBottom), 1000.0f, ~skipped);
    return hit && hit->collider ? &hit->collider->object() : nullptr;
  };
}

GameApp::~GameApp() {
  preferences_->Save();
  // The client's worker may still hold answers for the world; it ends before the world does, and the answers
  // it has already posted are dropped with the services that asked for them.
  if (client_) client_->Stop({});
  client_.reset();
  world_.SetService<ContentLibrary>(nullptr);
}

bool GameApp::Start(std::string& error) {
  if (!backendError_.empty()) {
    error = backendError_;
    return false;
  }
  std::error_code failure;
  if (!std::filesystem::is_directory(options_.contentDir / "scenes", failure)) {
    error = "no content folder at " + options_.contentDir.string() + " (it should hold scenes/)";
    return false;
  }
  if (!options_.systemTemplate.empty() && content_->HasTemplate(options_.systemTemplate)) {
    if (SceneObject* system = content_->Instantiate(world_, options_.systemTemplate, nullptr, &world_.keptScene())) {
      world_.KeepAcrossLoads(*system);
      StartServices(*system);
    }
  }
  ChooseLanguage();
  world_.LoadScene(options_.scene);
  return true;
}

// The online services and the player's data need the chosen backend's client and the save folder, so they are added
// here to the kept objects the system template names "Services" and "PlayerData", the services first: the
// player's data asks them whether the backend has started.
void GameApp::StartServices(SceneObject& system) {
  SceneObject* servicesObject = system.FindChild("Services");
  SceneObject* dataObject = system.FindChild("PlayerData");
  if (!servicesObject || !dataObject) {
    Log::Error("the template {} names no Services or PlayerData object; the game runs without saves",
               options_.systemTemplate);
    return;
  }
  auto& backend = servicesObject->AddComponent<BackendService>(client_.get());
  // No advertisement network is connected: the only provider is the game's own spot.
  auto& spot = servicesObject->AddComponent<SpotAdProvider>();
  auto& ads = servicesObject->AddComponent<AdsService>(&spot, "c4a9e1f07");
  auto& services = servicesObject->AddComponent<ServicesManager>(&backend, &ads);
  auto& data = dataObject->AddComponent<PlayerDataManager>(services, *saveFolder_);
  // The player's data speaks through the current scene's pop-ups: its messages and its loading overlay.
  dataMessages_ = data.onMessage.Subscribe([](ErrorSystem::ErrorIds id) {
    UIPopUpsManager* popUps = UIPopUpsManager::Instance();
    if (!popUps) return;
    const LocalizationManager* texts = LocalizationManager::Instance();
    popUps->CreateNewMessage(ErrorSystem::GetErrorLocalization(
        id, [texts](std::string_view key) { return texts ? texts->GetTranslation(key) : std::string(key); }));
  });
  dataLoading_ = data.onLoading.Subscribe([](bool shown) {
    if (UIPopUpsManager* popUps = UIPopUpsManager::Instance())
      shown ? popUps->CreateNewLoading() : popUps->DisposeOfLoading();
  });
  services_ = servicesObject;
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
