#include <gtest/gtest.h>

#include "tutorial_player.h"

// A newcomer's way through the tutorial, by touch only, from an empty data folder.

namespace crankels {
namespace {

TEST(TutorialJourney, ANewcomerMeetsTheTutorialAndFinishesItByTouch) {
  TutorialPlayer game;
  ASSERT_TRUE(game.Reaches("Menu/Main/Play"));
  game.Tap("Menu/Main/Play");
  ASSERT_TRUE(game.Reaches("Menu/Modes/Story"));
  game.Tap("Menu/Modes/Story");
  ASSERT_TRUE(game.RunUntil([&] { return game.stage() != nullptr; }, 5)) << "a newcomer's story starts in the tutorial";
  EXPECT_EQ(DataBetweenScenes::Mode, GameMode::Story);
  ASSERT_NO_FATAL_FAILURE(game.PlayStep0());
  ASSERT_NO_FATAL_FAILURE(game.PlayStep1());
  ASSERT_NO_FATAL_FAILURE(game.PlayStep2());
  if (::testing::Test::IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(game.PlayStep3());
  EXPECT_TRUE(DataBetweenScenes::PlayedTutorial);
  // Now the story opens on its first stage.
  ASSERT_TRUE(game.Reaches("Menu/Modes/Story"));
  game.Tap("Menu/Modes/Story");
  EXPECT_TRUE(game.Reaches("Menu/LevelSelect/Board/Start"));
}

}  // namespace
}  // namespace crankels
