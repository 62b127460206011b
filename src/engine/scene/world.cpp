/*
 * Steps a world of scenes and objects through a frame in a fixed order, and carries objects and
 * components into play, out of play and to destruction. Loads, posted tasks and marked objects
 * wait in queues that are swapped out whole before they are worked off, so a handler can add to a
 * queue while its last batch runs. BringIntoPlay registers components, which gives them a play
 * order and places in lists; Unregister only empties those places, so indices hold while a list is
 * walked. The gaps close later, in the two Refresh functions before a walk and in DestroyMarked.
 * The flags for OnCreate, OnEnable, OnFirstFrame and OnDisable change before the call, so a nested
 * pass does not run the step again.
 */
#include "engine/scene/world.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/prefetch.h"

namespace crankels {
namespace {

// Objects of a subtree in play, parents first.
void CollectInPlay(SceneObject& root, std::vector<SceneObject*>& out) {
  // An inactive or destroyed object hides its whole subtree. Parents above the root are not looked
  // at, so a caller starts from a scene's root or checks activeInHierarchy() first.
  if (!root.activeSelf() || root.destroyed()) return;
  out.push_back(&root);
  for (const auto& child : root.children()) CollectInPlay(*child, out);
}

// Takes inactive objects too: their components may have been created earlier and still need
// OnDisable or OnDestroy, or have routines to stop.
void CollectAll(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (const auto& child : root.children()) CollectAll(*child, out);
}

// Empties a component's place in a list the frame walks, where the place it keeps says it is.
void Unlist(std::vector<Component*>& list, int& slot, const Component& component) {
  // The place is emptied, not erased, so the other components' slots stay right and a walk by
  // index in progress skips nothing. A slot of -1 means not in this list, and the pointer is
  // compared so that a slot that no longer fits cannot empty another component's place.
  if (slot >= 0 && slot < static_cast<int>(list.size()) && list[static_cast<std::size_t>(slot)] == &component)
    list[static_cast<std::size_t>(slot)] = nullptr;
  slot = -1;
}

}  // namespace

World::World(std::uint64_t seed) : random_(seed) {
  // The kept scene is made first and so stays at the front of scenes_: searches meet it first, and
  // the destructor, which works from the back, destroys it last.
  kept_ = &CreateScene("Kept");
  active_ = &CreateScene("Untitled");
}

World::~World() {
  while (!scenes_.empty()) DestroyScene(*scenes_.back());
}

Scene* World::FindScene(std::string_view name) const {
  for (const auto& scene : scenes_)
    if (scene->name() == name) return scene.get();
  return nullptr;
}

Scene& World::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name)));
  return *scenes_.back();
}

std::shared_ptr<SceneLoad> World::LoadScene(std::string name, LoadMode mode) {
  auto load = std::make_shared<SceneLoad>();
  load->sceneName = std::move(name);
  load->mode = mode;
  // The caller and the queue share the load, so the caller can watch isDone and failed after
  // FinishLoads has dropped it from the queue.
  pendingLoads_.push_back(load);
  return load;
}

void World::UnloadScene(Scene& scene) {
  // The kept scene is refused. For another scene only the roots are marked, and their children
  // leave with them; the scene's own entry in scenes_ is not removed here.
  if (&scene == kept_) return;
  for (const auto& root : scene.roots()) root->Destroy();
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent, Scene* scene) {
  // A parent decides the scene, even if another scene is passed; without either, the object goes
  // to the active scene.
  Scene& owner = parent ? parent->scene() : (scene ? *scene : *active_);
  auto object = std::allocate_shared<SceneObject>(SceneAllocator<SceneObject>(), *this, owner, std::move(name));
  object->parent_ = parent;
  (parent ? parent->children_ : owner.roots_).push_back(object);
  // While a construction is open, awake_ stays false and the object is noted, so that the
  // construction's end can bring it into play with the others.
  if (constructing()) {
    constructed_.emplace_back(object.get());
  } else {
    object->awake_ = true;
  }
  return *object;
}

