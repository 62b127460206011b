#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace crankels {

// One line of the credits roll, made from the template of its kind. Go starts it invisible, fades it in, moves it
// up at the roll's speed, asks for the next line once it has risen by its own height, fades it out as its top
// nears the roll's top and then removes it. Each kind shows its texts in its own way (SetVisual) and fades its own
// graphics.
class CreditLineInstance : public Component {
 public:
  float speed = 0;
  float fadeTime = 0;
  glm::vec2 pos{0.0f};
  bool nextLine = false;

  virtual void SetVisual(const std::string& data, const std::string& data2, const std::string& data3,
                         const std::string& data4) = 0;
  virtual void FadeIn(float time);
  virtual void FadeOut(float time);
  void FadeIn() { FadeIn(fadeTime); }
  void FadeOut() { FadeOut(fadeTime); }

  void Go(const std::string& data, const std::string& data2, const std::string& data3, const std::string& data4,
          int height, float speed, float fadeTime);
  // Counts the line off the roll and removes it.
  void DestroyLine();

  RectTransform* rect() const { return GetComponent<RectTransform>(); }
  // The alpha its graphics are faded to now.
  float alpha() const { return alpha_; }

 protected:
  void OnFrame() override;
  // The graphics the fades change.
  virtual std::vector<Graphic*> Faded() const = 0;

 private:
  void SetAlpha(float alpha);
  Routine After(float seconds, void (CreditLineInstance::*step)());
  void FadeInNow() { FadeIn(); }
  void FadeOutNow() { FadeOut(); }

  float alpha_ = 1;
  float fadeFrom_ = 1, fadeTo_ = 1, fadeLength_ = 0, fadeElapsed_ = 0;
  bool fading_ = false;
  bool gone_ = false;
};

// A line of one text; its kinds differ in what they write there.
class CreditLineText : public CreditLineInstance {
 public:
  Handle<Label> text;

 protected:
  std::vector<Graphic*> Faded() const override { return {text.get()}; }

 private:
  BOOST_DESCRIBE_CLASS(CreditLineText, (), (text), (), ())
};

// A title or subtitle: the translation of data2, or data itself when that gives nothing.
class CreditLineInstanceTitle : public CreditLineText {
  CRANKELS_COMPONENT(CreditLineInstanceTitle)
 public:
  void SetVisual(const std::string& data, const std::string& data2, const std::string& data3,
                 const std::string& data4) override;

 private:
  BOOST_DESCRIBE_CLASS(CreditLineInstanceTitle, (CreditLineText), (), (), ())
};

// One text as written.
class CreditLineInstanceSingleColumn : public CreditLineText {
  CRANKELS_COMPONENT(CreditLineInstanceSingleColumn)
 public:
  void SetVisual(const std::string& data, const std::string& data2, const std::string& data3,
                 const std::string& data4) override;

 private:
  BOOST_DESCRIBE_CLASS(CreditLineInstanceSingleColumn, (CreditLineText), (), (), ())
};

// Two texts side by side: each the translation of its key (data3, data4) when one is given, else written as is.
// Two columns, the two-column header and the double header differ only in their templates' look.
class CreditLineInstanceTwoColumns : public CreditLineInstance {
  CRANKELS_COMPONENT(CreditLineInstanceTwoColumns)
 public:
  Handle<Label> left;
  Handle<Label> right;
  void SetVisual(const std::string& data, const std::string& data2, const std::string& data3,
                 const std::string& data4) override;

 protected:
  std::vector<Graphic*> Faded() const override { return {left.get(), right.get()}; }

 private:
  BOOST_DESCRIBE_CLASS(CreditLineInstanceTwoColumns, (), (left, right), (), ())
};

// A picture by its sprite name; one that is not found leaves the template's picture.
class CreditLineInstanceImage : public CreditLineInstance {
  CRANKELS_COMPONENT(CreditLineInstanceImage)
 public:
  Handle<Image> image;
  void SetVisual(const std::string& data, const std::string& data2, const std::string& data3,
                 const std::string& data4) override;

 protected:
  std::vector<Graphic*> Faded() const override { return {image.get()}; }

 private:
  BOOST_DESCRIBE_CLASS(CreditLineInstanceImage, (), (image), (), ())
};

// Two pictures: when the line holds exactly two images (its own and its children's), data and data2 go to them.
class CreditLineInstanceTwoImages : public CreditLineInstance {
  CRANKELS_COMPONENT(CreditLineInstanceTwoImages)
 public:
  void SetVisual(const std::string& data, const std::string& data2, const std::string& data3,
                 const std::string& data4) override;

 protected:
  std::vector<Graphic*> Faded() const override;

 private:
  std::vector<Image*> Images() const;
  BOOST_DESCRIBE_CLASS(CreditLineInstanceTwoImages, (), (), (), ())
};

// An empty line: it only takes its place in the roll.
class CreditLineInstanceSpace : public CreditLineInstance {
  CRANKELS_COMPONENT(CreditLineInstanceSpace)
 public:
  void SetVisual(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void FadeIn(float) override {}
  void FadeOut(float) override {}

 protected:
  std::vector<Graphic*> Faded() const override { return {}; }

 private:
  BOOST_DESCRIBE_CLASS(CreditLineInstanceSpace, (), (), (), ())
};

}  // namespace crankels
