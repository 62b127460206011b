#pragma once
#include <boost/describe.hpp>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/scene/layers.h"
#include "game/battle/house/house.h"
#include "game/battle/house/house_destruction.h"
#include "game/battle/house/stage_controller.h"
#include "game/battle/powerups/power_up_seams.h"
#include "game/battle/stage/camera_movement.h"
#include "game/battle/stage/object_pooler.h"
#include "game/data/crankel_type_id.h"
#include "game/data/general_app_info.h"
#include "game/menus/options_manager.h"
#include "game/shell/audio_manager.h"
#include "game/shell/error_ids.h"

namespace crankels {

class CameraMovement;
class Crankel;
class HouseCrankel;
class InGameCanvasHelper;
class Room;
class ObjectPooler;
class PhysicalHouse;
class ScenarioSFXHelper;

// The panic button's blast, which the stage sets off when the button is pressed.
class PanicBlast : public Component {
 public:
  virtual void TurnOn() = 0;
};

// The stage controller of a play scene. It waits for the player data, opens the pre-stage selection, starts a
// level when the player is ready (with a countdown on the first five story levels of the first stage), and while
// a level is on course runs the mutation reminder, the panic button's appearance and the passive currency every
// frame. Its per-frame step is only the win check: it stays disabled until the spawner has released every enemy,
// and finishing a level disables it again, so a level ends once per attempt. Variants (the tutorial, the tap
// game) override the virtual steps, which the in-stage display's buttons call.
class GameManager : public StageController, public CrankelRoster, public OptionsStage {
  CRANKELS_COMPONENT(GameManager)
 public:
  enum class GameState { Finished = 0, OnCourse = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(GameState, Finished, OnCourse)

  static constexpr int CURRENCY_CAPPING = 30;
  static constexpr float LOW_HEALTH_AD_MIN = 10.0f;
  static constexpr int SUPERNOVA_BONUS_BASE = 10;
  static constexpr int AD_BONUS_COINS_MIN = 25;
  // Seconds into a level without a mutation after which the player is reminded to mutate.
  static constexpr float mutationReminderSeconds = 30;

  static GameManager* Instance() { return dynamic_cast<GameManager*>(StageController::Instance()); }

  Handle<InGameCanvasHelper> canvas;
  Handle<SceneObject> crankelContainer;
  // The base Crankel placed at the start of a level.
  TemplateRef initialCrankelTemplate;
  Handle<CameraMovement> cameraMovement;
  std::string music;
  std::string selectionMusic;
  Handle<SceneObject> powerUpContainer;
  float passiveCurrencyCooldown = 4;
  float initialPassiveCurrencyDelay = 0;
  int healthBackOnAd = 250;
  float panicButtonThreshold = 300;
  // The pools that the battle's shots and short effects come from.
  Handle<ObjectPooler> projectilesPooler;
  Handle<ObjectPooler> specialEffectsPooler;

  std::vector<Handle<HouseCrankel>> crankels;
  int currentCurrency = 0;
  float currentHealth = 0;
  int currentLevelKillCount = 0;
  int selectedCrankel = -1;
  int lastSelectedCrankel = -1;
  GameState gameState = GameState::Finished;
  bool panicButtonEnabled = true;
  bool panicButtonUsed = false;
  bool doneLowHealthAd = false;
  float gameTimer = 0;
  bool mutatedACrankel = false;
  bool won = false;
  bool playEndStage = false;
  bool blockCurrency = false;
  bool wasAPowerUpUsed = false;

  // What the in-stage display shows; it reads these each frame.
  struct Shown {
    std::string countdownText;
    float countdownScale = 0;
    bool countdown = false;
    std::string mainText;
    bool transformationIndicator = false;
    bool panicGroup = false;
    std::string title;
    std::string floatingCurrency;
    float floatingCurrencyAlpha = 0;
    // The resources and the in-level controls.
    std::string currencyText;
    std::string healthText;
    float health = 0;
    float maxHealth = 1;
    bool currencyGroup = false;
    bool healthGroup = false;
    bool wavesBar = false;
    bool pauseButton = false;
    bool pauseInteractable = false;
    bool mainTextShown = false;
    bool inGameDisplay = false;
    // The pause menu and the end screen.
    bool pauseBackground = false;
    bool continueButton = false;
    bool retryButton = false;
    bool nextButton = false;
    bool menuButton = false;
    bool winEffect = false;
    bool loseEffect = false;
    bool bonusPanel = false;
    bool supernovaContainer = false;
    std::string baseBonus;
    std::string healthBonus;
    std::string supernovaBonus;
    std::string bonus;
    bool adCoinsButton = false;
    int adCoinsOffered = 0;
    bool adCoinsPanel = false;
    std::string adCoinsText;
    bool endStageImage = false;
  };
  Shown shown;