void World::KeepAcrossLoads(SceneObject& root) {
  // A child, or an object already in the kept scene, is left as it is.
  if (root.parent() || &root.scene() == kept_) return;
  // Holds the object while it is in no list: erasing it from its old roots could otherwise free
  // it. It never leaves play, so no OnDisable or OnEnable runs.
  std::shared_ptr<SceneObject> self = root.shared_from_this();
  std::erase(root.scene_->roots_, self);
  kept_->roots_.push_back(self);
  root.SetScene(*kept_);
}

World::Construction::Construction(World& world) : world_(world), first_(world.constructed_.size()) {
  ++world_.constructions_;
}

World::Construction::~Construction() {
  // With nested constructions only the last to end goes on; what the inner ones made waits in
  // constructed_ for it.
  if (--world_.constructions_ > 0) return;
  // Copied out and cut from constructed_ before any handler runs, so a construction opened in an
  // OnCreate starts with a list of its own.
  std::vector<Handle<SceneObject>> made(world_.constructed_.begin() + static_cast<std::ptrdiff_t>(first_),
                                        world_.constructed_.end());
  world_.constructed_.resize(first_);
  if (abandoned_) {
    // Parentless objects go first and take their children with them. The second pass finds what is
    // left, such as an object made under a parent that existed before.
    for (auto& handle : made)
      if (SceneObject* object = handle.get(); object && !object->parent()) world_.DestroyNow(*object);
    for (auto& handle : made)
      if (SceneObject* object = handle.get()) world_.DestroyNow(*object);
    return;
  }
  // Set on every new object, since BringIntoPlay does not reach the inactive ones.
  for (auto& handle : made)
    if (SceneObject* object = handle.get()) object->awake_ = true;
  // The topmost new objects come into play together, so every OnCreate runs before any OnEnable.
  std::vector<SceneObject*> roots;
  for (auto& handle : made) {
    SceneObject* object = handle.get();
    if (!object) continue;
    // An object under a new parent is reached through that parent, and listing both would collect
    // it twice. If A is made under an old object and B under A, only A becomes a root here.
    const bool parentIsNew = object->parent() && std::any_of(made.begin(), made.end(), [&](const auto& other) {
                               return other.get() == object->parent();
                             });
    if (!parentIsNew && object->activeInHierarchy()) roots.push_back(object);
  }
  world_.BringIntoPlay(roots);
}

void World::Post(std::function<void()> task) {
  std::lock_guard lock(postMutex_);
  posted_.push_back(std::move(task));
}

Subscription World::OnPhase(FramePhase phase, std::function<void()> system) {
  // The phase's number is its index into phases_, which has five places for the five phases, so a
  // new phase needs a larger array.
  return phases_[static_cast<int>(phase)].Subscribe(std::move(system));
}

void World::Frame(float realSeconds) {
  // The clock moves first, so everything in the frame reads the same delta.
  clock_.Advance(realSeconds);
  step_ = 1;
  // Loads finish before step 2, so components of a scene built now get their OnFirstFrame in this
  // same frame.
  FinishLoads();
  RunPosted();
  RunPhase(FramePhase::Deliveries);
  step_ = 2;
  RunFirstFrames();
  step_ = 3;
  RunPhase(FramePhase::Contacts);
  step_ = 4;
  RunPhase(FramePhase::Pointer);
  step_ = 5;
  RunOnFrame();
  step_ = 6;
  RunRoutines();
  step_ = 7;
  RunPhase(FramePhase::Animation);
  step_ = 8;
  // Marked objects leave before the Draw phase, so its systems no longer meet them.
  DestroyMarked();
  RunPhase(FramePhase::Draw);
  step_ = 0;
}

void World::RunPhase(FramePhase phase) { phases_[static_cast<int>(phase)].Raise(); }

