/*
 * Connects the in-stage canvas to the current GameManager in both directions. Button presses are
 * passed to the controller or to hooks set elsewhere, and every frame Show copies the controller's
 * `shown` values into labels, panels and buttons. The controller therefore owns what is visible,
 * and a change made directly to one of those elements lasts only until the next copy. The level
 * title and the background tint are the exception: they fade in routines of their own.
 */
#include "game/battle/display/in_game_canvas_helper.h"

#include <algorithm>
#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/stage/game_manager.h"
#include "game/shell/audio_library.h"
#include "game/shell/audio_manager.h"
#include "game/shell/pop_ups.h"

namespace crankels {
namespace {

// Acts only on a difference, so the calls made every frame do not switch an object that is already
// in the right state.
void SetShown(const Handle<SceneObject>& object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void SetShown(const Handle<Button>& button, bool shown) {
  if (button) SetShown(Handle<SceneObject>(&button->object()), shown);
}

// Compares first, so a label is given new text only when the text has changed.
void SetText(const Handle<Label>& label, const std::string& text) {
  if (label && label->text != text) label->SetText(text);
}

}  // namespace

void InGameCanvasHelper::OnCreate() { instance_ = Handle<InGameCanvasHelper>(this); }

void InGameCanvasHelper::OnDestroy() {
  Unbind();
  // A newer canvas may already have registered itself, so the shared instance is cleared only when
  // it is still this one.
  if (instance_.get() == this) instance_ = nullptr;
}

void InGameCanvasHelper::OnFirstFrame() {
  Bind();
  SetTitleAlpha(0);
}

// Starts by dropping the earlier subscriptions, so binding again does not make one press act
// twice.
void InGameCanvasHelper::Bind() {
  Unbind();
  auto bind = [this](const Handle<Button>& button, std::function<void()> action) {
    if (!button) return;
    bindings_.push_back(button->clicked.Subscribe(std::move(action)));
    bound_.push_back(button.get());
  };
  // Each goes to the controller that is current when the button is pressed, so a variant receives it.
  auto stage = [](void (GameManager::*step)()) {
    return [step] {
      if (GameManager* controller = GameManager::Instance()) (controller->*step)();
    };
  };
  // Keeps a reference to the hook instead of a copy and reads it at the press: a hook set after
  // binding still works, and an empty one does nothing. The function object must outlive the
  // subscription.
  auto hook = [](const std::function<void()>& action) {
    return [&action] {
      if (action) action();
    };
  };
  bind(pause, stage(&GameManager::PauseGame));
  bind(retry, stage(&GameManager::RetryLevel));
  bind(next, stage(&GameManager::AdvanceToNextLevel));
  bind(continuePlaying, stage(&GameManager::Continue));
  bind(ready, [] {
    // The selection hook runs before StartGame, so whatever it settles is in place when the stage
    // begins.
    if (readySelection) readySelection();
    if (GameManager* controller = GameManager::Instance()) controller->StartGame();
  });
  bind(panic, stage(&GameManager::ActivatePanicButton));
  bind(healthIcon, stage(&GameManager::SetCurrentHealthText));
  bind(openLevelInfo, hook(openCharSelect));
  bind(closeLevelInfo, hook(closeCharSelect));
  bind(adCoins, stage(&GameManager::AskMoreCoins));
  for (const Handle<Button>& button : store) bind(button, hook(openStore));
  for (const Handle<Button>& button : options)
    bind(button, [] {
      if (UIPopUpsManager* popUps = UIPopUpsManager::Instance()) popUps->CreateNewOptions();
    });
  for (const Handle<Button>& button : exit) bind(button, stage(&GameManager::ReturnToMainMenu));
  for (const Handle<Button>& button : gallery) bind(button, hook(openGallery));
}

void InGameCanvasHelper::Unbind() {
  bindings_.clear();
  bound_.clear();
}

void InGameCanvasHelper::OnFrame() { Show(); }

void InGameCanvasHelper::Show() {
  const GameManager* controller = GameManager::Instance();
  // Only the canvas the controller names as its own is drawn; any other instance leaves its
  // elements alone.
  if (!controller || controller->canvas.get() != this) return;
  const GameManager::Shown& shown = controller->shown;
  SetText(currencyText, shown.currencyText);
  SetText(remainingHealthText, shown.healthText);
  SetText(currencyAddText, shown.floatingCurrency);
  if (currencyAddText) currencyAddText->color.a = shown.floatingCurrencyAlpha;
  SetText(countdownText, shown.countdownText);
  if (countdownText) countdownText->object().transform().scale = glm::vec3(shown.countdownScale);
  SetShown(countdownPanel, shown.countdown);
  SetText(mainText, shown.mainText);
  if (mainText)
    SetShown(Handle<SceneObject>(&mainText->object()),
             !shown.mainText.empty() && (shown.mainTextShown || shown.transformationIndicator));
  SetShown(transformationIndicator, shown.transformationIndicator);
  SetShown(panicGroup, shown.panicGroup);
  SetShown(currencyGroup, shown.currencyGroup);
  SetShown(healthGroup, shown.healthGroup);
  if (wavesBar) SetShown(Handle<SceneObject>(&wavesBar->object()), shown.wavesBar);
  SetShown(pause, shown.pauseButton);
  if (pause) pause->SetInteractable(shown.pauseInteractable);
  SetShown(inGameDisplay, shown.inGameDisplay);
  SetShown(pauseBackground, shown.pauseBackground);
  SetShown(continuePlaying, shown.continueButton);
  SetShown(retry, shown.retryButton);
  SetShown(next, shown.nextButton);
  for (const Handle<Button>& button : exit) SetShown(button, shown.menuButton);
  SetShown(winEffect, shown.winEffect);
  SetShown(loseEffect, shown.loseEffect);
  SetShown(bonusPanel, shown.bonusPanel);
  SetShown(supernovaBonusContainer, shown.supernovaContainer);
  SetText(baseBonusText, shown.baseBonus);
  SetText(healthBonusText, shown.healthBonus);
  SetText(supernovaBonusText, shown.supernovaBonus);
  SetText(bonusText, shown.bonus);
  SetShown(adCoins, shown.adCoinsButton);
  // The label is localised again only when its key or the amount differs: with "50" already in
  // place, an offer of 50 changes nothing and an offer of 75 replaces it.
  if (adCoinsButtonText && shown.adCoinsButton &&
      (adCoinsButtonText->currentKey != "General_MoreCoins" ||
       adCoinsButtonText->extraData != std::vector<std::string>{std::to_string(shown.adCoinsOffered)}))
    adCoinsButtonText->LocalizeString("General_MoreCoins", {std::to_string(shown.adCoinsOffered)});
  SetShown(adCoinsPanel, shown.adCoinsPanel);
  SetText(adCoinsText, shown.adCoinsText);
  if (endStageImage) SetShown(Handle<SceneObject>(&endStageImage->object()), shown.endStageImage);
  // The stage's closing picture stands alone: the knobs' column, on a canvas of its own, goes while it shows.
  if (powerUpPanel && shown.endStageImage) SetShown(Handle<SceneObject>(&powerUpPanel->object()), false);
  // The bar is told of a change in either number, so a new maximum redraws it even when the health
  // is the same.
  if (healthBar && (shownHealth_ != shown.health || shownHealthMax_ != shown.maxHealth)) {
    healthBar->SetBarValue(shown.health, shown.maxHealth);
    shownHealth_ = shown.health;
    shownHealthMax_ = shown.maxHealth;
  }
}

void InGameCanvasHelper::ShowTitle(const std::string& title) {
  SetTitleText(title);
  Component::StartRoutine(Title());
}

void InGameCanvasHelper::SetTitleText(const std::string& text) {
  if (levelNumberText) levelNumberText->SetText(text);
}

void InGameCanvasHelper::SetTitleAlpha(float alpha) {
  if (levelNumberText) levelNumberText->color.a = alpha;
}

// Two thirds of the duration fade the title in and one third fades it out: with 3 seconds, 2 in
// and 1 out. The clamps absorb a last frame that overshoots, and a duration of 0 skips both loops,
// so nothing is divided by 0.
Routine InGameCanvasHelper::Title() {
  const float in = showTitleDuration * 2 / 3;
  const float out = showTitleDuration / 3;
  float elapsed = 0;
  SetTitleAlpha(0);
  while (elapsed < in) {
    co_await NextFrame();
    elapsed += world().clock().delta();
    SetTitleAlpha(std::clamp(elapsed / in, 0.0f, 1.0f));
  }
  SetTitleAlpha(1);
  elapsed = 0;
  while (elapsed < out) {
    co_await NextFrame();
    elapsed += world().clock().delta();
    SetTitleAlpha(1 - std::clamp(elapsed / out, 0.0f, 1.0f));
  }
  SetTitleAlpha(0);
}

void InGameCanvasHelper::ChangeDisplayBackgroundColor(Color to, std::function<void()> then) {
  ChangeDisplayColor(to, std::move(then));
}

void InGameCanvasHelper::ChangeDisplayColor(Color to, std::function<void()> then) {
  Component::StartRoutine(Tint(to, std::move(then)));
}

// Fades the background's alpha while red, green and blue take their target values at the first
// step. Without a background the routine still waits out the duration, so `then` runs at the usual
// time.
Routine InGameCanvasHelper::Tint(Color to, std::function<void()> then) {
  // Set before the fade: a tint that is coming in blocks touches from the start, and one that is
  // fading to clear lets them through at once.
  if (displayBackground) displayBackground->raycastTarget = to.a > 0;
  const float start = displayBackground ? displayBackground->color.a : to.a;
  float elapsed = 0;
  while (elapsed < displayTransitionDuration) {
    co_await NextFrame();
    elapsed += world().clock().delta();
    // Checked again on each frame, since the background can disappear while the routine waits.
    if (!displayBackground) continue;
    const float step = std::min(1.0f, elapsed / displayTransitionDuration);
    // Alpha moves at a rate of 1 per full duration and stops at the target, so small changes
    // finish early: from 0 to 0.5 it arrives at half the duration and holds there.
    const float alpha = to.a > start ? std::min(to.a, start + step) : std::max(to.a, start - step);
    displayBackground->color = Color{to.r, to.g, to.b, alpha};
  }
  if (displayBackground) displayBackground->color = to;
  if (then) then();
}

// Sets the colour at once, and the caller decides about touches separately, so even a clear
// background can block them.
void InGameCanvasHelper::SetDisplayTint(Color color, bool blocksTouches) {
  if (!displayBackground) return;
  displayBackground->color = color;
  displayBackground->raycastTarget = blocksTouches;
}

Color InGameCanvasHelper::DisplayTint() const { return displayBackground ? displayBackground->color : Color::Clear(); }

void InGameCanvasHelper::SetPanelsAlpha(float alpha) {
  if (transfPanel) transfPanel->SetAlpha(alpha);
  if (powerUpPanel)
    if (auto* group = powerUpPanel->GetComponent<CanvasGroup>()) group->alpha = alpha;
}

// An empty name keeps the picture already set. On the controller's own canvas, Show sets the
// visibility again from shown.endStageImage, so the picture stays only while that flag is on.
void InGameCanvasHelper::ShowEndStageImage(const std::string& sprite) {
  if (!endStageImage) return;
  if (!sprite.empty()) endStageImage->sprite = sprite;
  endStageImage->object().SetActive(true);
}

void InGameCanvasHelper::PlayCoinSound(int amount) {
  AudioManager* sound = AudioManager::Instance();
  const AudioLibrary* library = AudioLibrary::Instance();
  if (!sound || !library) return;
  const std::string clip = library->Clip(Clips::coins);
  if (clip.empty()) return;
  // Adds the clip once per unit of amount, so 3 adds it three times and 0 or less adds nothing.
  for (int i = 0; i < amount; ++i) sound->AddAudioClip(clip, AudioManager::Prio::High);
}

}  // namespace crankels
