/*
 * Starts tweens on objects of a world, runs frames and checks the values they write and whether
 * their done callbacks run. A tween is bound to an object or a component and must end silently
 * when that goes away or is switched off. The last test checks the easing curves on their own.
 */
#include "engine/animation/tweens.h"

#include <gtest/gtest.h>

#include "engine/animation/easing.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

class Fader : public Component {
  CRANKELS_COMPONENT(Fader)
 public:
  float alpha = 1;
};

TEST(TweensTest, AMoveEasesToItsTargetExactlyAndThenReportsDone) {
  World world;
  SceneObject& card = world.CreateObject("card");
  card.transform().position = {0, 0, 0};
  int done = 0;
  Tweens& tweens = Tweens::Of(world);
  // After a third of the time the quadratic ease has covered (1/3) squared, or 1/9, of the way.
  const TweenId move = tweens.Move(card, {10, 0, 0}, 0.3f, {Ease::InQuad, false, [&] { ++done; }});
  world.Frame(0.1f);
  EXPECT_NEAR(card.transform().position.x, 10 * (1.0f / 9), 1e-4f);
  world.Frame(0.1f);
  world.Frame(0.1f);
  // One frame more than 0.3 s needs, as three float steps of 0.1 may fall just short of it. It
  // also shows that done is not called twice.
  world.Frame(0.1f);
  EXPECT_EQ(card.transform().position, glm::vec3(10, 0, 0));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(tweens.Running(move));
}

TEST(TweensTest, PausedTimeHoldsAScaledTweenButNotAnUnscaledOne) {
  World world;
  SceneObject& button = world.CreateObject("button");
  Tweens& tweens = Tweens::Of(world);
  tweens.Scale(button, glm::vec3(2), 1, {});
  SceneObject& shine = world.CreateObject("shine");
  // The second option is what makes this tween use unscaled time: it reaches 1.1 while the paused
  // one stays at 1.
  tweens.Scale(shine, glm::vec3(2), 1, {Ease::Linear, true, nullptr});
  world.clock().SetTimeScale(0);
  world.Frame(0.1f);
  EXPECT_EQ(button.transform().scale, glm::vec3(1));
  EXPECT_NEAR(shine.transform().scale.x, 1.1f, 1e-5f);
}

TEST(TweensTest, ATweenEndsWithoutItsDoneWhenItsObjectOrOwnerGoes) {
  World world;
  Tweens& tweens = Tweens::Of(world);
  int done = 0;
  SceneObject& shot = world.CreateObject("shot");
  tweens.Move(shot, {5, 0, 0}, 0.5f, {Ease::Linear, false, [&] { ++done; }});
  SceneObject& pooled = world.CreateObject("pooled");
  const TweenId pooledMove = tweens.Move(pooled, {5, 0, 0}, 0.5f, {Ease::Linear, false, [&] { ++done; }});
  SceneObject& panel = world.CreateObject("panel");
  Fader& fader = panel.AddComponent<Fader>();
  // Bound to the component rather than its object. The setter holds a reference to the fader, so
  // it must not run once the panel is gone.
  tweens.Value(fader, 1, 0, 0.5f, [&](float value) { fader.alpha = value; }, {Ease::Linear, false, [&] { ++done; }});
  world.Frame(0.1f);
  EXPECT_NEAR(fader.alpha, 0.8f, 1e-5f);

  shot.Destroy();
  pooled.SetActive(false);
  panel.Destroy();
  // This frame passes while the pooled object is still inactive, before it is taken out again.
  world.Frame(0.1f);
  pooled.SetActive(true);
  // One second is twice the length of these tweens, so any that survived would have called done by
  // now.
  for (int i = 0; i < 10; ++i) world.Frame(0.1f);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(tweens.Running(pooledMove)) << "a pooled object taken out again does not resume an old tween";
  EXPECT_EQ(tweens.runningCount(), 0u);
}

TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Relies on OutBack being the last ease; one added after it would not be covered.
  for (int ease = 0; ease <= static_cast<int>(Ease::OutBack); ++ease) {
    EXPECT_NEAR(Eased(static_cast<Ease>(ease), 0), 0, 1e-6f) << ease;
    EXPECT_NEAR(Eased(static_cast<Ease>(ease), 1), 1, 1e-6f) << ease;
  }
  EXPECT_GT(Eased(Ease::OutBack, 0.7f), 1) << "it overshoots";
  EXPECT_NEAR(Eased(Ease::InOutQuad, 0.5f), 0.5f, 1e-6f);
}

}  // namespace
}  // namespace crankels
