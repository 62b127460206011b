/*
 * Tests the endless tower in two layers. The first tests call the pure functions for a level's
 * intensity, bonus and stage with small tables made here. The others open the tower in a headless
 * game and read the rows through Shown(), which puts them in the order seen on screen. They check
 * that a handful of row objects is reused for any level number while the numbers, rewards and row
 * count stay right.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/menus/infinity_level_manager.h"
#include "game/menus/level_manager.h"
#include "game/menus/menu_game.h"

namespace crankels {
namespace {

using testing::MenuGame;

// Four ascending limits for each mode, with values that differ within a mode, so a wrong pick
// shows up as a wrong intensity.
GeneralAppInfo Limits() {
  GeneralAppInfo app;
  app.infiniteLimits = {
      {Intensity::INTENSITY_16}, {Intensity::INTENSITY_19}, {Intensity::INTENSITY_22}, {Intensity::INTENSITY_25}};
  app.tapInfiniteLimits = {
      {Intensity::INTENSITY_10}, {Intensity::INTENSITY_13}, {Intensity::INTENSITY_16}, {Intensity::INTENSITY_22}};
  app.stageAmount = 4;
  return app;
}

TEST(TowerPreview, FollowsTheGeneratorsIntensityForEachLevelNumber) {
  // Up to level 15 the result follows the level number: in Infinite, level 1 gives INTENSITY_6 and
  // 15 gives INTENSITY_20, while TapInfinite level 9 gives INTENSITY_9. From 16 on, each expected
  // value is an entry of that mode's limits. The cases on both sides of 15, 24 and 100 pin the
  // places where the choice changes.
  const GeneralAppInfo app = Limits();
  const std::tuple<GameMode, int, Intensity> cases[] = {
      // The first levels: the saved level (one below the number) plus five, or the saved level itself.
      {GameMode::Infinite, 1, Intensity::INTENSITY_6},       {GameMode::Infinite, 15, Intensity::INTENSITY_20},
      {GameMode::Infinite, 16, Intensity::INTENSITY_16},     {GameMode::Infinite, 24, Intensity::INTENSITY_19},
      {GameMode::Infinite, 25, Intensity::INTENSITY_22},     {GameMode::Infinite, 99, Intensity::INTENSITY_19},
      {GameMode::Infinite, 100, Intensity::INTENSITY_25},    {GameMode::Infinite, 101, Intensity::INTENSITY_16},
      {GameMode::Infinite, 103, Intensity::INTENSITY_22},    {GameMode::TapInfinite, 9, Intensity::INTENSITY_9},
      {GameMode::TapInfinite, 16, Intensity::INTENSITY_10},  {GameMode::TapInfinite, 20, Intensity::INTENSITY_16},
      {GameMode::TapInfinite, 105, Intensity::INTENSITY_22}, {GameMode::TapInfinite, 106, Intensity::INTENSITY_16},
  };
  for (const auto& [mode, level, expected] : cases)
    EXPECT_EQ(tower::PreviewIntensity(mode, level, app), expected) << static_cast<int>(mode) << " level " << level;
}

TEST(TowerPreview, BonusIsTheFirstEntryAtOrAboveTheIntensity) {
  using Entry = GeneralLevelInfo::GenerateData::ValuePerIntensityLimit;
  // Ascending, as the first match wins. The fraction in 25.9 shows that the bonus is cut to 25 and
  // not rounded to 26. INTENSITY_6 lies past the first entry and so takes the second, 40. Above
  // the last entry, or with an empty table, the bonus is 0.
  const std::vector<Entry> table = {
      {Intensity::INTENSITY_5, 25.9f}, {Intensity::INTENSITY_10, 40}, {Intensity::INTENSITY_20, 60}};
  EXPECT_EQ(tower::BonusFor(table, Intensity::INTENSITY_1), 25);
  EXPECT_EQ(tower::BonusFor(table, Intensity::INTENSITY_5), 25);
  EXPECT_EQ(tower::BonusFor(table, Intensity::INTENSITY_6), 40);
  EXPECT_EQ(tower::BonusFor(table, Intensity::INTENSITY_20), 60);
  EXPECT_EQ(tower::BonusFor(table, Intensity::INTENSITY_21), 0) << "nothing reaches it";
  EXPECT_EQ(tower::BonusFor({}, Intensity::INTENSITY_1), 0);
}

// A stage changes after each multiple of five and wraps around the stage amount: finishing level 5
// on stage 2 leads to 3, finishing 10 on stage 3 of 4 leads to 0. PrevStage works backwards from a
// known level and its stage: with level 7 on stage 1, level 6 shares its block, while 1 to 5 lie
// one block lower. From stage 0 that step back wraps to 3.
TEST(TowerStages, BlocksOfFiveLevelsShareAStage) {
  EXPECT_EQ(tower::NextStage(5, 2, 4), 3);
  EXPECT_EQ(tower::NextStage(10, 3, 4), 0);
  EXPECT_EQ(tower::NextStage(7, 1, 4), 1);
  for (int level : {6, 7}) EXPECT_EQ(tower::PrevStage(level, 7, 1, 4), 1) << level;
  for (int level : {1, 2, 3, 4, 5}) EXPECT_EQ(tower::PrevStage(level, 7, 1, 4), 0) << level;
  for (int level : {1, 5}) EXPECT_EQ(tower::PrevStage(level, 7, 0, 4), 3) << level;
}

// The numbers the tower's rows show, from the top row down.
std::vector<int> Shown(const InfinityLevelManager& tower) {
  std::vector<std::pair<float, int>> rows;
  for (const auto& handle : tower.levels)
    if (const InfinityLevelInfo* row = handle.get())
      rows.push_back({row->rectTransform->anchoredPosition.y, row->currentLevel});
  // A greater y is higher on screen. Sorting by position is needed because rows move while
  // scrolling, so their order in the list says nothing about where they stand.
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<int> numbers;
  for (const auto& row : rows) numbers.push_back(row.second);
  return numbers;
}

TEST(Tower, AFirstLevelHasTwoFloorsTheOpenOneUnderTheLockedOne) {
  MenuGame game("LevelMenu", [](PlayerDataManager& data) {
    // Only the story level is seeded, so the tower starts from the infinite data of a fresh
    // folder.
    data.UpdateStoryLevel({1, 0});
    data.SavePlayerData();
  });
  game.Tap("Menu/Modes/Infinite");
  game.player().Frame(2);
  const auto* tower = game.Get<InfinityLevelManager>("Menu/Tower");
  ASSERT_NE(tower, nullptr);
  // The top row is the next level, still locked, and the bottom one is the level that can be
  // started; Row0 and Row1 below are these two.
  EXPECT_EQ(Shown(*tower), (std::vector<int>{2, 1}));
  EXPECT_FLOAT_EQ(tower->levelsContainer->sizeDelta.y, 170.0f);
  EXPECT_TRUE(game.Active("Menu/Tower/Column/View/Floors/Row0/Blocked"));
  EXPECT_FALSE(game.Active("Menu/Tower/Column/View/Floors/Row0/Start"));
  EXPECT_TRUE(game.Active("Menu/Tower/Column/View/Floors/Row1/Start"));
  EXPECT_TRUE(game.Active("Menu/Tower/Column/View/Floors/Row1/Window/Stage1"));
  EXPECT_EQ(game.Text("Menu/Tower/Column/View/Floors/Row1/Number"), "Level 1");
  // The shipped bonus table pays what the first generated level pays.
  EXPECT_EQ(game.Text("Menu/Tower/Column/View/Floors/Row1/Reward/Amount"), "25");

  game.Tap("Menu/Tower/Close");
  game.player().Frame(2);
  EXPECT_FALSE(game.Active("Menu/Tower"));
  EXPECT_TRUE(game.Active("Menu/Modes"));
}

TEST(Tower, ScrollingMovesFiveFloorsThroughEveryLevelInOrder) {
  // The short tower is scrolled through to its bottom; the tall one checks that large numbers work
  // with the same five rows.
  for (const int saved : {39, 9999}) {
    MenuGame game("LevelMenu", [saved](PlayerDataManager& data) {
      data.UpdateStoryLevel({1, 0});
      data.UpdateInfiniteData({saved, 2});
      data.SavePlayerData();
    });
    game.Tap("Menu/Modes/Infinite");
    game.player().Frame(2);
    auto* tower = game.Get<InfinityLevelManager>("Menu/Tower");
    ASSERT_NE(tower, nullptr);
    ScrollView* scroll = tower->scrollView.get();
    // The saved level is one below the open one, and a locked floor stands above that: saved 39
    // opens level 40 and shows 41 on top.
    const int top = saved + 2;
    EXPECT_EQ(Shown(*tower), (std::vector<int>{top, top - 1, top - 2, top - 3, top - 4}));
    // Down a row's height at a time, and back up: each step shows the next window of five numbers.
    const float travel = tower->levelsContainer->sizeDelta.y - tower->viewportHeight;
    std::set<int> seen;
    // 9999 levels would take too many steps, so that tower is only walked near its top and the
    // check on seen numbers is left out for it.
    const int steps = saved < 100 ? top : 60;
    for (int down = 0; down <= steps; ++down) {
      // Each step lies 90 units further down, plus one unit to be past the row's edge: at down = 2
      // that is 181 units below the top. The last steps would go below 0 and are clamped.
      scroll->SetVerticalNormalizedPosition(std::max(0.0f, 1.0f - (static_cast<float>(down) * 90.0f + 1.0f) / travel));
      const std::vector<int> shown = Shown(*tower);
      ASSERT_EQ(shown.size(), 5u);
      // Neighbouring rows must differ by exactly one, which rules out gaps, duplicates and a row
      // left behind at its old place.
      for (std::size_t i = 1; i < shown.size(); ++i) ASSERT_EQ(shown[i], shown[i - 1] - 1) << "down " << down;
      seen.insert(shown.begin(), shown.end());
      for (const auto& handle : tower->levels)
        EXPECT_EQ(handle->levelReward->text, std::to_string(tower->GetReward(handle->currentLevel)));
    }
    // Jumps over many rows at once, both down and back up, where the walk above moved one row at a
    // time.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_EQ(Shown(*tower), (std::vector<int>{5, 4, 3, 2, 1}));
    if (saved < 100) {
      // Together with the window checks this shows that none of the 41 numbers was skipped on the
      // way down.
      EXPECT_EQ(seen.size(), static_cast<std::size_t>(top));
    }
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_EQ(Shown(*tower), (std::vector<int>{top, top - 1, top - 2, top - 3, top - 4}));
    std::vector<InfinityLevelInfo*> rows;
    // Counts the rows in the scene and not in tower->levels, so that floors created but not listed
    // would be noticed.
    game.Find("Menu/Tower")->GetComponentsInChildren(rows, true);
    EXPECT_EQ(rows.size(), 5u) << "no more floors than five are made";
  }
}

}  // namespace
}  // namespace crankels
