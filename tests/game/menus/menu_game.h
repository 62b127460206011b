#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/touch_driver.h"
#include "game/data/data_between_scenes.h"
#include "game/player/player_data_manager.h"
#include "host/app/game_app.h"

namespace crankels::testing {

// The whole game with the real content and the backend switched off, started in one scene on a fresh data folder
// whose player data a test may fill first, and a finger on the screen.
class MenuGame {
 public:
  using Seed = std::function<void(PlayerDataManager&)>;

  explicit MenuGame(const std::string& scene, const Seed& seed = {}) {
    std::random_device device;
    folder_ = std::filesystem::temp_directory_path() / ("crankels-menus-" + std::to_string(device()));
    DataBetweenScenes::Reset();
    if (seed) Start("MainMenu", [&] { seed(*PlayerDataManager::Instance); });
    Start(scene, {});
  }
  ~MenuGame() {
    app_.reset();
    DataBetweenScenes::Reset();
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  MenuGame(const MenuGame&) = delete;
  MenuGame& operator=(const MenuGame&) = delete;

  World& world() { return app_->world(); }
  Player& player() { return *player_; }
  GameApp& app() { return *app_; }
  SceneObject* Find(std::string_view path) { return world().Find(path); }
  bool Active(std::string_view path) {
    SceneObject* object = Find(path);
    return object && object->activeInHierarchy();
  }
  void Tap(const std::string& path) { ASSERT_TRUE(player_->Tap(path)) << player_->error(); }
  template <typename T>
  T* Get(std::string_view path) {
    SceneObject* object = Find(path);
    return object ? object->GetComponent<T>() : nullptr;
  }
  std::string Text(std::string_view path) {
    const Label* label = Get<Label>(path);
    return label ? label->text : "<no label>";
  }
  // The text of the newest pop-up's label.
  std::string PopUpText() {
    SceneObject* canvas = Find("PopUps");
    if (!canvas || canvas->children().empty()) return "<no pop-up>";
    const Label* label = canvas->children().back()->GetComponentInChildren<Label>();
    return label ? label->text : "<no label>";
  }

 private:
  void Start(const std::string& scene, const std::function<void()>& ready) {
    app_.reset();
    GameOptions options;
    const char* content = std::getenv("CRANKELS_CONTENT");
    options.contentDir = content ? content : "content";
    options.dataDir = folder_;
    options.backend = "off";
    options.language = "English";
    options.scene = scene;
    app_ = std::make_unique<GameApp>(options, resources_);
    app_->Feed({}, {1280.0f, 720.0f});
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
    player_ = std::make_unique<Player>(app_->world(), app_->ui());
    player_->Frame(3);
    if (ready) {
      ASSERT_NE(PlayerDataManager::Instance, nullptr);
      ready();
      player_->Frame(2);
    }
  }

  FixedUiResources resources_;
  std::filesystem::path folder_;
  std::unique_ptr<GameApp> app_;
  std::unique_ptr<Player> player_;
};

}  // namespace crankels::testing
