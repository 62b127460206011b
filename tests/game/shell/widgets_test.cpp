/*
 * Tests single interface widgets on a bare canvas built in code, with no content files. Element
 * creates the objects, the test attaches and configures the widget, and Player runs frames of 0.05
 * seconds so that movement can be worked out by hand. Results are read from the Image,
 * RectTransform or transform that the widget writes to. The scroll test calls the pager directly
 * and needs no frames.
 */
#include "game/shell/widgets.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/touch_driver.h"

namespace crankels {
namespace {

class ShellWidgetsTest : public ::testing::Test {
 protected:
  ShellWidgetsTest() : ui_(world_, input_, resources_) {
    canvas_ = &world_.CreateObject("Canvas");
    canvas_->AddComponent<Canvas>();
  }
  // Without a parent the element goes under the canvas. It always gets an Image, which the bar
  // test then uses as its fill.
  SceneObject& Element(const std::string& name, glm::vec2 size, SceneObject* parent = nullptr) {
    SceneObject& object = world_.CreateObject(name, parent ? parent : canvas_);
    object.AddComponent<RectTransform>().sizeDelta = size;
    object.AddComponent<Image>();
    return object;
  }
  // ui_ is built from the three members above it and player_ from world_ and ui_, so this order
  // has to stay. canvas_ is set in the constructor body, once the world exists.
  World world_;
  Input input_;
  FixedUiResources resources_;
  UiSystem ui_;
  Player player_{world_, ui_, 0.05f};
  SceneObject* canvas_;
};

TEST_F(ShellWidgetsTest, FillingBarGlidesWithoutOvershootAndBlinksAtTheThreshold) {
  SceneObject& bar = Element("Bar", {200, 20});
  auto& fill = *bar.GetComponent<Image>();
  fill.type = ImageType::Filled;
  auto& filling = bar.AddComponent<FillingBarUI>();
  filling.fill = Handle<Image>(&fill);
  // Both colours have full alpha, so an alpha below 1 further down can come only from blinking.
  filling.gradient.keys = {{0, {1, 0, 0, 1}}, {1, {0, 1, 0, 1}}};
  filling.SetBarValue(15, 10);
  EXPECT_FLOAT_EQ(fill.fillAmount, 1) << "above max shows a full bar";
  filling.lerp = true;
  filling.lerpSpeed = 2;
  filling.SetLerpValue(0, 10);
  player_.Frame();
  // One frame at speed 2 moves the fill by 2 * 0.05 = 0.1, from 1 to 0.9. The 200 frames after it
  // last 10 seconds, far longer than the way to 0, and would expose an overshoot.
  EXPECT_NEAR(fill.fillAmount, 1 - 2 * 0.05f, 1e-5);
  player_.Frame(200);
  EXPECT_GE(fill.fillAmount, 0);

  struct Case {
    float fill;
    bool blinks;
  };
  // The threshold itself counts as low: 0.25 blinks and 0.26 does not. 0.25 is exact in binary, so
  // the comparison at the limit is reliable.
  for (const Case& c : {Case{0.25f, true}, Case{0.26f, false}}) {
    filling.lerp = false;
    filling.blink = true;
    filling.blinkThreshold = 0.25f;
    filling.SetBarValue(c.fill, 1);
    player_.Frame(3);
    EXPECT_EQ(fill.color.a < 1.0f, c.blinks) << "fill " << c.fill;
  }
}

TEST_F(ShellWidgetsTest, ScrollControlPagesAndWrapsAround) {
  ScrollControl control = {};
  // Pages start every 400 units, but the last is held at 1000 - 400 = 600 so that the view does
  // not run past the content.
  control.ComputePages(1000, 400, 100);
  EXPECT_FLOAT_EQ(control.pageSize, 400);
  EXPECT_EQ(control.pages, (std::vector<float>{0, 400, 600}));
  SceneObject& view = Element("View", {400, 100});
  auto& scroll = view.AddComponent<ScrollView>();
  SceneObject& content = Element("Content", {1000, 100}, &view);
  scroll.content = Handle<RectTransform>(content.GetComponent<RectTransform>());
  auto& pager = view.AddComponent<ScrollControl>();
  pager.scrollRect = Handle<ScrollView>(&scroll);
  pager.ComputePages(1000, 400, 100);
  // A reference, so each check reads the live position. The content moves against the page offset:
  // page 400 puts it at -400.
  auto& x = content.GetComponent<RectTransform>()->anchoredPosition.x;
  const float expected[] = {-400, -600, 0};
  for (float step : expected) {
    pager.RightButtonClicked();
    EXPECT_FLOAT_EQ(x, step);
  }
  pager.LeftButtonClicked();
  EXPECT_FLOAT_EQ(x, -600) << "left from page 0 goes to the last page";
}

TEST_F(ShellWidgetsTest, PerimeterMoverStartsAtBottomLeftForAStartCornerOutOfRange) {
  SceneObject& frame = Element("Frame", {200, 100});
  SceneObject& dot = Element("Dot", {10, 10});
  auto& mover = frame.AddComponent<RectanglePerimeterMovement>();
  mover.startCorner = 7;
  // With no speed the frame only places the target, so its centre can be compared with the corner
  // exactly.
  mover.speed = 0;
  mover.target = Handle<RectTransform>(dot.GetComponent<RectTransform>());
  player_.Frame();
  EXPECT_EQ(mover.currentSegment, 0);
  const Rect rect = dot.GetComponent<RectTransform>()->CanvasRect();
  EXPECT_EQ(rect.center(), frame.GetComponent<RectTransform>()->CanvasCorners()[0]);
}

TEST_F(ShellWidgetsTest, ButtonSwellsOnHoverAndSnapsBackWhenDisabled) {
  SceneObject& object = Element("Play", {120, 60});
  auto& button = object.AddComponent<Button>();
  object.AddComponent<SimpleButtonAnimation>();
  object.AddComponent<ButtonAnimationHelper>();
  std::string played;
  // The hook is static and the lambda refers to a local string, so it has to be cleared before the
  // test returns.
  SimpleButtonAnimation::playLibraryClip = [&](const std::string& key) { played = key; };
  object.GetComponent<SimpleButtonAnimation>()->onClick = "click";
  player_.Frame();
  const glm::vec2 center = *ui_.ScreenCenter(object);
  // The pointer stays down for ten frames, half a second, which is enough to reach the full hover
  // scale.
  input_.Push({1, PointerInput::Kind::Down, center});
  player_.Frame(10);
  EXPECT_FLOAT_EQ(object.transform().scale.x, SimpleButtonAnimation::hoverScale);
  button.SetInteractable(false);
  player_.Frame();
  EXPECT_FLOAT_EQ(object.transform().scale.x, 1) << "snaps back at once";
  button.SetInteractable(true);
  player_.Frame();
  // Uses the same pointer id as the press. The click still counts although the button was disabled
  // for a frame in between.
  input_.Push({1, PointerInput::Kind::Up, center});
  player_.Frame();
  EXPECT_EQ(played, "click");
  SimpleButtonAnimation::playLibraryClip = nullptr;
}

}  // namespace
}  // namespace crankels
