#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/content/component_types.h"
#include "engine/content/library.h"
#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_system.h"

namespace crankels {

struct GameOptions {
  std::filesystem::path contentDir = "content";
  std::filesystem::path dataDir;
  std::string scene = "MainMenu";
  // The objects kept for the whole run (texts, sound): a template built before the first scene.
  std::string systemTemplate = "system/app";
  std::uint64_t seed = 1;
  std::string language;  // the device's language; empty leaves the saved or default choice
};

// Registers every component type the game's content may name.
void RegisterAllComponents(ComponentTypes& types);

// The game as every host runs it: the world, its content, input and interface. A host makes one, feeds it the
// screen size, touches and frame times, and draws what it builds.
class GameApp {
 public:
  // The sound device is the host's; none plays silently.
  GameApp(GameOptions options, const UiResources& resources, std::unique_ptr<AudioDevice> sound = nullptr);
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
  Audio& audio() { return *audio_; }
  Preferences& preferences() { return *preferences_; }
  DataFolder& dataFolder() { return *dataFolder_; }
  const ComponentTypes& types() const { return types_; }
  const GameOptions& options() const { return options_; }

 private:
  GameOptions options_;
  ComponentTypes types_;
  std::unique_ptr<ContentLibrary> content_;
  std::unique_ptr<DataFolder> dataFolder_;
  std::unique_ptr<Preferences> preferences_;
  std::unique_ptr<Audio> audio_;
  Subscription audioStep_;
  World world_;
  Input input_;
  std::unique_ptr<UiSystem> ui_;
};

}  // namespace crankels
