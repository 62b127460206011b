// The stage's resources: the house health with the health-back offer, the currency with its floating "+n", the
// panic button, pause and resume, the extra-coins offer after a win, and the sound helper.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/house/card_owner.h"
#include "game/battle/house/house.h"
#include "game/battle/house/house_crankel.h"
#include "game/battle/house/house_destruction.h"
#include "game/battle/house/room.h"
#include "game/battle/stage/camera_movement.h"
#include "game/battle/stage/camera_particle_effects.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/player/player_data_manager.h"
#include "game/player/services_manager.h"
#include "game/shell/localization_manager.h"
#include "game/shell/pop_ups.h"

namespace crankels {
namespace {

// Seconds one gain of currency adds to the life of the floating text.
constexpr float currencyFadeSeconds = 0.5f;

// Gives 0 when there is no level manager. Callers that divide by it or show it have to expect
// that.
float MaxHealth() {
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  return levels ? static_cast<float>(levels->currentGeneralLevelInfo.maxHealth) : 0.0f;
}

bool RewardedAdReady() {
  return ServicesManager::Instance && ServicesManager::Instance->IsAdReady(ServicesManager::AdType::Rewarded);
}

std::string TranslateKey(const std::string& key) {
  const LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetTranslation(key) : std::string{};
}

// One loading overlay of an advertisement flow. The flow's two callbacks may each want it gone; it goes once.
class FlowOverlay {
 public:
  // Both advertisement callbacks hold the returned pointer, so they share one open flag. Without a
  // pop-up manager the object stays closed and Close does nothing.
  static std::shared_ptr<FlowOverlay> Open() {
    auto overlay = std::make_shared<FlowOverlay>();
    if (UIPopUpsManager* popUps = UIPopUpsManager::Instance()) {
      popUps->CreateNewLoading();
      overlay->owner_ = popUps;
      overlay->open_ = true;
    }
    return overlay;
  }
  void Close() {
    if (!open_) return;
    // Cleared before the disposal, so whichever callback comes second finds the overlay already
    // closed.
    open_ = false;
    // A pop-up manager of another scene holds no overlay of this flow.
    if (UIPopUpsManager::Instance() == owner_) owner_->DisposeOfLoading();
  }

 private:
  // Not owned, and possibly outlived by the flow. It is used only after it has been found equal to
  // the current instance.
  UIPopUpsManager* owner_ = nullptr;
  bool open_ = false;
};

}  // namespace

FillingBarUI* GameManager::WavesBar() { return canvas ? canvas->wavesBar.get() : nullptr; }

void GameManager::ShowCurrency() { shown.currencyText = std::to_string(currentCurrency); }

void GameManager::ShowHealth() {
  // The bar needs a maximum above 0. When the level gives none, the current health stands in for
  // it, or 1 if that is lower.
  shown.health = currentHealth;
  shown.maxHealth = MaxHealth() > 0 ? MaxHealth() : std::max(currentHealth, 1.0f);
}

// Written over the kept text, as ReplaceArguments would fill the table's text: a blow that changes the number
// allocates nothing once the text has had room for it.
void GameManager::SetCurrentHealthText() {
  constexpr std::string_view key = "Game_HealthArg";
  // A 32-bit int takes at most 11 characters with its sign, so the conversion fits and its error
  // code needs no check.
  char digits[16];
  // Rounded up, so that a house with 0.3 health left reads 1 and not 0 while the level still runs.
  const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<int>(std::ceil(currentHealth)));
  // to_chars writes no terminating zero; the length comes from the end pointer it returns.
  const std::string_view number(digits, static_cast<std::size_t>(written.ptr - digits));
  const LocalizationManager* texts = LocalizationManager::Instance();
  const std::string* format = texts ? texts->table().Find(key, texts->currentLanguage()) : nullptr;
  if (!format) {  // the look-up that reports the missing text
    shown.healthText = LocalizationManager::ReplaceArguments(TranslateKey(std::string(key)), {std::string(number)});
    return;
  }
  shown.healthText.assign(*format);
  LocalizationManager::FillArgument(shown.healthText, number);
}

