#pragma once
#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

// On each digit button of the Sudoku scene: the face it shows in picture display and the digit it shows in
// digit display.
class SudokuInputButton : public Component {
  CRANKELS_COMPONENT(SudokuInputButton)
 public:
  Handle<SceneObject> avatar;
  Handle<SceneObject> textNum;

  void ShowNumbers(bool digits) {
    if (SceneObject* face = avatar.get()) face->SetActive(!digits);
    if (SceneObject* text = textNum.get()) text->SetActive(digits);
  }

 private:
  BOOST_DESCRIBE_CLASS(SudokuInputButton, (), (avatar, textNum), (), ())
};

}  // namespace crankels
