#include "game/battle/enemies/enemy.h"
#include "game/battle/tap/tap_game_manager.h"
#include "screen_walk_common.h"

namespace crankels::walk {

namespace {

// The tap scene's level, from its start panel's ready button, with a visitor or two on the lanes.
bool StartTap(WalkContext& walk, std::string& error) {
  TapGameManager* stage = TapGameManager::Instance();
  if (!stage) {
    error = "the scene has no TapGameManager";
    return false;
  }
  if (!Tap(walk, "StageUI/Start/Board/Ready", error)) return false;
  const auto visitors = [&walk] { return walk.game.world().FindComponents<Enemy>(); };
  if (!walk.player.RunUntil([&] { return visitors().size() >= 2; }, 20.0f)) {
    error = "no visitors came";
    return false;
  }
  walk.player.Frame(20);
  return true;
}

// A tap on the first visitor, with the power-up knob at the path pressed first when there is one.
bool TapVisitor(WalkContext& walk, const char* knob, std::string& error) {
  if (!StartTap(walk, error)) return false;
  if (knob && !Tap(walk, knob, error)) return false;
  walk.player.Frame(4);
  Enemy* visitor = First<Enemy>(walk, "no visitor to tap", error);
  if (!visitor) return false;
  visitor->OnClicked();
  walk.player.Frame(3);
  return true;
}

bool EndTap(WalkContext& walk, bool lost, std::string& error) {
  return StartTap(walk, error) && EndLevel(walk, *TapGameManager::Instance(), lost, 0.3f, error);
}

}  // namespace

// The tap stage: its start panel, taps with and without power-ups, and its ends.
void AddTapSteps(std::vector<WalkStep>& steps) {
  steps.push_back({"TapStage1", "start", Nothing, {}});
  steps.push_back({"TapStage1",
                   "play",
                   [](WalkContext& walk, std::string& error) { return TapVisitor(walk, nullptr, error); },
                   {}});
  steps.push_back(
      {"TapStage1",
       "double",
       [](WalkContext& walk, std::string& error) { return TapVisitor(walk, "StageUI/Game/Powers/Double", error); },
       {}});
  steps.push_back(
      {"TapStage1",
       "area",
       [](WalkContext& walk, std::string& error) { return TapVisitor(walk, "StageUI/Game/Powers/Area", error); },
       {}});
  steps.push_back(
      {"TapStage1", "won", [](WalkContext& walk, std::string& error) { return EndTap(walk, false, error); }, {}});
  steps.push_back(
      {"TapStage1", "lost", [](WalkContext& walk, std::string& error) { return EndTap(walk, true, error); }, {}});
  // The later stages' tap scenes: their backdrops and houses with visitors on the lanes.
  for (const char* scene : {"TapStage2", "TapStage3"})
    steps.push_back(
        {scene, "play", [](WalkContext& walk, std::string& error) { return TapVisitor(walk, nullptr, error); }, {}});
}

}  // namespace crankels::walk
