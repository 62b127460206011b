/*
 * Runs four small display helpers of a stage: closing the mutation panel on a touch, the pop-up of
 * a tapped enemy, the tips and the width of bar fills. The panel watcher is a routine that wakes
 * once a frame, while the enemy pop-up and the bar fill work from their frame callbacks. The
 * pop-up is filled by SetEnemyInfo and made visible by Show as separate steps, so a caller needs
 * both.
 */
#include "game/battle/display/display_companions.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/stage/game_manager.h"

namespace crankels {

void InteractivePanels::OnEnable() {
  if (runCheck) Component::StartRoutine(Watch());
}

// The stopped routine never reaches its own last line, so watching_ is cleared here; otherwise
// RestartCheck would believe that a watcher still runs.
void InteractivePanels::OnDisable() {
  Component::StopRoutines();
  watching_ = false;
}

// After StopCheck the old routine may still be waiting for its next frame. In that case raising
// runCheck is enough to keep it going, and watching_ prevents a second watcher that would handle
// the same touch twice.
void InteractivePanels::RestartCheck() {
  closeState = true;
  runCheck = true;
  if (!watching_ && enabled()) Component::StartRoutine(Watch());
}

Routine InteractivePanels::Watch() {
  watching_ = true;
  do {
    co_await NextFrame();
    const Input* input = world().service<Input>();
    if (transfPanel && transfPanel->Opened() && input && input->touches().size() == 1 &&
        input->touches().front().phase == TouchPhase::Ended) {
      if (closeState) {
        if (GameManager* stage = GameManager::Instance()) stage->ClosePanels();
      } else {
        // The touch that called CheckCloseState is used up here without closing the panel; the
        // next single touch that ends closes it.
        closeState = true;
      }
    }
  } while (runCheck);
  watching_ = false;
}

void EnemyOnTap::OnFirstFrame() {
  timer = 0;
  if (panel) panel->SetActive(false);
}

// Slot i shows types[i]: with three slots and two types the third slot is switched off, and types
// beyond the last slot are not shown. A type without an entry in weaponIcons leaves the slot's
// former sprite in place.
void EnemyOnTap::FillIcons(const std::vector<Handle<Image>>& icons, const std::vector<WeaponType>& types,
                           const Handle<SceneObject>& none) {
  for (std::size_t i = 0; i < icons.size(); ++i) {
    if (!icons[i]) continue;
    const bool used = i < types.size();
    icons[i]->object().SetActive(used);
    if (!used) continue;
    if (auto found = weaponIcons.find(types[i]); found != weaponIcons.end()) icons[i]->sprite = found->second;
  }
  if (none) none->SetActive(types.empty());
}

void EnemyOnTap::SetEnemyInfo(const std::vector<WeaponType>& strengths, const std::vector<WeaponType>& weaknesses,
                              EnemyTypeID type) {
  if (portrait && gameInfo.asset)
    if (const CharacterData* data = gameInfo.asset->GetEnemyData(type); data && !data->portrait.empty()) {
      // The tables name a character's drawing ("enemies/goo"); its portrait is that drawing's own sprite.
      const bool drawing = std::count(data->portrait.begin(), data->portrait.end(), '/') == 1;
      // Exactly one slash marks a drawing: "enemies/goo" becomes "enemies/goo/portrait", while a
      // name with no slash or with two is used as it stands.
      portrait->sprite = drawing ? data->portrait + "/portrait" : data->portrait;
    }
  FillIcons(strengthsIcons, strengths, notAvailableIconStrengths);
  FillIcons(weaknessesIcons, weaknesses, notAvailableIconWeaknesses);
}

void EnemyOnTap::Show() {
  timer = 0;
  if (panel) panel->SetActive(true);
}

void EnemyOnTap::OnFrame() {
  // shown() also proves that panel is set, which the unchecked uses below rely on.
  if (!shown()) return;
  const Input* input = world().service<Input>();
  if (input && input->touches().size() == 1 && input->touches().front().phase == TouchPhase::Began) {
    panel->SetActive(false);
    return;
  }
  timer += world().clock().delta();
  if (timer > hideTime) panel->SetActive(false);
}

void SlicedBarFill::OnFrame() {
  const Image* image = GetComponent<Image>();
  RectTransform* rect = GetComponent<RectTransform>();
  if (!image || !rect) return;
  // A fill amount of 0.4 puts the right anchor at 40 percent of the parent's width; amounts
  // outside 0 to 1 are clamped, so the anchor stays within the parent.
  const float share = std::clamp(image->fillAmount, 0.0f, 1.0f);
  if (rect->anchorMax.x != share) rect->anchorMax.x = share;
}

void TipsContainer::SetTip(const std::optional<std::vector<int>>& customTips) {
  if (tips.empty()) return;
  const int count = static_cast<int>(tips.size());
  int index = 0;
  if (customTips && !customTips->empty()) {
    const int pick = world().random().Range(0, static_cast<int>(customTips->size()) - 1);
    // The level's number is clamped into the list: with five tips, a listed 9 gives index 4 and a
    // negative number gives index 0.
    index = std::clamp((*customTips)[static_cast<std::size_t>(pick)], 0, count - 1);
  } else {
    index = world().random().Range(0, count - 1);
  }
  const Tip& tip = tips[static_cast<std::size_t>(index)];
  if (iconImage) iconImage->sprite = tip.icon;
  if (tipText) tipText->LocalizeString(tip.text, {});
}

}  // namespace crankels
