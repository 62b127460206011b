/*
 * Runs the Sudoku scene between the player's controls and the board. SetLastCell records the
 * selected cell, and ClickedInputButton sends digits to it together with the notes mode.
 * OnFirstFrame collects the buttons and magnifier parts that the later display changes walk
 * through. The game ends either in Quit, which saves an unfinished board, or in FinishGame, which
 * shuts input off through finished_, pays the reward and brings up the menu. Scene handles are
 * tested before use, so a part that is not set is skipped.
 */
#include "game/sudoku/sudoku_play_manager.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "game/player/player_data_manager.h"
#include "game/shell/audio_library.h"
#include "game/shell/audio_manager.h"
#include "game/sudoku/sudoku_board.h"
#include "game/sudoku/sudoku_cell.h"
#include "game/sudoku/sudoku_input_button.h"
#include "game/sudoku/sudoku_reward.h"
#include "game/sudoku/sudoku_timer.h"

namespace crankels {

void SudokuPlayManager::OnCreate() {
  Instance = this;
  startTime_ = world().clock().time();
  // Read now: the board's cells ask for the display as they are made.
  const Preferences* preferences = world().service<Preferences>();
  // Digits are shown only for a stored 1; without the preferences service the faces are shown.
  numbersMode = preferences && preferences->GetInt(classicModeKey, 0) == 1;
}

void SudokuPlayManager::OnDestroy() {
  // Clears the pointer only if it still refers to this controller, so one that has since taken its
  // place stays reachable.
  if (Instance == this) Instance = nullptr;
}

void SudokuPlayManager::OnFirstFrame() {
  lastCell = nullptr;
  notesActive = false;
  resetCellsColor = false;
  // Both lists must be filled before SetInputInteractable and ApplyNumbersMode run below, as those
  // only reach the buttons collected here.
  if (SceneObject* container = inputButtonsContainer.get()) {
    container->GetComponentsInChildren(inputButtons_, true);
    container->GetComponentsInChildren(sudokuInputButtons_, true);
  }
  SetInputInteractable(false);
  // The order of the children decides which mark each one shows: the first stands for digit 1, the
  // ninth for digit 9. The same holds for the labels below.
  if (SceneObject* container = magnifierNotesContainer.get())
    for (const auto& child : container->children())
      if (auto* image = child->GetComponent<Image>()) magnifierNotes_.push_back(image);
  if (SceneObject* container = magnifierTextNotesContainer.get())
    for (const auto& child : container->children())
      if (auto* label = child->GetComponent<Label>()) magnifierTexts_.push_back(label);
  for (int i = 0; i < SudokuCellData::marks; ++i) ShowMagnifierMark(i, false);
  if (SceneObject* magnifier = magnifierContainer.get()) magnifier->SetActive(false);
  if (SceneObject* menu = finishMenu.get()) menu->SetActive(false);
  if (SceneObject* effect = winEffect.get()) effect->SetActive(false);
  if (Toggle* toggle = turnOnNumbers.get()) toggle->SetIsOnWithoutNotify(numbersMode);
  ApplyNumbersMode();
}

void SudokuPlayManager::OnFrame() {
  if (Label* text = timerText.get()) text->SetText(FormatSudokuTimer(world().clock().time() - startTime_));
}

const std::string& SudokuPlayManager::Avatar(int digit) const {
  // Static because a reference to it is returned and must outlive the call. SetPicture shows
  // nothing for the empty name.
  static const std::string none;
  if (digit < 0 || digit >= static_cast<int>(avatarPerNumber.size())) return none;
  return avatarPerNumber[static_cast<std::size_t>(digit)];
}

void SudokuPlayManager::ShowMagnifierMark(int index, bool set) {
  const auto at = static_cast<std::size_t>(index);
  // Index 4 is the mark of digit 5. Picture and label are both updated whichever is visible, so
  // ApplyNumbersMode can switch between them without refreshing the marks.
  if (at < magnifierNotes_.size()) SetPicture(*magnifierNotes_[at], set ? Avatar(index + 1) : invisibleSprite);
  if (at < magnifierTexts_.size()) magnifierTexts_[at]->SetText(set ? std::to_string(index + 1) : "");
}

void SudokuPlayManager::SetInputInteractable(bool on) {
  for (Selectable* button : inputButtons_) button->SetInteractable(on);
  if (Button* button = notesButton.get()) button->SetInteractable(on);
  if (Button* button = checkButton.get()) button->SetInteractable(on);
}

void SudokuPlayManager::ApplyNumbersMode() {
  if (SceneObject* labels = magnifierTextNotesContainer.get()) labels->SetActive(numbersMode);
  if (SceneObject* pictures = magnifierNotesContainer.get()) pictures->SetActive(!numbersMode);
  for (SudokuInputButton* button : sudokuInputButtons_) button->ShowNumbers(numbersMode);
}

void SudokuPlayManager::SetLastCell(SudokuCell& cell) {
  if (finished_) return;
  // The first selection unlocks the input that OnFirstFrame locked; a later one releases the
  // previous cell. Selecting the same cell again does neither and only refreshes the magnifier.
  if (lastCell && lastCell != &cell) {
    lastCell->Deselect();
  } else if (!lastCell) {
    SetInputInteractable(true);
  }
  lastCell = &cell;
  for (int i = 0; i < SudokuCellData::marks; ++i)
    ShowMagnifierMark(i, cell.cellData.noteNumbers[static_cast<std::size_t>(i)]);
}

void SudokuPlayManager::ClickedInputButton(int digit) {
  if (!lastCell || finished_ || digit < 0 || digit > 9) return;
  // The first digit after a check removes the check's colours, before the cell is updated.
  // Clearing the flag keeps later digits from resetting the board again.
  if (resetCellsColor) {
    if (SudokuBoard* owner = board.get()) owner->ResetCellsColor();
    resetCellsColor = false;
  }
  lastCell->UpdateValue(digit, notesActive);
}

void SudokuPlayManager::ToggleNotes() {
  if (finished_) return;
  // Flipped first, so that the button picture, the magnifier and the renewed Select of the cell
  // all follow the new mode.
  notesActive = !notesActive;
  if (Image* image = notesButtonBG.get()) image->sprite = notesActive ? buttonSelectedBGMat : buttonNormalBGMat;
  if (SceneObject* magnifier = magnifierContainer.get()) magnifier->SetActive(notesActive);
  if (lastCell) lastCell->Select();
}

void SudokuPlayManager::CheckBoard() {
  if (finished_) return;
  resetCellsColor = true;
  // Going through ToggleNotes also restores the button's picture and hides the magnifier, which
  // clearing the flag alone would not do.
  if (notesActive) ToggleNotes();
  if (SudokuBoard* owner = board.get()) owner->CheckForErrors();
  if (lastCell) lastCell->Select();
}

void SudokuPlayManager::TurnOnNumbers() {
  // The mode must be set before the cells and ApplyNumbersMode are told to change. Without a
  // toggle it keeps its value.
  if (Toggle* toggle = turnOnNumbers.get()) numbersMode = toggle->isOn;
  if (SudokuBoard* owner = board.get())
    for (SudokuCell* cell : owner->cells) cell->ToggleNumbersMode();
  ApplyNumbersMode();
  // Stored as 1 or 0, which OnCreate reads back when the scene is next made.
  if (Preferences* preferences = world().service<Preferences>())
    preferences->SetInt(classicModeKey, numbersMode ? 1 : 0);
}

void SudokuPlayManager::Quit() {
  SudokuBoard* owner = board.get();
  PlayerDataManager* data = PlayerDataManager::Instance;
  // A finished board is not saved: GetReward has already handed over an empty cell list, and
  // saving here would put the won game back.
  if (owner && data && !owner->finished()) {
    const SudokuSavedGame saved = owner->game().Save();
    data->UpdateSudokuCells(saved.cells);
    data->UpdateSudokuDifficulty(saved.difficulty);
    data->SavePlayerData();
  } else if (!data) {
    Log::Error("Sudoku: no player data; the game cannot be kept");
  }
  Leave();
}

// Unlike Quit, this leaves without storing the board.
void SudokuPlayManager::MainMenuButtonClicked() { Leave(); }

void SudokuPlayManager::Leave() { world().LoadScene(leaveScene); }

void SudokuPlayManager::FinishGame() {
  // Set before the reward is paid, so a second call returns early. GetReward has no such guard of
  // its own and would pay again if called directly.
  if (finished_) return;
  finished_ = true;
  const int coins = GetReward();
  if (Label* text = rewardText.get()) text->SetText(std::to_string(coins));
  if (SceneObject* quit = quitButton.get()) quit->SetActive(false);
  if (Button* button = notesButton.get()) button->SetInteractable(false);
  if (Button* button = checkButton.get()) button->SetInteractable(false);
  if (SceneObject* container = inputButtonsContainer.get())
    if (auto* group = container->GetComponent<CanvasGroup>()) group->interactable = false;
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->SetMusicVolume(0.2f, 0);
    if (const AudioLibrary* library = AudioLibrary::Instance())
      audio->AddAudioClip(library->Clip(Clips::win), AudioManager::Prio::High);
  }
  if (SceneObject* effect = winEffect.get()) effect->SetActive(true);
  StartRoutine(ShowFinishMenu());
}

Routine SudokuPlayManager::ShowFinishMenu() {
  // Leaves the win effect on screen for a second before the menu appears.
  co_await Seconds(1);
  if (SceneObject* menu = finishMenu.get()) menu->SetActive(true);
}

int SudokuPlayManager::GetReward() {
  const SudokuBoard* owner = board.get();
  // Without a board the difficulty counts as 0, which pays 20 coins on top of prizeBase.
  const int coins = SudokuReward(owner ? owner->difficulty : 0, prizeBase);
  if (PlayerDataManager* data = PlayerDataManager::Instance) {
    data->UpdateMoneyQuantity(coins);
    // The empty list replaces the finished board. SudokuGame::Continue refuses such a list, since
    // it does not hold 81 cells.
    data->UpdateSudokuCells({});
    data->SavePlayerData();
  } else {
    Log::Error("Sudoku: no player data; the reward of {} coins is lost", coins);
  }
  return coins;
}

}  // namespace crankels