// Takes a blow through to its consequences: the bar, the damage to the house, then either the loss
// or the offer of an advertisement. Blows landing after the end of the level are ignored.
void GameManager::ReduceHealth(float amount) {
  if (gameState != GameState::OnCourse) return;
  // Clamped, so that 15 damage on 10 health leaves 0 and the loss test below sees no negative
  // value.
  currentHealth = std::clamp(currentHealth - amount, 0.0f, MaxHealth());
  ShowHealth();
  // Runs before the loss test, so the last blow also damages the house.
  DestroyHouse();
  if (currentHealth <= 0) {
    shown.healthText = "GG";
    FinishLevel(true);
    // Returning here keeps the closing text from being replaced by the number, and keeps a lost
    // level from offering health back.
    return;
  }
  SetCurrentHealthText();
  // The flag is set just when the offer is made. If no advertisement is ready at this blow, a
  // later one at low health can still bring the question up.
  if (!doneLowHealthAd && currentHealth <= LOW_HEALTH_AD_MIN && RewardedAdReady()) {
    doneLowHealthAd = true;
    // The stage is paused before the question opens. If no pop-up can be created, the pause menu
    // is left with its continue button.
    PauseGame();
    OfferHealthBack();
  }
}

// Asks whether to watch an advertisement for health. The first callback answers the refusal and
// resumes play; the second starts the advertisement, with one callback for its result and one for
// the reward.
void GameManager::OfferHealthBack() {
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  if (!popUps) return;
  Handle<GameManager> self(this);
  popUps->CreateNewConfirmation(
      TranslateKey("Confirmation_HealthBack_Question"), TranslateKey("Confirmation_HealthBack_No"),
      TranslateKey("Confirmation_HealthBack_Yes"),
      [self] {
        // A blow of the same frame may have ended the level under the question: its end screen stays.
        if (self && self->gameState == GameState::OnCourse) self->Continue();
      },
      [self] {
        if (!self || !ServicesManager::Instance) return;
        std::shared_ptr<FlowOverlay> overlay = FlowOverlay::Open();
        ServicesManager::Instance->ShowAd(
            [self, overlay](ErrorSystem::ErrorIds id) {
              // The result callback can also report success, with the id None, and then no message
              // is shown.
              if (self && id != ErrorSystem::ErrorIds::None) self->ShowAdError(id);
              overlay->Close();
            },
            ServicesManager::AdType::Rewarded,
            [self, overlay] {
              overlay->Close();
              if (!self) return;
              // The stage stays paused; the player carries on with the continue button. The health comes back
              // as it would while playing, whatever the pause.
              self->IncreaseHealth(static_cast<float>(self->healthBackOnAd));
              // Makes the panic button available again. panicButtonUsed is left alone, so a level
              // in which it was used still earns no supernova bonus.
              self->panicButtonEnabled = true;
            });
      });
}

void GameManager::ShowAdError(ErrorSystem::ErrorIds id) const {
  if (UIPopUpsManager* popUps = UIPopUpsManager::Instance())
    popUps->CreateNewMessage(ErrorSystem::GetErrorLocalization(id));
}

// Works during a pause, because pausing leaves gameState on course. Health stops at the maximum:
// 90 of 100 plus 30 gives 100.
void GameManager::IncreaseHealth(float amount) {
  if (gameState != GameState::OnCourse) return;
  currentHealth = std::clamp(currentHealth + amount, 0.0f, MaxHealth());
  SetCurrentHealthText();
  ShowHealth();
  FixHouse();
}

// This and the next methods hand over the current health as it stands, so currentHealth must be
// updated before they are called.
void GameManager::DestroyHouse() {
  if (destructionManager) destructionManager->ShatterHouse(currentHealth, MaxHealth());
}

void GameManager::FixHouse() {
  if (destructionManager) destructionManager->FixRooms(currentHealth, MaxHealth());
}

void GameManager::RebuildHouse() {
  if (destructionManager) destructionManager->Rollback();
}

void GameManager::DestroyHouseToPoint() {
  if (destructionManager) destructionManager->ShatterHouseTo(currentHealth, MaxHealth());
}

void GameManager::ActivateCameraParticles(const std::string& type) {
  CameraMovement* eye = cameraMovement.get();
  if (auto* splash = eye ? eye->GetComponent<CameraParticleEffects>() : nullptr) splash->CreateParticles(type);
}

// Strips the lasting effects from the rooms: damage over time, smoke and shields. Room handles
// that have gone empty are passed over.
void GameManager::ResetRooms() {
  if (!house) return;
  for (const Handle<Room>& room : house->rooms) {
    if (!room) continue;
    room->RemoveDamageOvertime();
    room->ClearSmoke();
    room->DisableShield();
  }
}

void GameManager::AddKill(int currencyValue) {
  // Kills are counted even while currency is blocked; the block stops the earnings and the
  // repricing.
  ++currentLevelKillCount;
  if (blockCurrency) return;
  AddCurrency(currencyValue);
  // Comes after the gain, because the cards are compared with the new amount of currency.
  RepriceCards();
}

