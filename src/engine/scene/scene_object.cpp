/*
 * Holds an object's place in the tree, its cached world matrix and whether it is active. Two
 * counters in the world keep the caches right: `matrixStamps_` numbers each composed matrix, and
 * `activityChanges_` moves on with every change of parent or active flag, making all cached
 * activity answers stale. Changes that bring an object into or out of play end in UpdateActive or
 * Attach, which hand it to the world.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/prefetch.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace crankels {

SceneObject::SceneObject(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), name_(std::move(name)) {
  ++world_->objectCount_;
  ++world_->objectsMade_;
}

// Writes to the world, which must therefore outlive its objects.
SceneObject::~SceneObject() { --world_->objectCount_; }

// Padding bytes could differ between equal transforms and make memcmp report a change.
static_assert(sizeof(Transform) == 10 * sizeof(float), "a transform is compared as its bytes");

// Recomposes only if the own transform, the parent or the parent's stamp has changed. If a parent
// goes from stamp 7 to 12, a child that noted 7 recomposes and takes 13, which its own children
// notice in turn.
const glm::mat4& SceneObject::CachedWorld() const {
  const glm::mat4* above = parent_ ? &parent_->CachedWorld() : nullptr;
  // Read after the parent's CachedWorld, which may have given it a new stamp.
  const std::uint64_t aboveStamp = parent_ ? parent_->worldStamp_ : 0;
  if (worldStamp_ != 0 && stampedParent_ == parent_ && parentStamp_ == aboveStamp &&
      std::memcmp(&composedFrom_, &transform_, sizeof(Transform)) == 0)
    return worldMatrix_;
  composedFrom_ = transform_;
  const glm::mat4 local = transform_.Matrix();
  worldMatrix_ = above ? *above * local : local;
  stampedParent_ = parent_;
  parentStamp_ = aboveStamp;
  worldStamp_ = ++world_->matrixStamps_;
  return worldMatrix_;
}

// Needs only the parent's matrix, so the object's own is not composed for it.
glm::vec3 SceneObject::WorldPosition() const {
  return parent_ ? glm::vec3(parent_->CachedWorld() * glm::vec4(transform_.position, 1.0f)) : transform_.position;
}

void SceneObject::SetWorldPosition(const glm::vec3& position) {
  transform_.position =
      parent_ ? glm::vec3(glm::inverse(parent_->CachedWorld()) * glm::vec4(position, 1.0f)) : position;
}

// Multiplies scales axis by axis up the chain; rotations take no part.
glm::vec3 SceneObject::WorldScale() const {
  return parent_ ? parent_->WorldScale() * transform_.scale : transform_.scale;
}

// A full table gives -1, which becomes layer 0, "Default".
void SceneObject::SetLayer(std::string_view name) { layer_ = std::max(0, Layers::Index(name)); }

void SceneObject::AddTag(std::string tag) {
  if (!HasTag(tag)) tags_.push_back(std::move(tag));
}

bool SceneObject::HasTag(std::string_view tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

// Climbs only while the cached answers are stale, and stops at the first inactive object.
// `destroyed_` is not part of the cached answer; activeInHierarchy tests it each time.
bool SceneObject::ChainActive() const {
  if (activeChecked_ != world_->activityChanges_) {
    chainActive_ = activeSelf_ && (!parent_ || parent_->ChainActive());
    activeChecked_ = world_->activityChanges_;
  }
  return chainActive_;
}

void SceneObject::Prefetch() const {
  const char* start = reinterpret_cast<const char*>(this);
  const char* end = reinterpret_cast<const char*>(&worldMatrix_ + 1);
  for (const char* at = start; at < end; at += cacheLine) PrefetchLine(at);
}

bool SceneObject::activeInHierarchy() const { return !destroyed_ && ChainActive(); }

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  // Must come after the flag and before UpdateActive, which would otherwise read the old cached
  // answer.
  ++world_->activityChanges_;
  UpdateActive(wasActive);
}

void SceneObject::UpdateActive(bool wasActive) {
  const bool isActive = activeInHierarchy();
  // Under an inactive parent the answer is false before and after, so nothing reaches the world.
  if (wasActive == isActive || !awake_) return;
  if (isActive) {
    world_->BringIntoPlay(*this);
  } else {
    world_->TakeOutOfPlay(*this);
  }
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& child : children_) {
    if (child->destroyed_ || child->name_ != first) continue;
    if (slash == std::string_view::npos) return child.get();
    // A dead end goes on to the next child of the same name.
    if (SceneObject* found = child->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// `transform_` is kept as it is, relative to the new parent, so the world position may change.
void SceneObject::SetParent(SceneObject* parent) {
  if (parent == parent_ || parent == this) return;
  for (const SceneObject* at = parent; at; at = at->parent_)
    if (at == this) return;  // would make a cycle
  const bool wasActive = activeInHierarchy();
  // The old list may hold the last owning reference; this one keeps the object alive between the
  // lists.
  std::shared_ptr<SceneObject> self = shared_from_this();
  // Chosen while `parent_` and `scene_` still name the old place.
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  std::erase(from, self);
  parent_ = parent;
  ++world_->activityChanges_;
  if (parent) {
    SetScene(*parent->scene_);
    parent->children_.push_back(self);
  } else {
    scene_->roots_.push_back(self);
  }
  UpdateActive(wasActive);
}

void SceneObject::SetScene(Scene& scene) {
  scene_ = &scene;
  for (const auto& child : children_) child->SetScene(scene);
}

void SceneObject::Attach(std::shared_ptr<Component> component) {
  // Set first, since coming into play may call code that uses object().
  component->object_ = this;
  if (component->takesContacts()) ++contactComponents_;
  components_.push_back(component);
  if (awake_ && activeInHierarchy()) world_->BringIntoPlay(*this);
}

// Only queues the object for the world; `marked_` keeps it from being queued twice.
void SceneObject::Destroy() {
  if (marked_ || destroyed_) return;
  marked_ = true;
  world_->marked_.emplace_back(this);
}

}  // namespace crankels
