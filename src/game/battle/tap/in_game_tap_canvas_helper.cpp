/*
 * Connects the tap scene's buttons to the two controllers and shows or hides the start panel. Each
 * binding stores only which method to call and finds the controller at the moment of the press, so
 * a press without a controller does nothing. The subscriptions are kept in one list, whose
 * lifetime is that of the bindings.
 */
#include "game/battle/tap/in_game_tap_canvas_helper.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "game/battle/tap/tap_game_manager.h"
#include "game/shell/pop_ups.h"

namespace crankels {

void InGameTapCanvasHelper::OnFirstFrame() {
  // The stage display's own wiring is left out: these scenes have no selection screens, cards or panic button.
  BindTap();
  SetTitleAlpha(0);
  if (LocalizationObject* tip = tipMessage.get()) tip->LocalizeString(tipKey, {});
}

void InGameTapCanvasHelper::OnDestroy() {
  tapBindings_.clear();
  InGameCanvasHelper::OnDestroy();
}

void InGameTapCanvasHelper::ShowStartPanel(bool shown) {
  if (SceneObject* panel = startPanel.get(); panel && panel->activeSelf() != shown) panel->SetActive(shown);
}

void InGameTapCanvasHelper::BindTap() {
  // Clearing first keeps a repeated call from binding a button twice.
  tapBindings_.clear();
  auto bind = [this](const Handle<Button>& button, std::function<void()> action) {
    // A button the scene leaves unset is skipped, so a scene may lack some of them.
    if (button) tapBindings_.push_back(button->clicked.Subscribe(std::move(action)));
  };
  auto stage = [](void (GameManager::*step)()) {
    return [step] {
      // The call goes through a member pointer, which still dispatches virtually: a virtual step
      // runs the derived controller's version.
      if (GameManager* controller = GameManager::Instance()) (controller->*step)();
    };
  };
  auto tap = [](void (TapGameManager::*step)()) {
    return [step] {
      if (TapGameManager* controller = TapGameManager::Instance()) (controller->*step)();
    };
  };
  bind(pause, stage(&GameManager::PauseGame));
  bind(retry, stage(&GameManager::RetryLevel));
  bind(next, stage(&GameManager::AdvanceToNextLevel));
  bind(continuePlaying, stage(&GameManager::Continue));
  bind(ready, stage(&GameManager::StartGame));
  bind(healthIcon, stage(&GameManager::SetCurrentHealthText));
  bind(adCoins, stage(&GameManager::AskMoreCoins));
  bind(doubleDamage, tap(&TapGameManager::ActivateDoubleDamage));
  bind(aoeDamage, tap(&TapGameManager::ActivateAOEDamage));
  for (const Handle<Button>& button : options)
    bind(button, [] {
      if (UIPopUpsManager* popUps = UIPopUpsManager::Instance()) popUps->CreateNewOptions();
    });
  for (const Handle<Button>& button : exit) bind(button, stage(&GameManager::ReturnToMainMenu));
}

}  // namespace crankels
