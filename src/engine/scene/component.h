#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/scene/handle.h"

namespace crankels {

class SceneObject;
class World;
struct Contact;

// A piece of behaviour on a scene object. The object owns it; the world calls its steps in the frame order:
// OnCreate and OnEnable when it comes into play, OnFirstFrame before its first OnFrame, OnContact for trigger
// contacts, OnDisable and OnDestroy on the way out. A component may start routines, which run after OnFrame,
// go on while it is disabled and end when its object is deactivated or destroyed.
class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // The registered type name, as content writes it.
  virtual std::string_view typeName() const = 0;
  // Whether its type handles OnContact. The physics does not look for contacts that nothing on either object
  // would hear. A type declared without CRANKELS_COMPONENT is taken to handle them.
  virtual bool takesContacts() const { return true; }
  // Whether its type overrides OnFrame. The world visits only components whose type does; one declared without
  // CRANKELS_COMPONENT is visited until its first OnFrame shows that it does nothing.
  virtual bool takesFrames() const { return true; }

  SceneObject& object() const { return *object_; }
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  bool created() const { return created_; }

  // Keeps a routine until it ends. Its first step has already run; one that has ended is dropped. A routine
  // started on an object out of play is dropped with a warning.
  void StartRoutine(Routine routine);
  void StopRoutines();
  bool hasRoutines() const { return !routines_.empty(); }

  // Keeps a subscription for as long as the component lives.
  void Keep(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }

  // Shortcuts to the object's components and life.
  template <typename T>
  T* GetComponent() const;
  void DestroyObject() const;
  // Removes this component at the end of the frame; its object stays.
  void Destroy();

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  // The base does nothing and tells the world so, which then stops calling it: most components never override it.
  virtual void OnFrame() { skipsFrame_ = true; }
  virtual void OnContact(const Contact&) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class World;

  void StepRoutines(float delta, float unscaledDelta);

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool enabledCalled_ = false;
  bool hadFirstFrame_ = false;
  bool skipsFrame_ = false;
  bool destroyed_ = false;
  // Whether the world's list of OnFrame callers, or of routine owners, holds it (or is about to).
  bool framesListed_ = false;
  bool routinesListed_ = false;
  long startedInFrame_ = -1;
  int registryIndex_ = -1;
  // Its places in the world's lists of OnFrame callers and of routine holders, and in the lists of those
  // waiting to join them, or -1: a component leaves each without a search.
  int frameSlot_ = -1;
  int frameJoinSlot_ = -1;
  int routineSlot_ = -1;
  int routineJoinSlot_ = -1;
  // When it came into play: the lists the world walks keep this order.
  std::uint64_t playOrder_ = 0;
  int routineEpoch_ = 0;
  std::vector<Routine> routines_;
  std::vector<long> routineStartFrames_;
  std::vector<Subscription> subscriptions_;
};

// Declares the type name a component is registered and written under, and whether the type or one of its bases
// overrides OnContact and OnFrame.
#define CRANKELS_COMPONENT(Type)                                                                                     \
 public:                                                                                                             \
  std::string_view typeName() const override { return #Type; }                                                       \
  bool takesContacts() const override {                                                                              \
    return !std::is_same_v<decltype(&Type::OnContact), void (::crankels::Component::*)(const ::crankels::Contact&)>; \
  }                                                                                                                  \
  bool takesFrames() const override {                                                                                \
    return !std::is_same_v<decltype(&Type::OnFrame), void (::crankels::Component::*)()>;                             \
  }                                                                                                                  \
                                                                                                                     \
 private:

}  // namespace crankels
