/*
 * Turns key presses into stage actions, at most one a frame. OnFrame tries them in a fixed order:
 * pause, then the tap game's power-ups, then mutation cards, then power-up knobs, and each stage
 * that applies returns before the next. OnCreate and OnDestroy keep `Instance` on a single
 * component, and OnFirstFrame disables the component, so OnFrame acts only if something enables
 * it.
 */
#include "game/battle/powerups/input_pc_manager.h"

#include <algorithm>
#include <cstddef>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/powerups/power_up_panel.h"
#include "game/battle/powerups/power_up_seams.h"
#include "game/battle/stage/game_manager.h"
#include "game/data/data_between_scenes.h"

namespace crankels {
namespace {

// The index of the first key of the list that went down this frame, or -1.
template <std::size_t N>
int FirstPressed(const Input& input, const std::array<Key, N>& keys) {
  // With several keys down, the order of the input's presses decides, not that of `keys`: D ahead
  // of A in the letter list gives 2.
  for (const KeyInput& pressed : input.keys()) {
    const auto* at = std::find(keys.begin(), keys.end(), pressed.key);
    if (at != keys.end()) return static_cast<int>(at - keys.begin());
  }
  return -1;
}

}  // namespace

void InputPCManager::OnCreate() {
  if (Instance && Instance != this) {
    Destroy();
    return;
  }
  Instance = this;
}

void InputPCManager::OnDestroy() {
  // A duplicate that destroyed itself in OnCreate also ends here; the check keeps it from clearing
  // the first one's entry.
  if (Instance == this) Instance = nullptr;
}

void InputPCManager::OnFirstFrame() { SetEnabled(false); }

void InputPCManager::OnFrame() {
  GameManager* stage = GameManager::Instance();
  const Input* input = world().service<Input>();
  // A time scale of 0 stops everything below, Escape included, so this code cannot pause twice.
  if (!stage || !stage->IsGameRunning() || !input || input->keys().empty() || world().clock().timeScale() == 0) return;
  // A key together with a fresh press of the mouse is the pointer's.
  if (std::any_of(input->touches().begin(), input->touches().end(),
                  [](const Touch& touch) { return touch.phase == TouchPhase::Began; }))
    return;
  if (input->KeyPressed(Key::Escape)) {
    stage->PauseGame();
    return;
  }
  // The tap modes always return here, even without a TapShortcuts on the stage, so their A and S
  // never reach the knobs.
  if (DataBetweenScenes::Mode == GameMode::Tap || DataBetweenScenes::Mode == GameMode::TapInfinite) {
    TapShortcuts* tap = FindOn<TapShortcuts>(stage->object());
    const int key = FirstPressed(*input, tapLetterKeyCodes);
    if (tap && key == 0) tap->ActivateAOEDamage();
    if (tap && key == 1) tap->ActivateDoubleDamage();
    return;
  }
  InGameCanvasHelper* display = stage->canvas.get();
  TransfPanel* cards = display ? display->transfPanel.get() : nullptr;
  // Closed cards block the letters as well as the digits.
  if (!cards || !cards->Opened()) return;
  const bool selected = stage->GetSelectedCrankel() != nullptr;
  // While the digits may mutate, the letters are not looked at.
  if (checkTransformation) {
    const int digit = FirstPressed(*input, numKeyCodes);
    const auto& list = cards->GetTransfCards();
    // Digit3 gives index 2, which needs at least three cards; with fewer the key is ignored.
    if (selected && digit >= 0 && digit < static_cast<int>(list.size()))
      if (TransfCard* card = list[static_cast<std::size_t>(digit)].get()) card->InputKeyPressed();
    return;
  }
  const int letter = FirstPressed(*input, letterKeyCodes);
  const PowerUpPanel* knobs = PowerUpPanel::Instance;
  if (letter < 0 || !checkPowerUps || !selected || !knobs) return;
  const auto& list = knobs->GetPowerUpKnobs();
  // There are seven letters but perhaps fewer knobs, so the index is checked against the list.
  if (letter < static_cast<int>(list.size()))
    if (PowerUpKnob* knob = list[static_cast<std::size_t>(letter)].get()) knob->InputKeyPressed();
}

}  // namespace crankels
