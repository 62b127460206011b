/*
 * Drives a World by hand, one Frame call after another, and checks when components are created,
 * enabled, stepped, disabled and destroyed. Most tests let components write to a shared vector of
 * strings and compare it with the full expected order; others read counters, handles or search
 * results. Requests such as Destroy and LoadScene take effect at set points of a frame, so the
 * tests step the world before they look at the outcome. Clearing the vector between stages limits
 * each comparison to what the latest calls did.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "support/step_recorder.h"

namespace crankels {
namespace {

// The expectations count Frame calls, not seconds.
constexpr float frame = 1.0f / 60.0f;

using testing::Recorder;

// Asks for its own destruction from inside a running routine. The fields are public because the
// test reads them through a Kept after the object has gone.
class SelfDestroyer : public Component {
  CRANKELS_COMPONENT(SelfDestroyer)
 public:
  // Tells the outcomes apart: 0 if the routine was cut off inside Destroy, 1 if it ran on to its
  // next wait, 2 if it was wrongly resumed after that.
  int stepsAfterDestroy = 0;
  bool ended = false;

 protected:
  void OnFirstFrame() override { StartRoutine(Run()); }

 private:
  Routine Run() {
    co_await NextFrame();
    object().Destroy();
    ++stepsAfterDestroy;  // still runs until the routine next waits
    co_await NextFrame();
    ++stepsAfterDestroy;  // never reached: the object is gone at the end of the frame
    ended = true;
  }
};

class SelfDeactivator : public Component {
  CRANKELS_COMPONENT(SelfDeactivator)
 public:
  // Would become 1 if the wait that follows SetActive(false) ever returned.
  int resumed = 0;

 protected:
  void OnFirstFrame() override { StartRoutine(Run()); }

 private:
  Routine Run() {
    co_await NextFrame();
    object().SetActive(false);  // ends this very routine once it waits
    co_await NextFrame();
    ++resumed;
  }
};

TEST(LifetimeTest, CreationOrderAndFirstFrameComeBeforeFrames) {
  std::vector<std::string> log;
  World world;
  {
    // Holds back the create and enable steps until the inner scope closes. That lets both objects
    // be created before either is enabled: A.create, B.create, then A.enable, B.enable.
    World::Construction construction(world);
    world.CreateObject("A").AddComponent<Recorder>(log);
    world.CreateObject("B").AddComponent<Recorder>(log);
    EXPECT_TRUE(log.empty()) << "nothing runs before the construction ends";
  }
  EXPECT_EQ(log, (std::vector<std::string>{"A.create", "B.create", "A.enable", "B.enable"}));
  log.clear();
  // One Frame runs both stages, and each stage covers all objects before the next begins, so
  // B.first comes ahead of A.frame.
  world.Frame(frame);
  EXPECT_EQ(log, (std::vector<std::string>{"A.first", "B.first", "A.frame", "B.frame"}));
}

TEST(LifetimeTest, InactiveObjectIsCreatedWhenFirstActivated) {
  std::vector<std::string> log;
  World world;
  SceneObject& parent = world.CreateObject("P");
  // Switched off before the child exists, so the child is inactive through its parent alone. Even
  // its create step then waits until the parent is switched on.
  parent.SetActive(false);
  world.CreateObject("C", &parent).AddComponent<Recorder>(log);
  EXPECT_TRUE(log.empty());
  parent.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"C.create", "C.enable"}));
  parent.SetActive(false);
  EXPECT_EQ(log.back(), "C.disable");
}

TEST(LifetimeTest, ObjectMadeDuringFrameHasItsFirstFrameNextFrame) {
  // Declared before the world, so it is destroyed after it: Spawner holds a reference to this
  // vector.
  std::vector<std::string> log;
  World world;
  class Spawner : public Component {
    CRANKELS_COMPONENT(Spawner)
   public:
    explicit Spawner(std::vector<std::string>& log) : log_(log) {}
    void OnFrame() override {
      // Create and enable run at once, within the spawner's own step, but the first frame waits
      // for the next Frame call. The flag limits this to one object, or the second frame would add
      // more entries.
      if (!spawned_) world().CreateObject("New").AddComponent<Recorder>(log_);
      spawned_ = true;
    }
    std::vector<std::string>& log_;
    bool spawned_ = false;
  };
  world.CreateObject("S").AddComponent<Spawner>(log);
  world.Frame(frame);
  EXPECT_EQ(log, (std::vector<std::string>{"New.create", "New.enable"}));
  world.Frame(frame);
  EXPECT_EQ(log, (std::vector<std::string>{"New.create", "New.enable", "New.first", "New.frame"}));
}

TEST(LifetimeTest, RoutineThatDestroysItsOwnObjectEndsWithIt) {
  World world;
  SceneObject& object = world.CreateObject("Shot");
  Handle<SelfDestroyer> handle(&object.AddComponent<SelfDestroyer>());
  // The handle turns empty with the object, while this keeps the component's fields readable and
  // reports the loss through a null live().
  Kept<SelfDestroyer> kept(handle.get());
  // More frames than the routine's two waits need, so a count that stays at 1 means it was ended,
  // not that it ran out of time.
  for (int i = 0; i < 5; ++i) world.Frame(frame);
  EXPECT_FALSE(handle) << "a handle to a destroyed object tests as none";
  ASSERT_TRUE(kept.has());
  EXPECT_EQ(kept.live(), nullptr);
  EXPECT_EQ(kept.fields()->stepsAfterDestroy, 1) << "kept fields stay readable";
  EXPECT_FALSE(kept.fields()->ended);
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST(LifetimeTest, RoutineThatDeactivatesItsObjectStopsAndDoesNotResume) {
  World world;
  SceneObject& object = world.CreateObject("Guard");
  auto& deactivator = object.AddComponent<SelfDeactivator>();
  for (int i = 0; i < 4; ++i) world.Frame(frame);
  EXPECT_FALSE(object.activeSelf());
  EXPECT_EQ(deactivator.resumed, 0);
  // The routine is dropped rather than paused, so nothing is left to resume.
  EXPECT_FALSE(deactivator.hasRoutines());
}

TEST(LifetimeTest, DestroyRunsDisableAndDestroyForTheWholeSubtreeAtEndOfFrame) {
  std::vector<std::string> log;
  World world;
  SceneObject& parent = world.CreateObject("P");
  parent.AddComponent<Recorder>(log);
  world.CreateObject("C", &parent).AddComponent<Recorder>(log);
  world.Frame(frame);
  log.clear();
  // Called between frames, this still leaves both objects their step in the next Frame. Then the
  // whole subtree is disabled, parent first, before any of it is destroyed.
  parent.Destroy();
  EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
  world.Frame(frame);
  EXPECT_EQ(log, (std::vector<std::string>{"P.frame", "C.frame", "P.disable", "C.disable", "P.destroy", "C.destroy"}));
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST(LifetimeTest, ReplacingTheSceneFromAHandlerDestroysItWhollyBeforeTheNextIsBuilt) {
  std::vector<std::string> log;
  World world;
  world.SetSceneFactory([&](std::string_view name, std::string&) -> std::function<void(World&, Scene&)> {
    // A null function tells the world that the name has no scene, which makes the load fail.
    if (name == "Missing") return nullptr;
    // The name is copied into a string because the builder runs after the factory has returned,
    // when the view may no longer be valid.
    return [&log, scene = std::string(name)](World& w, Scene& into) {
      log.push_back("build " + scene);
      w.CreateObject(scene + "Root", nullptr, &into).AddComponent<Recorder>(log);
    };
  });
  world.LoadScene("First");
  world.Frame(frame);
  // A handler asks for the next scene while the old one is mid-frame.
  class Button : public Component {
    CRANKELS_COMPONENT(Button)
   public:
    void OnFrame() override {
      if (!asked) world().LoadScene("Second");
      asked = true;
    }
    bool asked = false;
  };
  // The button sits on the first scene's root and is destroyed with it, so the second scene has
  // none to ask again.
  world.activeScene().roots().front()->AddComponent<Button>();
  log.clear();
  world.Frame(frame);  // the button asks
  world.Frame(frame);  // the load finishes at the start of this frame
  // FirstRoot.frame appears once: the old scene gets no step in the second Frame.
  const std::vector<std::string> expected{"FirstRoot.frame",  "FirstRoot.disable", "FirstRoot.destroy",
                                          "build Second",     "SecondRoot.create", "SecondRoot.enable",
                                          "SecondRoot.first", "SecondRoot.frame"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(world.activeScene().name(), "Second");

  LogCapture capture;
  auto load = world.LoadScene("Missing");
  world.Frame(frame);
  // A failed load also counts as done, so isDone alone does not mean success.
  EXPECT_TRUE(load->isDone);
  EXPECT_TRUE(load->failed);
  EXPECT_EQ(capture.errors(), 1);
  EXPECT_EQ(world.activeScene().name(), "Second") << "the current scene stays";
}

TEST(LifetimeTest, KeptObjectsSurviveASingleLoad) {
  World world;
  world.SetSceneFactory([](std::string_view, std::string&) { return [](World&, Scene&) {}; });
  SceneObject& music = world.CreateObject("Music");
  world.KeepAcrossLoads(music);
  Handle<SceneObject> handle(&music);
  Handle<SceneObject> other(&world.CreateObject("Other"));
  world.LoadScene("Next");
  world.Frame(frame);
  EXPECT_TRUE(handle);
  EXPECT_FALSE(other);
}

TEST(LifetimeTest, ListenerOnADestroyedComponentIsDropped) {
  World world;
  Event<> event;
  int calls = 0;
  class Listener : public Component {
    CRANKELS_COMPONENT(Listener)
  };
  SceneObject& object = world.CreateObject("L");
  // Ties the subscription to the component's life. The first Raise counts 1, and the one after the
  // destruction leaves it there.
  object.AddComponent<Listener>().Keep(event.Subscribe([&] { ++calls; }));
  event.Raise();
  object.Destroy();
  world.Frame(frame);
  event.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(LifetimeTest, FindComponentsKeepsUpWithWhatComesAndGoes) {
  class Marker : public Component {
    CRANKELS_COMPONENT(Marker)
  };
  class Beacon : public Marker {
    CRANKELS_COMPONENT(Beacon)
  };
  World world;
  Marker* a = &world.CreateObject("a").AddComponent<Marker>();
  Beacon* b = &world.CreateObject("b").AddComponent<Beacon>();
  EXPECT_EQ(world.FindComponents<Marker>(), (std::vector<Marker*>{a, b}));
  EXPECT_EQ(world.FindComponents<Beacon>(), (std::vector<Beacon*>{b}));

  // Once a type has been asked for, what comes into play later is found, and what leaves is not.
  Beacon* c = &world.CreateObject("c").AddComponent<Beacon>();
  EXPECT_EQ(world.FindComponents<Marker>(), (std::vector<Marker*>{a, b, c}));
  b->object().Destroy();
  // Disabling hides a component from the search but does not destroy it, so this pointer can still
  // be used below, unlike b after the frame.
  a->SetEnabled(false);
  world.Frame(frame);
  EXPECT_EQ(world.FindComponents<Marker>(), (std::vector<Marker*>{c}));
  EXPECT_EQ(world.FindComponents<Beacon>(), (std::vector<Beacon*>{c}));
  a->SetEnabled(true);
  // Once enabled again, a returns to its place ahead of c, without a Frame in between.
  EXPECT_EQ(world.FindComponents<Marker>(), (std::vector<Marker*>{a, c}));
}

TEST(LifetimeTest, FailingStepIsLoggedAndTheFrameGoesOn) {
  std::vector<std::string> log;
  World world;
  class Faulty : public Component {
    CRANKELS_COMPONENT(Faulty)
    void OnFrame() override { throw std::runtime_error("bad number"); }
  };
  // Made before the recorder so that it throws first; R.frame then shows that later objects still
  // get their step.
  world.CreateObject("F").AddComponent<Faulty>();
  world.CreateObject("R").AddComponent<Recorder>(log);
  LogCapture capture;
  world.Frame(frame);
  EXPECT_EQ(capture.errors(), 1);
  EXPECT_TRUE(capture.Contains("bad number"));
  EXPECT_EQ(log.back(), "R.frame");
}

}  // namespace
}  // namespace crankels
