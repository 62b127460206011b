/*
 * Turns saved progress and the content's scene list into menu buttons that can be pressed, and
 * turns a press into a scene load. Choosing a stage runs one chain: SetStage rebuilds the level
 * buttons, SetInteractableButtons opens or locks them, and SetLevelInfo binds the start button to
 * one level. DataBetweenScenes is the shared state: the chosen mode, stage and level are written
 * there before the play scene loads. Mode, tower and Sudoku starts follow the same pattern, with
 * the values written first and the load last. The rewarded advertisement runs beside this, guarded
 * by a flag that allows it once per menu instance.
 */
#include "game/menus/level_manager.h"

#include <cmath>

#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/data/data_between_scenes.h"
#include "game/menus/general_info_manager.h"
#include "game/menus/infinity_level_manager.h"
#include "game/menus/leaderboard_panel.h"
#include "game/player/player_data_manager.h"
#include "game/player/services_manager.h"
#include "game/shell/audio_manager.h"
#include "game/shell/error_ids.h"
#include "game/shell/localization_manager.h"
#include "game/shell/pop_ups.h"
#include "game/shell/scene_loader_helper.h"

namespace crankels {

// The limits are tested in rising order and each one belongs to its own tier: 2.5 gives
// veryLowChances, 2.6 gives lowChances, 50 gives highChances and 50.1 gives veryHighChances. The
// result refers to a list inside chances, so it must not outlive that object.
const std::vector<PowerUpTypeID>& RewardTier(const RewardChances& chances, float draw) {
  if (draw <= 2.5f) return chances.veryLowChances;
  if (draw <= 10.0f) return chances.lowChances;
  if (draw <= 25.0f) return chances.midChances;
  if (draw <= 50.0f) return chances.highChances;
  return chances.veryHighChances;
}

// nearbyint follows the current rounding mode; in the default one 20.5 becomes 20 and 21.5 becomes
// 22.
int SudokuDifficultyOf(float sliderValue) { return static_cast<int>(std::nearbyint(sliderValue)); }

// Handles already set by the content win; the object's own components only fill the empty ones.
void Stage::OnCreate() {
  if (!button) button = GetComponent<Button>();
  if (!buttonAnimator) buttonAnimator = GetComponent<ScriptAnimation>();
}

void Stage::OnSelected() {
  if (LevelManager* menu = LevelManager::Instance()) menu->SetStage(*this);
}

void Stage::SetSelectedEffect(bool selected) {
  if (ScriptAnimation* look = buttonAnimator.get()) look->Selected(selected);
}

void LevelManager::OnCreate() { instance_ = this; }

// The pointer is cleared only while it still names this menu, so a menu created before this one is
// destroyed stays registered.
void LevelManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

// The button objects are left in place here and only their clicks and the handles to them are
// dropped. The lists then stay empty until SetLevelButtons fills them again.
void LevelManager::OnDisable() {
  RemoveLevelButtons(false);
  startClick_ = {};
  if (Button* start = startLevelButton.get()) start->clicked.Clear();
}

// The scene names are read once, on the first question, and answered from the set afterwards. The
// flag is set before the library is looked up, so if there is no library the set stays empty and
// every later question gets false.
bool LevelManager::SceneExists(const std::string& name) const {
  if (!scenesKnown_) {
    auto& self = const_cast<LevelManager&>(*this);
    self.scenesKnown_ = true;
    if (const ContentLibrary* content = world().service<ContentLibrary>())
      for (std::string& scene : content->SceneNames()) self.scenes_.insert(std::move(scene));
  }
  return scenes_.contains(name);
}

// Progress is read anew on each call, so a caller that needs several answers from the same state
// keeps one copy, as SetInteractableButtons does.
StoryUnlocks LevelManager::Unlocks() const {
  const PlayerDataManager* data = PlayerDataManager::Instance;
  return {data ? data->GetStoryLevel() : PlayerData::InfiniteData{}};
}

// Without a localization manager the key itself is returned, so texts show their key rather than
// nothing.
std::string LevelManager::Translate(std::string_view key) const {
  const LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetTranslation(key) : std::string(key);
}

void LevelManager::OnFirstFrame() {
  levelButtons.clear();
  levelButtonAnimations.clear();
  if (Slider* slider = sudokuDifficultySlider.get()) {
    slider->maxValue = SUDOKU_HARDEST_DIFFICULTY;
    slider->minValue = SUDOKU_EASIEST_DIFFICULTY;
    // The start value is random within the slider's range and set without notifying, so no handler
    // hears of it.
    slider->SetValueWithoutNotify(world().random().Range(SUDOKU_EASIEST_DIFFICULTY, SUDOKU_HARDEST_DIFFICULTY));
    Keep(slider->changed.Subscribe([this](float) { ChangeSudokuDifficulty(); }));
  }
  // This call carries the silent start value into DataBetweenScenes and the label; without it both
  // would wait for the player's first move of the slider.
  ChangeSudokuDifficulty();
  if (AudioManager* sound = AudioManager::Instance(); sound && !music.empty()) sound->ChangeMusic(music, 0);
  UpdateAvailability();
  if (ServicesManager* services = ServicesManager::Instance)
    Keep(services->onConnectivity.Subscribe([this](bool) { UpdateAvailability(); }));
  // A mode still set to Story in the record leads straight to the stages; any other value starts
  // at the mode select.
  if (DataBetweenScenes::Mode == GameMode::Story) {
    OpenLevelSelect();
  } else {
    OpenGameModeSelect();
  }
  // The button is hidden before the early return below, so it also stays hidden when no reward
  // table exists. Only WaitForRewardedAd shows it.
  if (SceneObject* reward = rewardButton.get()) reward->SetActive(false);
  // Without a reward table there is nothing to give, so no advertisement is offered.
  if (!rewardChances) return;
  if (ServicesManager* services = ServicesManager::Instance) services->LoadAd(ServicesManager::AdType::Rewarded);
  StartRoutine(WaitForRewardedAd());
}

// Runs on the first frame and again on every connectivity change. Stage 0's scene stands for the
// whole mode: survival and infinite share the normal one, tap infinite needs the tap one.
void LevelManager::UpdateAvailability() {
  ShowComing(survivalButton.get(), !SceneExists(scenes::Stage(0)));
  ShowComing(infiniteButton.get(), !SceneExists(scenes::Stage(0)));
  ShowComing(tapInfiniteButton.get(), !SceneExists(scenes::TapStage(0)));
  // This makes the boards' button usable whenever a template exists; the connection test below
  // then narrows that, so it has to come second.
  ShowComing(leaderboardsButton.get(), leaderboardsTemplate.empty());
  // The boards live online: without a connection their button shows so and rests.
  if (Button* boards = leaderboardsButton.get(); boards && !leaderboardsTemplate.empty()) {
    const ServicesManager* services = ServicesManager::Instance;
    const bool online = services && services->ServicesInitEnabled() && services->InternetStatus();
    boards->SetInteractable(online);
    if (SceneObject* look = boards->object().FindChild("Offline")) look->SetActive(!online);
  }
}

void LevelManager::ShowComing(Button* button, bool coming) const {
  if (!button) return;
  button->SetInteractable(!coming);
  if (SceneObject* look = button->object().FindChild("Coming")) look->SetActive(coming);
}

Routine LevelManager::WaitForRewardedAd() {
  const auto ready = [] {
    const ServicesManager* services = ServicesManager::Instance;
    return services && services->IsAdReady(ServicesManager::AdType::Rewarded, adPlacement);
  };
  // The wait is entered only when no advertisement is ready yet. The flag is tested after it,
  // because the wait can last any length of time.
  if (!ready()) co_await Until(ready);
  if (rewardUsed_) co_return;
  if (SceneObject* reward = rewardButton.get()) reward->SetActive(true);
}

void LevelManager::OpenGameModeSelect() {
  if (SceneObject* panel = gameModeSelect.get()) panel->SetActive(true);
}

void LevelManager::CloseGameModeSelect() {
  if (SceneObject* panel = gameModeSelect.get()) panel->SetActive(false);
}

void LevelManager::OpenLevelSelect() {
  CloseGameModeSelect();
  // A new player meets the tutorial first, once a run; without a tutorial scene the stages open at once.
  if (!Unlocks().HasProgress() && !DataBetweenScenes::PlayedTutorial && SceneExists(scenes::Tutorial)) {
    StartTutorial();
    return;
  }
  if (ScrollView* scroll = levelButtonsScroll.get()) scroll->SetVerticalNormalizedPosition(1);
  if (SceneObject* panel = levelSelect.get()) panel->SetActive(true);
  GetLastLevel();
}

void LevelManager::CloseLevelSelect() {
  if (SceneObject* panel = levelSelect.get()) panel->SetActive(false);
  RemoveLevelButtons(true);
  OpenGameModeSelect();
}

// Selects the furthest point reached. With a stageAmount of 5, progress at stage 2, level 3
// selects the stage numbered 2 and its fourth button. Progress at stage 5 means every stage is
// finished, so the stage numbered 4 and its last level are chosen. Without appInfo the amount is 0
// and the second search looks for a stage numbered -1.
void LevelManager::GetLastLevel() {
  const StoryUnlocks unlocks = Unlocks();
  const int stageAmount = appInfo ? appInfo->stageAmount : 0;
  const int s = unlocks.story.stage;
  const int l = unlocks.story.level;
  if (s < stageAmount) {
    for (const Handle<Stage>& handle : stages) {
      Stage* stage = handle.get();
      if (!stage || stage->stageNumber != s) continue;
      SetStage(*stage);
      // SetStage has already chosen level 0, which remains the choice when the saved level has no
      // button.
      if (l >= 0 && static_cast<std::size_t>(l) < levelButtons.size()) {
        const LevelSequence* sequence = stage->levels.get();
        SetLevelInfo(l, sequence ? sequence->sequence[static_cast<std::size_t>(l)]->gameMode : GameMode::Story);
      }
      return;
    }
    return;
  }
  for (const Handle<Stage>& handle : stages) {
    Stage* stage = handle.get();
    if (!stage || stage->stageNumber + 1 != stageAmount) continue;
    SetStage(*stage);
    if (!levelButtons.empty()) {
      const std::size_t last = levelButtons.size() - 1;
      const LevelSequence* sequence = stage->levels.get();
      SetLevelInfo(static_cast<int>(last), sequence ? sequence->sequence[last]->gameMode : GameMode::Story);
    }
    return;
  }
}

void LevelManager::SetStage(Stage& stage) {
  // The old stage loses its effect before the new one gains it, so choosing the same stage twice
  // leaves it highlighted.
  if (Stage* previous = selectedStage.get()) previous->SetSelectedEffect(false);
  stage.SetSelectedEffect(true);
  selectedStage = Handle<Stage>(&stage);
  // StartLevel reads the stage back from this record, so it has to be set before any level can be
  // started.
  DataBetweenScenes::StageNumber = stage.stageNumber;
  if (LocalizationObject* text = stageText.get())
    text->LocalizeString("General_Stage_" + std::to_string(stage.stageNumber + 1), {});
  SetLevelButtons(stage.levels.get());
  // This has to run between the two neighbours: the buttons must exist before they can be locked
  // or opened, and SetLevelInfo copies the chosen button's interactable state to the start button.
  SetInteractableButtons();
  if (!levelButtons.empty()) {
    const LevelSequence* sequence = stage.levels.get();
    SetLevelInfo(0, sequence ? sequence->sequence.front()->gameMode : GameMode::Story);
  }
}

// With destroy the button objects go too; without it only the subscriptions and handles do.
// Buttons whose handle no longer resolves are skipped.
void LevelManager::RemoveLevelButtons(bool destroy) {
  levelClicks_.clear();
  for (const Handle<Button>& handle : levelButtons) {
    Button* button = handle.get();
    if (!button) continue;
    button->clicked.Clear();
    if (destroy) button->object().Destroy();
  }
  levelButtons.clear();
  levelButtonAnimations.clear();
}

// Button i, animation i and sequence entry i belong together, and the other methods index all
// three with the same number. A null sequence just leaves the menu without level buttons.
void LevelManager::SetLevelButtons(const LevelSequence* sequence) {
  RemoveLevelButtons(true);
  if (!sequence) return;
  for (std::size_t i = 0; i < sequence->sequence.size(); ++i) {
    SceneObject* made = levelButtonTemplate.Instantiate(world(), levelButtonsContainer.get());
    Button* button = made ? made->GetComponent<Button>() : nullptr;
    // Every button comes from the same template, so the loop stops at the first one that lacks the
    // component instead of logging once per level.
    if (!button) {
      Log::Error("{}: the level button template has no button", object().name());
      if (made) made->Destroy();
      return;
    }
    made->SetName("Level" + std::to_string(i + 1));
    levelButtons.emplace_back(button);
    // An entry is added even when the button has no animation, which keeps this list in step with
    // levelButtons.
    levelButtonAnimations.emplace_back(made->GetComponent<ScriptAnimation>());
    if (Label* label = made->GetComponentInChildren<Label>(true)) label->SetText(std::to_string(i + 1));
    const GameMode mode = sequence->sequence[i] ? sequence->sequence[i]->gameMode : GameMode::Story;
    const int index = static_cast<int>(i);
    // Index and mode are captured by value, so each button keeps its own level after the loop
    // moves on.
    levelClicks_.push_back(button->clicked.Subscribe([this, index, mode] { SetLevelInfo(index, mode); }));
  }
}

// Each stage ends in one of three states: open, locked by progress, or reached but not built.
// Locked wins over coming, so the two looks never show together. With progress at stage 2, places
// 0 to 2 of the list are usable and place 3 is locked.
void LevelManager::SetInteractableButtons() {
  const StoryUnlocks unlocks = Unlocks();
  for (std::size_t i = 0; i < stages.size(); ++i) {
    Stage* stage = stages[i].get();
    if (!stage) continue;
    const bool usable = unlocks.StageUsable(static_cast<int>(i));
    const bool built =
        stage->levels && !stage->levels->sequence.empty() && SceneExists(scenes::Stage(stage->stageNumber));
    if (Button* button = stage->button.get()) button->SetInteractable(usable && built);
    if (SceneObject* look = stage->lockedLook.get()) look->SetActive(!usable);
    if (SceneObject* look = stage->comingLook.get()) look->SetActive(usable && !built);
  }
  Stage* selected = selectedStage.get();
  if (!selected) return;
  const LevelSequence* sequence = selected->levels.get();
  for (std::size_t j = 0; j < levelButtons.size(); ++j) {
    Button* button = levelButtons[j].get();
    if (!button) continue;
    // With progress at stage 2, level 3, buttons 0 to 3 of that stage open and button 4 is locked.
    // A stage beyond the progress gives no answer and its buttons are left untouched.
    const std::optional<bool> usable = unlocks.LevelUsable(selected->stageNumber, static_cast<int>(j));
    if (!usable) continue;
    const GameMode mode = sequence && sequence->sequence[j] ? sequence->sequence[j]->gameMode : GameMode::Story;
    // A tap level plays in a different scene from the other levels of its stage, so whether it is
    // built is decided level by level.
    const std::string scene =
        mode == GameMode::Tap ? scenes::TapStage(selected->stageNumber) : scenes::Stage(selected->stageNumber);
    const bool built = SceneExists(scene);
    button->SetInteractable(*usable && built);
    if (SceneObject* look = button->object().FindChild("Lock")) look->SetActive(!*usable);
    if (SceneObject* look = button->object().FindChild("Coming")) look->SetActive(*usable && !built);
  }
}

void LevelManager::SetLevelInfo(int levelIndex, GameMode mode) {
  for (std::size_t i = 0; i < levelButtonAnimations.size(); ++i)
    if (ScriptAnimation* look = levelButtonAnimations[i].get()) look->Selected(static_cast<int>(i) == levelIndex);
  if (LocalizationObject* text = levelText.get()) text->LocalizeString(std::nullopt, {std::to_string(levelIndex + 1)});
  Button* start = startLevelButton.get();
  if (!start) return;
  // The previous choice's handler is removed before the new one is added, so a press starts only
  // the level chosen last.
  start->clicked.Clear();
  startClick_ = start->clicked.Subscribe([this, levelIndex, mode] { StartLevel(levelIndex, mode); });
  // The start button is usable when the chosen level is.
  bool usable = false;
  if (levelIndex >= 0 && static_cast<std::size_t>(levelIndex) < levelButtons.size())
    if (const Button* level = levelButtons[static_cast<std::size_t>(levelIndex)].get()) usable = level->interactable;
  // An index without a button leaves the start button disabled. The state is copied once, so
  // SetLevelInfo must run again after the level buttons' states change.
  start->SetInteractable(usable);
}

// The level index counts from 0, as the buttons' lists do. The stage is the one SetStage recorded,
// so a stage must have been chosen first.
void LevelManager::StartLevel(int levelIndex, GameMode mode) {
  DataBetweenScenes::Mode = mode;
  DataBetweenScenes::LevelNumber = levelIndex;
  const int stage = DataBetweenScenes::StageNumber;
  LoadThroughLoader(mode == GameMode::Tap ? scenes::TapStage(stage) : scenes::Stage(stage));
}

void LevelManager::StartTutorial() {
  DataBetweenScenes::LevelNumber = 0;
  LoadThroughLoader(scenes::Tutorial);
}

void LevelManager::LoadThroughLoader(const std::string& scene) {
  if (SceneLoaderHelper* loader = SceneLoaderHelper::Instance()) {
    loader->LoadScene(scene);
  } else {
    Log::Error("no scene loader: {} cannot be opened", scene);
  }
}

// There are three outcomes: no progress gives only a message, progress within stage 0 such as
// level 3 gives a warning that carries the start, and stage 1 or later starts at once. Without a
// pop-up manager the warning is skipped.
void LevelManager::StartSurvival() {
  const StoryUnlocks unlocks = Unlocks();
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  if (!unlocks.HasProgress()) {
    if (popUps) popUps->CreateNewMessage(Translate("Message_PlayMoreStory"));
    return;
  }
  // The lambda captures nothing and reads the saved survival data when it runs, so it does not
  // depend on this menu still existing.
  const auto start = [] {
    const PlayerDataManager* data = PlayerDataManager::Instance;
    const PlayerData::InfiniteData saved = data ? data->GetSurvivalData() : PlayerData::InfiniteData{};
    DataBetweenScenes::LevelNumber = saved.level;
    DataBetweenScenes::StageNumber = saved.stage;
    DataBetweenScenes::Mode = GameMode::Survival;
    if (SceneLoaderHelper* loader = SceneLoaderHelper::Instance()) loader->LoadScene(scenes::Stage(saved.stage));
  };
  if (unlocks.story.stage > 0 || !popUps) {
    start();
    return;
  }
  popUps->CreateNewMessage(Translate("Message_SurvivalBeware"), start);
}

void LevelManager::StartEndless(GameMode mode, PlayerData::InfiniteData saved) {
  // The tower is checked before the mode select closes, so a missing one leaves the player with a
  // panel still open.
  InfinityLevelManager* tower = infinityLevelManager.get();
  if (!tower) {
    Log::Error("{}: the level menu has no tower", object().name());
    return;
  }
  CloseGameModeSelect();
  const std::string title = Translate(mode == GameMode::Infinite ? "General_Infinite" : "General_TapGame");
  // The tower receives the level counted from 1 while the record keeps it counted from 0: a saved
  // level of 4 is passed as 5 and started as 4. The lambda holds its own copy of mode and saved,
  // since both parameters are gone by the time it may be called.
  tower->SetupTowerLevel(saved.level + 1, saved.stage, title, mode, [mode, saved] {
    DataBetweenScenes::LevelNumber = saved.level;
    DataBetweenScenes::StageNumber = saved.stage;
    DataBetweenScenes::Mode = mode;
    const std::string scene = mode == GameMode::Infinite ? scenes::Stage(saved.stage) : scenes::TapStage(saved.stage);
    if (SceneLoaderHelper* loader = SceneLoaderHelper::Instance()) loader->LoadScene(scene);
  });
}

void LevelManager::StartInfinite() {
  if (!Unlocks().HasProgress()) {
    if (UIPopUpsManager* popUps = UIPopUpsManager::Instance())
      popUps->CreateNewMessage(Translate("Message_PlayMoreStory"));
    return;
  }
  const PlayerDataManager* data = PlayerDataManager::Instance;
  StartEndless(GameMode::Infinite, data ? data->GetInfiniteData() : PlayerData::InfiniteData{});
}

// Unlike survival and infinite, this mode asks for no story progress.
void LevelManager::StartTapMode() {
  const PlayerDataManager* data = PlayerDataManager::Instance;
  StartEndless(GameMode::TapInfinite, data ? data->GetTapInfiniteData() : PlayerData::InfiniteData{});
}

void LevelManager::BackToMainMenu() {
  // Clearing the mode keeps a leftover Story value from sending the next visit past the mode
  // select.
  DataBetweenScenes::Mode = GameMode::None;
  world().LoadScene(scenes::MainMenu);
}

void LevelManager::OpenSudokuPanel() {
  if (SceneObject* panel = sudokuPanel.get()) panel->SetActive(true);
  const PlayerDataManager* data = PlayerDataManager::Instance;
  // Continuing needs saved cells; without player data or with an empty board the button is
  // disabled.
  if (Button* button = sudokuContinueButton.get()) button->SetInteractable(data && !data->GetSudokuCells().empty());
}

void LevelManager::CloseSudokuPanel() {
  if (SceneObject* panel = sudokuPanel.get()) panel->SetActive(false);
}

// The rounded value goes to both the record and the label, so the number shown is the one the
// Sudoku scene is handed.
void LevelManager::ChangeSudokuDifficulty() {
  const Slider* slider = sudokuDifficultySlider.get();
  if (!slider) return;
  DataBetweenScenes::SudokuDifficulty = SudokuDifficultyOf(slider->value);
  if (Label* text = sudokuDifficultyText.get()) text->SetText(std::to_string(DataBetweenScenes::SudokuDifficulty));
}

void LevelManager::PlaySudoku() {
  // Only this flag tells a new game from a continued one, as both load the same scene. The
  // difficulty was already recorded when the slider changed.
  DataBetweenScenes::SudokuContinue = false;
  world().LoadScene(scenes::Sudoku);
}

void LevelManager::ContinueSudoku() {
  DataBetweenScenes::SudokuContinue = true;
  world().LoadScene(scenes::Sudoku);
}

void LevelManager::ShowRewardedAd() {
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  if (!popUps || rewardUsed_) return;
  // The callbacks may run after this menu is gone, so they hold a handle and resolve it each time
  // instead of capturing this.
  const Handle<LevelManager> self(this);
  popUps->CreateNewConfirmation(Translate("Confirmation_WatchVideo_Question"), Translate("Confirmation_WatchVideo_No"),
                                Translate("Confirmation_WatchVideo_Yes"), {}, [self] {
                                  LevelManager* menu = self.get();
                                  ServicesManager* services = ServicesManager::Instance;
                                  // The flag is tested again because a second confirmation could
                                  // have been opened before the first was accepted.
                                  if (!menu || !services || menu->rewardUsed_) return;
                                  // Set before the advertisement starts, so no second one can be
                                  // started meanwhile. It is not set back on an error: the visit's
                                  // one offer is then used and the button is hidden.
                                  menu->rewardUsed_ = true;
                                  services->ShowAd(
                                      [self](ErrorSystem::ErrorIds error) {
                                        LevelManager* shown = self.get();
                                        if (!shown) return;
                                        if (error != ErrorSystem::ErrorIds::None)
                                          if (UIPopUpsManager* messages = UIPopUpsManager::Instance())
                                            messages->CreateNewMessage(ErrorSystem::GetErrorLocalization(error));
                                        if (SceneObject* reward = shown->rewardButton.get()) reward->SetActive(false);
                                      },
                                      ServicesManager::AdType::Rewarded,
                                      [self] {
                                        if (LevelManager* shown = self.get()) shown->RewardItemToPlayer();
                                      },
                                      adPlacement);
                                });
}

// Picks a tier first and then an entry within it, each by its own draw. Of the 99 units between 1
// and 100, veryLowChances covers 1.5 and veryHighChances covers 50.
void LevelManager::RewardItemToPlayer() {
  PlayerDataManager* data = PlayerDataManager::Instance;
  if (!rewardChances || !data) {
    Log::Error("{}: no reward table or player data; the reward cannot be given", object().name());
    return;
  }
  const float draw = world().random().Range(1.0f, 100.0f);
  const std::vector<PowerUpTypeID>& tier = RewardTier(*rewardChances, draw);
  // An empty list has to stop here, since the index range below would otherwise run from 0 to -1.
  // A list of three gives indices 0 to 2.
  if (tier.empty()) {
    Log::Error("{}: the reward table's list for a draw of {} is empty", object().name(), draw);
    return;
  }
  const PowerUpTypeID powerUp =
      tier[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(tier.size()) - 1))];
  data->UpdatePowerUpsQuantity(powerUp, 1);
  // The power-up is added and saved before the panel is filled, so the reward does not depend on
  // any of the panel's parts being present.
  data->SavePlayerData();
  if (Image* icon = rewardPanelIcon.get(); icon && gameInfoData)
    if (const PowerUpData* entry = gameInfoData->GetPowerUpData(powerUp)) icon->sprite = entry->icon;
  std::string name = Translate("PowerUp_" + std::string(PowerUpName(powerUp)) + "_Name");
  // The name from the game data steps in only when the translation is empty.
  if (name.empty() && gameInfoData)
    if (const PowerUpData* entry = gameInfoData->GetPowerUpData(powerUp)) name = entry->name;
  if (Label* text = rewardPanelText.get()) text->SetText(Translate("General_YouEarned") + ":\n" + name);
  if (SceneObject* panel = rewardPanel.get()) panel->SetActive(true);
}

void LevelManager::CloseRewardPanel() {
  if (SceneObject* panel = rewardPanel.get()) panel->SetActive(false);
}

void LevelManager::OpenOptions() {
  if (UIPopUpsManager* popUps = UIPopUpsManager::Instance()) popUps->CreateNewOptions();
}

void LevelManager::OpenGallery() {
  if (GeneralInfoManager* info = GeneralInfoManager::Instance()) info->OpenGallery();
}

void LevelManager::OpenStore() {
  if (GeneralInfoManager* info = GeneralInfoManager::Instance()) info->OpenStore();
}

void LevelManager::OpenLeaderboards() {
  // With an empty template nothing opens, the same condition under which UpdateAvailability shows
  // the coming look.
  if (!leaderboardsTemplate.empty()) LeaderboardPanel::Open(world(), leaderboardsTemplate, &object());
}

}  // namespace crankels