void World::FinishLoads() {
  std::vector<std::shared_ptr<SceneLoad>> loads;
  // A load asked for while these are built lands in the emptied queue and waits for the next
  // frame.
  loads.swap(pendingLoads_);
  for (auto& load : loads) {
    std::string error;
    std::function<void(World&, Scene&)> build;
    if (factory_) build = factory_(load->sceneName, error);
    // Checked before any scene is destroyed, so a load that fails here leaves the current scenes
    // standing.
    if (!build) {
      load->failed = true;
      load->error = error.empty() ? "no scene of that name" : error;
      load->isDone = true;
      Log::Error("scene '{}' cannot be loaded: {}", load->sceneName, load->error);
      continue;
    }
    if (load->mode == LoadMode::Single) {
      // Pointers are gathered first because DestroyScene erases from scenes_, which would break a
      // loop over it.
      std::vector<Scene*> old;
      for (const auto& scene : scenes_)
        if (scene.get() != kept_) old.push_back(scene.get());
      for (Scene* scene : old) DestroyScene(*scene);
    }
    Scene& scene = CreateScene(load->sceneName);
    if (load->mode == LoadMode::Single) active_ = &scene;
    {
      // The block ends the construction before isDone is set, so whoever sees isDone finds
      // OnCreate and OnEnable already run. The exception is caught inside it, so what was built
      // before a throw still comes into play.
      Construction construction(*this);
      try {
        build(*this, scene);
      } catch (const std::exception& failure) {
        Log::Error("scene '{}' failed while it was built: {}", load->sceneName, failure.what());
      }
    }
    load->isDone = true;
  }
}

void World::RunPosted() {
  std::vector<std::function<void()>> tasks;
  {
    // The lock covers only the swap. A task may therefore call Post itself, which would deadlock
    // if the mutex were still held, and what it posts runs in the next frame.
    std::lock_guard lock(postMutex_);
    tasks.swap(posted_);
  }
  for (auto& task : tasks) {
    try {
      task();
    } catch (const std::exception& error) {
      Log::Error("a delivered result failed: {}", error.what());
    }
  }
}

void World::RunFirstFrames() {
  // Repeats until nothing is pending, so a component brought into play by another's OnFirstFrame
  // gets its own before step 3.
  while (!pendingFirstFrame_.empty()) {
    std::vector<Handle<Component>> pending;
    pending.swap(pendingFirstFrame_);
    for (auto& handle : pending) {
      Component* component = handle.get();
      // A component disabled meanwhile is dropped from the queue. Its hadFirstFrame_ is still
      // false, so BringIntoPlay queues it again when it next enables it.
      if (!component || component->hadFirstFrame_ || !component->isActiveAndEnabled()) continue;
      component->hadFirstFrame_ = true;
      Guard(*component, "OnFirstFrame", [component] { component->OnFirstFrame(); });
    }
  }
}

void World::RunOnFrame() {
  RefreshFrameCallers();
  // The count holds for the whole walk: components that join meanwhile wait in
  // joiningFrameCallers_, and those that leave become null without moving the rest.
  const std::size_t count = frameCallers_.size();
  constexpr std::size_t ahead = 4;
  for (std::size_t i = 0; i < count; ++i) {
    // Ask for the components a few places on, and their objects, while this one runs.
    if (i + 2 * ahead < count && frameCallers_[i + 2 * ahead])
      PrefetchBytes(frameCallers_[i + 2 * ahead], 4 * cacheLine);
    // Reaching the object means reading the component, so the component is asked for 8 places
    // ahead and its object 4. At i = 10 this asks for the object of place 14, whose component was
    // asked for at i = 6.
    if (i + ahead < count && frameCallers_[i + ahead] && frameCallers_[i + ahead]->object_)
      frameCallers_[i + ahead]->object_->Prefetch();
    Component* component = frameCallers_[i];
    if (!component || component->skipsFrame_ || !component->hadFirstFrame_ || !component->isActiveAndEnabled())
      continue;
    Guard(*component, "OnFrame", [component] { component->OnFrame(); });
    // The place is compared first: if the component was unregistered during its own OnFrame, the
    // place is null now and the component is not read. One that has come to skip frames is dropped
    // at the next refresh.
    if (frameCallers_[i] == component && component->skipsFrame_) frameCallersStale_ = true;
  }
}

