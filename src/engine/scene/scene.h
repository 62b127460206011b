#pragma once
#include <memory>
#include <string>
#include <vector>

namespace crankels {

class SceneObject;
class World;

// A loaded scene: a name and its root objects. The world owns scenes; a scene owns its objects.
class Scene {
 public:
  Scene(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  World& world() const { return *world_; }
  const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }
  // The first object along a path of names from the roots ("Canvas/Panel/Play"), or none.
  SceneObject* Find(std::string_view path) const;

 private:
  friend class World;
  friend class SceneObject;

  World* world_;
  std::string name_;
  std::vector<std::shared_ptr<SceneObject>> roots_;
};

}  // namespace crankels
