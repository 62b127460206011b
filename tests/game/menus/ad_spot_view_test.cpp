#include "game/menus/ad_spot_view.h"

#include <gtest/gtest.h>

#include "game/menus/menu_fixture.h"

// The game's own advertisement on the screen: shown while it runs, counting down, rewarded only when watched to
// its end, and the level menu's placement capped after one.

namespace crankels::testing {
namespace {

using AdType = ServicesManager::AdType;
using ErrorSystem::ErrorIds;

TEST(AdSpotView, ASpotWatchedToItsEndRewardsAndOneClosedEarlyDoesNot) {
  MenuWorld game(MenuWorld::Backend::Off);
  ASSERT_TRUE(game.Started());
  ASSERT_TRUE(game.RunUntil([&] { return game.services().IsAdReady(AdType::Rewarded, "Main_Menu"); }));
  const AdSpotView* view = game.world().Find("Ads")->GetComponent<AdSpotView>();

  std::vector<ErrorIds> ended;
  int rewards = 0;
  const auto show = [&](const std::string& placement) {
    game.services().ShowAd([&](ErrorIds id) { ended.push_back(id); }, AdType::Rewarded, [&] { ++rewards; }, placement);
    game.player().Frame(2);
  };
  show("Main_Menu");
  ASSERT_TRUE(view->shown());
  EXPECT_EQ(game.Text("Ads/spot/Poster/Countdown"), "5");
  game.player().RunUntil([] { return false; }, 2.1f);
  EXPECT_EQ(game.Text("Ads/spot/Poster/Countdown"), "3");
  game.player().RunUntil([&] { return !view->shown(); }, 4.0f);
  EXPECT_FALSE(view->shown());
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(ended, std::vector<ErrorIds>{ErrorIds::None});

  // The level menu's placement rests for a while; the default one does not.
  game.player().Frame(2);
  EXPECT_FALSE(game.services().IsAdReady(AdType::Rewarded, "Main_Menu"));
  show("");
  ASSERT_TRUE(view->shown());
  game.player().RunUntil([] { return false; }, 1.0f);
  ASSERT_TRUE(game.player().Tap("Ads/spot/Poster/Close")) << game.player().error();
  game.player().Frame(2);
  EXPECT_FALSE(view->shown());
  EXPECT_EQ(rewards, 1) << "closed early, no reward";
  EXPECT_EQ(ended, (std::vector<ErrorIds>{ErrorIds::None, ErrorIds::None}));
}

}  // namespace
}  // namespace crankels::testing