// Does nothing unless the card panel is open for a selected crankel that owns cards. Otherwise
// there are no visible prices to refresh.
void GameManager::RepriceCards() {
  TransfPanel* panel = canvas ? canvas->transfPanel.get() : nullptr;
  if (!panel || !panel->Opened() || selectedCrankel < 0 || selectedCrankel >= static_cast<int>(crankels.size())) return;
  const auto* crankel = dynamic_cast<const CardOwner*>(crankels[static_cast<std::size_t>(selectedCrankel)].get());
  if (!crankel) return;
  // Costs are brought up to date first, and then the cards are tested against the currency, so
  // that the test uses the new prices.
  panel->CheckTransfCardsCost(crankel->CardKillCount(), crankel->CardCostInflation());
  panel->ExcludeTransfCards(currentCurrency);
  panel->ExcludeSelectedCrankel(crankel->RelatedCard());
}

// Gains that come close together share one floating text. With 5 and then 7 before the text is
// gone, it reads +12 and its life grows from 0.5 to 1 second.
void GameManager::AddCurrency(int value) {
  currentCurrency = std::clamp(currentCurrency + value, 0, CURRENCY_CAPPING);
  ShowCurrency();
  if (addingCurrency_) {
    currencyBeingAdded_ += value;
    currencyAddTimer_ += currencyFadeSeconds;
  } else {
    currencyBeingAdded_ = value;
    // Set before the routine starts, because its loop reads the timer in its first test.
    currencyAddTimer_ = currencyFadeSeconds;
    Component::StartRoutine(FadeCurrencyText());
  }
  // The text tells what was earned, also when the cap kept less of it.
  shown.floatingCurrency = "+" + std::to_string(currencyBeingAdded_);
  shown.floatingCurrencyAlpha = 1;
  // Set here as well as in the routine, so that a second gain joins the running text and starts no
  // second routine.
  addingCurrency_ = true;
}

Routine GameManager::FadeCurrencyText() {
  addingCurrency_ = true;
  float t = 0;
  // The timer is read afresh each round, so a gain during the fade lengthens it and brightens the
  // text: 0.25 of 0.5 seconds gives an alpha of 0.5, and 0.25 of 1 second gives 0.75.
  while (t < currencyAddTimer_) {
    co_await NextFrame();
    t += world().clock().delta();
    shown.floatingCurrencyAlpha = 1 - std::min(1.0f, t / currencyAddTimer_);
  }
  co_await NextFrame();
  addingCurrency_ = false;
  shown.floatingCurrency.clear();
  shown.floatingCurrencyAlpha = 0;
}

void GameManager::ActivatePanicButton() {
  // Without a weapon the button is neither hidden nor counted as used, and the supernova bonus is
  // kept.
  if (!massiveWeapon) return;
  massiveWeapon->TurnOn();
  shown.panicGroup = false;
  panicButtonEnabled = false;
  // Read by CalculateLevelBonus, which then leaves out the supernova part.
  panicButtonUsed = true;
}

// Closes panels that are open, and drops the selection just when the card panel was.
// ForceClosePanels closes them whatever their state and leaves the selection alone.
void GameManager::ClosePanels() {
  if (!canvas) return;
  if (TransfPanel* panel = canvas->transfPanel.get(); panel && panel->Opened()) {
    panel->Close();
    DeselectCrankel();
  }
  if (PowerUpPanelBase* panel = canvas->powerUpPanel.get(); panel && panel->Opened()) panel->Close();
}

// The crankel is told before the index is reset, since the index is what finds it. An index
// outside the list skips the notice but is still reset.
void GameManager::DeselectCrankel() {
  if (selectedCrankel >= 0 && selectedCrankel < static_cast<int>(crankels.size()))
    if (auto* crankel = dynamic_cast<CardOwner*>(crankels[static_cast<std::size_t>(selectedCrankel)].get()))
      crankel->CardDeselected();
  ResetSelectedCrankel();
}

// Stops the clock and shows the three choices. The pause button and the stage's own displays are
// hidden by PauseGame.
void GameManager::ShowPauseMenu() {
  world().clock().SetTimeScale(0);
  shown.pauseBackground = true;
  shown.continueButton = true;
  shown.retryButton = true;
  shown.menuButton = true;
  if (canvas) canvas->SetDisplayTint(pauseColor, true);
}

