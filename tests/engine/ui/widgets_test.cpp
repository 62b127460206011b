/*
 * Drives a slider, a toggle, a text field, a scroll view and a grid on an 800 by 450 canvas and
 * checks the state they reach. The input tests follow one path: Element places an object, a
 * component is added and set up, and one frame runs before the first touch or key goes in through
 * player_. The grid test needs no input, so it calls the layout pass directly and runs no frame.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch_driver.h"
#include "engine/ui/ui_fixture.h"

namespace crankels {
namespace {

class WidgetsTest : public UiFixture {
 protected:
  WidgetsTest() : UiFixture({800, 450}) {}

  // The label is stretched over its parent, so it must not be a raycast target: otherwise it would
  // lie in the way of a tap meant for the parent.
  Label& AddLabel(SceneObject& parent) {
    SceneObject& object = world_.CreateObject("Text", &parent);
    object.AddComponent<RectTransform>().Stretch();
    auto& label = object.AddComponent<Label>();
    label.raycastTarget = false;
    return label;
  }
};

TEST_F(WidgetsTest, SliderFollowsTheFingerAndRoundsHalvesToEven) {
  SceneObject& object = Element("Volume", {0, 0}, {400, 40});
  auto& slider = object.AddComponent<Slider>();
  slider.minValue = 20;
  slider.maxValue = 64;
  slider.wholeNumbers = true;
  std::vector<float> heard;
  Subscription subscription = slider.changed.Subscribe([&](float value) { heard.push_back(value); });
  player_.Frame();
  // The 400 wide track is centred on the 800 wide canvas, so it starts at x = 200 and the tap
  // lands at 300. A quarter of the range 20 to 64 is 11, which gives 31.
  player_.TapAt({200 + 400 * 0.25f, 225});  // a quarter along the track
  EXPECT_FLOAT_EQ(slider.value, 31);
  // 42.5 tells the rounding rules apart: rounding halves up would give 43.
  slider.SetValue(42.5f);
  EXPECT_FLOAT_EQ(slider.value, 42) << "halves go to the even neighbour";
  slider.SetValue(100);
  EXPECT_FLOAT_EQ(slider.value, 64);
  // Listeners hear the value after rounding and clamping: 42 for 42.5 and 64 for 100.
  EXPECT_EQ(heard, (std::vector<float>{31, 42, 64}));
}

TEST_F(WidgetsTest, ToggleFlipsAndShowsItsCheck) {
  SceneObject& object = Element("Sound", {0, 0}, {60, 60});
  SceneObject& check = Element("Check", {0, 0}, {40, 40}, &object);
  // The check covers the middle of the toggle, where the tap lands, so it must let the touch
  // through.
  check.GetComponent<Image>()->raycastTarget = false;
  auto& toggle = object.AddComponent<Toggle>();
  toggle.graphic = Handle<SceneObject>(&check);
  player_.Frame();
  EXPECT_FALSE(check.activeSelf());
  ASSERT_TRUE(player_.Tap("Canvas/Sound"));
  EXPECT_TRUE(toggle.isOn);
  EXPECT_TRUE(check.activeSelf());
}

TEST_F(WidgetsTest, TextFieldTypesCharactersMasksAndLimits) {
  SceneObject& object = Element("Password", {0, 0}, {300, 60});
  auto& field = object.AddComponent<TextField>();
  Label& label = AddLabel(object);
  field.textComponent = Handle<Label>(&label);
  field.masked = true;
  field.characterLimit = 5;
  player_.Frame();
  ASSERT_TRUE(player_.Tap("Canvas/Password"));
  EXPECT_TRUE(field.focused());
  EXPECT_TRUE(input_.textInputActive) << "the host shows the keyboard";
  // Eight characters are typed and the limit keeps the first five. These take six bytes in UTF-8,
  // because ñ needs two.
  player_.Type("añ<b>xyz");
  EXPECT_EQ(field.text, "añ<b>") << "five characters, not five bytes";
  player_.Press(Key::Backspace);
  EXPECT_EQ(field.text, "añ<b");
  // One bullet stands for each of the four characters left, and the bar follows them while the
  // field has focus.
  EXPECT_EQ(label.text, "\u2022\u2022\u2022\u2022|");
  player_.Press(Key::Enter);
  EXPECT_FALSE(field.focused());
  EXPECT_FALSE(input_.textInputActive);
}

TEST_F(WidgetsTest, ScrollViewDragsGlidesAndStaysInBounds) {
  SceneObject& view = Element("List", {0, 0}, {200, 200});
  view.AddComponent<RectMask>();
  auto& scroll = view.AddComponent<ScrollView>();
  scroll.horizontal = false;
  SceneObject& content = Element("Content", {0, 0}, {200, 0}, &view);
  auto& contentRect = *content.GetComponent<RectTransform>();
  // Anchored along the view's top edge with the pivot at its own top, the content rests at y = 0
  // and its anchored y grows as it scrolls towards the end.
  contentRect.anchorMin = {0, 1};
  contentRect.anchorMax = {1, 1};
  contentRect.pivot = {0.5f, 1};
  auto& rows = content.AddComponent<RowLayout>();
  rows.vertical = true;
  rows.fitContent = true;
  rows.stretchAcross = true;
  int clicks = 0;
  std::vector<Subscription> subscriptions;
  for (int i = 0; i < 10; ++i) {
    SceneObject& item = Element("Item" + std::to_string(i), {0, 0}, {200, 60}, &content);
    subscriptions.push_back(item.AddComponent<Button>().clicked.Subscribe([&] { ++clicks; }));
  }
  scroll.content = Handle<RectTransform>(&contentRect);
  player_.Frame();
  // Ten rows of 60 make 600. The view shows 200 of that, which leaves a scroll range of 400.
  EXPECT_FLOAT_EQ(contentRect.LocalRect().size().y, 600);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f, 1e-4) << "starts at the top";
  ASSERT_TRUE(player_.Tap("Canvas/List/Content/Item0"));
  EXPECT_EQ(clicks, 1);
  // Both ends of the drag lie inside the view, which spans y 125 to 325 on the canvas, and the
  // drag passes over buttons that must not count it as a click.
  player_.DragAt({400, 300}, {400, 200}, 4);  // a fast flick up
  EXPECT_EQ(clicks, 1) << "a drag is no click";
  const float afterDrag = contentRect.anchoredPosition.y;
  EXPECT_GT(afterDrag, 0);
  player_.Frame(20);
  EXPECT_GT(contentRect.anchoredPosition.y, afterDrag) << "it glides on";
  player_.Frame(300);
  EXPECT_LE(contentRect.anchoredPosition.y, 400.0f + 1e-3f) << "and stops at the end";
  EXPECT_FLOAT_EQ(scroll.velocity().y, 0);
  // Position 1 is the top and 0 the end, so 0 maps to the full range of 400.
  scroll.SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(contentRect.anchoredPosition.y, 400);
}

TEST_F(WidgetsTest, GridFillsRowsAndFitsItsContent) {
  SceneObject& grid = Element("Grid", {0, 0}, {0, 100});
  auto& layout = grid.AddComponent<GridLayout>();
  layout.cellSize = {90, 90};
  layout.spacing = {10, 10};
  layout.constraint = GridConstraint::FixedRowCount;
  layout.constraintCount = 1;
  layout.fitContent = true;
  for (int i = 0; i < 10; ++i) Element("Cell" + std::to_string(i), {0, 0}, {10, 10}, &grid);
  ui_.ApplyLayouts();
  // Ten cells of 90 and nine gaps of 10 make 990, replacing the width of 0 the grid was created
  // with.
  EXPECT_FLOAT_EQ(grid.GetComponent<RectTransform>()->LocalRect().size().x, 990);
  const Rect third = world_.Find("Canvas/Grid/Cell2")->GetComponent<RectTransform>()->CanvasRect();
  const Rect first = world_.Find("Canvas/Grid/Cell0")->GetComponent<RectTransform>()->CanvasRect();
  // Two cells and two gaps lie between the left edges: 2 * (90 + 10) = 200.
  EXPECT_FLOAT_EQ(third.min.x - first.min.x, 200);
  EXPECT_EQ(layout.Cells(), glm::ivec2(10, 1));
}

}  // namespace
}  // namespace crankels
