#include "host/app/game_app.h"

#include "engine/ui/ui_components.h"
#include "game/shell/shell_interface.h"

namespace crankels {

void RegisterAllComponents(ComponentTypes& types) {
  RegisterUiComponents(types);
  RegisterShellInterfaceComponents(types);
}

GameApp::GameApp(GameOptions options, const UiResources& resources)
    : options_(std::move(options)), world_(options_.seed) {
  RegisterAllComponents(types_);
  content_ = std::make_unique<ContentLibrary>(options_.contentDir, types_);
  world_.SetService<ContentLibrary>(content_.get());
  world_.SetSceneFactory(content_->MakeSceneFactory());
  ui_ = std::make_unique<UiSystem>(world_, input_, resources);
}

GameApp::~GameApp() { world_.SetService<ContentLibrary>(nullptr); }

bool GameApp::Start(std::string& error) {
  std::error_code failure;
  if (!std::filesystem::is_directory(options_.contentDir / "scenes", failure)) {
    error = "no content folder at " + options_.contentDir.string() + " (it should hold scenes/)";
    return false;
  }
  world_.LoadScene(options_.scene);
  return true;
}

void GameApp::Frame(float realSeconds) { world_.Frame(realSeconds); }

}  // namespace crankels
