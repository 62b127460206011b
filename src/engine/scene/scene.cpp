/*
 * Matches the first part of a path against the roots that are not destroyed and leaves the rest to
 * SceneObject::FindChild.
 */
#include "engine/scene/scene.h"

#include "engine/scene/scene_object.h"

namespace crankels {

SceneObject* Scene::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->destroyed() || root->name() != first) continue;
    if (slash == std::string_view::npos) return root.get();
    // A miss goes on to the next root, as several may share the name.
    if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace crankels
