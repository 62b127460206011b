/*
 * Checks the level menu from its plain rules up to the scene it starts. The first two tests call
 * rule objects and functions without a world; the others build a MenuGame, tap buttons by path,
 * run frames and read the result from scene objects or from the static fields of
 * DataBetweenScenes. A function passed to MenuGame seeds the player's saved progress. Since the
 * hand-over fields are static, tests that depend on one set it themselves before the tap or scene
 * load that reads it.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/menus/infinity_level_manager.h"
#include "game/menus/level_manager.h"
#include "game/menus/menu_game.h"
#include "game/player/player_data_manager.h"
#include "game/player/spot_ad_provider.h"
#include "game/shell/error_ids.h"

namespace crankels {
namespace {

using testing::MenuGame;

TEST(StoryUnlocks, OpenStagesByPlaceAndLevelsUpToTheReachedOne) {
  // The pair is written level first, then stage, and both count from 0.
  const StoryUnlocks unlocks{{2, 1}};  // stage 1, level 2
  EXPECT_TRUE(unlocks.HasProgress());
  EXPECT_TRUE(unlocks.StageUsable(0));
  EXPECT_TRUE(unlocks.StageUsable(1));
  EXPECT_FALSE(unlocks.StageUsable(2));
  EXPECT_FALSE(unlocks.StageUsable(3));
  // In a stage before the reached one every level is open, also those past level 2, the reached
  // number in the later stage.
  for (int level = 0; level < 6; ++level) EXPECT_EQ(unlocks.LevelUsable(0, level), true) << level;
  EXPECT_EQ(unlocks.LevelUsable(1, 2), true);
  EXPECT_EQ(unlocks.LevelUsable(1, 3), false);
  // The answer has three values: open, locked, or none at all for a stage the player has not
  // reached.
  EXPECT_EQ(unlocks.LevelUsable(2, 0), std::nullopt) << "a stage beyond the progress keeps its buttons' look";
  EXPECT_FALSE(StoryUnlocks{}.HasProgress());
  // One level reached in the first stage already counts as progress; the stage need not change.
  EXPECT_TRUE((StoryUnlocks{{1, 0}}.HasProgress()));
}

TEST(LevelMenuRules, RewardTiersAndSudokuDifficulty) {
  // Each tier holds one power-up that no other tier has, so the front of the returned list tells
  // which tier was drawn.
  const RewardChances chances{{PowerUpTypeID::CloneCrankel},
                              {PowerUpTypeID::FixRoom},
                              {PowerUpTypeID::ShieldRoom},
                              {PowerUpTypeID::ClearSmoke},
                              {PowerUpTypeID::PutOutFire}};
  // The upper bound of a tier belongs to it: 2.5 is still the first tier and 2.6 the second, 50
  // the fourth and 50.01 the last.
  const std::pair<float, PowerUpTypeID> draws[] = {
      {1.0f, PowerUpTypeID::CloneCrankel}, {2.5f, PowerUpTypeID::CloneCrankel}, {2.6f, PowerUpTypeID::FixRoom},
      {10.0f, PowerUpTypeID::FixRoom},     {25.0f, PowerUpTypeID::ShieldRoom},  {50.0f, PowerUpTypeID::ClearSmoke},
      {50.01f, PowerUpTypeID::PutOutFire}, {100.0f, PowerUpTypeID::PutOutFire}};
  for (const auto& [draw, expected] : draws) EXPECT_EQ(RewardTier(chances, draw).front(), expected) << draw;
  // Halves go to the even neighbour: 20.5 gives 20 and 21.5 gives 22, where rounding halves up
  // would turn 20.5 into 21.
  EXPECT_EQ(SudokuDifficultyOf(20.5f), 20);
  EXPECT_EQ(SudokuDifficultyOf(21.5f), 22);
  EXPECT_EQ(SudokuDifficultyOf(63.7f), 64);
}

TEST(LevelMenu, AFreshPlayerFindsTheFirstLevelOpenAndStartsItThroughTheHandOver) {
  MenuGame game("LevelMenu");
  // A newcomer meets the tutorial first; this one has been through it, so the stages open at once.
  DataBetweenScenes::PlayedTutorial = true;
  ASSERT_TRUE(game.Active("Menu/Modes"));
  game.Tap("Menu/Modes/Story");
  game.player().Frame(2);
  ASSERT_TRUE(game.Active("Menu/LevelSelect"));
  EXPECT_EQ(game.Text("Menu/LevelSelect/Board/StageName"), "The suburb at dusk");
  EXPECT_EQ(game.Text("Menu/LevelSelect/Board/LevelName"), "Level 1");
  EXPECT_TRUE(game.Get<Button>("Menu/LevelSelect/Board/Levels/Grid/Level1")->interactable);
  EXPECT_FALSE(game.Get<Button>("Menu/LevelSelect/Board/Levels/Grid/Level2")->interactable);
  EXPECT_TRUE(game.Active("Menu/LevelSelect/Board/Levels/Grid/Level2/Lock"));
  EXPECT_FALSE(game.Get<Button>("Menu/LevelSelect/Stages/Stage2")->interactable);
  EXPECT_TRUE(game.Active("Menu/LevelSelect/Stages/Stage2/Locked"));

  game.Tap("Menu/LevelSelect/Board/Start");
  // The house exists only once the battle scene has loaded, so finding it is the sign that Start
  // worked.
  ASSERT_TRUE(game.player().RunUntil([&] { return game.Find("House") != nullptr; }, 3.0f));
  EXPECT_EQ(DataBetweenScenes::Mode, GameMode::Story);
  // The hand-over counts from 0 while the label counts from 1, so Level 1 is passed on as 0.
  EXPECT_EQ(DataBetweenScenes::LevelNumber, 0);
  EXPECT_EQ(DataBetweenScenes::StageNumber, 0);
}

// The tutorial is a story level, whatever mode the player last played (here tap-infinite, which a newcomer may
// start before any story): its waves come from its own sequence, not from a generator it does not have.
TEST(LevelMenu, ANewcomerComingBackFromTapInfiniteMeetsTheTutorialWithItsWaves) {
  MenuGame game("LevelMenu");
  DataBetweenScenes::Mode = GameMode::TapInfinite;
  DataBetweenScenes::PlayedTutorial = false;
  // Capturing begins after the menu is up, so the count of errors at the end covers the tap and
  // the loading of the stage.
  const LogCapture log;
  game.Tap("Menu/Modes/Story");
  ASSERT_TRUE(game.player().RunUntil([&] { return game.Find("Stage") != nullptr; }, 3.0f));
  game.player().Frame(2);
  // The mode was TapInfinite before the tap, so Story here proves that starting the tutorial
  // overwrites it.
  EXPECT_EQ(DataBetweenScenes::Mode, GameMode::Story);
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  ASSERT_NE(levels, nullptr);
  EXPECT_FALSE(levels->currentLevelSetup.enemyWaves.empty());
  EXPECT_EQ(log.errors(), 0) << log.text();
}

TEST(LevelMenu, ComingBackFromAStoryLevelOpensTheReachedLevel) {
  // The game starts in the main menu so that the mode can be set before the level menu loads. That
  // load is what opens the level selection on the reached level, without a tap on Story.
  MenuGame game("MainMenu", [](PlayerDataManager& data) {
    data.UpdateStoryLevel({2, 0});
    data.SavePlayerData();
  });
  DataBetweenScenes::Mode = GameMode::Story;
  game.world().LoadScene("LevelMenu");
  game.player().Frame(3);
  ASSERT_TRUE(game.Active("Menu/LevelSelect"));
  EXPECT_EQ(game.Text("Menu/LevelSelect/Board/LevelName"), "Level 3");
  for (const char* level : {"Level1", "Level2", "Level3"})
    EXPECT_TRUE(game.Get<Button>(std::string("Menu/LevelSelect/Board/Levels/Grid/") + level)->interactable) << level;
  EXPECT_TRUE(game.Active("Menu/LevelSelect/Board/Levels/Grid/Level3/Selected"));
  EXPECT_FALSE(game.Active("Menu/LevelSelect/Board/Levels/Grid/Level1/Selected"));
  // The later stages have no scenes yet: they show their coming look once the story reaches them.
  EXPECT_TRUE(game.Active("Menu/LevelSelect/Stages/Stage2/Locked"));
  game.Tap("Menu/LevelSelect/Board/Start");
  ASSERT_TRUE(game.player().RunUntil([&] { return game.Find("House") != nullptr; }, 3.0f));
  EXPECT_EQ(DataBetweenScenes::LevelNumber, 2);
}

TEST(LevelMenu, EndlessModesNeedSomeStoryAndStartFromTheirSavedLevel) {
  {
    // The block ends this game before the second one is built, so the two never live at once and
    // share the static instances.
    MenuGame fresh("LevelMenu");
    for (const char* mode : {"Menu/Modes/Survival", "Menu/Modes/Infinite"}) {
      fresh.Tap(mode);
      fresh.player().Frame(2);
      EXPECT_EQ(fresh.PopUpText(), "Play a little more of the story first.") << mode;
      // The pop-up is reached as the last child of PopUps, the newest one, so its generated name
      // need not be known.
      fresh.Tap("PopUps/" + fresh.Find("PopUps")->children().back()->name() + "/Panel/Ok");
      fresh.player().Frame(2);
      EXPECT_EQ(DataBetweenScenes::Mode, GameMode::None);
      EXPECT_TRUE(fresh.Active("Menu/Modes"));
    }
    // The tap game needs no story: its first stage's scene is there.
    EXPECT_TRUE(fresh.Get<Button>("Menu/Modes/TapInfinite")->interactable);
    EXPECT_FALSE(fresh.Active("Menu/Modes/TapInfinite/Coming"));
  }
  MenuGame game("LevelMenu", [](PlayerDataManager& data) {
    // One story level is enough to open the endless modes. Survival and infinite get saved levels
    // of their own, 4 and 7, so a mix-up between the modes would show in the numbers.
    data.UpdateStoryLevel({1, 0});
    data.UpdateSurvivalData({4, 0});
    data.UpdateInfiniteData({7, 1});
    data.SavePlayerData();
  });
  // Survival this early warns first; its button starts the mode.
  game.Tap("Menu/Modes/Survival");
  game.player().Frame(2);
  EXPECT_EQ(game.PopUpText(), "Survival is hard this early. Hold on as long as you can!");
  // The warning alone must not choose the mode; it stays None until the player goes on from there.
  EXPECT_EQ(DataBetweenScenes::Mode, GameMode::None);
  // The warning is left unanswered, and the menu is loaded anew before the next mode is tried.
  game.world().LoadScene("LevelMenu");
  game.player().Frame(3);

  game.Tap("Menu/Modes/Infinite");
  game.player().Frame(2);
  ASSERT_TRUE(game.Active("Menu/Tower"));
  EXPECT_FALSE(game.Active("Menu/Modes"));
  const auto* tower = game.Get<InfinityLevelManager>("Menu/Tower");
  // The tower counts from 1, so saved level 7 shows as 8, while the hand-over below keeps 7 and
  // the saved stage 1.
  EXPECT_EQ(tower->currentLevel, 8);
  EXPECT_EQ(game.Text("Menu/Tower/Banner/Title"), "Infinite");
  game.Tap("Menu/Tower/Column/View/Floors/Row1/Start");
  EXPECT_EQ(DataBetweenScenes::Mode, GameMode::Infinite);
  EXPECT_EQ(DataBetweenScenes::LevelNumber, 7);
  EXPECT_EQ(DataBetweenScenes::StageNumber, 1);
}

TEST(LevelMenu, SurvivalFromTheSecondStageStartsAtOnce) {
  MenuGame game("LevelMenu", [](PlayerDataManager& data) {
    // The story stands at level 0 of stage index 2, far enough that the early warning does not
    // come and the house loads without a pop-up being answered. Level 3 and stage 0 of the
    // hand-over come from the survival data, not from the story.
    data.UpdateStoryLevel({0, 2});
    data.UpdateSurvivalData({3, 0});
    data.SavePlayerData();
  });
  game.Tap("Menu/Modes/Survival");
  ASSERT_TRUE(game.player().RunUntil([&] { return game.Find("House") != nullptr; }, 3.0f));
  EXPECT_EQ(DataBetweenScenes::Mode, GameMode::Survival);
  EXPECT_EQ(DataBetweenScenes::LevelNumber, 3);
  EXPECT_EQ(DataBetweenScenes::StageNumber, 0);
}

TEST(LevelMenu, TheSudokuPanelSetsTheDifficultyAndContinuesOnlyASavedGame) {
  MenuGame game("LevelMenu");
  // A difficulty is in place before the panel is opened. Its exact value is left open and only the
  // range, 20 to 64, is checked.
  const int chosen = DataBetweenScenes::SudokuDifficulty;
  EXPECT_GE(chosen, 20);
  EXPECT_LE(chosen, 64);
  game.Tap("Menu/Modes/Sudoku");
  game.player().Frame(2);
  ASSERT_TRUE(game.Active("Menu/Sudoku"));
  EXPECT_FALSE(game.Get<Button>("Menu/Sudoku/Panel/Continue")->interactable);
  // The drag ends at the slider's far right, which must give the upper limit, 64, in both the
  // hand-over and the label.
  ASSERT_TRUE(game.player().Drag("Menu/Sudoku/Panel/Difficulty/Slider", {1270, 300})) << game.player().error();
  EXPECT_EQ(DataBetweenScenes::SudokuDifficulty, 64);
  EXPECT_EQ(game.Text("Menu/Sudoku/Panel/Difficulty/Value"), "64");
  // Set to true on purpose: Play has to clear it, and a field that was false already would prove
  // nothing.
  DataBetweenScenes::SudokuContinue = true;
  game.Tap("Menu/Sudoku/Panel/Play");
  game.player().Frame(2);
  EXPECT_FALSE(DataBetweenScenes::SudokuContinue);
  EXPECT_NE(game.Find("Sudoku"), nullptr);
}

TEST(LevelMenu, BackGoesToTheMainMenuAndLeavesNoMode) {
  MenuGame game("LevelMenu");
  // A mode is set first, so that None after the tap is the work of the Back button.
  DataBetweenScenes::Mode = GameMode::Infinite;
  game.Tap("Menu/Back");
  game.player().Frame(2);
  EXPECT_EQ(DataBetweenScenes::Mode, GameMode::None);
  EXPECT_NE(game.Find("Menu/Main/Play"), nullptr);
}

}  // namespace
}  // namespace crankels

namespace crankels {
namespace {

TEST(LevelMenu, ARewardedVideoClosedBeforeItsEndGivesNothing) {
  MenuGame game("LevelMenu");
  LevelManager* menu = LevelManager::Instance();
  ASSERT_NE(menu, nullptr);
  // The test and the menu share this table through the pointer, so the tiers filled in further
  // down reach the menu without setting the asset again.
  auto table = std::make_shared<RewardChances>();
  table->veryHighChances = {PowerUpTypeID::ShieldRoom};
  menu->rewardChances.asset = table;
  // The only provider is the game's own spot; the player closes it at once.
  menu->ShowRewardedAd();
  game.player().Frame(2);
  EXPECT_EQ(game.PopUpText(), "Watch a short video for a free power-up?");
  game.Tap("PopUps/" + game.Find("PopUps")->children().back()->name() + "/Panel/Yes");
  game.player().Frame(2);
  const auto spots = game.world().FindComponents<SpotAdProvider>();
  ASSERT_FALSE(spots.empty());
  ASSERT_TRUE(spots.front()->showing());
  // The spot is closed through its provider, which leaves the countdown unfinished and so earns
  // nothing.
  spots.front()->CloseSpot();
  game.player().Frame(3);
  EXPECT_FALSE(game.Active("Menu/RewardPanel"));
  EXPECT_EQ(PlayerDataManager::Instance->CheckPowerUpQuantity(PowerUpTypeID::ShieldRoom), 0);
  // An offer counts as shown for this visit even when the video was cut short.
  EXPECT_TRUE(menu->rewardShownThisVisit());

  // A reward that is earned goes into the player's data at once and shows what it was.
  table->veryLowChances = table->lowChances = table->midChances = table->highChances = table->veryHighChances;
  // Every tier now holds only ShieldRoom, so any draw gives the same item and the quantity must go
  // from 0 to 1.
  menu->RewardItemToPlayer();
  game.player().Frame(1);
  EXPECT_EQ(PlayerDataManager::Instance->CheckPowerUpQuantity(PowerUpTypeID::ShieldRoom), 1);
  EXPECT_TRUE(game.Active("Menu/RewardPanel"));
  // A search from the end limited to position 0 finds the text only at the very start; what
  // follows the line break is left open.
  EXPECT_EQ(game.Text("Menu/RewardPanel/Panel/Text").rfind("You earned:\n", 0), 0u);
}

}  // namespace
}  // namespace crankels
