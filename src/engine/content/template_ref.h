#pragma once
#include <string>

namespace crankels {

class SceneObject;
class Scene;
class World;

// A template named in content ("enemies/mole"). The loader checks that it exists; Instantiate makes a copy in
// play through the world's content library.
struct TemplateRef {
  std::string path;

  bool empty() const { return path.empty(); }
  // Returns none, with an error in the log, when the template cannot be built.
  SceneObject* Instantiate(World& world, SceneObject* parent = nullptr, Scene* scene = nullptr) const;
};

}  // namespace crankels
