#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace crankels {

enum class LoadMode { Single, Additive };

// Where a requested scene load stands. It finishes at the start of a later frame.
struct SceneLoad {
  std::string sceneName;
  LoadMode mode = LoadMode::Single;
  bool isDone = false;
  bool failed = false;
  std::string error;
  float progress() const { return isDone ? 1.0f : 0.0f; }
};

// The places in the frame where the engine's systems plug in, in the order they run.
enum class FramePhase { Deliveries, Contacts, Pointer, Animation, Draw };

// Turns a scene name into a way to build it, or fills error and returns none. Called before the current scene
// is touched, so a scene that cannot be loaded leaves the current one in place.
using SceneFactory = std::function<std::function<void(World&, Scene&)>(std::string_view name, std::string& error)>;

// The running game: scenes, objects, the clock and random numbers, and the frame that steps them in a fixed
// order. One world per game; tests make as many as they like.
class World {
 public:
  explicit World(std::uint64_t seed = 1);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  Clock& clock() { return clock_; }
  Random& random() { return random_; }
  // The step of the frame now running (1 to 8), 0 between frames.
  int step() const { return step_; }

  Scene& activeScene() { return *active_; }
  Scene& keptScene() { return *kept_; }
  Scene* FindScene(std::string_view name) const;
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene& CreateScene(std::string name);

  void SetSceneFactory(SceneFactory factory) { factory_ = std::move(factory); }
  // Asks for a scene. It is built at the start of the next frame; a single load first destroys every scene but
  // the kept objects. Both kinds finish later, so a load asked for in a button's handler is safe.
  std::shared_ptr<SceneLoad> LoadScene(std::string name, LoadMode mode = LoadMode::Single);
  void UnloadScene(Scene& scene);

  // Makes an object, in play at once unless a construction is open or its parent is out of play.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr, Scene* scene = nullptr);
  // Moves a root object into the kept scene, which no single load destroys.
  void KeepAcrossLoads(SceneObject& root);

  // Objects made while a construction is open come into play together when it ends: every OnCreate, in the
  // order they were made, then every OnEnable. Loaders use one so that references are set before OnCreate.
  class Construction {
   public:
    explicit Construction(World& world);
    Construction(const Construction&) = delete;
    Construction& operator=(const Construction&) = delete;
    ~Construction();
    // Drops everything made in it without running any step: the content check builds files this way.
    void Abandon() { abandoned_ = true; }

   private:
    World& world_;
    std::size_t first_;
    bool abandoned_ = false;
  };

  // Runs a function at step 1 of the next frame; safe from any thread.
  void Post(std::function<void()> task);
  [[nodiscard]] Subscription OnPhase(FramePhase phase, std::function<void()> system);

  void Frame(float realSeconds);

  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  // The first object along a path of names, searched in every scene.
  SceneObject* Find(std::string_view path) const;
  // Every component in play of a type, enabled on an active object, in the order they came into play. The
  // world keeps a list of each type asked for, so a call costs what it finds, not what is in play.
  template <typename T>
  std::vector<T*> FindComponents() const {
    std::vector<T*> found;
    FindComponents(found);
    return found;
  }
  // The same into a list of the caller's, emptied first: a caller that keeps its list from frame to frame
  // allocates nothing once the list has grown to what it finds.
  template <typename T>
  void FindComponents(std::vector<T*>& found) const {
    found.clear();
    for (const Kind::Member& member :
         KindOf(std::type_index(typeid(T)), [](Component* c) -> void* { return dynamic_cast<T*>(c); }).members)
      if (member.component && !member.component->destroyed() && member.component->isActiveAndEnabled())
        found.push_back(static_cast<T*>(member.typed));
  }
  std::size_t objectCount() const { return objectCount_; }
  // How many objects were ever made or brought (back) into play and routines started in this world, to tell a
  // frame that made or started something (a pooled shot fired counts) from one that did not.
  std::uint64_t objectsMade() const { return objectsMade_; }
  std::uint64_t routinesStarted() const { return routinesStarted_; }
  std::size_t componentCount() const;

