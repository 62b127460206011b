#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "tutorial_player.h"

// The tutorial's controller on the shipped scene: where its Crankels stand, a house that cannot fall, the leave
// dialog, whose "no" leaves, and its own story levels whatever mode came before.

namespace crankels {
namespace {

TEST(TutorialController, PlacesAtMostFourCrankelsInRoomsOneToFour) {
  TutorialPlayer game("Tutorial");
  TutorialManager& stage = *game.stage();
  stage.SetUpCrankels(6);
  ASSERT_EQ(stage.GetCrankels().size(), 4u);
  std::set<int> rooms;
  for (int number = 0; number < 4; ++number) {
    const Crankel* crankel = stage.CrankelAt(number);
    ASSERT_NE(crankel, nullptr);
    rooms.insert(stage.house->RoomAtNode(crankel->info.currentNode)->roomId);
    EXPECT_EQ(crankel->object().layer(), GameManager::IgnoreRaycastLayer()) << "untouchable until the script says";
  }
  EXPECT_EQ(rooms, (std::set<int>{1, 2, 3, 4}));
  // Replacing them leaves no Crankel and no held room behind.
  stage.SetUpCrankels(1);
  game.player().Frame(1);
  EXPECT_EQ(stage.GetCrankels().size(), 1u);
  EXPECT_EQ(stage.crankelContainer->children().size(), 1u);
  EXPECT_EQ(stage.house->GetCrankelInRoom(stage.house->rooms[4]->nodeNumber), nullptr);
}

TEST(TutorialController, TheHouseCanBeDamagedButTheTutorialIsNeverLost) {
  TutorialPlayer game("Tutorial");
  TutorialManager& stage = *game.stage();
  stage.ReduceHealth(400);
  game.player().Frame(1);
  EXPECT_FLOAT_EQ(stage.currentHealth, 600);
  EXPECT_EQ(stage.shown.healthText, "600");
  stage.ReduceHealth(5000);
  game.player().Frame(1);
  EXPECT_EQ(stage.shown.health, 0);
  EXPECT_EQ(stage.shown.healthText, "1");
  EXPECT_TRUE(stage.IsGameRunning());
  EXPECT_FALSE(game.world().Find("StageUI/Bonus")->activeSelf()) << "no end screen";
  // While the panic lesson holds the house, nothing harms it.
  stage.gameState = GameManager::GameState::Finished;
  const float before = stage.currentHealth;
  stage.ReduceHealth(10);
  EXPECT_FLOAT_EQ(stage.currentHealth, before);
}

// Opened straight after an endless level (as from the command line, with no level menu to set the mode), the
// tutorial plays its own waves: its level holder does not wait for the controller to say it is a story level.
TEST(TutorialController, PlaysItsOwnWavesWhateverModeCameBefore) {
  TutorialPlayer game;
  const LogCapture log;
  DataBetweenScenes::Mode = GameMode::Infinite;
  game.world().LoadScene("Tutorial");
  game.player().Frame(3);
  ASSERT_NE(game.stage(), nullptr);
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  ASSERT_NE(levels, nullptr);
  EXPECT_FALSE(levels->currentLevelSetup.enemyWaves.empty());
  EXPECT_EQ(DataBetweenScenes::Mode, GameMode::Story);
  ASSERT_NO_FATAL_FAILURE(game.PlayStep0());
  ASSERT_NO_FATAL_FAILURE(game.PlayStep1());
  EXPECT_EQ(log.errors(), 0) << log.text();
}

TEST(TutorialController, TheLeaveDialogStaysOnYesAndLeavesOnNo) {
  TutorialPlayer game("Tutorial");
  ASSERT_NO_FATAL_FAILURE(game.PlayStep0());
  ASSERT_TRUE(game.RunUntil([&] { return game.flow()->currentUI.get() != nullptr; }, 8));
  game.Tap("StageUI/Game/Pause");
  game.Tap("StageUI/EndButtons/Row/Menu");
  auto dialog = [&]() -> Confirmation* {
    const auto found = game.world().FindComponents<Confirmation>();
    return found.empty() ? nullptr : found.front();
  };
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->askPlayer->text, "Keep playing the tutorial?");
  game.TapObject(&dialog()->yesButton->object());
  game.player().Frame(2);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_NE(game.stage(), nullptr) << "yes keeps playing";
  EXPECT_EQ(game.world().clock().timeScale(), 0) << "still paused";
  EXPECT_FALSE(DataBetweenScenes::PlayedTutorial);

  game.Tap("StageUI/EndButtons/Row/Menu");
  ASSERT_NE(dialog(), nullptr);
  game.TapObject(&dialog()->noButton->object());
  ASSERT_TRUE(game.Reaches("Menu/Modes")) << "no leaves for the level menu";
  EXPECT_TRUE(DataBetweenScenes::PlayedTutorial);
  EXPECT_EQ(game.world().clock().timeScale(), 1);
}

}  // namespace
}  // namespace crankels