void World::RunRoutines() {
  RefreshRoutineHolders();
  const float delta = clock_.delta();
  const float unscaled = clock_.unscaledDelta();
  const std::size_t count = routineHolders_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = routineHolders_[i];
    if (!component || !component->hasRoutines() || component->destroyed_) continue;
    // Only the object's activity counts here, not whether the component is enabled.
    if (!component->object_->activeInHierarchy()) continue;
    component->StepRoutines(delta, unscaled);
  }
}

// Drops the members that no longer belong, then puts the joining ones among the rest in the order they came
// into play: nearly always after them all.
template <typename Belongs, typename Mark>
void World::Refresh(std::vector<Component*>& members, std::vector<Component*>& joining, bool& stale, Belongs belongs,
                    Mark mark) {
  if (!stale && joining.empty()) return;
  const auto drop = [&](Component* component) {
    // An emptied place is dropped without mark, as there is no component left to tell.
    if (!component) return true;
    if (belongs(*component)) return false;
    mark(*component, false);
    return true;
  };
  // Whoever empties a place in members must also set stale. The search below reads playOrder_
  // through every pointer it meets, so no null may remain after this line.
  if (stale) std::erase_if(members, drop);
  stale = false;
  // Joining components are checked each time, since one may have been disabled or destroyed after
  // it joined.
  std::erase_if(joining, drop);
  if (joining.empty()) return;
  const auto earlier = [](const Component* a, const Component* b) { return a->playOrder_ < b->playOrder_; };
  std::sort(joining.begin(), joining.end(), earlier);
  // Each goes in after the last member that came into play before it: nearly always at the end. An insertion
  // takes no buffer, as a merge would.
  auto from = members.begin();
  for (Component* component : joining) {
    // Both lists are in play order, so each search starts just after the last insertion. Members
    // 3, 7, 9 with 5 and 12 joining give 3, 5, 7, 9, 12. The iterator that insert returns stays
    // valid when the vector grows.
    from = members.insert(std::upper_bound(from, members.end(), component, earlier), component) + 1;
  }
  joining.clear();
}

void World::JoinFrames(Component& component) {
  // A component disabled and enabled again between two walks is still listed, so it keeps its
  // place and is not added twice.
  if (component.framesListed_ || component.skipsFrame_ || !component.takesFrames()) return;
  component.framesListed_ = true;
  component.frameSlot_ = -1;
  // Until the next refresh it stands in the joining list only; keeping a slot for each list lets
  // Unregister empty the right one.
  component.frameJoinSlot_ = static_cast<int>(joiningFrameCallers_.size());
  joiningFrameCallers_.push_back(&component);
}

void World::JoinRoutines(Component& component) {
  // An index below 0 means the component is not registered. Register calls this again once it has
  // given the index, and a component that has left cannot join anew.
  if (component.routinesListed_ || component.registryIndex_ < 0) return;
  component.routinesListed_ = true;
  component.routineSlot_ = -1;
  component.routineJoinSlot_ = static_cast<int>(joiningRoutineHolders_.size());
  joiningRoutineHolders_.push_back(&component);
}

void World::RefreshFrameCallers() {
  // Worked out beforehand, because Refresh clears both the stale flag and the joining list.
  const bool changed = frameCallersStale_ || !joiningFrameCallers_.empty();
  for (Component* component : joiningFrameCallers_)
    if (component) component->frameJoinSlot_ = -1;
  Refresh(
      frameCallers_, joiningFrameCallers_, frameCallersStale_,
      [](const Component& c) { return c.enabledCalled_ && !c.skipsFrame_ && !c.destroyed_; },
      [](Component& c, bool listed) {
        c.framesListed_ = listed;
        c.frameSlot_ = -1;
      });
  if (!changed) return;
  // Erasing and inserting shift places, so every slot is numbered anew; Unlist relies on them.
  for (std::size_t i = 0; i < frameCallers_.size(); ++i) frameCallers_[i]->frameSlot_ = static_cast<int>(i);
}

