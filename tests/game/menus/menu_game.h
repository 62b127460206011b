#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "game/player/player_data_manager.h"
#include "support/headless_game.h"

namespace crankels::testing {

// The headless game started in one scene on a fresh data folder whose player data a test may fill first.
class MenuGame : public HeadlessGame {
 public:
  using Seed = std::function<void(PlayerDataManager&)>;

  explicit MenuGame(const std::string& scene, const Seed& seed = {}) : HeadlessGame("crankels-menus-") {
    if (seed) Fill(seed);
    Start(scene);
  }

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
  // Fills the player data in a first start, which the second one reads.
  void Fill(const Seed& seed) {
    Start("MainMenu");
    ASSERT_NE(PlayerDataManager::Instance, nullptr);
    seed(*PlayerDataManager::Instance);
    player().Frame(2);
  }
};

}  // namespace crankels::testing
