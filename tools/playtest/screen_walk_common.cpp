/*
 * Carries out the moves that the scene files build their steps from: a move returns true on
 * success, or false with the reason in `error`. Touches go through the Player by object path, and
 * waits go through RunUntil with a limit in seconds, so a screen that does not come becomes a
 * failed step instead of an endless wait. The newest pop-up is taken to be the last child of the
 * pop-up manager's canvas.
 */
#include "screen_walk_common.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/selection/char_select_manager.h"
#include "game/battle/stage/game_manager.h"
#include "game/shell/localization_manager.h"
#include "game/shell/pop_ups.h"
#include "screen_checks.h"

namespace crankels::walk {

std::string Text(std::string_view key) {
  const LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetTranslation(key) : std::string(key);
}

UIPopUpsManager* PopUps(std::string& error) {
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  if (!popUps) error = "the scene has no UIPopUpsManager";
  return popUps;
}

bool TapAndWaitGone(WalkContext& walk, std::string_view button, std::string& error) {
  UIPopUpsManager* popUps = PopUps(error);
  if (!popUps) return false;
  SceneObject* canvas = popUps->canvas.get();
  if (!canvas || canvas->children().empty()) {
    error = "no pop-up is shown";
    return false;
  }
  // Taken before the tap because the tap may destroy the pop-up: the handle then reads as null,
  // where a plain pointer would dangle. It also follows this one pop-up, so another opening in its
  // place does not hide that this one went.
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

// An empty handle counts as not shown, and so does a screen that is itself active under an
// inactive parent.
bool Shown(const Handle<SceneObject>& screen) { return screen && screen->activeInHierarchy(); }

bool LevelInfoOpen(WalkContext& walk, std::string& error) {
  if (walk.player.RunUntil(
          [] {
            // The panel and the overlay count are tested together, so a panel already active
            // behind a loading overlay is not yet taken as open.
            return CharSelectManager::Instance && Shown(CharSelectManager::Instance->charSelect) &&
                   UIPopUpsManager::Instance() && UIPopUpsManager::Instance()->loadingCount() == 0;
          },
          5.0f))
    return true;
  error = "the level-information panel did not open";
  return false;
}

// Call it after LevelInfoOpen has succeeded: the wait below reads CharSelectManager::Instance
// without testing it.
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

Move Taps(std::vector<std::string> paths) {
  // The closure owns its paths, since a step keeps the move and runs it long after the caller's
  // list is gone.
  return [paths = std::move(paths)](WalkContext& walk, std::string& error) {
    for (const std::string& path : paths) {
      if (!walk.player.Tap(path)) {
        error = walk.player.error();
        return false;
      }
      // Two frames between touches let the screen that one tap opens come up before the next tap
      // looks for its button.
      walk.player.Frame(2);
    }
    return true;
  };
}

Move TapUntilHidden(std::string button, std::string panel) {
  return [button = std::move(button), panel = std::move(panel)](WalkContext& walk, std::string& error) {
    if (!walk.player.Tap(button)) {
      error = walk.player.error();
      return false;
    }
    if (walk.player.RunUntil(
            [&] {
              // Looks the panel up again on each check, so one destroyed by the tap counts as
              // hidden. So does a path that finds nothing, which means `panel` has to be spelt
              // exactly as in the scene.
              const SceneObject* shown = walk.game.world().Find(panel);
              return !shown || !shown->activeInHierarchy();
            },
            2.0f))
      return true;
    error = "'" + panel + "' stayed after a tap on '" + button + "'";
    return false;
  };
}

bool Tap(WalkContext& walk, std::string_view path, std::string& error) {
  if (walk.player.Tap(path)) return true;
  error = walk.player.error();
  return false;
}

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

bool EndLevel(WalkContext& walk, GameManager& stage, bool lost, float share, std::string& error) {
  if (lost) {
    // One more than the health left, so with 200 left the blow is 201. `share` plays no part in a
    // loss. In a win with a share of 0.25 the blow is 50, and the level is then ended by the call
    // to FinishLevel.
    stage.ReduceHealth(stage.currentHealth + 1);
  } else {
    stage.ReduceHealth(stage.currentHealth * share);
    stage.FinishLevel(false);
  }
  if (!walk.player.RunUntil([&stage] { return stage.shown.pauseBackground; }, 4.0f)) {
    error = "the end screen did not come up";
    return false;
  }
  walk.player.Frame(40);
  return true;
}

bool OpenOptions(WalkContext& walk, std::string_view gear, std::string& error) {
  if (!Tap(walk, gear, error)) return false;
  walk.player.Frame(3);
  UIPopUpsManager* popUps = PopUps(error);
  SceneObject* canvas = popUps ? popUps->canvas.get() : nullptr;
  // A pop-up of another kind may be the newest one, so the options are recognised by their
  // language control.
  if (canvas && !canvas->children().empty() && canvas->children().back()->FindChild("Panel/Language")) return true;
  // Keeps the more exact reason when PopUps has already given one, which relies on `error` being
  // empty on entry.
  if (error.empty()) error = "the options did not open";
  return false;
}

// Call it once the options are open, as the path is built from the newest pop-up at that moment:
// for a pop-up at A/B, the child Panel/Close gives A/B/Panel/Close. With no pop-up the child comes
// back alone.
std::string OptionsPath(std::string_view child) {
  const UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  const SceneObject* canvas = popUps ? popUps->canvas.get() : nullptr;
  if (!canvas || canvas->children().empty()) return std::string(child);
  return ObjectPath(*canvas->children().back()) + "/" + std::string(child);
}

}  // namespace crankels::walk