void World::RefreshRoutineHolders() {
  const bool changed = routineHoldersStale_ || !joiningRoutineHolders_.empty();
  for (Component* component : joiningRoutineHolders_)
    if (component) component->routineJoinSlot_ = -1;
  Refresh(
      routineHolders_, joiningRoutineHolders_, routineHoldersStale_,
      [](const Component& c) { return c.hasRoutines() && !c.destroyed_; },
      [](Component& c, bool listed) {
        c.routinesListed_ = listed;
        c.routineSlot_ = -1;
      });
  if (!changed) return;
  for (std::size_t i = 0; i < routineHolders_.size(); ++i) routineHolders_[i]->routineSlot_ = static_cast<int>(i);
}

void World::DestroyMarked() {
  // Repeats because an OnDestroy may mark more, which then leave in this same step.
  while (!markedComponents_.empty()) {
    std::vector<Handle<Component>> marked;
    marked.swap(markedComponents_);
    for (auto& handle : marked)
      if (Component* component = handle.get()) DestroyComponentNow(*component);
  }
  while (!marked_.empty()) {
    std::vector<Handle<SceneObject>> marked;
    marked.swap(marked_);
    for (auto& handle : marked)
      if (SceneObject* object = handle.get()) DestroyNow(*object);
  }
  if (!unregistered_) return;
  unregistered_ = false;
  // The one place where live_ closes its gaps, once for everything that left since the last time.
  // Until then it holds nulls, and every index changes here.
  std::erase(live_, nullptr);
  for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->registryIndex_ = static_cast<int>(i);
  for (auto& [type, kind] : kinds_)
    std::erase_if(kind.members, [](const Kind::Member& member) { return !member.component; });
}

void World::BringIntoPlay(SceneObject& root) {
  // CollectInPlay sees only the root and what is below it, so the parents are checked here.
  if (root.activeInHierarchy()) BringIntoPlay(std::vector<SceneObject*>{&root});
}

void World::BringIntoPlay(const std::vector<SceneObject*>& roots) {
  std::vector<SceneObject*> objects;
  for (SceneObject* root : roots) CollectInPlay(*root, objects);
  objectsMade_ += objects.size();
  // Handles, since an OnCreate may destroy a component whose turn is still to come.
  std::vector<Handle<Component>> created;
  for (SceneObject* object : objects) {
    object->awake_ = true;
    for (auto& component : object->components_) {
      if (component->created_ || component->destroyed_) continue;
      component->created_ = true;
      // All are registered before the first OnCreate, so an OnCreate can already find the others
      // by type.
      Register(*component);
      created.emplace_back(component);
    }
  }
  for (auto& handle : created)
    if (Component* component = handle.get()) Guard(*component, "OnCreate", [component] { component->OnCreate(); });
  for (SceneObject* object : objects) {
    if (object->destroyed_) continue;
    // Walked by index, because an OnEnable may add a component and move the vector's storage.
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
      Component* component = object->components_[i].get();
      // Asked anew for each one: an earlier handler may have disabled it, or already brought it to
      // OnEnable through a nested call.
      if (!component->created_ || component->enabledCalled_ || !component->isActiveAndEnabled()) continue;
      component->enabledCalled_ = true;
      JoinFrames(*component);
      if (!component->hadFirstFrame_) pendingFirstFrame_.emplace_back(component);
      Guard(*component, "OnEnable", [component] { component->OnEnable(); });
    }
  }
}

void World::TakeOutOfPlay(SceneObject& root) {
  // The list of what leaves lives in the world's kept room; a handler that takes another tree out of play
  // meanwhile finds the room taken and makes its own.
  std::vector<SceneObject*> objects;
  objects.swap(leaving_);
  objects.clear();
  CollectAll(root, objects);
  TakeOutOfPlay(objects);
  objects.clear();
  // The larger buffer is kept, as a nested call may have left its own in leaving_ meanwhile. The
  // list was cleared first, so no object pointers stay behind.
  if (objects.capacity() > leaving_.capacity()) leaving_.swap(objects);
}

