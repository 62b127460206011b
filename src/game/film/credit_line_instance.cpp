/*
 * Runs one credits line from its start to its removal. Go fills in the texts, hides the line and
 * starts three timers, for fading in, fading out and removal, while OnFrame moves the line and
 * carries out whichever fade is current. The line drives the roll in return: it calls SpawnNext
 * once it has risen far enough and CallbackDeleted when it goes. The SetVisual and Faded overrides
 * supply what differs between the kinds.
 */
#include "game/film/credit_line_instance.h"

#include <algorithm>

#include "engine/render/sprite_catalog.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/film/credits.h"
#include "game/shell/localization_manager.h"

namespace crankels {
namespace {

std::string Translate(const std::string& key) {
  const LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetTranslation(key) : std::string();
}

// An empty path or one the catalog does not know leaves the image as it was.
void ShowSprite(Image* image, const std::string& path) {
  if (image && !path.empty() && SpriteCatalog::Find(path)) image->sprite = path;
}

}  // namespace

// The value is kept even when there is no graphic to change, because the next fade starts from it.
void CreditLineInstance::SetAlpha(float alpha) {
  alpha_ = alpha;
  for (Graphic* graphic : Faded())
    if (graphic) graphic->color.a = alpha;
}

void CreditLineInstance::FadeIn(float time) {
  // Starting from the present alpha lets a fade take over from an unfinished one without a jump:
  // at 0.4 it goes on from 0.4.
  fadeFrom_ = alpha_;
  fadeTo_ = 1;
  fadeLength_ = time;
  fadeElapsed_ = 0;
  fading_ = true;
  // A length of zero takes effect within the call and does not wait for the next frame.
  if (time <= 0) {
    fading_ = false;
    SetAlpha(1);
  }
}

void CreditLineInstance::FadeOut(float time) {
  fadeFrom_ = alpha_;
  fadeTo_ = 0;
  fadeLength_ = time;
  fadeElapsed_ = 0;
  fading_ = true;
  if (time <= 0) {
    fading_ = false;
    SetAlpha(0);
  }
}

// Waits and then calls the given member, so one routine serves all three timers of Go.
Routine CreditLineInstance::After(float seconds, void (CreditLineInstance::*step)()) {
  co_await Seconds(seconds);
  (this->*step)();
}

void CreditLineInstance::Go(const std::string& data, const std::string& data2, const std::string& data3,
                            const std::string& data4, int height, float lineSpeed, float lineFadeTime) {
  speed = lineSpeed;
  fadeTime = std::clamp(lineFadeTime, 0.0f, 10.0f);
  SetVisual(data, data2, data3, data4);
  // Hides the line before its first frame; the fade-in then starts from alpha 0. It must follow
  // SetVisual only in that both come before the timers.
  FadeOut(0);
  if (const RectTransform* place = rect()) pos = place->anchoredPosition;
  // The time to cross the height, less the fade. With height 1000, speed 100 and a fade of 1
  // second it is (1000 - 100) / 100 = 9 seconds, so the line is gone from sight at 10 and removed
  // at 10.1.
  const float fadeOutAt = speed > 0 ? (static_cast<float>(height) - fadeTime * speed) / speed : 0.0f;
  StartRoutine(After(0.1f, &CreditLineInstance::FadeInNow));
  StartRoutine(After(fadeOutAt, &CreditLineInstance::FadeOutNow));
  StartRoutine(After(fadeOutAt + fadeTime + 0.1f, &CreditLineInstance::DestroyLine));
}

// The flag keeps a second call from counting the line off twice, which would end the roll too
// early.
void CreditLineInstance::DestroyLine() {
  if (gone_) return;
  gone_ = true;
  if (Credits* roll = Credits::GetInstance()) roll->CallbackDeleted();
  DestroyObject();
}

void CreditLineInstance::OnFrame() {
  const float delta = world().clock().delta();
  if (fading_) {
    fadeElapsed_ += delta;
    const float t = fadeLength_ > 0 ? std::clamp(fadeElapsed_ / fadeLength_, 0.0f, 1.0f) : 1.0f;
    // Linear between the two ends: from 0 to 1 over 2 seconds, half a second in gives 0.25.
    SetAlpha(fadeFrom_ + (fadeTo_ - fadeFrom_) * t);
    if (t >= 1) fading_ = false;
  }
  // The position is kept in pos and written to the rectangle, not read back, so a change made to
  // the rectangle elsewhere is overwritten.
  pos.y += delta * speed;
  RectTransform* place = rect();
  if (!place) return;
  place->anchoredPosition = pos;
  if (!nextLine && pos.y > place->size().y) {
    nextLine = true;
    if (Credits* roll = Credits::GetInstance()) roll->SpawnNext();
  }
}

void CreditLineInstanceTitle::SetVisual(const std::string& data, const std::string& data2, const std::string&,
                                        const std::string&) {
  Label* label = text.get();
  if (!label) return;
  const std::string translated = data2.empty() ? std::string() : Translate(data2);
  label->SetText(translated.empty() ? data : translated);
}

void CreditLineInstanceSingleColumn::SetVisual(const std::string& data, const std::string&, const std::string&,
                                               const std::string&) {
  if (Label* label = text.get()) label->SetText(data);
}

void CreditLineInstanceTwoColumns::SetVisual(const std::string& data, const std::string& data2,
                                             const std::string& data3, const std::string& data4) {
  if (Label* label = left.get()) label->SetText(data3.empty() ? data : Translate(data3));
  if (Label* label = right.get()) label->SetText(data4.empty() ? data2 : Translate(data4));
}

void CreditLineInstanceImage::SetVisual(const std::string& data, const std::string&, const std::string&,
                                        const std::string&) {
  ShowSprite(image.get(), data);
}

std::vector<Image*> CreditLineInstanceTwoImages::Images() const {
  std::vector<Image*> images;
  object().GetComponentsInChildren(images, true);
  return images;
}

void CreditLineInstanceTwoImages::SetVisual(const std::string& data, const std::string& data2, const std::string&,
                                            const std::string&) {
  const std::vector<Image*> images = Images();
  if (images.size() != 2) return;
  ShowSprite(images[0], data);
  ShowSprite(images[1], data2);
}

// The images are looked up again at each change of alpha; no list of them is stored.
std::vector<Graphic*> CreditLineInstanceTwoImages::Faded() const {
  const std::vector<Image*> images = Images();
  return {images.begin(), images.end()};
}

}  // namespace crankels
