/*
 * Sends touches through the interface system and checks which events elements hear, then checks
 * canvas fitting, the draw list and label text. The touch tests place elements through the
 * fixture, run a frame, and either let the player tap and drag by path or position, or push raw
 * pointer input and step the frames themselves. Positions given to elements are in canvas units
 * from the parent's middle, while pointer positions are in screen pixels, so distances must be
 * converted before they are compared.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/touch_driver.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_system.h"

namespace crankels {
namespace {

// Records the pointer events it hears, in order.
class Listener : public Component, public PointerHandler {
  CRANKELS_COMPONENT(Listener)
 public:
  explicit Listener(std::vector<std::string>& log, bool drags = false) : log_(log), drags_(drags) {}
  std::uint32_t pointerEvents() const override {
    // Drag events are asked for only on request, so the tap tests use a listener that takes none.
    return kPointerEnter | kPointerExit | kPointerDown | kPointerUp | kPointerClick |
           (drags_ ? kBeginDrag | kDrag | kEndDrag : 0u);
  }
  void OnPointerEnter(const PointerEvent&) override { log_.push_back("enter"); }
  void OnPointerExit(const PointerEvent&) override { log_.push_back("exit"); }
  void OnPointerDown(const PointerEvent&) override { log_.push_back("down"); }
  void OnPointerUp(const PointerEvent&) override { log_.push_back("up"); }
  void OnPointerClick(const PointerEvent&) override { log_.push_back("click"); }
  void OnBeginDrag(const PointerEvent&) override { log_.push_back("begin"); }
  void OnDrag(const PointerEvent&) override {
    // Folds a run of drag events into one entry, so the log does not depend on how many moves a
    // drag is split into. A begin entry comes first, so the log is not empty here.
    if (log_.back() != "drag") log_.push_back("drag");
  }
  void OnEndDrag(const PointerEvent&) override { log_.push_back("end"); }

 private:
  std::vector<std::string>& log_;
  bool drags_;
};

class UiTest : public UiFixture {
 protected:
  // At this size the canvas measures 800 by 450 units, which makes one unit two pixels.
  UiTest() : UiFixture({1600, 900}) {}
};

TEST_F(UiTest, TapOrdersEventsAndClicksOnce) {
  std::vector<std::string> log;
  Element("Play", {0, 0}, {120, 60}).AddComponent<Listener>(log);
  player_.Frame();
  ASSERT_TRUE(player_.Tap("Canvas/Play")) << player_.error();
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

TEST_F(UiTest, ButtonRunsContentOperationsAndListenersAndRefusesWhenNotInteractable) {
  SceneObject& object = Element("Play", {0, 0}, {120, 60});
  auto& button = object.AddComponent<Button>();
  int clicks = 0;
  Subscription subscription = button.clicked.Subscribe([&] { ++clicks; });
  player_.Frame();
  ASSERT_TRUE(player_.Tap("Canvas/Play"));
  EXPECT_EQ(clicks, 1);
  button.SetInteractable(false);
  player_.Frame();
  EXPECT_LT(object.GetComponent<Image>()->stateTint.a, 1.0f) << "a disabled button looks disabled";
  // The result is ignored; the unchanged click count is what shows the refusal.
  player_.Tap("Canvas/Play");
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, CoveredOrHiddenOrOffscreenButtonCannotBeTapped) {
  std::vector<std::string> log;
  Element("Behind", {0, 0}, {120, 60}).AddComponent<Listener>(log);
  // Made after Behind, so it lies on top, and its plain image blocks touches although it has no
  // listener.
  Element("Glass", {0, 0}, {400, 400});
  // With its middle 2000 units from the centre of a canvas 800 wide, it lies wholly off the
  // screen.
  Element("Far", {2000, 0}, {120, 60});
  player_.Frame();
  EXPECT_FALSE(player_.Tap("Canvas/Behind"));
  EXPECT_NE(player_.error().find("covered"), std::string::npos);
  EXPECT_FALSE(player_.Tap("Canvas/Far"));
  EXPECT_TRUE(log.empty());
  // A group that lets touches through uncovers it.
  world_.Find("Canvas/Glass")->AddComponent<CanvasGroup>().blocksRaycasts = false;
  EXPECT_TRUE(player_.Tap("Canvas/Behind"));
}

TEST_F(UiTest, DragStartsPastTheThresholdAndACancelledTouchEndsIt) {
  std::vector<std::string> log;
  Element("Card", {0, 0}, {120, 120}).AddComponent<Listener>(log, true);
  player_.Frame();
  const glm::vec2 center = *ui_.ScreenCenter(*world_.Find("Canvas/Card"));
  // The card reaches 60 units, or 120 pixels, from its centre, so a drag of 300 pixels ends well
  // outside it. That is why exit falls between two drag entries.
  player_.DragAt(center, center + glm::vec2(300, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "begin", "drag", "exit", "drag", "up", "end"}))
      << "the drag goes on after the finger leaves the card";
  log.clear();
  input_.Push({9, PointerInput::Kind::Down, center});
  player_.Frame();
  // Far enough to start a drag but still within the card's 120 pixels, so exit comes only after
  // the touch is cancelled.
  input_.Push({9, PointerInput::Kind::Move, center + glm::vec2(50, 0)});
  player_.Frame();
  input_.Push({9, PointerInput::Kind::Cancel, center + glm::vec2(50, 0)});
  player_.Frame();
  // A cancelled touch still gets up and end, so a handler can tidy up, but no click.
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "begin", "drag", "up", "end", "exit"}));
}

TEST_F(UiTest, PressAndReleaseNeverFallInOneFrame) {
  std::vector<std::string> log;
  SceneObject& play = Element("Play", {0, 0}, {120, 60});
  play.AddComponent<Listener>(log);
  player_.Frame();
  const glm::vec2 center = *ui_.ScreenCenter(play);
  input_.Push({3, PointerInput::Kind::Down, center});
  input_.Push({3, PointerInput::Kind::Up, center});
  player_.Frame();
  // Both inputs were queued before this frame, yet the release is held over to the next one, which
  // adds up, click and exit to make five entries.
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "down"}));
  player_.Frame();
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(UiTest, CanvasFitsTheSafeAreaAndKeepsTheReferenceSize) {
  struct Case {
    glm::vec2 screen;
    glm::vec2 canvas;
  };
  // The scale is the smaller of width / 800 and height / 450, so the canvas never falls below 800
  // by 450. For 1200 by 900 that is min(1.5, 2) = 1.5, giving 800 by 600; for 2100 by 900 it is 2,
  // giving 1050 by 450.
  const Case cases[] = {{{1600, 900}, {800, 450}}, {{1200, 900}, {800, 600}}, {{2100, 900}, {1050, 450}}};
  for (const Case& c : cases) {
    input_.screenSize = c.screen;
    ui_.FitCanvases();
    EXPECT_EQ(canvas_->GetComponent<Canvas>()->size(), c.canvas);
  }
  input_.screenSize = {1600, 900};
  input_.safeInsets = {100, 0, 100, 0};
  ui_.FitCanvases();
  const Canvas* canvas = canvas_->GetComponent<Canvas>();
  // Canvas y grows upwards and screen y downwards, so the canvas origin lands at the screen's full
  // height of 900.
  EXPECT_EQ(canvas->CanvasToScreen({0, 0}), glm::vec2(100, 900)) << "the bottom left of the safe area";
}

TEST_F(UiTest, SlicedImageKeepsItsCornersAndMaskClips) {
  SceneObject& panel = Element("Panel", {0, 0}, {300, 200});
  panel.GetComponent<Image>()->sprite = "ui/panel";
  panel.GetComponent<Image>()->type = ImageType::Sliced;
  panel.AddComponent<RectMask>();
  // The panel ends 150 units right of its middle and this child starts at 350, so all of it lies
  // beyond the mask.
  Element("Inside", {400, 0}, {100, 100}, &panel);
  ui_.Build();
  const auto& quads = ui_.drawList().quads;
  // Nine pieces for the sliced panel and one for the child, which is the last. Clipping keeps the
  // child's quad in the list and only narrows its clip rectangle.
  ASSERT_EQ(quads.size(), 10u);
  // Corner pieces are border-sized in canvas units, scaled by the canvas (2 pixels a unit here).
  EXPECT_FLOAT_EQ(quads[0].corners[2].x - quads[0].corners[0].x, 32.0f);
  EXPECT_LT(quads[9].clip.z, quads[9].corners[2].x) << "the child beyond the panel is clipped";
}

TEST_F(UiTest, LabelWrapsShrinksAndEscapesPlayerText) {
  SceneObject& object = world_.CreateObject("Text", canvas_);
  auto& rect = object.AddComponent<RectTransform>();
  rect.sizeDelta = {100, 40};
  auto& label = object.AddComponent<Label>();
  label.fontSize = 20;  // 12 units a character
  label.text = "one two three";
  // The whole text is 13 * 12 = 156 units wide, over the 100 available; "one two" takes 84 and
  // "three" goes below.
  EXPECT_EQ(label.Layout(resources_).lines, 2);
  EXPECT_TRUE(label.Layout(resources_).overflows) << "two lines of 24 do not fit 40";
  label.autoSize = true;
  // Two lines fit a height of 40 once the size is at most about 16.6, so the limit of 14 leaves
  // room to shrink. One line would need a size below 13.
  label.minFontSize = 14;
  const TextLayoutResult shrunk = label.Layout(resources_);
  EXPECT_FALSE(shrunk.overflows);
  EXPECT_LT(shrunk.size, 20.0f);
  label.SetPlainText("<color=#ff0000>x</color>");
  EXPECT_EQ(LayoutLabel(label.text, LabelStyle{}, {1000, 100}, resources_).glyphs.size(), 24u)
      << "markup typed by a player shows as typed";
  // Assigned directly, the same text is read as markup, so only the x remains as a glyph.
  label.text = "<color=#ff0000>x</color>";
  const TextLayoutResult styled = LayoutLabel(label.text, LabelStyle{}, {1000, 100}, resources_);
  ASSERT_EQ(styled.glyphs.size(), 1u);
  EXPECT_EQ(styled.glyphs[0].color, glm::vec4(1, 0, 0, 1));
  // The byte ff cannot occur in UTF-8 and becomes one replacement character; decoding then goes on
  // with the valid pair after it.
  EXPECT_EQ(DecodeUtf8("a\xff\xc3\xb1"), std::u32string(U"a\uFFFD\u00f1"));
}

}  // namespace
}  // namespace crankels
