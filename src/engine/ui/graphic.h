#pragma once
#include <string>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/label_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_target.h"

namespace crankels {

class Canvas;

// Something drawn on a canvas. It adds its quads to the frame's draw list in canvas units; touches hit the
// topmost graphic with raycastTarget set.
class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;
  // Set by the control that owns this graphic (pressed, disabled); multiplies color.
  glm::vec4 stateTint{1.0f};

  glm::vec4 DrawColor(float alpha) const {
    glm::vec4 tint = color.vec() * stateTint;
    tint.a *= alpha;
    return tint;
  }

  RectTransform* rect() const { return GetComponent<RectTransform>(); }
  // Adds this graphic's quads in canvas units; the interface system maps them to the screen.
  virtual void Build(std::vector<UiQuad>& out, const UiResources& resources, float alpha) const = 0;

 private:
  BOOST_DESCRIBE_CLASS(Graphic, (), (color, raycastTarget), (), ())
};

enum class ImageType { Simple, Sliced, Filled };
// Radial360 fills a disc (the ellipse in the rectangle) clockwise from the top, in the image's colour only.
enum class FillMethod { Horizontal, Vertical, Radial360 };
BOOST_DESCRIBE_ENUM(ImageType, Simple, Sliced, Filled)
BOOST_DESCRIBE_ENUM(FillMethod, Horizontal, Vertical, Radial360)

// A sprite in a rectangle: stretched, sliced on its nine-slice border, or filled up to fillAmount from one side.
// With no sprite it is a plain colour.
class Image : public Graphic {
  CRANKELS_COMPONENT(Image)
 public:
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // 0: from the left or bottom, 1: from the right or top
  float fillAmount = 1;
  bool preserveAspect = false;
  float borderScale = 1;  // scales the sprite's border, which is otherwise as drawn
  // Takes the size the sprite was drawn at, and with placeAsDrawn also its place in its drawing (anchored at the
  // bottom centre of the parent): a backdrop's layers line up as their artist drew them.
  bool nativeSize = false;
  bool placeAsDrawn = false;

  // Applies nativeSize and placeAsDrawn; the interface system calls it before laying out.
  void FitToSprite(const UiResources& resources);

  void SetFillAmount(float amount);
  void Build(std::vector<UiQuad>& out, const UiResources& resources, float alpha) const override;

 private:
  BOOST_DESCRIBE_CLASS(Image, (Graphic),
                       (sprite, type, fillMethod, fillOrigin, fillAmount, preserveAspect, borderScale, nativeSize,
                        placeAsDrawn),
                       (), ())
};

BOOST_DESCRIBE_ENUM(Alignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)

// A text in a rectangle, in the interface font: wraps, shrinks to fit when asked, outlined when it stands over a
// picture. Rich text reads <color=#rrggbb> and <size=N>; text from players goes in through SetPlainText, which
// shows it exactly as typed.
class Label : public Graphic, public TextTarget {
  CRANKELS_COMPONENT(Label)
 public:
  std::string text;
  float fontSize = 24;
  float minFontSize = 14;
  bool autoSize = false;
  bool wrap = true;
  bool richText = true;
  Alignment align = Alignment::Center;
  float lineSpacing = 1;
  Color outlineColor{0.184f, 0.122f, 0.227f, 1.0f};
  float outlineWidth = 0;  // canvas units

  void SetText(std::string value) override { text = std::move(value); }
  std::string_view GetText() const override { return text; }
  void SetPlainText(std::string_view value) { text = richText ? EscapeRichText(value) : std::string(value); }
  // The layout of the current text in the current rectangle. It is kept, and made again only when the text, its
  // style, the rectangle's size or the font's measures change.
  const TextLayoutResult& Layout(const UiResources& resources) const;
  void Build(std::vector<UiQuad>& out, const UiResources& resources, float alpha) const override;

 private:
  LabelStyle Style() const;
  // What the kept layout was made of.
  struct LaidOut {
    std::string text;
    LabelStyle style;
    glm::vec2 box{-1.0f};
    const UiResources* resources = nullptr;
    const void* measures = nullptr;
    TextLayoutResult result;
  };
  mutable LaidOut laidOut_;
  BOOST_DESCRIBE_CLASS(Label, (Graphic),
                       (text, fontSize, minFontSize, autoSize, wrap, richText, align, lineSpacing, outlineColor,
                        outlineWidth),
                       (), ())
};

}  // namespace crankels