  // Engine and game services that components look up by type (the content library, the audio, the texts).
  // The world does not own them; whoever sets one keeps it alive for the world's life or clears it.
  template <typename T>
  T* service() const {
    auto found = services_.find(std::type_index(typeid(T)));
    return found == services_.end() ? nullptr : static_cast<T*>(found->second);
  }
  template <typename T>
  void SetService(T* service) {
    services_[std::type_index(typeid(T))] = service;
  }

  // Calls a step of a component and logs, not throws, what goes wrong in it.
  template <typename F>
  void Guard(Component& component, const char* step, F&& call);

 private:
  friend class SceneObject;
  friend class Component;

  void FinishLoads();
  void RunPosted();
  void RunFirstFrames();
  void RunOnFrame();
  void RunRoutines();
  void DestroyMarked();
  void RunPhase(FramePhase phase);

  void BringIntoPlay(SceneObject& root);
  void BringIntoPlay(const std::vector<SceneObject*>& roots);
  void TakeOutOfPlay(SceneObject& root);
  // Stops the routines of the listed objects' components and disables those that were enabled.
  void TakeOutOfPlay(const std::vector<SceneObject*>& objects);
  void DestroyNow(SceneObject& root);
  void DestroyMovedIn(const std::vector<SceneObject*>& leaving);
  // Takes an object from its parent's children or its scene's roots; what it returns owns it.
  std::shared_ptr<SceneObject> Detach(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void DestroyScene(Scene& scene);
  void Register(Component& component);
  void Unregister(Component& component);
  // A component that came into play enabled, or that holds a routine now, joins the list the frame walks at
  // the next walk; one that left it is dropped there.
  void JoinFrames(Component& component);
  void JoinRoutines(Component& component);
  void RefreshFrameCallers();
  void RefreshRoutineHolders();
  template <typename Belongs, typename Mark>
  static void Refresh(std::vector<Component*>& members, std::vector<Component*>& joining, bool& stale, Belongs belongs,
                      Mark mark);
  bool constructing() const { return constructions_ > 0; }

  // The components in play of one type that FindComponents asked for, in the order they came into play; a
  // member that left is none until the end of the frame.
  struct Kind {
    struct Member {
      Component* component;
      void* typed;          // the component as that type
      std::uint64_t order;  // when it came into play, kept when it leaves: a leaving one is found by it
    };
    void* (*cast)(Component*) = nullptr;  // the component as that type, or none
    std::vector<Member> members;
  };
  const Kind& KindOf(std::type_index type, void* (*cast)(Component*)) const;

  Clock clock_;
  Random random_;
  int step_ = 0;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* kept_ = nullptr;
  SceneFactory factory_;
  std::vector<std::shared_ptr<SceneLoad>> pendingLoads_;
  std::vector<Component*> live_;
  std::vector<Handle<Component>> pendingFirstFrame_;
  std::vector<Handle<SceneObject>> marked_;
  std::vector<Handle<Component>> markedComponents_;
  std::vector<Handle<SceneObject>> constructed_;
  int constructions_ = 0;
  std::size_t objectCount_ = 0;
  std::uint64_t objectsMade_ = 0;
  std::uint64_t routinesStarted_ = 0;
  bool unregistered_ = false;
  std::uint64_t playOrder_ = 0;
  // Counts that objects stamp their cached world matrices and activity with.
  std::uint64_t matrixStamps_ = 0;
  std::uint64_t activityChanges_ = 1;
  // The enabled components in play whose type has an OnFrame, and the components holding routines, each in the
  // order they came into play; those that joined since the last walk wait beside them. A left one may stay until
  // the next walk, which checks each anyway.
  std::vector<Component*> frameCallers_;
  std::vector<Component*> joiningFrameCallers_;
  bool frameCallersStale_ = false;
  std::vector<Component*> routineHolders_;
  std::vector<SceneObject*> leaving_;  // room kept for the objects that TakeOutOfPlay walks
  std::vector<Component*> joiningRoutineHolders_;
  bool routineHoldersStale_ = false;
  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
  Event<> phases_[5];
  std::unordered_map<std::type_index, void*> services_;
  mutable std::unordered_map<std::type_index, Kind> kinds_;
};

}  // namespace crankels

#include "engine/scene/world_inl.h"