  bool IsGameRunning() const override { return gameState == GameState::OnCourse; }
  // The options panel holds the camera still while it is open and passes on the resize flag.
  void SetCameraOn(bool on) override;
  void SetCameraResize(bool on) override;
  // Waits the given game seconds, then runs the action when there is one.
  void CallWithDelay(float seconds, std::function<void()> action);
  void AddCurrency(int value);

  // Health, currency, the panic button, pause, the two advertisement offers and sounds.
  Color winColor{0.435f, 0.749f, 0.353f, 0.55f};
  Color loseColor{0.914f, 0.310f, 0.361f, 0.55f};
  Color pauseColor{0.184f, 0.122f, 0.227f, 0.6f};
  Color normalColor{0.0f, 0.0f, 0.0f, 0.0f};
  Handle<PanicBlast> massiveWeapon;
  Handle<PhysicalHouse> physicalHouse;
  // Breaks the house as it loses health and mends it as it heals; a stage without one keeps its house whole.
  Handle<HouseDestructionManager> destructionManager;
  Handle<ScenarioSFXHelper> scenarioSFX;
  DataAsset<GeneralAppInfo> appInfo;
  std::string endStageImage;
  void SetCurrentHealthText();
  void ResetRooms();
  // The house's breaking, with the current and the level's maximum health.
  void DestroyHouse();
  void FixHouse();
  void RebuildHouse();
  void DestroyHouseToPoint();
  void ActivatePanicButton();
  void AskMoreCoins();
  void PlaySound(const std::string& clip, int chance, AudioManager::Prio priority);
  void PlaySound(const std::vector<std::string>& clips, int chance, AudioManager::Prio priority);
  // Closes the mutation panel, deselecting the Crankel, and the power-up panel.
  void ClosePanels();
  virtual void PauseGame();
  virtual void Continue();
  // What the pause and continue of every stage share: the clock stops or runs again, and the pause menu
  // (continue, retry and menu on the pause tint) shows, or goes and gives way to the pause button.
  void ShowPauseMenu();
  void HidePauseMenu();
  // Closes the mutation and the power-up panel at once, as a pause does.
  void ForceClosePanels();
  // Lets a clock that the pause stopped run again, as a retry does.
  void ResumeClock();
  // Hides the buttons of a pause or an end (continue, retry, next, menu), its text and its dark background.
  void HideStageMenus();

  // The end of a level, progress and the ways on.
  virtual void AdvanceToNextLevel();
  virtual void SetUpNextLevel();
  virtual void SetInfiniteState();
  virtual void FinishGame(Color color, bool win);
  virtual void ReturnToMainMenu();
  void SetSurvivalState();
  int CalculateLevelBonus();
  void ShowFinalUI(Color color, bool win);
  // The end that every controller shares: state Finished, the pause button unusable, the save, and once it has
  // finished the end music, the win or lose clip and effect and ShowFinalUI.
  void SaveAndShowEnd(Color color, bool win);
  void ShowWinAd(std::function<void(ErrorSystem::ErrorIds)> callback);
  void ShowEndStage();
  // Whether the end-of-stage sequence is running (leaving then waits for it).
  bool endStageRunning() const { return endStageRunning_; }
  FillingBarUI* WavesBar() override;

  // The virtual steps, in the order the variants know them.
  virtual void InitialUI();
  virtual void StartLevel();
  virtual void RetryLevel();
  virtual void FinishLevel(bool lost);
  virtual void SetUpGame(bool retry);
  virtual void StartGame();
  virtual void LoseGame();
  virtual void WinGame();
  virtual void SetUpCrankels();
  virtual void DeactivateControls();
  virtual void AddKill(int currencyValue);
  void ReduceHealth(float amount) override;
  virtual void IncreaseHealth(float amount);
  // A full-screen splash ("Mucus", "Diaper") from the camera's CameraParticleEffects, when it has one.
  void ActivateCameraParticles(const std::string& type);
  virtual void ResetSelectedCrankel();

