#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_memory.h"
#include "engine/scene/transform.h"

namespace crankels {

class Scene;
class World;

// A thing in a scene: a name, a place in the hierarchy, a transform, a layer, tags and components. Its scene
// (or its parent) owns it. Destroy() marks it; it leaves at the end of the frame, with its children.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  SceneObject(World& world, Scene& scene, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  World& world() const { return *world_; }
  Scene& scene() const { return *scene_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  // Kept from call to call: composed again only when its own transform or one above it changed.
  glm::mat4 WorldMatrix() const { return CachedWorld(); }
  glm::vec3 WorldPosition() const;
  void SetWorldPosition(const glm::vec3& position);
  glm::vec3 WorldScale() const;

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  void SetLayer(std::string_view name);
  const std::vector<std::string>& tags() const { return tags_; }
  void AddTag(std::string tag);
  bool HasTag(std::string_view tag) const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Activating runs OnCreate (the first time) and OnEnable of what comes into play; deactivating runs OnDisable
  // and ends the routines of everything below.
  void SetActive(bool active);

  SceneObject* parent() const { return parent_; }
  const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
  SceneObject* FindChild(std::string_view path) const;  // "Panel/Button" walks down by name
  // Moves the object under another parent (or to its scene's roots with nullptr), keeping its local transform.
  void SetParent(SceneObject* parent);

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::allocate_shared<T>(SceneAllocator<T>(), std::forward<Args>(args)...);
    T& result = *component;
    Attach(std::move(component));
    return result;
  }
  // Adds a component made elsewhere (the content loader makes them by type name).
  void AddComponent(std::shared_ptr<Component> component) { Attach(std::move(component)); }
  template <typename T>
  T* GetComponent() const {
    for (const auto& component : components_)
      if (auto* typed = dynamic_cast<T*>(component.get()); typed && !typed->destroyed()) return typed;
    return nullptr;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* found = GetComponent<T>()) return found;
    for (const auto& child : children_) {
      if (!includeInactive && !child->activeSelf()) continue;
      if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& component : components_)
      if (auto* typed = dynamic_cast<T*>(component.get()); typed && !typed->destroyed()) out.push_back(typed);
    for (const auto& child : children_)
      if (includeInactive || child->activeSelf()) child->GetComponentsInChildren(out, includeInactive);
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const SceneObject* at = this; at; at = at->parent_)
      if (auto* found = at->GetComponent<T>()) return found;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  // Whether any of its components, enabled or not, is of a type that handles contacts.
  bool hearsContacts() const { return contactComponents_ > 0; }
  // Asks for the memory a frame reads of it (activity, parent, transform, world matrix) ahead of use.
  void Prefetch() const;

  void Destroy();
  bool destroyed() const { return destroyed_; }
  bool markedForDestroy() const { return marked_; }

 private:
  friend class World;
  friend class Scene;

  void Attach(std::shared_ptr<Component> component);
  // Puts it and everything under it in a scene.
  void SetScene(Scene& scene);
  void UpdateActive(bool wasActive);
  const glm::mat4& CachedWorld() const;
  bool ChainActive() const;

  // What a frame reads of every object comes first, near the start of its memory, so that a look at whether
  // it is in play and where it is touches few cache lines.
  World* world_;
  Scene* scene_;
  SceneObject* parent_ = nullptr;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool marked_ = false;
  bool awake_ = false;  // its components have had OnCreate, or wait for the construction in progress
  int layer_ = 0;
  int contactComponents_ = 0;  // how many of its components handle contacts
  // Whether it and every parent are active, as of the world's count of activity changes.
  mutable bool chainActive_ = false;
  mutable std::uint64_t activeChecked_ = 0;
  Transform transform_;
  // The world matrix as last composed, from this local transform and the parent's matrix of that stamp. A stamp
  // comes from a count of the world's, so a new parent never matches an old one's.
  mutable std::uint64_t worldStamp_ = 0;
  mutable std::uint64_t parentStamp_ = 0;
  mutable const SceneObject* stampedParent_ = nullptr;
  mutable Transform composedFrom_;
  mutable glm::mat4 worldMatrix_{1.0f};
  std::string name_;
  std::vector<std::string> tags_;
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace crankels
