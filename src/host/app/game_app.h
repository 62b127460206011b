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

namespace online {
class OnlineClient;
}
class SceneObject;

struct GameOptions {
  std::filesystem::path contentDir = "content";
  std::filesystem::path dataDir;
  std::string scene = "MainMenu";
  // The objects kept for the whole run (texts, sound): a template built before the first scene.
  std::string systemTemplate = "system/app";
  std::uint64_t seed = 1;
  std::string language;  // the device's language; empty leaves the saved or default choice
  // The online services: "embedded" (the backend in this process), "off", or a server's URL. Each keeps its
  // sign-in and the player's saves in its own part of the data folder, so switching overwrites nothing.
  std::string backend = "off";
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

  // Loads the first scene. False, with a one-line reason, when the content folder is missing or the backend
  // named is not one the client can use.
  bool Start(std::string& error);
  void Frame(float realSeconds);
  // Takes what the host gathered since the last frame (its pointers count from the bottom left, y upward) and the
  // screen's size and safe insets in pixels.
  void Feed(const std::vector<InputEvent>& events, glm::vec2 screenSize, glm::vec4 safeInsets = glm::vec4(0.0f));

  World& world() { return world_; }
  Input& input() { return input_; }
  UiSystem& ui() { return *ui_; }
  ContentLibrary& content() { return *content_; }
  Audio& audio() { return *audio_; }
  Preferences& preferences() { return *preferences_; }
  DataFolder& dataFolder() { return *dataFolder_; }
  // The folder of the chosen backend's sign-in and saves.
  DataFolder& saveFolder() { return *saveFolder_; }
  // The kept object that holds the online services and the player's data, once started.
  SceneObject* servicesObject() const { return services_; }
  const ComponentTypes& types() const { return types_; }
  const GameOptions& options() const { return options_; }

 private:
  // The preference that keeps the chosen language column, as the options store it.
  static constexpr const char* selectedLanguageKey = "SelectedLanguange";
  void ChooseLanguage();
  void StartServices(SceneObject& system);

  GameOptions options_;
  ComponentTypes types_;
  std::unique_ptr<ContentLibrary> content_;
  std::unique_ptr<DataFolder> dataFolder_;
  std::unique_ptr<DataFolder> saveFolder_;
  std::unique_ptr<Preferences> preferences_;
  std::unique_ptr<Audio> audio_;
  Subscription audioStep_;
  World world_;
  Input input_;
  std::unique_ptr<UiSystem> ui_;
  // Made after the world and stopped before it, since its worker hands answers to the world.
  std::unique_ptr<online::OnlineClient> client_;
  std::string backendError_;
  SceneObject* services_ = nullptr;
  Subscription dataMessages_;
  Subscription dataLoading_;
  Subscription appQuit_;
  Subscription appPaused_;
};

}  // namespace crankels
