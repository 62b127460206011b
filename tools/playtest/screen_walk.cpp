#include "screen_walk.h"

#include "game/battle/selection/char_select_manager.h"
#include "game/battle/selection/power_up_select_manager.h"
#include "game/battle/stage/game_manager.h"
#include "game/shell/localization_manager.h"
#include "game/shell/pop_ups.h"
#include "screen_checks.h"

namespace crankels {

namespace {

std::string Text(std::string_view key) {
  const LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetTranslation(key) : std::string(key);
}

UIPopUpsManager* PopUps(std::string& error) {
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  if (!popUps) error = "the scene has no UIPopUpsManager";
  return popUps;
}

// Taps a button of the newest pop-up and waits for the pop-up to go.
bool TapAndWaitGone(WalkContext& walk, std::string_view button, std::string& error) {
  UIPopUpsManager* popUps = PopUps(error);
  if (!popUps) return false;
  SceneObject* canvas = popUps->canvas.get();
  if (!canvas || canvas->children().empty()) {
    error = "no pop-up is shown";
    return false;
  }
  const Handle<SceneObject> shown(canvas->children().back().get());
  SceneObject* target = shown->FindChild(button);
  if (!target) {
    error = "the pop-up has no '" + std::string(button) + "'";
    return false;
  }
  if (!walk.player.Tap(ObjectPath(*target))) {
    error = walk.player.error();
    return false;
  }
  if (!walk.player.RunUntil([&] { return !shown.get(); }, 2.0f)) {
    error = "the pop-up stayed after a tap on '" + std::string(button) + "'";
    return false;
  }
  return true;
}

bool Nothing(WalkContext&, std::string&) { return true; }

bool Shown(const Handle<SceneObject>& screen) { return screen && screen->activeInHierarchy(); }

// The stage's level-information panel, open once the player data is ready.
bool LevelInfoOpen(WalkContext& walk, std::string& error) {
  if (walk.player.RunUntil(
          [] {
            return CharSelectManager::Instance && Shown(CharSelectManager::Instance->charSelect) &&
                   UIPopUpsManager::Instance() && UIPopUpsManager::Instance()->loadingCount() == 0;
          },
          5.0f))
    return true;
  error = "the level-information panel did not open";
  return false;
}

// Closes the level-information panel by its button, which leaves the power-up screen.
bool LeaveLevelInfo(WalkContext& walk, std::string& error) {
  if (!walk.player.Tap("CharSelect/Panel/Continue")) {
    error = walk.player.error();
    return false;
  }
  // The power-up screen refreshes its counts behind a loading overlay as the panel closes.
  if (walk.player.RunUntil(
          [] {
            return !Shown(CharSelectManager::Instance->charSelect) && UIPopUpsManager::Instance() &&
                   UIPopUpsManager::Instance()->loadingCount() == 0;
          },
          2.0f))
    return true;
  error = "the level-information panel stayed after its button";
  return false;
}

// Starts the stage's level as its ready button does and plays until the countdown is over.
bool StartStage(WalkContext& walk, std::string& error) {
  GameManager* stage = GameManager::Instance();
  if (!stage) {
    error = "the scene has no GameManager";
    return false;
  }
  // The stage opens once the player data is read.
  if (!walk.player.RunUntil(
          [] { return UIPopUpsManager::Instance() && UIPopUpsManager::Instance()->loadingCount() == 0; }, 5.0f)) {
    error = "the stage stayed behind its loading overlay";
    return false;
  }
  // Through the pre-stage screens by touch: the level-information panel, then the power-up screen's ready button.
  if (!LevelInfoOpen(walk, error) || !LeaveLevelInfo(walk, error)) return false;
  if (!walk.player.Tap("PowerUpSelect/Panel/Ready")) {
    error = walk.player.error();
    return false;
  }
  if (!walk.player.RunUntil([stage] { return stage->IsGameRunning(); }, 6.0f)) {
    error = "the level did not begin";
    return false;
  }
  walk.player.Frame(30);
  return true;
}

// Plays the level to its end, won or lost, and waits for the end screen's buttons.
bool EndStage(WalkContext& walk, bool lost, std::string& error) {
  if (!StartStage(walk, error)) return false;
  GameManager* stage = GameManager::Instance();
  if (lost) {
    stage->ReduceHealth(stage->currentHealth + 1);
  } else {
    stage->ReduceHealth(stage->currentHealth * 0.4f);
    stage->FinishLevel(false);
  }
  if (!walk.player.RunUntil([stage] { return stage->shown.pauseBackground; }, 4.0f)) {
    error = "the end screen did not come up";
    return false;
  }
  walk.player.Frame(40);
  return true;
}

}  // namespace

std::vector<WalkStep> GameWalk() {
  std::vector<WalkStep> steps;
  steps.push_back({"MainMenu", "screen", Nothing, {}});
  steps.push_back({"MainMenu", "message",
                   [](WalkContext&, std::string& error) {
                     UIPopUpsManager* popUps = PopUps(error);
                     return popUps && popUps->CreateNewMessage(Text("Error_GenericError"));
                   },
                   [](WalkContext& walk, std::string& error) { return TapAndWaitGone(walk, "Panel/Ok", error); }});
  steps.push_back({"MainMenu", "confirmation",
                   [](WalkContext&, std::string& error) {
                     UIPopUpsManager* popUps = PopUps(error);
                     if (!popUps) return false;
                     popUps->CreateNewConfirmation(Text("PopUp_Title_Confirmation"), Text("PopUp_No"),
                                                   Text("PopUp_Yes"));
                     return true;
                   },
                   [](WalkContext& walk, std::string& error) { return TapAndWaitGone(walk, "Panel/No", error); }});
  steps.push_back({"MainMenu",
                   "loading",
                   [](WalkContext&, std::string& error) {
                     UIPopUpsManager* popUps = PopUps(error);
                     if (!popUps) return false;
                     popUps->CreateNewLoading();
                     if (popUps->loadingCount() == 1) return true;
                     error = "the loading overlay did not open";
                     return false;
                   },
                   {}});
  steps.push_back({"Stage1", "level_info", LevelInfoOpen, LeaveLevelInfo});
  steps.push_back(
      {"Stage1", "power_ups",
       [](WalkContext& walk, std::string& error) { return LevelInfoOpen(walk, error) && LeaveLevelInfo(walk, error); },
       [](WalkContext& walk, std::string& error) {
         if (!walk.player.Tap("PowerUpSelect/Panel/Ready")) {
           error = walk.player.error();
           return false;
         }
         if (walk.player.RunUntil([] { return !Shown(PowerUpSelectManager::Instance->powerUpSelect); }, 2.0f))
           return true;
         error = "the power-up screen stayed after its ready button";
         return false;
       }});
  steps.push_back({"Stage1", "display", StartStage, {}});
  steps.push_back({"Stage1", "pause",
                   [](WalkContext& walk, std::string& error) {
                     if (!StartStage(walk, error)) return false;
                     if (walk.player.Tap("StageUI/Game/Pause")) return true;
                     error = walk.player.error();
                     return false;
                   },
                   [](WalkContext& walk, std::string& error) {
                     if (walk.player.Tap("StageUI/EndButtons/Row/Continue")) return true;
                     error = walk.player.error();
                     return false;
                   }});
  steps.push_back(
      {"Stage1", "won", [](WalkContext& walk, std::string& error) { return EndStage(walk, false, error); }, {}});
  steps.push_back(
      {"Stage1", "lost", [](WalkContext& walk, std::string& error) { return EndStage(walk, true, error); }, {}});
  return steps;
}

}  // namespace crankels
