#pragma once
#include <deque>
#include <functional>
#include <string>

#include "engine/content/fields.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace crankels {

using PopUpAction = std::function<void()>;

// A one-button message. Its button runs the action, when there is one, then closes the message.
class Message : public Component {
  CRANKELS_COMPONENT(Message)
 public:
  Handle<Button> button;
  Handle<Label> text;

  void ChangeConfirmationValues(const std::string& displayText, PopUpAction action);
  void CloseMessage();

 protected:
  void OnDestroy() override;

 private:
  Subscription click_;
  BOOST_DESCRIBE_CLASS(Message, (), (button, text, CloseMessage), (), ())
};

// A two-button question. Each button runs its action, when there is one, then closes the dialog.
class Confirmation : public Component {
  CRANKELS_COMPONENT(Confirmation)
 public:
  Handle<Label> askPlayer;
  Handle<Label> yesButtonText;
  Handle<Label> noButtonText;
  Handle<Button> yesButton;
  Handle<Button> noButton;

  void ChangeConfirmationValues(const std::string& askPlayerText, const std::string& noText, const std::string& yesText,
                                PopUpAction noAction, PopUpAction yesAction);
  void SetButtonOnClick(PopUpAction action, Button* button);
  void CloseDialog();

 protected:
  void OnDestroy() override;

 private:
  Subscription yesClick_;
  Subscription noClick_;
  BOOST_DESCRIBE_CLASS(Confirmation, (), (askPlayer, yesButtonText, noButtonText, yesButton, noButton, CloseDialog), (),
                       ())
};

enum class TextPosition { TopCenter = 0, BottomRight = 1, Center = 2, Anchored = 3 };
BOOST_DESCRIBE_ENUM(TextPosition, TopCenter, BottomRight, Center, Anchored)

// A text that floats over the screen with no button; whoever made it destroys it.
class FloatingText : public Component {
  CRANKELS_COMPONENT(FloatingText)
 public:
  using TextPosition = crankels::TextPosition;
  Handle<RectTransform> rectTransform;
  Handle<Label> mainText;

  void SetFloatingText(const std::string& text, TextPosition position);

 protected:
  void OnCreate() override;

 private:
  BOOST_DESCRIBE_CLASS(FloatingText, (), (rectTransform, mainText), (), ())
};

// The scene's factory of pop-ups: each is a fresh copy of its template, the last child of the pop-up canvas, so a
// newer one draws above older ones. Loading overlays are counted: each CreateNewLoading is matched by one
// DisposeOfLoading, which removes the oldest.
class UIPopUpsManager : public Component {
  CRANKELS_COMPONENT(UIPopUpsManager)
 public:
  Handle<SceneObject> canvas;
  TemplateRef messageTemplate;
  TemplateRef scrollableMessageTemplate;
  TemplateRef loadingTemplate;
  TemplateRef confirmationTemplate;
  TemplateRef optionsTemplate;
  TemplateRef floatingTextTemplate;

  static UIPopUpsManager* Instance() { return instance_.get(); }

  SceneObject* CreateNewMessage(const std::string& text, PopUpAction action = {});
  SceneObject* CreateNewScrollableMessage(const std::string& text, PopUpAction action = {});
  void CreateNewConfirmation(const std::string& askPlayerText, const std::string& noText, const std::string& yesText,
                             PopUpAction noAction = {}, PopUpAction yesAction = {});
  void CreateNewLoading();
  void DisposeOfLoading();
  void CreateNewOptions();
  SceneObject* CreateNewFloatingText(const std::string& text, TextPosition position);

  std::size_t loadingCount() const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  SceneObject* Make(const TemplateRef& from);

  std::deque<Handle<SceneObject>> loadingQueue_;
  static inline Handle<UIPopUpsManager> instance_;
  BOOST_DESCRIBE_CLASS(UIPopUpsManager, (),
                       (canvas, messageTemplate, scrollableMessageTemplate, loadingTemplate, confirmationTemplate,
                        optionsTemplate, floatingTextTemplate, CreateNewLoading, DisposeOfLoading, CreateNewOptions),
                       (), ())
};

enum class PopUpSize { None = 0, Small = 1, Medium = 2, Large = 3 };
BOOST_DESCRIBE_ENUM(PopUpSize, None, Small, Medium, Large)

// A tooltip on an icon or button: shows a panel shared by the screen's tooltips with its message, and hides it
// at a one-finger tap outside the panel.
class PopUpText : public Component {
  CRANKELS_COMPONENT(PopUpText)
 public:
  using Size = PopUpSize;
  Handle<SceneObject> panel;
  PopUpSize size = PopUpSize::None;
  glm::vec2 positionOffset{0.0f};
  std::string message;
  bool reposition = false;
  Handle<Label> panelText;

  void SetUp(SceneObject* newPanel, bool changePosition);
  void Show();
  void PositionPanel();
  void HideIfClickedOutside(SceneObject* shown);

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  BOOST_DESCRIBE_CLASS(PopUpText, (), (panel, size, positionOffset, message, reposition, Show), (), ())
};

}  // namespace crankels
