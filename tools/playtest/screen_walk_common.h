#pragma once
// What the walk's scene files share: taps that report why they failed, the pop-ups, the way into a stage and out
// of its level, and the components a step looks for.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/scene/world.h"
#include "screen_walk.h"

namespace crankels {
class GameManager;
class SceneObject;
class UIPopUpsManager;
}  // namespace crankels

namespace crankels::walk {

using Move = std::function<bool(WalkContext&, std::string&)>;

// The text of a key in the language shown, or the key when there is no table.
std::string Text(std::string_view key);
UIPopUpsManager* PopUps(std::string& error);

bool Nothing(WalkContext&, std::string&);
bool Shown(const Handle<SceneObject>& screen);
bool Tap(WalkContext& walk, std::string_view path, std::string& error);
// Taps the objects in order, as a finger would.
Move Taps(std::vector<std::string> paths);
// Taps a button and waits for a panel to be hidden.
Move TapUntilHidden(std::string button, std::string panel);
// Taps a button of the newest pop-up and waits for the pop-up to go.
bool TapAndWaitGone(WalkContext& walk, std::string_view button, std::string& error);

// The options pop-up, opened by the menu's gear.
bool OpenOptions(WalkContext& walk, std::string_view gear, std::string& error);
// A path inside the options pop-up shown, as a finger finds it.
std::string OptionsPath(std::string_view child);

// The stage's level-information panel, open once the player data is ready.
bool LevelInfoOpen(WalkContext& walk, std::string& error);
// Closes the level-information panel by its button, which leaves the power-up
// screen.
bool LeaveLevelInfo(WalkContext& walk, std::string& error);
// Starts the stage's level as its ready button does and plays until the
// countdown is over.
bool StartStage(WalkContext& walk, std::string& error);
// Ends the level under way and waits for the end screen's buttons: lost to a blow the house cannot take, or won
// after a blow that takes the share of its health.
bool EndLevel(WalkContext& walk, GameManager& stage, bool lost, float share, std::string& error);

// The first component of the type in the scene; none when there is none, and the error says what is missing.
template <typename T>
T* First(WalkContext& walk, std::string_view missing, std::string& error) {
  const auto found = walk.game.world().FindComponents<T>();
  if (!found.empty()) return found.front();
  error = std::string(missing);
  return nullptr;
}
// Waits, in game time, until the condition holds for one of the components of the type in play.
template <typename T>
bool UntilAny(WalkContext& walk, const std::function<bool(const T&)>& caught, float seconds) {
  return walk.player.RunUntil(
      [&] {
        for (const T* each : walk.game.world().FindComponents<T>())
          if (caught(*each)) return true;
        return false;
      },
      seconds);
}
// The first component of the type in the stage's level, once started as its ready button starts it.
template <typename T>
T* FirstInStage(WalkContext& walk, std::string_view missing, std::string& error) {
  return StartStage(walk, error) ? First<T>(walk, missing, error) : nullptr;
}

// The steps of each scene, in the order the walk visits them.
void AddMainMenuSteps(std::vector<WalkStep>& steps);
void AddLevelMenuSteps(std::vector<WalkStep>& steps);
void AddSudokuSteps(std::vector<WalkStep>& steps);
void AddStageSteps(std::vector<WalkStep>& steps);
void AddDuelSteps(std::vector<WalkStep>& steps);
void AddTapSteps(std::vector<WalkStep>& steps);
void AddFullKitSteps(std::vector<WalkStep>& steps);
void AddPowerUpSteps(std::vector<WalkStep>& steps);
void AddAdSpotSteps(std::vector<WalkStep>& steps);

}  // namespace crankels::walk