  // Crankels: placement, selection and mutation (game_manager_crankels.cpp).
  // The pale figure that follows the finger while a Crankel is dragged.
  TemplateRef crankelGhostTemplate;
  // How long a mutating form takes to go and the new one to appear, in seconds.
  float transformEffectLength = 0.9f;
  float appearAnimationLength = 0.7f;
  // The layer that the world picker skips: Crankels lie on it while they must not take touches.
  static int IgnoreRaycastLayer() { return Layers::Index("IgnoreRaycast"); }

  Crankel* AddCrankel(Room* room, int number);
  void ClearCrankels();
  void ClearPowerUpContainer();
  void OpenTransfPanel(int cardNumber, int crankelNumber);
  void CloseTransfPanel();
  void ClosePowerUpPanel();
  virtual void TransformCrankel(CrankelTypeID type, int cost, int cardNumber);
  // What the power-ups ask of the stage: the same mutation for a given Crankel, a new Crankel, the cards on offer.
  void TransformCrankel(HouseCrankel& crankel, CrankelTypeID type, int cost, int cardNumber) override;
  HouseCrankel* AddCrankel(Room& room, int number) override;
  std::vector<Card> MutationCards() const override;
  void EnableTransformingCrankel(int number);
  bool IsSameAsLastSelectedCrankel(int number) const;
  void SetSpecificCrankel(Crankel* crankel, int number);
  Crankel* GetSelectedCrankel() const;
  Crankel* CrankelAt(int number) const;
  const std::vector<Handle<HouseCrankel>>& GetCrankels() const { return crankels; }
  void MakeCrankelsBeIgnoredByRaycast();
  void MakeCrankelsBeSeenByRaycast();

  // The pre-stage selections and the power-up knobs (game_manager_selection.cpp).
  // The start's set-up of both screens, once the player data is ready: the power-up slots and picks, then the
  // Crankel selection.
  void SetUpSelections();
  // Opens the power-up screen, then the level-information panel over it.
  void OpenSelections();
  // A new attempt: the Crankel selection starts again unless retrying; the knobs of the last attempt go.
  void RestartSelections(bool retry);
  // The ready button: the mutation cards of the chosen Crankel types and the knobs of the slotted power-ups
  // that are still owned.
  void BuildPowerUpKnobs();
  // The mutation cards alone, from the Crankel selection's slots.
  void BuildTransfCards();
  // Hides both screens, when a level starts other than by their own buttons.
  void CloseSelections();

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;
  // The player data has been read (and any save has finished); a scene without player data plays at once.
  virtual bool PlayerDataReady() const;
  // The house's health for the display's bar, of the level's most.
  void ShowHealth();

 private:
  void BeginLevel();
  void MainLoopStep();
  void SwitchMusic(const std::string& clip) const;
  void ShowCurrency();
  // Re-prices the mutation cards for the selected Crankel while the panel is open.
  void RepriceCards();
  // Deselects the selected Crankel, when there is one, and clears the selection.
  void DeselectCrankel();
  void OfferHealthBack();
  void ShowAdError(ErrorSystem::ErrorIds id) const;
  void LoadScene(const std::string& name);
  void ChangeDisplayBackground(Color color, std::function<void()> then);
  Routine EndStage();
  std::string Translate(const std::string& key) const;
  Routine StartUp();
  Routine Countdown(std::function<void()> then);
  Routine Delay(float seconds, std::function<void()> action);
  Routine FadeCurrencyText();

  float passiveTimer_ = 0;
  float passiveDelay_ = 0;
  bool addingCurrency_ = false;
  int currencyBeingAdded_ = 0;
  float currencyAddTimer_ = 0;
  bool endStageRunning_ = false;

  BOOST_DESCRIBE_CLASS(GameManager, (),
                       (dataContainer, house, crankelContainer, initialCrankelTemplate, cameraMovement, music,
                        selectionMusic, powerUpContainer, passiveCurrencyCooldown, initialPassiveCurrencyDelay,
                        healthBackOnAd, panicButtonThreshold, canvas, winColor, loseColor, pauseColor, normalColor,
                        massiveWeapon, physicalHouse, destructionManager, scenarioSFX, appInfo, endStageImage,
                        StartGame, RetryLevel, PauseGame, Continue, AdvanceToNextLevel, ReturnToMainMenu,
                        ActivatePanicButton, AskMoreCoins, SetCurrentHealthText, projectilesPooler,
                        specialEffectsPooler, crankelGhostTemplate, transformEffectLength, appearAnimationLength),
                       (), ())
};

}  // namespace crankels
