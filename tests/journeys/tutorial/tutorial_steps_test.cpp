#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/scene/world.h"
#include "game/battle/display/display_companions.h"
#include "game/battle/enemies/enemy.h"
#include "game/battle/motion/fracture_rotation.h"
#include "tutorial_player.h"

// A pause and a retry in each step of the tutorial, on the shipped scene: a pause hides what the step shows and a
// continue brings it back; a retry ends the step with everything it changed put back, starts again at step 0 on a
// cleared stage, and the tutorial can still be finished by touch.

namespace crankels {
namespace {

struct StepCase {
  const char* name;
  int step;
  // Plays the tutorial up to a moment inside the step.
  std::function<void(TutorialPlayer&)> reach;
};

void PrintTo(const StepCase& row, std::ostream* out) { *out << row.name; }

// The wall pieces of the house that have cracked loose (turned out of their place).
std::size_t LoosePieces(World& world) {
  std::size_t loose = 0;
  for (const FractureRotation* wall : world.FindComponents<FractureRotation>())
    for (const FractureRotation::Piece& piece : wall->pieces)
      if (piece.transform && piece.transform->transform().rotation != glm::quat(1, 0, 0, 0)) ++loose;
  return loose;
}

void ReachEnemyCards(TutorialPlayer& game) {
  ASSERT_TRUE(game.RunUntil([&] { return game.flow()->liftedCount() > 0; }, 5));
  game.TapObject(TutorialPlayer::FirstShown(*CharSelectManager::Instance->crankelSlotsContainer));
  game.PressMessage();
  game.CloseInfo();
  ASSERT_TRUE(game.RunUntil([&] { return game.flow()->liftedCount() > 0; }, 2)) << "the enemy cards are lifted";
}

void ReachDragLesson(TutorialPlayer& game) {
  ASSERT_NO_FATAL_FAILURE(game.PlayStep0());
  ASSERT_TRUE(game.RunUntil([&] { return game.flow()->currentUI.get() != nullptr; }, 8));
}

void ReachMutationLesson(TutorialPlayer& game) {
  ASSERT_NO_FATAL_FAILURE(game.PlayStep0());
  ASSERT_NO_FATAL_FAILURE(game.PlayStep1());
  ASSERT_NO_FATAL_FAILURE(game.ReachFirstCard());
}

void ReachWayOut(TutorialPlayer& game) {
  ReachMutationLesson(game);
  // The controller's step field picks the step to run, as the scene may set it.
  game.stage()->currentStep = 3;
  ASSERT_TRUE(game.RunUntil([&] { return game.MessageIsUp(); }, 8));
}

const StepCase cases[] = {
    {"PreStageScreens", 0, ReachEnemyCards},
    {"DragLesson", 1, ReachDragLesson},
    {"MutationLesson", 2, ReachMutationLesson},
    {"WayOut", 3, ReachWayOut},
};

class TutorialSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(TutorialSteps, APauseHidesTheLessonAndContinueBringsItBack) {
  const StepCase& row = GetParam();
  TutorialPlayer game("Tutorial");
  ASSERT_NO_FATAL_FAILURE(row.reach(game));
  ASSERT_EQ(game.StepNow(), row.step);
  TutorialFlow& flow = *game.flow();
  const std::size_t lifted = flow.liftedCount();
  ASSERT_TRUE(flow.currentMessage || flow.currentUI);

  game.stage()->PauseGame();
  game.player().Frame(20);
  EXPECT_EQ(game.world().clock().timeScale(), 0);
  if (flow.currentMessage) {
    EXPECT_FALSE(flow.currentMessage->activeSelf());
  }
  if (flow.currentUI) {
    EXPECT_FALSE(flow.currentUI->activeSelf());
  }
  EXPECT_FALSE(flow.blackscreen->activeSelf());
  EXPECT_EQ(flow.liftedCount(), 0u) << "the pause menu stands above the lesson";
  EXPECT_EQ(game.StepNow(), row.step);

  game.stage()->Continue();
  game.player().Frame(1);
  EXPECT_EQ(game.world().clock().timeScale(), 1);
  if (flow.currentMessage) {
    EXPECT_TRUE(flow.currentMessage->activeSelf());
  }
  if (flow.currentUI) {
    EXPECT_TRUE(flow.currentUI->activeSelf());
  }
  EXPECT_EQ(flow.liftedCount(), lifted);
}

TEST_P(TutorialSteps, ARetryPutsBackWhatTheStepChangedAndTheTutorialCanStillBeFinished) {
  const StepCase& row = GetParam();
  TutorialPlayer game("Tutorial");
  ASSERT_NO_FATAL_FAILURE(row.reach(game));
  TutorialManager& stage = *game.stage();
  TutorialFlow& flow = *game.flow();

  // Two blows of visitors on the cellar room: the house counts a room's damage when it next breaks.
  stage.house->rooms[4]->TakeDamage(150);
  stage.house->rooms[4]->TakeDamage(150);
  ASSERT_FLOAT_EQ(stage.currentHealth, 700);
  ASSERT_GT(LoosePieces(game.world()), 0u) << "the house breaks as it loses health";
  stage.PauseGame();
  game.player().Frame(2);
  stage.RetryLevel();
  game.player().Frame(1);
  // The driver has ended the step and not yet started the next one.
  EXPECT_EQ(flow.runningStep(), "");
  EXPECT_EQ(game.world().clock().timeScale(), 1);
  EXPECT_EQ(flow.liftedCount(), 0u);
  EXPECT_FALSE(flow.blackscreen->activeSelf());
  EXPECT_FALSE(flow.currentMessage);
  EXPECT_FALSE(flow.currentUI);
  EXPECT_TRUE(CharSelectManager::Instance->closeButton->object().activeSelf());
  EXPECT_TRUE(PowerUpSelectManager::Instance->readyButton->object().activeSelf());
  EXPECT_TRUE(stage.canvas->interactivePanels->runCheck) << "the touch watcher runs again";
  EXPECT_TRUE(stage.IsGameRunning());
  EXPECT_TRUE(stage.canvas->powerUpPanel->object().activeSelf());
  EXPECT_FLOAT_EQ(stage.currentHealth, 1000) << "the house is whole again";
  EXPECT_FLOAT_EQ(stage.shown.health, 1000);
  EXPECT_EQ(LoosePieces(game.world()), 0u);

  game.player().Frame(2);
  EXPECT_EQ(flow.runningStep(), "Step0");
  EXPECT_EQ(stage.GetCrankels().size(), 1u);
  EXPECT_TRUE(game.world().FindComponents<Enemy>().empty()) << "the stage is cleared";
  ASSERT_NO_FATAL_FAILURE(game.PlayStep0());
  ASSERT_NO_FATAL_FAILURE(game.PlayStep1());
  ASSERT_NO_FATAL_FAILURE(game.PlayStep2());
  ASSERT_NO_FATAL_FAILURE(game.PlayStep3());
}

INSTANTIATE_TEST_SUITE_P(EachStep, TutorialSteps, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace crankels