void GameManager::HidePauseMenu() {
  world().clock().SetTimeScale(1);
  shown.pauseButton = true;
  shown.continueButton = false;
  shown.retryButton = false;
  shown.menuButton = false;
  shown.pauseBackground = false;
  if (canvas) canvas->SetDisplayTint(normalColor, false);
}

void GameManager::ForceClosePanels() {
  if (!canvas) return;
  if (canvas->powerUpPanel) canvas->powerUpPanel->ForceClose();
  if (canvas->transfPanel) canvas->transfPanel->ForceClose();
}

// Starts a stopped clock and leaves another speed as it is: 0 becomes 1, while 2 stays 2.
void GameManager::ResumeClock() {
  if (world().clock().timeScale() == 0) world().clock().SetTimeScale(1);
}

// Leaves gameState untouched, which is what lets the advertisement's health arrive during the
// pause. Closing the panels by force does not deselect, so that is done separately.
void GameManager::PauseGame() {
  ShowPauseMenu();
  shown.pauseButton = false;
  shown.healthGroup = false;
  shown.currencyGroup = false;
  shown.panicGroup = false;
  if (canvas) canvas->SetTitleAlpha(1);
  ForceClosePanels();
  DeselectCrankel();
  MakeCrankelsBeIgnoredByRaycast();
}

void GameManager::Continue() {
  HidePauseMenu();
  shown.healthGroup = true;
  shown.currencyGroup = true;
  if (canvas) canvas->SetTitleAlpha(0);
  // An ended level keeps its crankels out of reach of the pointer, even if the pause menu is
  // closed afterwards.
  if (gameState == GameState::OnCourse) MakeCrankelsBeSeenByRaycast();
}

// Offers coins for an advertisement after a win. The amount is fixed here and captured by the
// callbacks, so the sum named in the question is the sum paid.
void GameManager::AskMoreCoins() {
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  const int coins = std::max(AD_BONUS_COINS_MIN, levels ? levels->currentGeneralLevelInfo.bonus : 0);
  // Hidden before the question opens, so that the offer cannot be taken twice while its pop-up or
  // advertisement runs.
  shown.adCoinsButton = false;
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  if (!popUps) return;
  Handle<GameManager> self(this);
  popUps->CreateNewConfirmation(TranslateKey("Confirmation_MoreCoins") + " " + std::to_string(coins),
                                TranslateKey("Confirmation_HealthBack_No"), TranslateKey("Confirmation_HealthBack_Yes"),
                                {}, [self, coins] {
                                  if (!self || !ServicesManager::Instance) return;
                                  std::shared_ptr<FlowOverlay> overlay = FlowOverlay::Open();
                                  ServicesManager::Instance->ShowAd(
                                      [self, overlay](ErrorSystem::ErrorIds id) {
                                        if (self && id != ErrorSystem::ErrorIds::None) self->ShowAdError(id);
                                        overlay->Close();
                                      },
                                      ServicesManager::AdType::Rewarded,
                                      [self, overlay, coins] {
                                        overlay->Close();
                                        PlayerDataManager* data = PlayerDataManager::Instance;
                                        if (!self || !data) return;
                                        data->UpdateMoneyQuantity(coins);
                                        data->SavePlayerData();
                                        // The panel that confirms the coins waits for the player
                                        // data to report ready after the save.
                                        data->CheckIfDataIsReady([self, coins] {
                                          if (!self) return;
                                          self->shown.adCoinsText = std::to_string(coins);
                                          self->shown.adCoinsPanel = true;
                                        });
                                      });
                                });
}

// The chance is a percentage. The draw runs from 0 to 99, so 30 lets the draws 0 to 29 through, 0
// plays nothing and 100 plays each time.
void GameManager::PlaySound(const std::string& clip, int chance, AudioManager::Prio priority) {
  if (clip.empty() || world().random().Range(0, 99) >= chance) return;
  if (AudioManager* sound = AudioManager::Instance()) sound->AddAudioClip(clip, priority);
}

void GameManager::PlaySound(const std::vector<std::string>& clips, int chance, AudioManager::Prio priority) {
  if (clips.empty() || world().random().Range(0, 99) >= chance) return;
  // One chance covers the whole list, and a second draw picks the clip. Range includes its upper
  // bound, hence the size less one; an empty entry that is picked plays nothing.
  const std::string& clip =
      clips[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(clips.size()) - 1))];
  if (AudioManager* sound = AudioManager::Instance(); sound && !clip.empty()) sound->AddAudioClip(clip, priority);
}

}  // namespace crankels
