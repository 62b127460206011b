#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/scene_object.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/touch_driver.h"
#include "game/data/data_between_scenes.h"
#include "host/app/game_app.h"
#include "support/temp_folder.h"

namespace crankels::testing {

// The whole game on the headless host with the real content (or CRANKELS_CONTENT's) and the backend switched
// off, on a data folder of its own at 1280 x 720, and a finger on the screen.
class HeadlessGame {
 public:
  explicit HeadlessGame(const std::string& folderPrefix) : folder_(folderPrefix) { DataBetweenScenes::Reset(); }
  ~HeadlessGame() {
    app_.reset();
    DataBetweenScenes::Reset();
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Starts the game (again) in `scene`; `started` runs once it has started, before its first three frames.
  void Start(const std::string& scene, float frameSeconds = 1.0f / 60.0f,
             const std::function<void(GameApp&)>& started = {}) {
    player_.reset();
    app_.reset();
    GameOptions options;
    const char* content = std::getenv("CRANKELS_CONTENT");
    options.contentDir = content ? content : "content";
    options.dataDir = folder_.path();
    options.backend = "off";
    options.language = "English";
    options.scene = scene;
    app_ = std::make_unique<GameApp>(options, resources_);
    app_->Feed({}, {1280.0f, 720.0f});
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
    if (started) started(*app_);
    player_ = std::make_unique<Player>(app_->world(), app_->ui(), frameSeconds);
    player_->Frame(3);
  }

  World& world() { return app_->world(); }
  Player& player() { return *player_; }
  GameApp& app() { return *app_; }
  SceneObject* Find(std::string_view path) { return world().Find(path); }
  bool Active(std::string_view path) {
    const SceneObject* object = Find(path);
    return object && object->activeInHierarchy();
  }
  void Tap(const std::string& path) { ASSERT_TRUE(player_->Tap(path)) << player_->error(); }

 private:
  TempFolder folder_;  // first, so that it goes last
  FixedUiResources resources_;
  std::unique_ptr<GameApp> app_;
  std::unique_ptr<Player> player_;
};

}  // namespace crankels::testing
