/*
 * Follows the advertisement provider and mirrors its state on the screen. Its start and end events
 * call Show and Hide, and OnFrame updates the countdown while a copy of the template exists. The
 * provider decides when a spot ends: the close button only asks it to, and the view goes when the
 * provider reports the end.
 */
#include "game/menus/ad_spot_view.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/player/spot_ad_provider.h"
#include "game/shell/localization_object.h"

namespace crankels {

// Searched anew at each call, so no pointer to the provider is kept; null when there is none.
SpotAdProvider* AdSpotView::Provider() const {
  const auto found = world().FindComponents<SpotAdProvider>();
  return found.empty() ? nullptr : found.front();
}

void AdSpotView::OnFirstFrame() {
  SpotAdProvider* provider = Provider();
  if (!provider) return;
  // The callbacks hold a handle, not a bare pointer, and do nothing once the view is gone.
  const Handle<AdSpotView> self(this);
  Keep(provider->onSpotStarted.Subscribe([self](const std::string&) {
    if (AdSpotView* view = self.get()) view->Show();
  }));
  Keep(provider->onSpotEnded.Subscribe([self](bool) {
    if (AdSpotView* view = self.get()) view->Hide();
  }));
  // Catches a spot that began before the subscriptions were made.
  if (provider->showing()) Show();
}

void AdSpotView::Show() {
  // One copy at a time: a start while a spot is shown is ignored.
  if (spot_ || spotTemplate.empty()) return;
  SceneObject* made = spotTemplate.Instantiate(world(), canvas ? canvas.get() : &object());
  if (!made) return;
  spot_ = Handle<SceneObject>(made);
  // Stands for no number written yet, so the call of OnFrame below fills the label at once.
  shownSeconds_ = -1;
  SceneObject* countdown = made->FindChild("Poster/Countdown");
  countdown_ = countdown ? countdown->GetComponent<Label>() : nullptr;
  if (SceneObject* close = made->FindChild("Poster/Close"))
    if (Button* button = close->GetComponent<Button>())
      Keep(button->clicked.Subscribe([self = Handle<AdSpotView>(this)] {
        AdSpotView* view = self.get();
        if (SpotAdProvider* provider = view ? view->Provider() : nullptr) provider->CloseSpot();
      }));
  OnFrame();
}

void AdSpotView::Hide() {
  if (SceneObject* shown = spot_.get()) shown->Destroy();
  spot_ = nullptr;
  countdown_ = nullptr;
}

void AdSpotView::OnFrame() {
  if (!spot_) return;
  const SpotAdProvider* provider = Provider();
  // Also removes the copy when the provider is gone or stopped showing without an event.
  if (!provider || !provider->showing()) return Hide();
  // Rounded up, so 4.2 seconds left shows 5 and 0 appears only when no time is left. The label is
  // rewritten only when this number changes.
  const int seconds = static_cast<int>(std::ceil(provider->secondsLeft()));
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (Label* label = countdown_.get()) {
    // A localized label gets the number as an argument of its text; a plain one shows the number
    // alone.
    if (auto* text = label->GetComponent<LocalizationObject>())
      text->LocalizeString(std::nullopt, {std::to_string(seconds)});
    else
      label->SetText(std::to_string(seconds));
  }
}

}  // namespace crankels
