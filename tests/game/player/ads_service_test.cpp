/*
 * Tests how the ads service turns provider events into one completion and at most one reward per
 * rewarded video. The first fixture uses a scripted provider whose events the test raises
 * directly, which allows awkward orders such as a reward after the close. The second joins the
 * service to SpotAdProvider in a world and lets simulated time pass. Outcomes collects what the
 * callbacks report in both.
 */
#include "game/player/ads_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "game/player/spot_ad_provider.h"

namespace crankels {
namespace {

using ErrorSystem::ErrorIds;
constexpr float frame = 1.0f / 60.0f;

// A provider whose events the test raises by hand, in any order a network might deliver them.
class ScriptedProvider : public AdProvider {
 public:
  // Holds no callbacks until the service's Initialize passes them in, so no event may be raised
  // before that.
  Listener listener;
  bool available = false;
  bool mainMenuCapped = false;
  std::vector<std::string> shows;

  bool CheckIntegration() override { return true; }
  void Initialize(const std::string&, Listener l) override { listener = std::move(l); }
  bool IsRewardedVideoAvailable() const override { return available; }
  // The cap applies to the main menu placement alone; any other name, also an empty one, is
  // reported as not capped.
  bool IsPlacementCapped(std::string_view placement) const override {
    return mainMenuCapped && placement == AdsService::REWARDED_PLACEMENT_MAIN_MENU;
  }
  // Records the request and raises nothing, so a video stays open until the test sends its events.
  void ShowRewardedVideo(std::string_view placement) override { shows.emplace_back(placement); }
  void SetPaused(bool) override {}
};

// The callbacks capture this object's address, so it must stay in place and outlive any event that
// may still call them.
struct Outcomes {
  std::vector<ErrorIds> completions;
  int rewards = 0;
  std::function<void(ErrorIds)> completion() {
    return [this](ErrorIds id) { completions.push_back(id); };
  }
  std::function<void()> reward() {
    return [this] { ++rewards; };
  }
};

class AdsServiceTest : public ::testing::Test {
 protected:
  AdsServiceTest() : ads(world.CreateObject("Ads").AddComponent<AdsService>(&provider, "0123abcde")) {
    ads.Initialize();
    provider.listener.initialized();
    provider.listener.available();
  }
  World world;
  ScriptedProvider provider;
  // Must be declared after the world and the provider, because its initialiser uses both.
  AdsService& ads;
  Outcomes outcomes;
};

// An ad counts as completed once, with None after a close and AdNotShown after a failure. In
// "close then reward" the completion arrives first and the late reward still counts, while after a
// failure a late reward is ignored.
TEST_F(AdsServiceTest, TheRewardCountsAlsoWhenReportedAfterTheClose) {
  struct Case {
    const char* name;
    std::vector<int> events;  // 0 rewarded, 1 closed, 2 show failed
    std::vector<ErrorIds> completions;
    int rewards;
  };
  const std::vector<Case> cases = {
      {"reward then close", {0, 1}, {ErrorIds::None}, 1},
      {"close then reward", {1, 0}, {ErrorIds::None}, 1},
      {"close without reward", {1}, {ErrorIds::None}, 0},
      {"failure drops the reward", {2, 0}, {ErrorIds::AdNotShown}, 0},
  };
  for (const Case& c : cases) {
    Outcomes seen;
    // Raised anew for each case, so that a show does not depend on how the previous case ended.
    provider.listener.available();
    ads.ShowRewardedVideo(seen.completion(), seen.reward(), "Health");
    for (int event : c.events) {
      if (event == 0) provider.listener.rewarded();
      if (event == 1) provider.listener.closed();
      if (event == 2) provider.listener.showFailed("no fill");
    }
    EXPECT_EQ(seen.completions, c.completions) << c.name;
    EXPECT_EQ(seen.rewards, c.rewards) << c.name;
  }
}

TEST_F(AdsServiceTest, NothingToShowAnswersAdNotShownAtOnce) {
  // The answer has to come inside the call, as no frame is run before the check, and the provider
  // must not be asked to show anything.
  provider.listener.unavailable();
  ads.ShowRewardedVideo(outcomes.completion(), outcomes.reward());
  EXPECT_EQ(outcomes.completions, std::vector<ErrorIds>{ErrorIds::AdNotShown});
  EXPECT_TRUE(provider.shows.empty());

  // Set without raising an event: readiness follows what the provider answers now, even though the
  // last event said unavailable.
  provider.available = true;
  provider.mainMenuCapped = true;
  EXPECT_FALSE(ads.IsRewardedReady("Main_Menu"));
  EXPECT_TRUE(ads.IsRewardedReady());
  EXPECT_TRUE(ads.IsRewardedReady("Health"));

  // With start false the service is never ready, though the provider has a video. An interstitial
  // still completes with None at once, so callers waiting for it can go on.
  AdsService& off = world.CreateObject("Off").AddComponent<AdsService>(&provider, "0123abcde", /*start=*/false);
  off.Initialize();
  EXPECT_FALSE(off.IsRewardedReady());
  Outcomes interstitial;
  off.ShowInterstitial(interstitial.completion());
  EXPECT_EQ(interstitial.completions, std::vector<ErrorIds>{ErrorIds::None});
}

class SpotTest : public ::testing::Test {
 protected:
  SpotTest() {
    SceneObject& object = world.CreateObject("Services");
    spot = &object.AddComponent<SpotAdProvider>();
    ads = &object.AddComponent<AdsService>(spot, "0123abcde");
    ads->Initialize();
    world.Frame(frame);
  }
  // Steps simulated time in frames of 1/60 second, so several seconds of a spot pass without a
  // real wait.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += frame) world.Frame(frame);
  }
  World world;
  SpotAdProvider* spot = nullptr;
  AdsService* ads = nullptr;
};

TEST_F(SpotTest, WatchingToTheEndEarnsTheRewardAndClosingEarlyDoesNot) {
  ASSERT_TRUE(ads->IsRewardedReady());
  Outcomes watched;
  ads->ShowRewardedVideo(watched.completion(), watched.reward(), "Health");
  EXPECT_TRUE(spot->showing());
  EXPECT_FALSE(ads->IsRewardedReady()) << "one spot at a time";
  // The extra tenth of a second carries the run past the end despite rounding in the summed frame
  // times.
  Run(SpotAdProvider::spotSeconds + 0.1f);
  EXPECT_FALSE(spot->showing());
  EXPECT_EQ(watched.rewards, 1);
  EXPECT_EQ(watched.completions, std::vector<ErrorIds>{ErrorIds::None});

  Run(0.1f);
  Outcomes closed;
  ads->ShowRewardedVideo(closed.completion(), closed.reward(), "Health");
  Run(2);
  spot->CloseSpot();
  // Running on after the early close shows that neither a late reward nor a second completion
  // follows.
  Run(5);
  EXPECT_EQ(closed.rewards, 0);
  EXPECT_EQ(closed.completions, std::vector<ErrorIds>{ErrorIds::None});
}

TEST_F(SpotTest, AMainMenuSpotCapsThatPlacementForAWhile) {
  // Shortened so that the test can run past the cap. The spot is closed at once, which shows that
  // the cap does not depend on watching to the end.
  spot->mainMenuCapSeconds = 3;
  Outcomes outcomes;
  ads->ShowRewardedVideo(outcomes.completion(), outcomes.reward(), "Main_Menu");
  spot->CloseSpot();
  Run(0.1f);
  EXPECT_FALSE(ads->IsRewardedReady("Main_Menu"));
  EXPECT_TRUE(ads->IsRewardedReady("Health"));
  // With the 0.1 seconds above this makes about 3.1 seconds, just past the cap of 3.
  Run(3);
  EXPECT_TRUE(ads->IsRewardedReady("Main_Menu"));
}

}  // namespace
}  // namespace crankels
