#pragma once
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/color.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/data/sudoku_cell_data.h"

namespace crankels {

class SudokuBoard;

// One of the 81 cells of the Sudoku scene. It shows its value, as a face or as a digit, or its grid of pencil
// marks, and colours itself for selection, notes and a failed check. Its record (cellData) always equals the
// board's game for its row and column: every change goes through the board, which refuses to touch a given.
// A given's button is disabled, so a given is never selected, marked or recoloured.
class SudokuCell : public Component {
  CRANKELS_COMPONENT(SudokuCell)
 public:
  Handle<Label> cellText;
  Handle<Image> cell;
  Handle<Image> background;
  Color selectedBGColor;
  Color notesBGColor;
  Color selectedColor;
  Color wrongColor;
  Color textSelectedColor;
  Color textWrongColor;
  Color textDefaultColor;
  Color textAlternativeColor;
  Handle<SceneObject> notesContainer;
  Handle<SceneObject> notesTextContainer;
  Handle<SceneObject> notesExistIndicator;

  SudokuBoard* board = nullptr;
  Color normalColor;
  std::vector<Image*> notes;
  std::vector<Label*> notesTexts;
  SudokuCellData cellData;

  // Bound to the cell's button.
  void ButtonClicked();

  // A cell of a new game; a digit makes it a given.
  void SetValues(int row, int column, int value, SudokuBoard& owner);
  // A cell of a continued game, from the board's record for it.
  void SetValues(SudokuBoard& owner, const SudokuCellData& record);
  void ActivateNumbersMode(bool digits);
  // Shows the mark grid (true) or the value, in the current display.
  void ToggleNotes(bool show);
  void Select();
  void Deselect();
  void DeselectOnCheck();
  void ToggleColor(bool right);
  void ToggleNumbersMode();
  // A digit press: a pencil mark in notes mode, else the value.
  void UpdateValue(int digit, bool notesMode);

  bool HasMarks() const;
  bool ShowsMarks() const;
  Button* button() const { return object().GetComponent<Button>(); }

 protected:
  void OnCreate() override;

 private:
  void Prepare();
  void ShowValue();
  void ShowMark(int index);
  bool NumbersMode() const;

  bool prepared_ = false;
  BOOST_DESCRIBE_CLASS(SudokuCell, (),
                       (cellText, cell, background, selectedBGColor, notesBGColor, selectedColor, wrongColor,
                        textSelectedColor, textWrongColor, textDefaultColor, textAlternativeColor, notesContainer,
                        notesTextContainer, notesExistIndicator, ButtonClicked),
                       (), ())
};

}  // namespace crankels
