#pragma once
#include <string>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

// The one scene loader of the process. It lives on an object kept across scene loads and covers the screen with
// a loading overlay while the next scene replaces the current one. A second loader, brought by a later scene,
// removes itself. A scene that cannot be loaded is logged by the world; the overlay goes and the current scene
// stays.
class SceneLoaderHelper : public Component {
  CRANKELS_COMPONENT(SceneLoaderHelper)
 public:
  TemplateRef loadingSceneTemplate;
  Handle<SceneObject> canvas;

  static SceneLoaderHelper* Instance() { return instance_.get(); }
  // Starts loading the scene and returns at once.
  void LoadScene(std::string sceneName);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Routine LoadSceneAsync(std::string sceneName);

  static inline Handle<SceneLoaderHelper> instance_;
  BOOST_DESCRIBE_CLASS(SceneLoaderHelper, (), (loadingSceneTemplate, canvas), (), ())
};

}  // namespace crankels