void World::TakeOutOfPlay(const std::vector<SceneObject*>& objects) {
  for (SceneObject* object : objects) {
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
      Component* component = object->components_[i].get();
      // Routines stop even on a component that is not enabled; OnDisable runs only where an
      // OnEnable came before it.
      component->StopRoutines();
      if (!component->enabledCalled_) continue;
      component->enabledCalled_ = false;
      frameCallersStale_ = true;
      Guard(*component, "OnDisable", [component] { component->OnDisable(); });
    }
  }
}

// Everything under the object as it starts to leave leaves with it, wherever a step on the way out moves it (its
// components have had, or are about to have, their OnDestroy), and so does what a step moves under a leaving one.
void World::DestroyNow(SceneObject& root) {
  if (root.destroyed_) return;
  // Holds the root through the whole function, since its owner gives it up at the end.
  std::shared_ptr<SceneObject> keep = root.shared_from_this();
  std::vector<SceneObject*> objects;
  CollectAll(root, objects);
  TakeOutOfPlay(objects);
  for (SceneObject* object : objects) {
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
      Component* component = object->components_[i].get();
      // A component that never had OnCreate gets no OnDestroy.
      if (component->created_ && !component->destroyed_)
        Guard(*component, "OnDestroy", [component] { component->OnDestroy(); });
    }
  }
  for (SceneObject* object : objects) {
    // Set only after every handler has run, so an OnDestroy can still find the other components of
    // the tree; GetComponent skips destroyed ones.
    object->destroyed_ = true;
    for (auto& component : object->components_) {
      component->destroyed_ = true;
      // Stopped once more, because an OnDisable or OnDestroy may have started a routine.
      component->StopRoutines();
      component->subscriptions_.clear();
      Unregister(*component);
    }
  }
  DestroyMovedIn(objects);
  // What a step moved out from among them is taken from where it went; the rest goes with its parent.
  std::vector<std::shared_ptr<SceneObject>> movedOut;
  // The detached objects are held until the loop is over: freeing one at once could free its
  // children while the list still points to them. With root R, its child C, and G moved from C to
  // a living X, R and G are detached and C goes with R.
  for (SceneObject* object : objects)
    if (object == &root || !object->parent_ || !object->parent_->destroyed_) movedOut.push_back(Detach(*object));
}

void World::DestroyMovedIn(const std::vector<SceneObject*>& leaving) {
  std::vector<std::shared_ptr<SceneObject>> movedIn;
  // Destroying one of these runs its handlers, which may move yet another object in, so passes go
  // on until one finds none. They are gathered before any is destroyed because DestroyNow changes
  // the children being walked.
  do {
    movedIn.clear();
    for (SceneObject* object : leaving)
      for (const auto& child : object->children_)
        if (!child->destroyed_) movedIn.push_back(child);
    for (const auto& object : movedIn) DestroyNow(*object);
  } while (!movedIn.empty());
}

std::shared_ptr<SceneObject> World::Detach(SceneObject& object) {
  // Searched from the end: a scene leaves from its last root first.
  auto& siblings = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
  const auto at =
      std::find_if(siblings.rbegin(), siblings.rend(), [&](const auto& each) { return each.get() == &object; });
  if (at == siblings.rend()) return nullptr;
  std::shared_ptr<SceneObject> kept = std::move(*at);
  // A reverse iterator's base() lies one place after its element, so it is advanced first. For the
  // last of three, at.base() is the end and std::next(at).base() is the third element.
  siblings.erase(std::next(at).base());
  return kept;
}

void World::DestroyComponentNow(Component& component) {
  // Keeps the component alive past its erasure from the object's list below.
  std::shared_ptr<Component> keep = component.shared_from_this();
  component.StopRoutines();
  if (component.enabledCalled_) {
    component.enabledCalled_ = false;
    frameCallersStale_ = true;
    Guard(component, "OnDisable", [&] { component.OnDisable(); });
  }
  if (component.created_) Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
  component.destroyed_ = true;
  component.subscriptions_.clear();
  Unregister(component);
  if (std::erase(component.object_->components_, keep) > 0 && component.takesContacts())
    --component.object_->contactComponents_;
}

