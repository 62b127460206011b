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
  ASSERT_NO_FATAL_FAILURE(game.PlayStep3());
  EXPECT_TRUE(DataBetweenScenes::PlayedTutorial);
  // The level menu comes back on the story's stages, and the first level starts by a touch.
  ASSERT_TRUE(game.RunUntil([&] { return game.Shown("Menu/LevelSelect/Board/Start"); }, 5));
  EXPECT_FALSE(game.Shown("Menu/Modes"));
  game.Tap("Menu/LevelSelect/Board/Start");
  ASSERT_TRUE(game.RunUntil([&] { return GameManager::Instance() && !game.stage(); }, 10))
      << "the first stage's scene is loaded";
  EXPECT_EQ(DataBetweenScenes::StageNumber, 0);
  EXPECT_EQ(DataBetweenScenes::LevelNumber, 0);
}

}  // namespace
}  // namespace crankels
