#pragma once
#include <boost/describe.hpp>

#include "engine/content/fields.h"
#include "engine/core/color.h"
#include "game/battle/stage/game_manager.h"

namespace crankels {

class TutorialFlow;

// The tutorial's stage controller. It keeps the real battle machinery (house, spawner, Crankels, mutation cards,
// power-up knobs, the panic blast) but none of a level's own flow: no waiting for the player data, no countdown,
// passive currency, reminder, win or loss screens, rewards or progress. The script on the same object decides
// when Crankels stand, when waves come and when the scene ends. The house can be damaged but the tutorial cannot
// be lost, and a retry starts the script again from its first step.
class TutorialManager : public GameManager {
  CRANKELS_COMPONENT(TutorialManager)
 public:
  static constexpr int maxCrankels = 4;

  // The script step to run; -1 asks the script to start again at step 0.
  int currentStep = 0;
  Color fadeToBlack{0.0f, 0.0f, 0.0f, 1.0f};
  Handle<TutorialFlow> tutorialFlow;

  bool enemiesDied = false;
  bool crankelTransformed = false;
  bool powerUpUsed = false;
  int crankelAmount = 0;

  static TutorialManager* Instance() { return dynamic_cast<TutorialManager*>(GameManager::Instance()); }

  // The stage controller's steps as the tutorial plays them.
  void RetryLevel() override;
  void PauseGame() override;
  void Continue() override;
  void SetUpGame(bool retry) override;
  void StartGame() override;
  void ReturnToMainMenu() override;
  void SetUpCrankels() override;
  void DeactivateControls() override;
  void TransformCrankel(CrankelTypeID type, int cost, int cardNumber) override;
  void ReduceHealth(float amount) override;
  void IncreaseHealth(float amount) override;
  void ResetSelectedCrankel() override;

  // Replaces the placed Crankels by this many new ones (at most four, in rooms 1 to 4).
  void SetUpCrankels(int amount);
  void StartEnemySpawning();
  void SetHealth(float value);
  void FadeToBlack();
  void ReturnToLevelMenu();
  void LeaveTutorial();

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void ShowHealthNumbers();
  void ShowCurrencyNumber();
  void DeselectSelected();

  BOOST_DESCRIBE_CLASS(TutorialManager, (GameManager), (currentStep, fadeToBlack, tutorialFlow, LeaveTutorial), (), ())
};

}  // namespace crankels