void World::DestroyScene(Scene& scene) {
  while (!scene.roots_.empty()) {
    const std::size_t before = scene.roots_.size();
    DestroyNow(*scene.roots_.back());
    // DestroyNow returns at once for a root already destroyed, which would leave the loop on the
    // same root for good.
    if (scene.roots_.size() == before) scene.roots_.pop_back();
  }
  if (active_ == &scene) active_ = nullptr;
  std::erase_if(scenes_, [&](const auto& owned) { return owned.get() == &scene; });
  if (!active_) {
    // The last scene that is not the kept one becomes active: with Kept, A and B, destroying an
    // active B makes A active. The kept scene steps in only when no other is left.
    for (const auto& other : scenes_)
      if (other.get() != kept_) active_ = other.get();
  }
  if (!active_ && kept_ && !scenes_.empty()) active_ = kept_;
}

void World::Register(Component& component) {
  // Given before JoinRoutines is called, which turns away a component without an index.
  component.registryIndex_ = static_cast<int>(live_.size());
  // The number only grows and members are appended, so live_ and each kind's list stay in play
  // order; the binary search in Unregister depends on it.
  component.playOrder_ = ++playOrder_;
  live_.push_back(&component);
  if (component.hasRoutines()) JoinRoutines(component);
  for (auto& [type, kind] : kinds_)
    if (void* typed = kind.cast(&component)) kind.members.push_back({&component, typed, component.playOrder_});
}

// Every list a component is in keeps its place or its order, so its leaving costs the same however many are in
// play: a scene of thousands leaves in one pass over its objects.
void World::Unregister(Component& component) {
  Unlist(live_, component.registryIndex_, component);
  unregistered_ = true;
  if (component.framesListed_) {
    Unlist(frameCallers_, component.frameSlot_, component);
    Unlist(joiningFrameCallers_, component.frameJoinSlot_, component);
    component.framesListed_ = false;
    frameCallersStale_ = true;
  }
  if (component.routinesListed_) {
    Unlist(routineHolders_, component.routineSlot_, component);
    Unlist(joiningRoutineHolders_, component.routineJoinSlot_, component);
    component.routinesListed_ = false;
    routineHoldersStale_ = true;
  }
  for (auto& [type, kind] : kinds_) {
    const auto at =
        std::lower_bound(kind.members.begin(), kind.members.end(), component.playOrder_,
                         [](const Kind::Member& member, std::uint64_t order) { return member.order < order; });
    // A member keeps its order after its component is set to null, so later searches still work.
    // The comparison guards against a component that was never in this list.
    if (at != kind.members.end() && at->component == &component) at->component = nullptr;
  }
}

const World::Kind& World::KindOf(std::type_index type, void* (*cast)(Component*)) const {
  // The first request for a type fills its list from live_, already in play order; from then on
  // Register keeps it up through the stored cast. Elements of an unordered_map do not move, so the
  // returned reference outlasts later additions.
  auto [at, added] = kinds_.try_emplace(type);
  Kind& kind = at->second;
  if (added) {
    kind.cast = cast;
    for (Component* component : live_)
      if (void* typed = component ? cast(component) : nullptr)
        kind.members.push_back({component, typed, component->playOrder_});
  }
  return kind;
}

std::size_t World::componentCount() const {
  // Places emptied since the last DestroyMarked are null and not counted.
  return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](Component* c) { return c; }));
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  auto all = FindAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  std::vector<SceneObject*> objects;
  for (const auto& scene : scenes_)
    for (const auto& root : scene->roots()) CollectInPlay(*root, objects);
  for (SceneObject* object : objects)
    if (object->HasTag(tag)) found.push_back(object);
  return found;
}

SceneObject* World::Find(std::string_view path) const {
  for (const auto& scene : scenes_)
    if (SceneObject* found = scene->Find(path)) return found;
  return nullptr;
}

}  // namespace crankels
