/*
 * Creates pop-ups from templates, fills in their texts and ties their buttons to callbacks.
 * UIPopUpsManager instantiates a template under its canvas, finds the pop-up's component on the
 * copy and passes it the texts and actions; a message or question then destroys its own object
 * when a button is pressed. Loading overlays wait in a queue until DisposeOfLoading takes them.
 * PopUpText works apart from the manager: it shows and hides an existing panel instead of creating
 * one.
 */
#include "game/shell/pop_ups.h"

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace crankels {
namespace {

// Binds a button to run an action and then close its pop-up: the button's earlier listeners are all removed.
Subscription BindClosing(Button* button, PopUpAction action, std::function<void()> close) {
  // Without a button the result is an empty subscription, and the action will not run.
  if (!button) return {};
  button->clicked.Clear();
  return button->clicked.Subscribe([action = std::move(action), close = std::move(close)] {
    // The action runs before the pop-up is told to destroy itself. An empty std::function throws
    // when called, hence the test.
    if (action) action();
    close();
  });
}

void SetLabel(const Handle<Label>& label, const std::string& text) {
  if (Label* shown = label.get()) shown->SetText(text);
}

}  // namespace

void Message::ChangeConfirmationValues(const std::string& displayText, PopUpAction action) {
  SetLabel(text, displayText);
  // The listener holds this message's address, so OnDestroy clears the button to keep a later
  // click from using it.
  click_ = BindClosing(button.get(), std::move(action), [this] { CloseMessage(); });
}

void Message::CloseMessage() { object().Destroy(); }

void Message::OnDestroy() {
  if (Button* shown = button.get()) shown->clicked.Clear();
}

void Confirmation::ChangeConfirmationValues(const std::string& askPlayerText, const std::string& noText,
                                            const std::string& yesText, PopUpAction noAction, PopUpAction yesAction) {
  SetLabel(askPlayer, askPlayerText);
  SetLabel(noButtonText, noText);
  SetLabel(yesButtonText, yesText);
  SetButtonOnClick(std::move(noAction), noButton.get());
  SetButtonOnClick(std::move(yesAction), yesButton.get());
}

void Confirmation::SetButtonOnClick(PopUpAction action, Button* button) {
  Subscription subscription = BindClosing(button, std::move(action), [this] { CloseDialog(); });
  // The subscription of a known button replaces the one stored for it; that of another button goes
  // to Keep.
  if (button && button == yesButton.get()) {
    yesClick_ = std::move(subscription);
  } else if (button && button == noButton.get()) {
    noClick_ = std::move(subscription);
  } else {
    Keep(std::move(subscription));
  }
}

void Confirmation::CloseDialog() { object().Destroy(); }

void Confirmation::OnDestroy() {
  if (Button* shown = yesButton.get()) shown->clicked.Clear();
  if (Button* shown = noButton.get()) shown->clicked.Clear();
}

void FloatingText::OnCreate() {
  // A rectangle already set wins over the object's own.
  if (!rectTransform) rectTransform = GetComponent<RectTransform>();
}

void FloatingText::SetFloatingText(const std::string& text, TextPosition position) {
  SetLabel(mainText, text);
  RectTransform* rect = rectTransform.get();
  // The text is set even without a rectangle; only the placing is skipped.
  if (!rect) return;
  switch (position) {
    case TextPosition::TopCenter:
      rect->SetAnchors({0.0f, 0.75f}, {1.0f, 1.0f});
      break;
    case TextPosition::BottomRight:
      rect->SetAnchors({0.5f, 0.25f}, {1.0f, 0.0f});
      break;
    case TextPosition::Center:
      rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
      break;
    // Leaves the anchors as the template has them.
    case TextPosition::Anchored:
      break;
  }
}

void UIPopUpsManager::OnCreate() {
  // The newest manager takes the static handle, even when an older one still holds it.
  instance_ = Handle<UIPopUpsManager>(this);
  loadingQueue_.clear();
}

void UIPopUpsManager::OnDestroy() {
  loadingQueue_.clear();
  // A newer manager may have registered itself already, and clearing the handle then would hide it
  // from Instance().
  if (instance_.get() == this) instance_ = nullptr;
}

SceneObject* UIPopUpsManager::Make(const TemplateRef& from) {
  // An unset template gives null, which the callers accept: they then set no texts and return or
  // queue nothing.
  if (from.empty()) return nullptr;
  return from.Instantiate(world(), canvas.get());
}

SceneObject* UIPopUpsManager::CreateNewMessage(const std::string& text, PopUpAction action) {
  SceneObject* shown = Make(messageTemplate);
  // A copy without a Message component is still returned, but its text stays as in the template
  // and the action is not bound.
  if (Message* message = shown ? shown->GetComponent<Message>() : nullptr)
    message->ChangeConfirmationValues(text, std::move(action));
  return shown;
}

SceneObject* UIPopUpsManager::CreateNewScrollableMessage(const std::string& text, PopUpAction action) {
  SceneObject* shown = Make(scrollableMessageTemplate);
  if (Message* message = shown ? shown->GetComponent<Message>() : nullptr)
    message->ChangeConfirmationValues(text, std::move(action));
  return shown;
}

void UIPopUpsManager::CreateNewConfirmation(const std::string& askPlayerText, const std::string& noText,
                                            const std::string& yesText, PopUpAction noAction, PopUpAction yesAction) {
  SceneObject* shown = Make(confirmationTemplate);
  if (Confirmation* confirmation = shown ? shown->GetComponent<Confirmation>() : nullptr)
    confirmation->ChangeConfirmationValues(askPlayerText, noText, yesText, std::move(noAction), std::move(yesAction));
}

void UIPopUpsManager::CreateNewLoading() {
  // When no overlay could be made nothing is queued, so loadingCount counts overlays made and not
  // calls.
  if (SceneObject* shown = Make(loadingTemplate)) loadingQueue_.emplace_back(shown);
}

void UIPopUpsManager::DisposeOfLoading() {
  if (loadingQueue_.empty()) return;
  Handle<SceneObject> oldest = loadingQueue_.front();
  loadingQueue_.pop_front();
  // An overlay already destroyed elsewhere still holds its place in the queue; this call then only
  // removes the entry.
  if (SceneObject* shown = oldest.get()) shown->Destroy();
}

std::size_t UIPopUpsManager::loadingCount() const { return loadingQueue_.size(); }

void UIPopUpsManager::CreateNewOptions() { Make(optionsTemplate); }

SceneObject* UIPopUpsManager::CreateNewFloatingText(const std::string& text, TextPosition position) {
  SceneObject* shown = Make(floatingTextTemplate);
  if (FloatingText* floating = shown ? shown->GetComponent<FloatingText>() : nullptr)
    floating->SetFloatingText(text, position);
  return shown;
}

void PopUpText::OnFirstFrame() {
  if (SceneObject* shown = panel.get()) panelText = shown->GetComponentInChildren<Label>(true);
}

void PopUpText::SetUp(SceneObject* newPanel, bool changePosition) {
  panel = Handle<SceneObject>(newPanel);
  // Replaced together with the panel, since Show writes to panelText and activates panel without
  // checking that they belong together.
  panelText = newPanel ? newPanel->GetComponentInChildren<Label>(true) : nullptr;
  reposition = changePosition;
}

void PopUpText::Show() {
  SceneObject* shown = panel.get();
  if (!shown) return;
  // Written at each showing, because another tooltip may have left its own message in the shared
  // panel.
  if (Label* label = panelText.get()) label->SetText(message);
  shown->SetActive(true);
  if (reposition) PositionPanel();
}

void PopUpText::PositionPanel() {
  SceneObject* shown = panel.get();
  RectTransform* panelRect = shown ? shown->GetComponent<RectTransform>() : nullptr;
  const RectTransform* ownRect = GetComponent<RectTransform>();
  if (!panelRect || !ownRect) return;
  // Move the panel's pivot onto this element's pivot, in canvas units, then by the offset.
  auto pivotOf = [](const RectTransform& rect) {
    const Rect local = rect.LocalRect();
    return glm::vec2(rect.ToCanvas() * glm::vec3(local.min + local.size() * rect.pivot, 1.0f));
  };
  // With this element's pivot at (300, 200), the panel's at (100, 50) and an offset of (0, 20),
  // the two steps move the panel by (200, 170).
  panelRect->anchoredPosition += pivotOf(*ownRect) - pivotOf(*panelRect);
  panelRect->anchoredPosition += positionOffset;
  // Indexed by PopUpSize, so the entries must keep the order of the enum. The first is not read,
  // as None leaves the panel's size alone.
  static constexpr glm::vec2 sizes[] = {{0, 0}, {100, 70}, {150, 100}, {200, 140}};
  if (size != PopUpSize::None) panelRect->SetSize(sizes[static_cast<int>(size)]);
}

void PopUpText::HideIfClickedOutside(SceneObject* shown) {
  const Input* input = world().service<Input>();
  if (!shown || !input || input->touches().size() != 1) return;
  const Touch& touch = input->touches().front();
  // Counts only the frame in which the touch begins, so a finger dragged out of the panel does not
  // hide it.
  if (touch.phase != TouchPhase::Began || !shown->activeInHierarchy()) return;
  const RectTransform* rect = shown->GetComponent<RectTransform>();
  const Canvas* canvas = RootCanvasOf(*shown);
  if (!rect || !canvas) return;
  // The touch is in screen units and is converted first, because the rectangle is tested in canvas
  // units.
  if (!rect->Contains(canvas->ScreenToCanvas(touch.position))) shown->SetActive(false);
}

void PopUpText::OnFrame() {
  if (SceneObject* shown = panel.get()) HideIfClickedOutside(shown);
}

void PopUpText::OnDisable() {
  if (SceneObject* shown = panel.get()) shown->SetActive(false);
}

}  // namespace crankels
