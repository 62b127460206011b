/*
 * Steps small worlds frame by frame and checks which contacts are reported, to whom and in what
 * order. A ContactLog turns the contacts its object hears into lines in a list shared by the test,
 * and Take hands over the lines gathered since the last look. The later tests cover changes made
 * to objects from inside a contact, and particles that report their hits to the emitter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_components.h"
#include "engine/render/particle_system.h"
#include "engine/scene/world.h"
#include "support/step_recorder.h"

namespace crankels {
namespace {

constexpr float frame = 1.0f / 60.0f;

using testing::Frames;
using testing::Recorder;

// Writes each contact it hears as "<object> <phase> <other>", so a test reads the order across objects.
class ContactLog : public Component {
  CRANKELS_COMPONENT(ContactLog)
 public:
  explicit ContactLog(std::vector<std::string>& lines) : lines_(lines) {}
  std::function<void(const Contact&)> onContact;

 protected:
  void OnContact(const Contact& contact) override {
    // Indexed by the phase's number, so the order has to match ContactPhase.
    static const char* const names[] = {"enter", "stay", "exit", "particle"};
    // The other object may have been destroyed by the time its exit is reported, and the pointer
    // is then null.
    const std::string other = contact.otherObject ? contact.otherObject->name() : "(gone)";
    lines_.push_back(object().name() + " " + names[static_cast<int>(contact.phase)] + " " + other);
    // Runs after the line is recorded, so a callback that destroys or switches off objects does
    // not lose it.
    if (onContact) onContact(contact);
  }

 private:
  std::vector<std::string>& lines_;
};

// A listener that takes its handling from its base.
class ShotLog : public ContactLog {
  CRANKELS_COMPONENT(ShotLog)
 public:
  using ContactLog::ContactLog;
};

// A component that handles no contacts.
class Idle : public Component {
  CRANKELS_COMPONENT(Idle)
};

class ContactsTest : public ::testing::Test {
 protected:
  World world;
  std::vector<std::string> lines;

  SceneObject& Ball(const std::string& name, const glm::vec3& position, float radius, bool trigger) {
    SceneObject& object = world.CreateObject(name);
    object.transform().position = position;
    auto& collider = object.AddComponent<SphereCollider>();
    collider.radius = radius;
    collider.isTrigger = trigger;
    object.AddComponent<ContactLog>(lines);
    return object;
  }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

TEST_F(ContactsTest, AShotThatCrossesATargetWithinOneFrameStillHitsIt) {
  SceneObject& target = Ball("target", {0, 0, 0}, 0.3f, false);
  SceneObject& shot = Ball("shot", {-50, 0, 0}, 0.1f, true);
  world.Frame(frame);
  EXPECT_TRUE(Take().empty());

  shot.transform().position = {50, 0, 0};  // a slow phone's frame: from far left to far right in one step
  // Both ends of the path lie 50 units from the target and the radii sum to 0.4, so it takes the
  // swept path between the two positions to find the hit.
  world.Frame(frame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"target enter shot", "shot enter target"}));
  world.Frame(frame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"target exit shot", "shot exit target"}));

  // A jump that is meant to skip what lies between: reset the sweep before it.
  shot.transform().position = {-50, 0, 0};
  // Without the reset, the path from 50 back to -50 would cross the target again.
  shot.GetComponent<SphereCollider>()->ResetSweep();
  world.Frame(frame);
  EXPECT_TRUE(Take().empty());
  (void)target;
}

TEST_F(ContactsTest, EnterStayAndExitComeInOrderAndExitsComeFirst) {
  Ball("room A", {0, 0, 0}, 1, true);
  Ball("room B", {10, 0, 0}, 1, true);
  SceneObject& walker = Ball("walker", {0, 0, 0}, 0.5f, false);
  world.Frame(frame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"room A enter walker", "walker enter room A"}));
  world.Frame(frame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"room A stay walker", "walker stay room A"}));

  walker.transform().position = {10, 0, 0};
  // The sweep from 0 to 10 touches both rooms in one step, so B is entered while A still stays,
  // with the enters listed first. The exit from A follows a frame later, ahead of the stays.
  world.Frame(frame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"room B enter walker", "walker enter room B", "room A stay walker",
                                              "walker stay room A"}))
      << "the walker left A within this step's sweep, so it still touched A in it";
  world.Frame(frame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"room A exit walker", "walker exit room A", "room B stay walker",
                                              "walker stay room B"}));
}

TEST_F(ContactsTest, ObjectsThatHearNoContactsAreLeftAloneUntilOneGainsAListener) {
  SceneObject& a = world.CreateObject("a");
  a.AddComponent<SphereCollider>().isTrigger = true;
  a.AddComponent<Idle>();
  SceneObject& b = world.CreateObject("b");
  b.transform().position = {0.5f, 0, 0};
  b.AddComponent<SphereCollider>().isTrigger = true;
  EXPECT_FALSE(a.GetComponent<Idle>()->takesContacts());
  EXPECT_FALSE(a.GetComponent<SphereCollider>()->takesContacts());
  // Nothing listens yet, so this overlap is not kept as a pair; otherwise the next frame would
  // report a stay and not an enter.
  world.Frame(frame);

  // A listener added while the two overlap hears them meet, and they stay met from then on.
  a.AddComponent<ContactLog>(lines);
  world.Frame(frame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a enter b"}));
  b.AddComponent<ShotLog>(lines);
  world.Frame(frame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a stay b", "b stay a"}))
      << "a type that takes its handling from its base hears contacts too";

  // With both listeners gone the pair ends; one that comes back meets the other anew.
  a.GetComponent<ContactLog>()->Destroy();
  b.GetComponent<ShotLog>()->Destroy();
  world.Frame(frame);  // they go at the end of this frame
  Take();
  // This frame runs with no listener left, which lets the pair end; the next listener then gets an
  // enter.
  world.Frame(frame);
  EXPECT_TRUE(Take().empty());
  b.AddComponent<ContactLog>(lines);
  world.Frame(frame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"b enter a"}));
}

TEST_F(ContactsTest, TwoSolidCollidersNeverMeetAndNeitherDoAnObjectsOwn) {
  Ball("wall", {0, 0, 0}, 1, false);
  Ball("crate", {0.5f, 0, 0}, 1, false);
  // Placed far from the other two. Its own sphere and box overlap and both are triggers, so what
  // keeps them from meeting is that they share an object.
  SceneObject& both = Ball("both", {20, 0, 0}, 1, true);
  both.AddComponent<BoxCollider>().isTrigger = true;
  world.Frame(frame);
  EXPECT_TRUE(Take().empty());
}

TEST_F(ContactsTest, AColliderDestroyedDuringAContactHearsNoMoreAndItsPartnerHearsTheExit) {
  SceneObject& enemy = Ball("enemy", {0, 0, 0}, 0.5f, false);
  SceneObject& laser = Ball("laser", {0, 0, 0}, 0.1f, true);
  // At 0.45 it overlaps the enemy, whose radius and its own sum to 0.6, but not the first laser.
  Ball("other laser", {0.45f, 0, 0}, 0.1f, true);
  // The enemy dies on the first hit: its object goes, and another component switches the laser off.
  enemy.GetComponent<ContactLog>()->onContact = [&](const Contact& contact) {
    if (contact.phase != ContactPhase::Enter) return;
    enemy.Destroy();
    laser.SetActive(false);
  };
  world.Frame(frame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"enemy enter laser", "other laser enter enemy"}))
      << "neither the switched-off laser nor the doomed enemy hears anything more; the other laser still does";
  world.Frame(frame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"other laser exit (gone)"}))
      << "the partner hears the exit, with the enemy gone";
  EXPECT_EQ(Physics::Of(world).colliderCount(), 1u);
}

TEST_F(ContactsTest, AComponentChangedDuringAContactHearsTheSameFramesStepAsBefore) {
  enum class Before { Enabled, Disabled, Gone };
  struct Case {
    const char* name;
    Before before;
    void (*change)(SceneObject& other, std::vector<std::string>& steps);
    std::vector<std::string> thisFrame, nextFrame;  // the objects that hear OnFrame
  };
  // Contacts are told before OnFrame runs, so a switch made in a contact counts at once: the
  // disabled component misses this frame's step and the enabled one gets it. A destroyed component
  // still hears this step and is gone by the next, and an added one starts with the next frame.
  const Case cases[] = {
      {"disabled",
       Before::Enabled,
       [](SceneObject& o, auto&) { o.GetComponent<Recorder>()->SetEnabled(false); },
       {},
       {}},
      {"enabled again",
       Before::Disabled,
       [](SceneObject& o, auto&) { o.GetComponent<Recorder>()->SetEnabled(true); },
       {"other"},
       {"other"}},
      {"destroyed",
       Before::Enabled,
       [](SceneObject& o, auto&) { o.GetComponent<Recorder>()->Destroy(); },
       {"other"},
       {}},
      {"added", Before::Gone, [](SceneObject& o, auto& steps) { o.AddComponent<Recorder>(steps); }, {}, {"other"}},
  };
  for (const Case& at : cases) {
    SCOPED_TRACE(at.name);
    std::vector<std::string> heard, steps;  // before the world, which writes into them as it ends
    World here;
    SceneObject& other = here.CreateObject("other");
    auto& recorder = other.AddComponent<Recorder>(steps);
    here.Frame(frame);
    if (at.before == Before::Disabled) recorder.SetEnabled(false);
    if (at.before == Before::Gone) recorder.Destroy();
    // Lets the chosen state settle before a and b exist, so their first meeting falls in the frame
    // that is measured.
    here.Frame(frame);
    SceneObject& a = here.CreateObject("a");
    a.AddComponent<SphereCollider>().isTrigger = true;
    a.AddComponent<ContactLog>(heard).onContact = [&](const Contact& contact) {
      // Limited to Enter, or the stay in the next frame would make the change a second time.
      if (contact.phase == ContactPhase::Enter) at.change(other, steps);
    };
    here.CreateObject("b").AddComponent<SphereCollider>();
    steps.clear();
    here.Frame(frame);
    EXPECT_EQ(heard, (std::vector<std::string>{"a enter b"}));
    EXPECT_EQ(Frames(steps), at.thisFrame);
    steps.clear();
    here.Frame(frame);
    EXPECT_EQ(Frames(steps), at.nextFrame);
  }
}

TEST_F(ContactsTest, ParticlesTellTheirEmitterWhatEachFirstHit) {
  Ball("near", {0, 0, 5}, 1, false);
  Ball("far", {0, 0, 10}, 1, false);
  SceneObject& emitter = world.CreateObject("emitter");
  emitter.AddComponent<ContactLog>(lines);
  // Three paths, known by their index: 0 runs through both balls and reports the nearer, 1 passes
  // at x = 5 and misses, 2 has no length. The hit point is on the ball's surface: 5 - 1 = 4. The
  // balls hear nothing, though they log contacts too.
  const std::vector<ParticleHit> hits = Physics::Of(world).ReportParticleHits(
      emitter, {{{0, 0, 0}, {0, 0, 20}}, {{5, 0, 0}, {5, 0, 20}}, {{0, 0, 10}, {0, 0, 10}}}, 0.05f);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].particle, 0);
  EXPECT_NEAR(hits[0].hit.point.z, 4, 0.01f);
  EXPECT_EQ(hits[1].particle, 2) << "a particle standing inside a collider hits it";
  EXPECT_EQ(Take(), (std::vector<std::string>{"emitter particle near", "emitter particle far"}));

  // Into a list of the caller's: what it held before does not stay.
  std::vector<ParticleHit> kept(3, ParticleHit{7, {}});
  // The paths come in another order, so the hit is now index 1, and the three old entries are
  // gone.
  Physics::Of(world).ReportParticleHits(kept, emitter, {{{5, 0, 0}, {5, 0, 20}}, {{0, 0, 0}, {0, 0, 20}}}, 0.05f);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].particle, 1);
  EXPECT_EQ(kept[0].hit.collider->object().name(), "near");
  EXPECT_EQ(Take(), (std::vector<std::string>{"emitter particle near"}));
}

TEST_F(ContactsTest, ACollidingParticleSystemHitsTheCollidersOfItsWorldOncePhysicsIsRegistered) {
  ComponentTypes types;
  // The types are not used again here; registering physics is also what lets particle systems find
  // the colliders.
  RegisterPhysicsComponents(types);
  Ball("wall", {0, 3, 0}, 1, false);
  Ball("glass", {0, 6, 0}, 1, true);
  SceneObject& emitter = world.CreateObject("emitter");
  auto& particles = emitter.AddComponent<ParticleSystem>();
  particles.shape = ParticleSystem::Shape::Point;  // straight up
  particles.startSpeed = {60, 60};
  particles.startLifetime = {2, 2};
  particles.rateOverTime = 0;
  particles.collision = true;
  emitter.AddComponent<ContactLog>(lines);
  particles.Emit(2);
  // At 60 units a second, 0.1 seconds reach y = 6: past the wall, which starts at y = 2, and into
  // the trigger, which starts at 5.
  world.Frame(0.1f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"emitter particle wall", "emitter particle wall"}))
      << "each particle hits the solid ball in its way; the trigger behind it is not seen";
  EXPECT_EQ(particles.particleCount(), 0u) << "a particle that hits dies";
  particles.collidesWith = 0;
  particles.Emit(1);
  world.Frame(0.1f);
  EXPECT_TRUE(Take().empty()) << "a mask of no layers hits nothing";

  // Content names the layers: the wall is not on them, a ball beyond it is.
  Ball("far wall", {0, 9, 0}, 1, false).SetLayer("ParticleTargets");
  ParticleSystem* named = nullptr;
  {
    World::Construction construction(world);
    SceneObject& other = world.CreateObject("named emitter");
    named = &other.AddComponent<ParticleSystem>();
    named->shape = ParticleSystem::Shape::Point;
    named->startSpeed = {120, 120};
    named->rateOverTime = 0;
    named->collision = true;
    named->collisionLayers = {"ParticleTargets"};
    other.AddComponent<ContactLog>(lines);
  }
  named->Emit(1);
  // At 120 units a second the particle can travel 12 units, enough for the far wall that starts at
  // y = 8, and it passes through the nearer wall on the way.
  world.Frame(0.1f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"named emitter particle far wall"}));
  // The collider hook is static, so left in place it would outlast this test and its world and
  // reach later tests.
  ParticleSystem::SetCollider(nullptr);
}

}  // namespace
}  // namespace crankels
