#pragma once
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace crankels {

class SudokuBoard;
class SudokuCell;
class SudokuInputButton;

// The Sudoku scene's controller: the selected cell, notes mode and its magnifier, the check, the switch between
// faces and digits (kept in the preference "sudokuClassicMode"), the timer, quitting with a save and the reward.
// Digit input waits for the first selected cell; after the finish no input reaches the board and the reward is
// paid once. Instance is the live controller of the scene, or none.
class SudokuPlayManager : public Component {
  CRANKELS_COMPONENT(SudokuPlayManager)
 public:
  static constexpr const char* classicModeKey = "sudokuClassicMode";
  static constexpr const char* leaveScene = "LevelMenu";
  static inline SudokuPlayManager* Instance = nullptr;

  Handle<Label> timerText;
  Handle<SceneObject> inputButtonsContainer;
  Handle<SceneObject> finishMenu;
  Handle<SceneObject> quitButton;
  Handle<SceneObject> winEffect;
  Handle<SudokuBoard> board;
  Handle<Label> rewardText;
  Handle<Image> notesButtonBG;
  std::string buttonNormalBGMat;
  std::string buttonSelectedBGMat;
  Handle<Button> notesButton;
  Handle<Button> checkButton;
  Handle<SceneObject> magnifierContainer;
  Handle<SceneObject> magnifierNotesContainer;
  Handle<SceneObject> magnifierTextNotesContainer;
  int prizeBase = 0;
  // Index 0 is the empty cell, 1 to 9 the digits.
  std::vector<std::string> avatarPerNumber;
  std::string invisibleSprite;
  Handle<Toggle> turnOnNumbers;

  SudokuCell* lastCell = nullptr;
  bool notesActive = false;
  bool numbersMode = false;
  bool resetCellsColor = false;

  // The interface's handlers.
  void ClickedInputButton(int digit);
  void ToggleNotes();
  void CheckBoard();
  void TurnOnNumbers();
  void Quit();
  void MainMenuButtonClicked();

  void SetLastCell(SudokuCell& cell);
  void FinishGame();
  int GetReward();
  const std::string& Avatar(int digit) const;
  // Shows a sprite on a picture; an empty name (the empty cell, a cleared mark) shows nothing.
  static void SetPicture(Image& image, const std::string& sprite) {
    image.sprite = sprite;
    image.SetEnabled(!sprite.empty());
  }
  // Copies a mark of the selected cell into the magnifier (index 0 to 8).
  void ShowMagnifierMark(int index, bool set);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void SetInputInteractable(bool on);
  void ApplyNumbersMode();
  void Leave();
  Routine ShowFinishMenu();

  std::vector<Selectable*> inputButtons_;
  std::vector<SudokuInputButton*> sudokuInputButtons_;
  std::vector<Image*> magnifierNotes_;
  std::vector<Label*> magnifierTexts_;
  double startTime_ = 0;
  bool finished_ = false;
  BOOST_DESCRIBE_CLASS(SudokuPlayManager, (),
                       (timerText, inputButtonsContainer, finishMenu, quitButton, winEffect, board, rewardText,
                        notesButtonBG, buttonNormalBGMat, buttonSelectedBGMat, notesButton, checkButton,
                        magnifierContainer, magnifierNotesContainer, magnifierTextNotesContainer, prizeBase,
                        avatarPerNumber, invisibleSprite, turnOnNumbers, ClickedInputButton, ToggleNotes, CheckBoard,
                        TurnOnNumbers, Quit, MainMenuButtonClicked),
                       (), ())
};

}  // namespace crankels
