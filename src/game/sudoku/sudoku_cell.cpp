/*
 * Draws one Sudoku cell in two parallel displays, pictures and digits, by switching scene objects
 * on and off and recolouring them. A press registers the cell with the play manager and selects
 * it; a digit then arrives through UpdateValue, goes to the board, and the accepted record is
 * copied back and redrawn. Value and mark content is written to both displays, while the manager's
 * numbersMode decides which one is visible. Both SetValues overloads prepare the cell first,
 * because they may run before its creation callback.
 */
#include "game/sudoku/sudoku_cell.h"

#include <algorithm>
#include <string>

#include "engine/scene/scene_object.h"
#include "game/sudoku/sudoku_board.h"
#include "game/sudoku/sudoku_play_manager.h"

namespace crankels {
namespace {

// Zero and negative values give one space, so an empty cell shows no digit.
std::string DigitText(int value) { return value > 0 ? std::to_string(value) : std::string(" "); }

}  // namespace

void SudokuCell::OnCreate() { Prepare(); }

// Runs before the first use whichever comes first, the cell's creation or the board setting its values.
void SudokuCell::Prepare() {
  // A second run would append the same children to the mark lists again and wipe the record that
  // SetValues had stored.
  if (prepared_) return;
  prepared_ = true;
  // Taken before any selection repaints the background; the deselecting methods return to this
  // colour.
  if (Image* image = background.get()) normalColor = image->color;
  const SudokuPlayManager* manager = SudokuPlayManager::Instance;
  if (SceneObject* container = notesContainer.get()) {
    // Child order matters: the child at index i stands for digit i + 1. Children without an Image
    // are skipped and take no index.
    for (const auto& child : container->children())
      if (auto* image = child->GetComponent<Image>()) notes.push_back(image);
    container->SetActive(false);
  }
  if (SceneObject* container = notesTextContainer.get()) {
    for (const auto& child : container->children())
      if (auto* label = child->GetComponent<Label>()) notesTexts.push_back(label);
    container->SetActive(false);
  }
  if (SceneObject* indicator = notesExistIndicator.get()) indicator->SetActive(false);
  for (Label* label : notesTexts) label->SetText("");
  for (Image* image : notes) SudokuPlayManager::SetPicture(*image, manager ? manager->invisibleSprite : std::string());
  cellData = SudokuCellData();
}

// With no play manager the cell falls back to the picture display.
bool SudokuCell::NumbersMode() const { return SudokuPlayManager::Instance && SudokuPlayManager::Instance->numbersMode; }

bool SudokuCell::HasMarks() const {
  return std::any_of(cellData.noteNumbers.begin(), cellData.noteNumbers.end(), [](bool mark) { return mark; });
}

// Looks only at the container of the current display, so the answer follows numbersMode as well as
// the cell's own state.
bool SudokuCell::ShowsMarks() const {
  const SceneObject* container = NumbersMode() ? notesTextContainer.get() : notesContainer.get();
  return container && container->activeSelf();
}

// Fills label and picture alike, whichever is visible, so a later display switch needs no redraw.
// The picture index is clamped so that it never goes below 0.
void SudokuCell::ShowValue() {
  if (Label* label = cellText.get()) label->SetText(DigitText(cellData.value));
  if (Image* image = cell.get(); image && SudokuPlayManager::Instance)
    SudokuPlayManager::SetPicture(*image, SudokuPlayManager::Instance->Avatar(std::max(cellData.value, 0)));
}

// The index counts from zero: index 4 shows the text "5" and the picture Avatar(5). Both size
// checks let a template hold fewer mark objects than there are digits.
void SudokuCell::ShowMark(int index) {
  const bool set = cellData.noteNumbers[static_cast<std::size_t>(index)];
  const SudokuPlayManager* manager = SudokuPlayManager::Instance;
  if (index < static_cast<int>(notesTexts.size()))
    notesTexts[static_cast<std::size_t>(index)]->SetText(set ? std::to_string(index + 1) : "");
  if (index < static_cast<int>(notes.size()) && manager)
    SudokuPlayManager::SetPicture(*notes[static_cast<std::size_t>(index)],
                                  set ? manager->Avatar(index + 1) : manager->invisibleSprite);
}

void SudokuCell::SetValues(int row, int column, int value, SudokuBoard& owner) {
  Prepare();
  board = &owner;
  cellData.row = row;
  cellData.col = column;
  cellData.value = value;
  ShowValue();
  // An empty cell takes the player's colours now, ready for a later entry. A given keeps its
  // template colours, and its original flag makes ToggleColor skip it.
  if (value == 0) {
    if (Image* image = cell.get()) image->color = selectedColor;
    if (Label* label = cellText.get()) label->color = textSelectedColor;
  } else {
    if (Button* own = button()) own->SetInteractable(false);
    cellData.original = true;
  }
}

void SudokuCell::SetValues(SudokuBoard& owner, const SudokuCellData& record) {
  Prepare();
  board = &owner;
  cellData.Copy(record);
  for (int i = 0; i < SudokuCellData::marks; ++i) ShowMark(i);
  if (SceneObject* indicator = notesExistIndicator.get()) indicator->SetActive(HasMarks());
  ShowValue();
  // An empty cell with marks was showing them when the game was left.
  if (cellData.value == 0 && HasMarks()) {
    ToggleNotes(true);
    // ToggleNotes has just painted the cell as if selected, so the resting colours are put back.
    if (Image* image = background.get()) image->color = normalColor;
    for (Label* label : notesTexts) label->color = textDefaultColor;
  }
  if (cellData.original) {
    if (Button* own = button()) own->SetInteractable(false);
  } else {
    if (Label* label = cellText.get()) label->color = textSelectedColor;
    if (Image* image = cell.get()) image->color = selectedColor;
  }
}

// Switches only the value's two objects, exactly one of them on; the mark containers are left
// alone.
void SudokuCell::ActivateNumbersMode(bool digits) {
  if (Label* label = cellText.get()) label->object().SetActive(digits);
  if (Image* image = cell.get()) image->object().SetActive(!digits);
}

// Besides swapping marks and value, this paints the selected look and turns the indicator off.
// Callers that want the resting look, or the indicator on, must set those afterwards.
void SudokuCell::ToggleNotes(bool show) {
  const bool digits = NumbersMode();
  if (SceneObject* marks = digits ? notesTextContainer.get() : notesContainer.get()) marks->SetActive(show);
  if (!show) {
    if (digits) {
      if (Label* label = cellText.get()) label->object().SetActive(true);
    } else if (Image* image = cell.get()) {
      image->object().SetActive(true);
    }
  } else {
    // The value gives way to the marks it would cover.
    if (Label* label = cellText.get()) label->object().SetActive(false);
    if (Image* image = cell.get()) image->object().SetActive(false);
  }
  if (Image* image = background.get()) image->color = show ? notesBGColor : selectedBGColor;
  if (SceneObject* indicator = notesExistIndicator.get()) indicator->SetActive(false);
  if (show)
    for (Label* label : notesTexts) label->color = textAlternativeColor;
}

void SudokuCell::ButtonClicked() {
  SudokuPlayManager* manager = SudokuPlayManager::Instance;
  // Once the board is finished, a press no longer changes the selection.
  if (!manager || !board || board->finished()) return;
  manager->SetLastCell(*this);
  Select();
}

// In notes mode the mark grid opens even over a filled cell and hides its value until the cell is
// deselected.
void SudokuCell::Select() {
  const bool notesMode = SudokuPlayManager::Instance && SudokuPlayManager::Instance->notesActive;
  ToggleNotes(notesMode);
  if (Image* image = background.get()) image->color = notesMode ? notesBGColor : selectedBGColor;
}

// Chooses what an unselected cell keeps showing. Outside notes mode, an empty cell with marks
// shows them, and a filled one with marks gets the indicator. In notes mode, only an empty cell
// with marks keeps its grid open: a cell holding 5 with marks 1 and 2 goes back to showing 5 with
// the indicator on.
void SudokuCell::Deselect() {
  const bool notesMode = SudokuPlayManager::Instance && SudokuPlayManager::Instance->notesActive;
  const bool emptyWithMarks = cellData.value == 0 && HasMarks();
  if (!notesMode) {
    if (emptyWithMarks) {
      ToggleNotes(true);
    } else if (HasMarks()) {
      if (SceneObject* indicator = notesExistIndicator.get()) indicator->SetActive(true);
    }
  } else if (!HasMarks() || cellData.value != 0) {
    ToggleNotes(false);
    if (SceneObject* indicator = notesExistIndicator.get()) indicator->SetActive(HasMarks());
  }
  // Comes last because ToggleNotes may have applied the selected colours above.
  if (Image* image = background.get()) image->color = normalColor;
  for (Label* label : notesTexts) label->color = textDefaultColor;
}

// Unlike Deselect, this goes by the value alone and ignores notes mode: a filled cell shows its
// value, an empty one its mark grid, even if that grid is blank.
void SudokuCell::DeselectOnCheck() {
  if (cellData.value != 0) {
    ToggleNotes(false);
    if (SceneObject* indicator = notesExistIndicator.get()) indicator->SetActive(HasMarks());
  } else {
    ToggleNotes(true);
  }
  if (Image* image = background.get()) image->color = normalColor;
  for (Label* label : notesTexts) label->color = textDefaultColor;
}

void SudokuCell::ToggleColor(bool right) {
  if (cellData.original) return;
  if (Label* label = cellText.get()) label->color = right ? textSelectedColor : textWrongColor;
  if (Image* image = cell.get()) image->color = right ? selectedColor : wrongColor;
}

// Expects numbersMode to hold the new setting already, since it moves the cell to whatever that
// now says.
void SudokuCell::ToggleNumbersMode() {
  // Whichever representation shows, marks or value, swaps to the other display.
  const bool digits = NumbersMode();
  SceneObject* pictures = notesContainer.get();
  SceneObject* texts = notesTextContainer.get();
  // Both containers are checked because open marks are still in the display being left.
  const bool marksShowing = (pictures && pictures->activeSelf()) || (texts && texts->activeSelf());
  if (pictures) pictures->SetActive(marksShowing && !digits);
  if (texts) texts->SetActive(marksShowing && digits);
  if (marksShowing) {
    if (Label* label = cellText.get()) label->object().SetActive(false);
    if (Image* image = cell.get()) image->object().SetActive(false);
  } else {
    ActivateNumbersMode(digits);
  }
}

void SudokuCell::UpdateValue(int digit, bool notesMode) {
  if (!board) return;
  const int row = cellData.row;
  const int column = cellData.col;
  if (notesMode) {
    // A refused change returns here with record and display untouched.
    if (!board->UpdateMark(row, column, digit)) return;
    cellData = board->game().cell(row, column);
    SudokuPlayManager* manager = SudokuPlayManager::Instance;
    for (int i = 0; i < SudokuCellData::marks; ++i) {
      // Digit 4 redraws only index 3, while digit 0 redraws every mark. The manager's magnifier is
      // told of the same marks.
      if (digit != 0 && i != digit - 1) continue;
      ShowMark(i);
      if (manager) manager->ShowMagnifierMark(i, cellData.noteNumbers[static_cast<std::size_t>(i)]);
    }
    return;
  }
  if (!board->UpdatePuzzle(row, column, digit)) return;
  // The whole record is copied, not just the digit, so anything else the game changed in it comes
  // along.
  cellData = board->game().cell(row, column);
  ShowValue();
  // Clearing a cell cannot complete the board, so only a real digit triggers the check.
  if (digit != 0) board->CheckComplete();
}

}  // namespace crankels
