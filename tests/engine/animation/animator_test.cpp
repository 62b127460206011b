/*
 * Runs an Animator on a small tree of objects, frame by frame, and checks the state it reaches,
 * the pose it writes and the events it calls. The fixture parses the rig and controller from the
 * texts below, hangs Body and Arm under a root, and collects what the rig's events say in one
 * shared list. Parameters set between frames steer the state machine, and later frames show the
 * result. The last two tests need no animator: one samples a bare Track, the other calls
 * Operations directly. Operations is shared by the whole process, so each user clears it before
 * and after.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_content.h"
#include "engine/animation/operations.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

// A walker's rig: it bobs when idle, strides when walking and strikes once, with a hit event, when attacking.
constexpr std::string_view rigText = R"({
  "clips": {
    "Idle": { "length": 1, "loop": true,
      "tracks": [{ "path": "Body", "property": "Position", "keys": [[0, [0, 0, 0]], [0.5, [0, 1, 0]], [1, [0, 0, 0]]] }] },
    "Walk": { "length": 0.5, "loop": true,
      "tracks": [{ "path": "Body", "property": "Position", "keys": [[0, [0, 0, 0]], [0.5, [2, 0, 0]]] }],
      "events": [{ "time": 0, "call": "Say", "argument": "step" }] },
    "Attack": { "length": 0.3,
      "tracks": [{ "path": "Body/Arm", "property": "Rotation", "keys": [[0, 0], [0.3, 90]] },
                 { "path": "Body/Arm", "property": "Sprite", "keys": [[0, "fist"], [0.2, "open"]] },
                 { "path": "Body/Arm", "property": "Tint", "keys": [[0, "#ffffff"], [0.3, [1, 0, 0]]] }],
      "events": [{ "time": 0.25, "call": "Say", "argument": "hit" }] }
  }
})";

// An exitTime counts in lengths of the clip: 1 leaves the attack after its 0.3 s, not after one
// second. Stunned has no clip, so it lasts until a parameter ends it. Only the way from Idle to
// Walk has a blend; the others cut at once.
constexpr std::string_view controllerText = R"({
  // The walker's parameters are the enemy's; attacking may start from any state.
  "rig": "rigs/walker",
  "parameters": { "Move": "Bool", "Stun": "Bool", "Attack": "Trigger" },
  "initial": "Idle",
  "states": { "Idle": { "clip": "Idle" }, "Walk": { "clip": "Walk" }, "Attack": { "clip": "Attack" },
              "Stunned": {} },
  "transitions": [
    { "from": "Idle", "to": "Walk", "when": { "Move": true }, "blend": 0.2 },
    { "from": "Walk", "to": "Idle", "when": { "Move": false } },
    { "from": "Any", "to": "Stunned", "when": { "Stun": true } },
    { "from": "Stunned", "to": "Idle", "when": { "Stun": false } },
    { "from": "Any", "to": "Attack", "when": { "Attack": true } },
    { "from": "Attack", "to": "Idle", "exitTime": 1 }
  ]
})";

// Hears the rig's events and shows its arm's sprite and tint.
class Walker : public Component, public AnimatedProperties {
  CRANKELS_COMPONENT(Walker)
 public:
  // Stays null on the arm's Walker, so only the root's copy writes to the fixture's list.
  std::vector<std::string>* heard = nullptr;
  // Runs inside the animator's own step, which lets a test reset the animator in the middle of an
  // event.
  std::function<void(const std::string&)> onSay;
  std::string sprite = "rest";
  // Neither the white nor the red of the attack's tint track, so a tint put back to rest can be
  // told from one the clip left behind.
  glm::vec4 tint{0.5f};

  void Say(std::string what) {
    if (heard) heard->push_back(what);
    if (onSay) onSay(what);
  }
  // The resting tint and sprite are known to the animator only through these getters. The attack's
  // end must bring both back, as the drawer test checks.
  glm::vec4 AnimatedTint() const override { return tint; }
  void SetAnimatedTint(const glm::vec4& value) override { tint = value; }
  std::string AnimatedSprite() const override { return sprite; }
  void SetAnimatedSprite(std::string_view name) override { sprite = name; }
};

class AnimatorTest : public ::testing::Test {
 protected:
  // The objects' names must match the rig's track paths, which start below the animator's object:
  // Body, then Body/Arm. The loader passed to ParseController ignores the name it is asked for and
  // hands out the one rig parsed here.
  void SetUp() override {
    Operations::Clear();
    Operations::Offer("Say", &Walker::Say);
    auto rig = ParseRig(rigText, "rigs/walker.json", "rigs/walker");
    controller = ParseController(controllerText, "controllers/walker.json", "controllers/walker",
                                 [rig](std::string_view) { return rig; });
    SceneObject& root = world.CreateObject("Walker");
    body = &world.CreateObject("Body", &root);
    arm = &world.CreateObject("Arm", body);
    walker = &root.AddComponent<Walker>();
    walker->heard = &heard;
    // The arm has a Walker of its own because the sprite and tint tracks name Body/Arm, and each
    // object's drawer holds its own look.
    arm->AddComponent<Walker>().sprite = "rest";
    animator = &root.AddComponent<Animator>();
    animator->SetController(controller);
  }
  void TearDown() override { Operations::Clear(); }

  // Frames of 0.1 s, the longest the clock allows.
  void Play(int frames, float seconds = 0.1f) {
    for (int i = 0; i < frames; ++i) world.Frame(seconds);
  }

  World world;
  std::shared_ptr<const AnimatorController> controller;
  // Borrowed from the world, which owns the objects and their components. A test that destroys one
  // must not use its pointer after the frame that removes it.
  SceneObject* body = nullptr;
  SceneObject* arm = nullptr;
  Walker* walker = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> heard;
};

TEST_F(AnimatorTest, BoolsAndTriggersMoveTheStateMachine) {
  Play(1);
  EXPECT_EQ(animator->currentState(), "Idle");
  animator->SetBool("Move", true);
  // The current state is already Walk although the 0.2 s blend is only half done: a blend counts
  // as its target from the start.
  Play(1);
  EXPECT_EQ(animator->currentState(), "Walk");
  animator->SetBool("Move", false);
  Play(1);
  EXPECT_EQ(animator->currentState(), "Idle");

  animator->SetTrigger("Attack");
  Play(1);
  EXPECT_EQ(animator->currentState(), "Attack");
  Play(1);
  EXPECT_EQ(animator->currentState(), "Attack") << "the trigger was used up; it does not start the attack again";

  animator->SetBool("Stun", true);
  // Transitions are taken before the frame's time is played, so two frames leave 0.2 s in the
  // state. Were the stun taken again in each frame, the time would stand at 0.1 s.
  Play(2);
  EXPECT_EQ(animator->currentState(), "Stunned") << "a transition from any state interrupts the attack";
  EXPECT_NEAR(animator->stateTime(), 0.2f, 1e-5f) << "a bool that still holds does not start the state over";
  animator->SetTrigger("Attack");
  animator->ResetTrigger("Attack");
  animator->SetBool("Stun", false);
  // Two frames are enough to tell: an attack started here would last 0.3 s and still be the
  // current state after 0.2 s.
  Play(2);
  EXPECT_EQ(animator->currentState(), "Idle") << "a trigger that was reset waits for nothing";

  LogCapture log;
  // Attack is declared as a trigger and Jump is not declared at all. Both calls log one error and
  // return, so the test goes on.
  animator->SetBool("Attack", true);
  animator->SetTrigger("Jump");
  EXPECT_EQ(log.errors(), 2) << "a parameter of the wrong kind or of no name is an error";
}

TEST_F(AnimatorTest, ABlendMixesTheTwoPosesOverItsTime) {
  Play(5);  // Idle at 0.5 s: the body at the top of its bob
  EXPECT_NEAR(body->transform().position.y, 1, 1e-4f);
  animator->SetBool("Move", true);
  Play(1);
  // 0.1 s into a 0.2 s blend: half the idle bob (at 0.6 s, y = 0.8) and half the stride (at 0.1 s, x = 0.4).
  EXPECT_TRUE(animator->inTransition());
  EXPECT_NEAR(animator->blendWeight(), 0.5f, 1e-4f);
  EXPECT_NEAR(body->transform().position.y, 0.4f, 1e-4f);
  EXPECT_NEAR(body->transform().position.x, 0.2f, 1e-4f);
  // At 0.2 s the blend is over and the walk stands alone: x is 2 * 0.2 / 0.5 = 0.8, and nothing of
  // the idle bob is left in y.
  Play(1);
  EXPECT_FALSE(animator->inTransition());
  EXPECT_NEAR(body->transform().position.x, 0.8f, 1e-4f);
  EXPECT_NEAR(body->transform().position.y, 0, 1e-4f);
}

TEST_F(AnimatorTest, EventsFireInTheFrameThatPassesThemHoweverLong) {
  animator->SetTrigger("Attack");
  Play(2);
  EXPECT_TRUE(heard.empty()) << "0.2 s into the attack, the hit at 0.25 s is still to come";
  // This frame runs from 0.2 s to 0.3 s, so it passes the hit and the end of the clip together.
  // The event must be called before the state changes, or it would be lost.
  Play(1);
  EXPECT_EQ(heard, std::vector<std::string>{"hit"});
  // The attack ended at 0.3 s within that frame; the rest of it went to the idle state.
  EXPECT_EQ(animator->currentState(), "Idle");

  heard.clear();
  animator->SetBool("Move", true);
  Play(1);   // the first step of the walk plays its moment 0
  // The walk goes from 0.1 s to 1.1 s and wraps at 0.5 s and 1.0 s. Each wrap plays the event at
  // moment 0 again, which with the first one makes three.
  Play(10);  // one second: two more loops of the half-second stride
  EXPECT_EQ(heard, (std::vector<std::string>{"step", "step", "step"}));

  // One long step that passes both a loop's end and the hit.
  heard.clear();
  animator->SetTrigger("Attack");
  // Step plays the animator alone, without a world frame, so it can take more than the clock's 0.1
  // s. The trigger is taken first, so all 0.28 s belong to the attack and pass its event at 0.25
  // s.
  animator->Step(0.28f);
  EXPECT_EQ(heard, std::vector<std::string>{"hit"});
}

TEST_F(AnimatorTest, ResetReturnsToTheStartAndEndsAStepThatAnEventInterrupts) {
  animator->SetBool("Move", true);
  Play(3);
  ASSERT_EQ(animator->currentState(), "Walk");
  // Reset takes effect without a frame: the state, the parameters and the pose are all checked
  // straight after it.
  animator->Reset();
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_FALSE(animator->GetBool("Move"));
  EXPECT_EQ(body->transform().position, glm::vec3(0.0f)) << "the body is back at rest at once";

  // The hit resets the animator: nothing of the old step may run after it.
  walker->onSay = [&](const std::string& what) {
    if (what == "hit") animator->Reset();
  };
  animator->SetTrigger("Attack");
  // The hit at 0.25 s falls in the third frame, with 0.05 s of it still to play. If the step went
  // on after the reset, the idle state's time would no longer be 0.
  Play(3);
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_FLOAT_EQ(animator->stateTime(), 0) << "the reset's fresh start is not played on by the rest of the step";
  EXPECT_EQ(arm->GetComponent<Walker>()->sprite, "rest");

  // A pooled effect taken out again plays from its start.
  walker->onSay = nullptr;
  animator->SetBool("Move", true);
  Play(3);
  // No frame runs between switching off and on, so the fresh start must come from the change of
  // activity itself.
  animator->object().SetActive(false);
  animator->object().SetActive(true);
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_FALSE(animator->GetBool("Move"));
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndUnscaledTimeRunsWhilePaused) {
  animator->SetSpeed(2);
  // Two frames of 0.1 s at double speed give 0.4 s. At speed 0 the time then holds where it was
  // instead of starting over.
  Play(2);
  EXPECT_NEAR(animator->stateTime(), 0.4f, 1e-5f);
  animator->SetSpeed(0);
  Play(2);
  EXPECT_NEAR(animator->stateTime(), 0.4f, 1e-5f);

  animator->SetSpeed(1);
  world.clock().SetTimeScale(0);
  Play(1);
  EXPECT_NEAR(animator->stateTime(), 0.4f, 1e-5f) << "paused";
  animator->unscaledTime = true;
  Play(1);
  EXPECT_NEAR(animator->stateTime(), 0.5f, 1e-5f) << "an interface animation plays on";
}

TEST_F(AnimatorTest, ClipsSwitchSpritesAndTintThroughTheDrawer) {
  Walker& drawer = *arm->GetComponent<Walker>();
  animator->SetTrigger("Attack");
  Play(1);
  EXPECT_EQ(drawer.sprite, "fist");
  // The arm has turned 90 * 0.1 / 0.3 = 30 degrees about z. The rotation is a quaternion, whose z
  // part is the sine of half that angle.
  EXPECT_NEAR(arm->transform().rotation.z, std::sin(glm::radians(30.0f) / 2), 1e-4f);
  Play(2);
  EXPECT_EQ(drawer.sprite, "rest") << "back in the idle state, which leaves the arm at rest";
  EXPECT_EQ(drawer.tint, glm::vec4(0.5f));
  EXPECT_FLOAT_EQ(animator->ClipLength("Attack"), 0.3f);

  LogCapture log;
  // An unknown clip gives length 0 along with the error, so a caller that waits for the clip does
  // not wait at all.
  EXPECT_FLOAT_EQ(animator->ClipLength("Dance"), 0);
  EXPECT_EQ(log.errors(), 1);
}

TEST_F(AnimatorTest, ATrackWhoseObjectIsMissingIsReportedAndTheRestPlays) {
  LogCapture log;
  arm->Destroy();
  world.Frame(0.1f);  // the arm leaves at the end of this frame, after the animator bound to it
  // The reset comes after the arm has left, so the attack that follows has to look for an object
  // that is no longer there.
  animator->Reset();
  animator->SetTrigger("Attack");
  // All three of the attack's tracks name the arm, so nothing is left to pose, yet the state
  // machine still enters the attack.
  Play(1);
  EXPECT_TRUE(log.Contains("clip 'Attack' names no object 'Body/Arm'")) << log.text();
  EXPECT_EQ(animator->currentState(), "Attack");
}

TEST(TrackTest, SamplingFromTheLastKeyFindsWhatASearchFinds) {
  // Keys with a repeated time (a jump), sampled forward in small steps, across a loop's wrap, backwards, far
  // ahead, and before and after the keys.
  Track track;
  track.times = {0.0f, 0.25f, 0.25f, 0.5f, 1.0f};
  track.values = {glm::vec4(0), glm::vec4(1), glm::vec4(5), glm::vec4(2), glm::vec4(-1)};
  track.sprites = {"a", "b", "c", "d", "e"};
  std::vector<float> times;
  for (float t = -0.1f; t < 1.2f; t += 0.03f) times.push_back(t);
  for (float t : {0.0f, 0.25f, 0.9f, 0.1f, 0.5f, 0.5f, 0.26f, 1.0f, 0.0f, 2.0f, -1.0f, 0.75f}) times.push_back(t);
  // Each hint is carried from one sample to the next and must only speed up the search, never
  // change its answer. Values and sprites keep separate hints.
  std::size_t valueKey = 0;
  std::size_t spriteKey = 0;
  for (float t : times) {
    // Compared exactly, not nearly: both ways must settle on the same pair of keys. At the
    // repeated time 0.25 a different choice would give 1 instead of 5.
    const glm::vec4 hinted = track.Sample(t, valueKey);
    const glm::vec4 searched = track.Sample(t);
    EXPECT_EQ(hinted, searched) << "at " << t;
    EXPECT_EQ(track.SpriteAt(t, spriteKey), track.SpriteAt(t)) << "at " << t;
  }
}

TEST(OperationsTest, TypedOperationsCheckTheirArgumentAndReachSubtypes) {
  struct Base : Component {
    CRANKELS_COMPONENT(Base)
   public:
    std::vector<int> states;
    virtual void ChangeState(int state) { states.push_back(state); }
  };
  struct Derived : Base {
    CRANKELS_COMPONENT(Derived)
   public:
    // Multiplying by ten marks which body ran: a call with 2 leaves 20 here and would leave 2 in
    // Base.
    void ChangeState(int state) override { states.push_back(state * 10); }
  };
  Operations::Clear();
  // Offered once for Base, the operation also reaches Derived, and the call through the member
  // pointer is virtual.
  Operations::Offer("ChangeState", &Base::ChangeState);
  World world;
  SceneObject& object = world.CreateObject("enemy");
  Derived& derived = object.AddComponent<Derived>();
  Base& disabled = object.AddComponent<Base>();
  disabled.SetEnabled(false);

  EXPECT_EQ(Operations::CallOn(object, "ChangeState", 2), 1) << "a disabled component is not called";
  EXPECT_EQ(derived.states, std::vector<int>{20}) << "the override runs";
  LogCapture log;
  // The result counts the components reached, not the calls that succeeded: it is still 1 although
  // the text cannot become a number.
  EXPECT_EQ(Operations::CallOn(object, "ChangeState", std::string("two")), 1);
  EXPECT_EQ(log.errors(), 1) << "a text for a number is an error, and nothing is called";
  EXPECT_EQ(derived.states.size(), 1u);
  EXPECT_EQ(Operations::CallOn(object, "Jump", {}), 0);
  Operations::Clear();
}

}  // namespace
}  // namespace crankels
