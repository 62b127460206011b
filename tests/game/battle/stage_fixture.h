#pragma once
// The shipped first stage as the game builds it, on a screen with touches, with the player's saves in a scratch
// folder (the backend off) and a rewarded advertisement whose events the test raises by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/animation/animation_components.h"
#include "engine/audio/audio_components.h"
#include "engine/content/library.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/world.h"
#include "engine/ui/touch_driver.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/house/house_components.h"
#include "game/battle/powerups/powerup_components.h"
#include "game/battle/selection/selection_components.h"
#include "game/battle/spawn/spawn_components.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/battle/stage/stage_components.h"
#include "game/data/data_between_scenes.h"
#include "game/menus/menu_components.h"
#include "game/player/ad_provider.h"
#include "game/player/ads_service.h"
#include "game/player/backend_service.h"
#include "game/player/player_data_manager.h"
#include "game/player/services_manager.h"
#include "game/shell/pop_ups.h"
#include "game/shell/shell_components.h"
#include "game/shell/shell_interface.h"
#include "support/temp_folder.h"

namespace crankels::testing {

// A source of rewarded advertisements that shows whatever the test says, when it says so.
class HandAdProvider : public AdProvider {
 public:
  Listener listener;
  bool available = true;
  int shows = 0;

  bool CheckIntegration() override { return true; }
  void Initialize(const std::string&, Listener l) override { listener = std::move(l); }
  bool IsRewardedVideoAvailable() const override { return available; }
  bool IsPlacementCapped(std::string_view) const override { return false; }
  void ShowRewardedVideo(std::string_view) override { ++shows; }
  void SetPaused(bool) override {}
};

inline ComponentTypes StageTypes() {
  ComponentTypes types;
  RegisterUiComponents(types);
  RegisterAudioComponents(types);
  RegisterAnimationComponents(types);
  RegisterShellComponents(types);
  RegisterShellInterfaceComponents(types);
  RegisterHouseComponents(types);
  RegisterStageComponents(types);
  RegisterSpawnComponents(types);
  RegisterSelectionComponents(types);
  RegisterMenuComponents(types);
  RegisterPowerUpComponents(types);
  return types;
}

inline ComponentTypes WithMore(ComponentTypes types, const std::function<void(ComponentTypes&)>& more) {
  if (more) more(types);
  return types;
}

// One run of the game in the first stage (or, for a variant, in another scene of the stage). The saves outlive it,
// so a test restarts the game with a second run on the same folder.
class StageRun {
 public:
  static constexpr float frame = 1.0f / 32;

  // `more` registers the components a test needs beyond the stage's own (the Crankels', the enemies').
  explicit StageRun(const std::filesystem::path& saves, GameMode mode = GameMode::Story, int level = 0,
                    const std::function<void(ComponentTypes&)>& more = {})
      : StageRun(saves, WithMore(StageTypes(), more), mode, level, "Stage1", [](StageRun& run) {
          run.provider.listener.initialized();
          run.provider.listener.available();
        }) {}
  ~StageRun() { DataBetweenScenes::Reset(); }
  StageRun(const StageRun&) = delete;
  StageRun& operator=(const StageRun&) = delete;

 protected:
  // A run of another scene of the stage with the given components; `prepare` runs once the services are up,
  // before the scene loads.
  StageRun(const std::filesystem::path& saves, ComponentTypes types, GameMode mode, int level, const std::string& scene,
           const std::function<void(StageRun&)>& prepare)
      : types_(std::move(types)),
        library_(std::getenv("CRANKELS_CONTENT"), types_),
        folder_(saves),
        ui_(world_, input_, resources_),
        player_(world_, ui_, frame) {
    DataBetweenScenes::Reset();
    DataBetweenScenes::Mode = mode;
    DataBetweenScenes::LevelNumber = level;
    input_.screenSize = {1280, 720};
    world_.SetService<ContentLibrary>(&library_);
    world_.SetSceneFactory(library_.MakeSceneFactory());
    SceneObject& services = world_.CreateObject("Services");
    backend_ = &services.AddComponent<BackendService>(nullptr, &folder_);
    ads_ = &services.AddComponent<AdsService>(&provider, "0123abcde");
    services_ = &services.AddComponent<ServicesManager>(backend_, ads_);
    data_ = &services.AddComponent<PlayerDataManager>(*services_, folder_);
    world_.KeepAcrossLoads(services);
    ads_->Initialize();
    prepare(*this);
    world_.LoadScene(scene);
    Run(0.25f);
  }

 public:
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += frame) world_.Frame(frame);
  }
  // Presses ready (the selection screens' part of it is theirs) and plays past the countdown.
  void Begin() {
    stage()->StartGame();
    Run(5);
    ASSERT_TRUE(stage()->IsGameRunning());
  }

  GameManager* stage() const { return GameManager::Instance(); }
  InGameCanvasHelper* display() const { return stage() ? stage()->canvas.get() : nullptr; }
  InGameLevelManager* levels() const { return InGameLevelManager::Instance(); }
  UIPopUpsManager* popUps() const { return UIPopUpsManager::Instance(); }
  // The newest pop-up, or none.
  SceneObject* TopPopUp() const {
    SceneObject* canvas = popUps() ? popUps()->canvas.get() : nullptr;
    if (!canvas) return nullptr;
    for (auto it = canvas->children().rbegin(); it != canvas->children().rend(); ++it)
      if (!(*it)->markedForDestroy()) return it->get();
    return nullptr;
  }
  bool Shown(std::string_view path) const {
    SceneObject* object = world_.Find(path);
    return object && object->activeInHierarchy();
  }
  bool Tap(std::string_view path) { return player_.Tap(path); }

  World& world() { return world_; }
  Player& player() { return player_; }
  PlayerDataManager& data() { return *data_; }
  ServicesManager& services() { return *services_; }
  HandAdProvider provider;

 private:
  ComponentTypes types_;
  ContentLibrary library_;
  DataFolder folder_;
  World world_;
  Input input_;
  FixedUiResources resources_;
  UiSystem ui_;
  Player player_;
  BackendService* backend_ = nullptr;
  AdsService* ads_ = nullptr;
  ServicesManager* services_ = nullptr;
  PlayerDataManager* data_ = nullptr;
};

}  // namespace crankels::testing
