/*
 * Checks that world matrices, activity and the walk of frame callbacks stay right when the tree or
 * its components change after they were read or while a frame is running. The usual course is to
 * build a world, step it so that its answers have been read, make one change, then compare with
 * hand-worked values, a fresh walk up the parents or the names that Recorder components wrote to a
 * log. Yard packs that course into a reusable tree, while Actor and OnTheWayOut make changes from
 * inside a callback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/world.h"
#include "support/step_recorder.h"

// The world keeps some answers from call to call (world matrices, activity, the lists the frame walks); these
// change what lies under them after it was read, and expect the answer to follow.
namespace crankels {
namespace {

constexpr float frame = 1.0f / 60.0f;

using testing::Frames;
using testing::Recorder;

// Compares by component with a small tolerance, because a quarter turn through sines and cosines
// leaves rounding residue where the exact answer is zero.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(KeptStateTest, WorldMatrixFollowsAChangeAboveItAfterItWasRead) {
  World world;
  SceneObject& top = world.CreateObject("Top");
  SceneObject& middle = world.CreateObject("Middle", &top);
  SceneObject& leaf = world.CreateObject("Leaf", &middle);
  middle.transform().position = {1, 0, 0};
  leaf.transform().position = {0, 2, 0};
  ExpectNear(leaf.WorldPosition(), {1, 2, 0});
  ExpectNear(glm::vec3(leaf.WorldMatrix()[3]), {1, 2, 0});

  top.transform().position = {10, 0, 0};
  ExpectNear(glm::vec3(leaf.WorldMatrix()[3]), {11, 2, 0});
  // The scale applies to what lies below the top but not to its own position: 10 + 2 * 1 = 12
  // across and 2 * 2 = 4 up.
  top.transform().scale = {2, 2, 2};
  ExpectNear(glm::vec3(leaf.WorldMatrix()[3]), {12, 4, 0});
  // The scaled offset (2, 4) turns by 90 degrees into (-4, 2), and the top's position is added
  // last: (6, 2).
  top.transform().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  ExpectNear(leaf.WorldPosition(), {6, 2, 0});
  leaf.transform().position = {0, 0, 0};
  ExpectNear(glm::vec3(leaf.WorldMatrix()[3]), {10, 2, 0});

  // Moved under another parent, it follows that one; its old parent's changes no longer reach it.
  SceneObject& other = world.CreateObject("Other");
  other.transform().position = {0, 0, 5};
  leaf.SetParent(&other);
  ExpectNear(leaf.WorldPosition(), {0, 0, 5});
  middle.transform().position = {3, 3, 3};
  other.transform().position = {0, 0, 7};
  ExpectNear(glm::vec3(leaf.WorldMatrix()[3]), {0, 0, 7});
  // SetParent keeps the local transform, not the place in the world. The leaf's local position is
  // zero, so as a root it lands on the origin.
  leaf.SetParent(nullptr);
  ExpectNear(glm::vec3(leaf.WorldMatrix()[3]), {0, 0, 0});

  // Placing by world position reads the parent's matrix as it is now.
  top.transform() = Transform{};
  // With the top reset, world and local positions agree. A matrix still holding the old turn,
  // scale and offset would give a different local position.
  middle.SetWorldPosition({4, 5, 6});
  ExpectNear(middle.transform().position, {4, 5, 6});
}

TEST(KeptStateTest, ActivityFollowsAParentDeactivatedOrChangedAfterItWasRead) {
  World world;
  SceneObject& top = world.CreateObject("Top");
  SceneObject& middle = world.CreateObject("Middle", &top);
  SceneObject& leaf = world.CreateObject("Leaf", &middle);
  SceneObject& shelf = world.CreateObject("Shelf");
  shelf.SetActive(false);
  // Reading the activity first matters: it gives the world an answer to keep, which the next
  // change must then make stale.
  ASSERT_TRUE(leaf.activeInHierarchy());
  top.SetActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  EXPECT_FALSE(middle.activeInHierarchy());
  top.SetActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
  // The leaf's own flag stays set throughout; its answer changes with the parent it hangs from,
  // while the old parent is untouched.
  leaf.SetParent(&shelf);
  EXPECT_FALSE(leaf.activeInHierarchy());
  EXPECT_TRUE(middle.activeInHierarchy());
  shelf.SetActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
  leaf.Destroy();
  world.Frame(frame);
  EXPECT_EQ(world.Find("Shelf/Leaf"), nullptr);
}

// The answers a fresh walk up the parents would give.
glm::mat4 ComposedUp(const SceneObject& object) {
  // Built from local matrices alone and not from WorldMatrix(), so that a stale kept matrix cannot
  // creep into the value it is compared with.
  const glm::mat4 local = object.transform().Matrix();
  return object.parent() ? ComposedUp(*object.parent()) * local : local;
}

bool ActiveUp(const SceneObject& object) {
  for (const SceneObject* at = &object; at; at = at->parent())
    if (!at->activeSelf()) return false;
  // An object awaiting removal counts as inactive even if its own flag and those above it are
  // still set.
  return !object.destroyed();
}

// Every object the scenes reach is alive, and they are all the objects the world counts: none was left behind
// destroyed, or alive where nothing reaches it.
void ExpectEveryObjectReachedAndAlive(const World& world, const std::string& when) {
  std::size_t reached = 0;
  std::vector<const SceneObject*> open;
  for (const auto& scene : world.scenes())
    for (const auto& root : scene->roots()) open.push_back(root.get());
  while (!open.empty()) {
    const SceneObject* object = open.back();
    open.pop_back();
    ++reached;
    // The walk carries on below a destroyed object, so the final count still covers what hangs
    // under it.
    EXPECT_FALSE(object->destroyed()) << object->name() << " is destroyed but still in the tree " << when;
    for (const auto& child : object->children()) open.push_back(child.get());
  }
  EXPECT_EQ(reached, world.objectCount()) << when;
}

// Runs a function on its way out: from OnDestroy, or from OnDisable.
class OnTheWayOut : public Component {
  CRANKELS_COMPONENT(OnTheWayOut)
 public:
  OnTheWayOut(std::function<void()> run, bool fromDisable) : run_(std::move(run)), fromDisable_(fromDisable) {}

 protected:
  void OnDisable() override {
    // The function is taken out of the member before it is called. Moving an object can set off
    // further callbacks on it, and the emptied member keeps the function from running twice. When
    // it is meant for OnDisable, a later OnDestroy finds nothing left to run.
    if (fromDisable_ && run_) std::exchange(run_, nullptr)();
  }
  void OnDestroy() override {
    if (run_) std::exchange(run_, nullptr)();
  }

 private:
  std::function<void()> run_;
  bool fromDisable_;
};

// A small tree read once before each change: Top > Middle > Leaf, an inactive Shelf, and a Prefab made under the
// shelf in a construction, as a template is.
struct Yard {
  // Declared before the world so that it is destroyed after it: the recorders write to this log,
  // and may still do so while the world is torn down.
  std::vector<std::string> log;
  World world;
  SceneObject* top = nullptr;
  SceneObject* middle = nullptr;
  SceneObject* leaf = nullptr;
  SceneObject* shelf = nullptr;
  SceneObject* prefab = nullptr;
  // Handles turn empty when their object goes, which the raw pointers above do not, so survival is
  // asked here. Indices 0 to 4 are top, middle, leaf, shelf and prefab; an object added by a case
  // takes 5.
  std::vector<Handle<SceneObject>> all;

  Yard() {
    // Whatever scene is asked for, the builder adds nothing to it, so what is left after a load
    // was kept from before.
    world.SetSceneFactory([](std::string_view, std::string&) { return [](World&, Scene&) {}; });
    top = &world.CreateObject("Top");
    middle = &world.CreateObject("Middle", top);
    leaf = &world.CreateObject("Leaf", middle);
    shelf = &world.CreateObject("Shelf");
    // A turn, a scale and offsets at different depths make a matrix composed in the wrong order
    // show. The leaf's (0, 1, 0) doubles, turns to (-2, 0, 0) and ends at (-1, 0, 0) in the world.
    top->transform().position = {1, 0, 0};
    middle->transform().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    middle->transform().scale = {2, 2, 2};
    leaf->transform().position = {0, 1, 0};
    shelf->transform().position = {0, 0, 5};
    shelf->SetActive(false);
    {
      // The inner block ends the construction before the first frame is stepped. The prefab's
      // recorder stays silent until the shelf above it is activated.
      World::Construction construction(world);
      prefab = &world.CreateObject("Prefab", shelf);
      prefab->transform().position = {3, 0, 0};
      prefab->AddComponent<Recorder>(log);
    }
    leaf->AddComponent<Recorder>(log);
    for (SceneObject* object : {top, middle, leaf, shelf, prefab}) all.emplace_back(object);
    // This frame and the check read the answers once, so that each case starts with kept values
    // its change has to overturn.
    world.Frame(frame);
    Check("before the change");
  }

  // Every object still here answers as a fresh walk would, and exactly the active ones with a recorder hear the
  // next frame.
  void Check(const std::string& when) {
    // No destroyed object may be left in the tree at this point, so a case that destroys something
    // has to step a frame before it returns.
    ExpectEveryObjectReachedAndAlive(world, when);
    std::vector<std::string> expected;
    for (const Handle<SceneObject>& handle : all) {
      const SceneObject* object = handle.get();
      if (!object) continue;
      // Inactive objects are compared as well: their matrices must be right even though they hear
      // no frames.
      const glm::mat4 kept = object->WorldMatrix();
      const glm::mat4 fresh = ComposedUp(*object);
      for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
          EXPECT_NEAR(kept[column][row], fresh[column][row], 1e-5f) << object->name() << " " << when;
      EXPECT_EQ(object->activeInHierarchy(), ActiveUp(*object)) << object->name() << " " << when;
      // The expected names are gathered before the log is cleared and the frame stepped, so they
      // rest on the state as the change left it.
      if (ActiveUp(*object) && object->GetComponent<Recorder>()) expected.push_back(object->name());
    }
    log.clear();
    world.Frame(frame);
    std::vector<std::string> heard = Frames(log);
    // Both lists are sorted because just who heard the frame matters here; the order of the walk
    // has a test of its own.
    std::sort(heard.begin(), heard.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heard, expected) << when;
    ExpectEveryObjectReachedAndAlive(world, when + ", after its frame");
  }

  // Destroys the middle, whose leaf moves something on its way out, and expects what it names gone with it.
  void DestroyMiddleWhileTheLeafMoves(std::function<void()> move, bool fromDisable,
                                      std::initializer_list<std::size_t> gone) {
    // The callback is added just before the destruction and fires while the leaf is already
    // leaving. The frame then finishes the removal, so the handles can be asked. After this, the
    // middle and leaf pointers must not be followed when their handles are empty.
    leaf->AddComponent<OnTheWayOut>(std::move(move), fromDisable);
    middle->Destroy();
    world.Frame(frame);
    for (std::size_t at : gone) EXPECT_FALSE(all[at]) << "object " << at << " should have left";
    EXPECT_TRUE(all[0]) << "the top stays";
  }
};

TEST(KeptStateTest, WorldMatrixAndActivityFollowEveryKindOfChange) {
  struct Case {
    const char* name;
    // A plain function pointer, so a case cannot capture anything and has to reach its objects
    // through the yard it is given.
    void (*change)(Yard&);
  };
  const Case cases[] = {
      {"a transform written through a reference kept across frames",
       [](Yard& y) {
         // The later writes go through this reference without another call on the object, so the
         // kept matrix must be found stale from the values themselves or from an earlier handing
         // out of the reference.
         Transform& kept = y.middle->transform();
         y.world.Frame(frame);
         kept.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
         kept.scale = {1, 3, 1};
       }},
      {"a whole transform replaced", [](Yard& y) { y.top->transform() = Transform{}; }},
      {"moved under another parent", [](Yard& y) { y.leaf->SetParent(y.shelf); }},
      {"moved to the roots", [](Yard& y) { y.middle->SetParent(nullptr); }},
      {"moved away and its old parent moved",
       [](Yard& y) {
         y.leaf->SetParent(y.top);
         y.middle->transform().position = {7, 7, 7};
       }},
      {"moved away and back",
       [](Yard& y) {
         y.leaf->SetParent(y.shelf);
         // Reading between the two moves makes the world keep an answer for the shelf, which must
         // not survive the return to the middle.
         y.leaf->WorldMatrix();
         y.leaf->SetParent(y.middle);
         y.middle->transform().position = {0, 4, 0};
       }},
      {"the top deactivated", [](Yard& y) { y.top->SetActive(false); }},
      {"the shelf activated after its parent moved",
       [](Yard& y) {
         y.shelf->transform().position = {0, -2, 0};
         y.shelf->SetActive(true);
       }},
      {"a prefab made under the inactive shelf",
       [](Yard& y) {
         SceneObject* made = nullptr;
         {
           World::Construction construction(y.world);
           made = &y.world.CreateObject("Made", y.shelf);
           made->transform().position = {0, 1, 0};
           made->AddComponent<Recorder>(y.log);
         }
         y.all.emplace_back(made);
         y.shelf->transform().scale = {4, 4, 4};
         y.shelf->SetActive(true);
       }},
      {"placed by world position under a turned parent",
       [](Yard& y) {
         y.top->transform().position = {-2, 0, 0};
         // The offset from the top, (5, 4, 5), is turned back by 90 degrees to (4, -5, 5) and
         // halved, so the leaf's local position becomes (2, -2.5, 2.5).
         y.leaf->SetWorldPosition({3, 4, 5});
         ExpectNear(y.leaf->WorldPosition(), {3, 4, 5});
       }},
      {"its parent destroyed",
       [](Yard& y) {
         y.middle->Destroy();
         y.world.Frame(frame);
         EXPECT_FALSE(y.all[2]) << "the leaf goes with its parent";
         y.top->transform().position = {0, 0, 9};
       }},
      // An object that is leaving leaves, wherever a step on its way out moves it, and so does what is moved
      // under it meanwhile: its components have had or will have their OnDestroy.
      {"its parent destroyed while it moves itself under a live object on its way out",
       [](Yard& y) {
         y.DestroyMiddleWhileTheLeafMoves([&y] { y.leaf->SetParent(y.top); }, false, {1, 2});
       }},
      {"its parent destroyed while it moves itself to the roots on its way out",
       [](Yard& y) {
         y.DestroyMiddleWhileTheLeafMoves([&y] { y.leaf->SetParent(nullptr); }, false, {1, 2});
       }},
      {"its parent destroyed while it moves itself out as it is disabled",
       [](Yard& y) {
         y.DestroyMiddleWhileTheLeafMoves([&y] { y.leaf->SetParent(y.shelf); }, true, {1, 2});
       }},
      {"its parent destroyed while it moves a live object under itself on its way out",
       [](Yard& y) {
         SceneObject& visitor = y.world.CreateObject("Visitor");
         visitor.AddComponent<Recorder>(y.log);
         y.all.emplace_back(&visitor);
         // The visitor was not due to be destroyed, but goes along because it ends up under a
         // leaving object. The log is read inside the case, as the check that follows clears it.
         y.DestroyMiddleWhileTheLeafMoves([&] { visitor.SetParent(y.leaf); }, false, {1, 2, 5});
         EXPECT_NE(std::find(y.log.begin(), y.log.end(), "Visitor.destroy"), y.log.end());
       }},
      {"its parent destroyed while its parent's step moves it out",
       [](Yard& y) {
         // Here the destroyed parent does the moving, not the leaf. The leaf still goes, since
         // destroying the middle took in its children before this step could move one out.
         y.middle->AddComponent<OnTheWayOut>([&y] { y.leaf->SetParent(y.top); }, false);
         y.middle->Destroy();
         y.world.Frame(frame);
         EXPECT_FALSE(y.all[2]);
       }},
      {"the scene unloaded while an object of it moves itself under a kept one on its way out",
       [](Yard& y) {
         y.world.KeepAcrossLoads(*y.top);
         SceneObject& doomed = y.world.CreateObject("Doomed");
         // The new parent survives the load, but that does not rescue the object moved under it:
         // the leaf must end up with no children.
         doomed.AddComponent<OnTheWayOut>([&y, &doomed] { doomed.SetParent(y.leaf); }, false);
         y.all.emplace_back(&doomed);
         y.world.LoadScene("Next");
         y.world.Frame(frame);
         EXPECT_FALSE(y.all[5]);
         EXPECT_TRUE(y.leaf->children().empty());
       }},
      {"moved with its child under a kept object, the scene unloaded and the child moved to the roots",
       [](Yard& y) {
         y.world.KeepAcrossLoads(*y.shelf);
         y.middle->SetParent(y.shelf);
         y.world.LoadScene("Next");
         y.world.Frame(frame);
         ASSERT_TRUE(y.all[2]);
         // The leaf was not kept by name; it came along below the middle. Its scene must have
         // changed with it, because moving to the roots puts it among the roots of the scene it
         // belongs to.
         EXPECT_EQ(&y.leaf->scene(), &y.world.keptScene());
         y.leaf->SetParent(nullptr);
         EXPECT_EQ(y.world.keptScene().roots().back().get(), y.leaf);
       }},
      {"the scene unloaded with the top kept",
       [](Yard& y) {
         y.world.KeepAcrossLoads(*y.top);
         y.world.LoadScene("Next");
         y.world.Frame(frame);
         EXPECT_FALSE(y.all[3]) << "the shelf was in the scene";
         y.top->transform().position = {0, 6, 0};
       }},
  };
  for (const Case& at : cases) {
    SCOPED_TRACE(at.name);
    // A fresh yard per case keeps one change from reaching the next. The second check follows the
    // frame stepped by the first, and so tests the answers kept since the change.
    Yard yard;
    at.change(yard);
    yard.Check(at.name);
    yard.Check(std::string(at.name) + ", a frame later");
  }
}

TEST(KeptStateTest, FrameStepKeepsTheOrderOfComingIntoPlayAcrossDisableAndEnable) {
  std::vector<std::string> log;
  World world;
  auto& a = world.CreateObject("A").AddComponent<Recorder>(log);
  SceneObject& b = world.CreateObject("B");
  b.AddComponent<Recorder>(log);
  world.CreateObject("C").AddComponent<Recorder>(log);
  world.Frame(frame);
  EXPECT_EQ(Frames(log), (std::vector<std::string>{"A", "B", "C"}));

  // The two leave play by different routes, a disabled component and a deactivated object, and
  // both must come back to their old places.
  a.SetEnabled(false);
  b.SetActive(false);
  log.clear();
  world.Frame(frame);
  EXPECT_EQ(Frames(log), (std::vector<std::string>{"C"}));

  // Back in the order they first came into play, not the order they came back.
  b.SetActive(true);
  a.SetEnabled(true);
  log.clear();
  world.Frame(frame);
  EXPECT_EQ(Frames(log), (std::vector<std::string>{"A", "B", "C"}));

  a.Destroy();
  // This frame carries out the removal, so the log is cleared after it and just the following
  // frame is measured.
  world.Frame(frame);
  log.clear();
  world.Frame(frame);
  EXPECT_EQ(Frames(log), (std::vector<std::string>{"B", "C"}));
}

TEST(KeptStateTest, ComponentEnabledDuringTheFrameStepStartsItsFramesAtTheNext) {
  std::vector<std::string> log;
  World world;
  class Switcher : public Component {
    CRANKELS_COMPONENT(Switcher)
   public:
    Component* target = nullptr;
    bool enable = false;

   protected:
    void OnFrame() override {
      // The change lands in the middle of the walk, after Early has had its turn and before Late.
      // Clearing the target makes it happen once.
      if (target) target->SetEnabled(enable);
      target = nullptr;
    }
  };
  auto& early = world.CreateObject("Early").AddComponent<Recorder>(log);
  auto& switcher = world.CreateObject("Switch").AddComponent<Switcher>();
  auto& late = world.CreateObject("Late").AddComponent<Recorder>(log);
  world.Frame(frame);
  early.SetEnabled(false);
  late.SetEnabled(false);
  log.clear();
  world.Frame(frame);
  EXPECT_TRUE(Frames(log).empty());

  for (Recorder* recorder : {&late, &early}) {
    switcher.target = recorder;
    switcher.enable = true;
    // Late is enabled in the first frame and heard from the second, although its turn was still to
    // come. Early is enabled in the third, where Late alone is heard, and the fourth hears both.
    // That gives Late, Late, Early, Late.
    world.Frame(frame);
    world.Frame(frame);
  }
  EXPECT_EQ(Frames(log), (std::vector<std::string>{"Late", "Late", "Early", "Late"}));

  // One disabled during the step and enabled again before the next keeps its place.
  log.clear();
  // Late is switched off before its turn, so it misses this very frame. Enabled between frames, it
  // needs no extra frame to return.
  switcher.target = &late;
  switcher.enable = false;
  world.Frame(frame);
  EXPECT_EQ(Frames(log), (std::vector<std::string>{"Early"}));
  late.SetEnabled(true);
  log.clear();
  world.Frame(frame);
  EXPECT_EQ(Frames(log), (std::vector<std::string>{"Early", "Late"}));
}

// Acts once on another component, from its OnFrame or from its routine, at the first frame after `act` is set.
class Actor : public Component {
  CRANKELS_COMPONENT(Actor)
 public:
  std::function<void()> act;
  bool fromRoutine = false;

 protected:
  // The watching routine is started in both modes and idles unless it is the one chosen to act.
  void OnFirstFrame() override { StartRoutine(Watch()); }
  void OnFrame() override {
    if (!fromRoutine) Run();
  }

 private:
  void Run() {
    // Emptying the member before the call makes the action happen once, even though this is
    // reached again in later frames.
    if (act) std::exchange(act, nullptr)();
  }
  Routine Watch() {
    // Has no end of its own: it lasts as long as the component that runs it.
    for (;;) {
      co_await NextFrame();
      if (fromRoutine) Run();
    }
  }
};

TEST(KeptStateTest, ComponentChangedByAnotherDuringTheFrameOrARoutineHearsTheRightFrames) {
  struct Case {
    const char* name;
    void (*change)(SceneObject& target, std::vector<std::string>& log);
    std::vector<std::string> fromFrame, fromRoutine;  // the frames heard, numbered from the one it acts in
  };
  // Expected where the target misses nothing. Routines act after the OnFrame calls, so a target
  // disabled from a routine has already heard frame 1, while one disabled from OnFrame, with its
  // turn still to come, has not. Destruction waits for the end of the frame, so frame 1 is heard
  // either way.
  const std::vector<std::string> all{"1 T", "2 T", "3 T"};
  const Case cases[] = {
      {"disabled", [](SceneObject& t, auto&) { t.GetComponent<Recorder>()->SetEnabled(false); }, {}, {"1 T"}},
      {"disabled and enabled again",
       [](SceneObject& t, auto&) {
         t.GetComponent<Recorder>()->SetEnabled(false);
         t.GetComponent<Recorder>()->SetEnabled(true);
       },
       all, all},
      {"enabled after a frame disabled",
       [](SceneObject& t, auto&) { t.GetComponent<Recorder>()->SetEnabled(true); },
       {"2 T", "3 T"},
       {"2 T", "3 T"}},
      {"destroyed", [](SceneObject& t, auto&) { t.GetComponent<Recorder>()->Destroy(); }, {"1 T"}, {"1 T"}},
      {"its object destroyed", [](SceneObject& t, auto&) { t.Destroy(); }, {"1 T"}, {"1 T"}},
      {"its object deactivated", [](SceneObject& t, auto&) { t.SetActive(false); }, {}, {"1 T"}},
      {"its object deactivated and activated again",
       [](SceneObject& t, auto&) {
         t.SetActive(false);
         t.SetActive(true);
       },
       all, all},
      {"destroyed and another added in its place",
       [](SceneObject& t, auto& log) {
         // The old recorder still hears frame 1 and the new one starts at frame 2, so the log
         // shows no gap and no doubled name.
         t.GetComponent<Recorder>()->Destroy();
         t.AddComponent<Recorder>(log);
       },
       all, all},
      {"another made beside it",
       [](SceneObject& t, auto& log) { t.world().CreateObject("N").AddComponent<Recorder>(log); },
       {"1 T", "2 T", "2 N", "3 T", "3 N"},
       {"1 T", "2 T", "2 N", "3 T", "3 N"}},
  };
  for (const Case& at : cases) {
    for (const bool fromRoutine : {false, true}) {
      SCOPED_TRACE(std::string(at.name) + (fromRoutine ? ", from a routine" : ", from OnFrame"));
      std::vector<std::string> log;
      World world;
      auto& actor = world.CreateObject("Actor").AddComponent<Actor>();
      actor.fromRoutine = fromRoutine;
      SceneObject& target = world.CreateObject("T");
      auto& recorder = target.AddComponent<Recorder>(log);
      // The first frame starts the actor's routine and brings the target into play. The actor is
      // made first, so it acts from OnFrame ahead of the target's turn.
      world.Frame(frame);
      // This case alone needs its target out of play beforehand; the text must match the case's
      // name exactly, or the recorder stays enabled. The next frame passes with it disabled.
      if (std::string(at.name) == "enabled after a frame disabled") recorder.SetEnabled(false);
      world.Frame(frame);
      log.clear();
      // Set between frames, so the next one is the frame in which the actor acts, numbered 1
      // below.
      actor.act = [&] { at.change(target, log); };
      std::vector<std::string> heard;
      for (int i = 1; i <= 3; ++i) {
        world.Frame(frame);
        for (const std::string& name : Frames(log)) heard.push_back(std::to_string(i) + " " + name);
        log.clear();
      }
      EXPECT_EQ(heard, fromRoutine ? at.fromRoutine : at.fromFrame);
    }
  }
}

TEST(KeptStateTest, RoutineStartedOnAComponentThatHadNoneRuns) {
  class Holder : public Component {
    CRANKELS_COMPONENT(Holder)
   public:
    int steps = 0;
    Holder* next = nullptr;
    Routine Count(int frames) {
      for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        ++steps;
        // The routine is created on the other holder, so its steps are counted there. Clearing the
        // pointer afterwards starts it once, however many rounds this one has.
        if (next) next->StartRoutine(next->Count(2));
        next = nullptr;
      }
    }
  };
  World world;
  auto& first = world.CreateObject("First").AddComponent<Holder>();
  auto& second = world.CreateObject("Second").AddComponent<Holder>();
  auto& third = world.CreateObject("Third").AddComponent<Holder>();
  world.Frame(frame);
  second.StartRoutine(second.Count(1));
  second.next = &first;  // started from a routine, on a component walked before it
  // Four frames leave room for one step on the second holder and then two on the first, which must
  // be picked up although its place in the walk is before the one that started it.
  for (int i = 0; i < 4; ++i) world.Frame(frame);
  EXPECT_EQ(second.steps, 1);
  EXPECT_EQ(first.steps, 2);
  EXPECT_FALSE(first.hasRoutines());

  // Both ended; one started again runs again, and one whose object goes away mid-way is let go.
  first.StartRoutine(first.Count(3));
  third.StartRoutine(third.Count(3));
  world.Frame(frame);
  // The third holder is destroyed with frames of its routine still to go, and is not read again.
  // The first, stepping beside it, must still finish: 2 earlier steps and 3 new ones make 5.
  third.object().Destroy();
  world.Frame(frame);
  world.Frame(frame);
  world.Frame(frame);
  EXPECT_EQ(first.steps, 5);
}

}  // namespace
}  // namespace crankels
