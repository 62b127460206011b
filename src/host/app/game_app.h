#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/component_types.h"
#include "engine/content/library.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_system.h"

namespace crankels {

struct GameOptions {
  std::filesystem::path contentDir = "content";
  std::filesystem::path dataDir;
  std::string scene = "MainMenu";
  std::uint64_t seed = 1;
  std::string language;  // the device's language; empty leaves the saved or default choice
};

// Registers every component type the game's content may name.
void RegisterAllComponents(ComponentTypes& types);

// The game as every host runs it: the world, its content, input and interface. A host makes one, feeds it the
// screen size, touches and frame times, and draws what it builds.
class GameApp {
 public:
  GameApp(GameOptions options, const UiResources& resources);
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;
  ~GameApp();

  // Loads the first scene. False, with a one-line reason, when the content folder is missing.
  bool Start(std::string& error);
  void Frame(float realSeconds);

  World& world() { return world_; }
  Input& input() { return input_; }
  UiSystem& ui() { return *ui_; }
  ContentLibrary& content() { return *content_; }
  const ComponentTypes& types() const { return types_; }
  const GameOptions& options() const { return options_; }

 private:
  GameOptions options_;
  ComponentTypes types_;
  std::unique_ptr<ContentLibrary> content_;
  World world_;
  Input input_;
  std::unique_ptr<UiSystem> ui_;
};

}  // namespace crankels
