/*
 * Loads scenes by name behind an overlay, through one registered instance that outlives the scenes
 * it replaces. LoadScene starts a routine that makes the overlay, asks the world for the scene and
 * checks once a frame whether the load is done.
 */
#include "game/shell/scene_loader_helper.h"

#include "engine/scene/world.h"

namespace crankels {

void SceneLoaderHelper::OnCreate() {
  if (instance_) {
    Destroy();
    return;
  }
  instance_ = Handle<SceneLoaderHelper>(this);
  // The loader's object keeps it across loads; only a root object can be kept.
  SceneObject* root = &object();
  while (root->parent()) root = root->parent();
  world().KeepAcrossLoads(*root);
}

void SceneLoaderHelper::OnDestroy() {
  // A second loader that removed itself must leave the first one registered.
  if (instance_.get() == this) instance_ = nullptr;
}

void SceneLoaderHelper::LoadScene(std::string sceneName) { StartRoutine(LoadSceneAsync(std::move(sceneName))); }

Routine SceneLoaderHelper::LoadSceneAsync(std::string sceneName) {
  Handle<SceneObject> overlay(loadingSceneTemplate.empty() ? nullptr
                                                           : loadingSceneTemplate.Instantiate(world(), canvas.get()));
  std::shared_ptr<SceneLoad> load = world().LoadScene(std::move(sceneName));
  while (!load->isDone) co_await NextFrame();
  if (SceneObject* shown = overlay.get()) shown->Destroy();
}

}  // namespace crankels
