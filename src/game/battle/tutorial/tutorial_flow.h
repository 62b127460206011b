#pragma once
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/scene/component.h"
#include "game/shell/pop_ups.h"

namespace crankels {

class TutorialManager;
class TutorialUIHighlight;

// The tutorial's script. Each step shows texts, lifts interface elements above a dimmer, waits for the player to
// do what it just explained and drives the tutorial's controller and the real stage machinery: step 0 the
// pre-stage screens, step 1 moving a Crankel and the first wave, step 2 mutation, power-ups and the panic button,
// step 3 the way out. The controller's currentStep says which step should run; the driver keeps the running step
// in line with it every frame, which is also how a retry starts the tutorial again.
//
// Whatever a step changes outside itself (lifted elements, the dimmer, hidden buttons, the stopped touch watcher,
// a house that takes no damage) is written down as it happens, and a step change puts all of it back when it ends
// the step and the sub-step it waits on.
class TutorialFlow : public Component {
  CRANKELS_COMPONENT(TutorialFlow)
 public:
  struct UIHelper {
    TemplateRef UI;
    BOOST_DESCRIBE_CLASS(UIHelper, (), (UI), (), ())
  };
  static constexpr std::size_t dragHint = 0;
  static constexpr std::size_t pinchHint = 2;
  // The room the drag lesson asks for, by its node number.
  static constexpr int dragLessonNode = 4;

  // Gesture hints: element 0 the drag hint, element 2 the pinch hint.
  std::vector<UIHelper> UIHelpers;
  // The parent of the pinch hint.
  Handle<SceneObject> canvas;
  // The dimmer drawn under lifted elements.
  Handle<SceneObject> blackscreen;

  int currentState = 0;
  TutorialManager* manager = nullptr;
  bool continueStep = false;
  Handle<SceneObject> currentMessage;
  Handle<SceneObject> currentUI;

  // Hides or shows the current text and hint (the controller's pause and continue); the dimmer and the lifted
  // elements step back while hidden, so that the pause menu stands on top.
  void ToggleCurrentMessage(bool show);
  std::string Translate(const std::string& key) const;

  // The name of the running step routine; empty when none runs.
  const std::string& runningStep() const { return running_; }
  // Lifted elements of the running step, for tests and the screenshots.
  std::size_t liftedCount() const;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Routine Step0();
  Routine Step1();
  Routine Step2();
  Routine Step3();
  Routine CharacterSelection();
  Routine EnemySelection();
  Routine SelectPowerUp();
  Routine UsageOfPowerUp();

  void LendPowerUps();
  // The conventions the steps are written in.
  void FloatingText(const std::string& key, TextPosition position);
  void FloatingTextRaw(const std::string& text, TextPosition position);
  void RemoveText();
  Routine Message(const std::string& key);
  void Highlight(SceneObject* element, bool dim = true);
  void Release();
  void ShowBlackscreen(bool shown);
  void Hide(SceneObject* element);
  void StopTouchWatcher();
  void RestartTouchWatcher();
  // Ends whatever the stopped step left: its text and hint, lifted elements, the dimmer, hidden elements, the touch
  // watcher and the house's immunity.
  void EndStep();

  std::string running_;
  std::vector<Handle<TutorialUIHighlight>> lifted_;
  std::vector<Handle<SceneObject>> hidden_;
  bool watcherStopped_ = false;
  bool dimmed_ = false;
  bool toggledOff_ = false;

  BOOST_DESCRIBE_CLASS(TutorialFlow, (), (UIHelpers, canvas, blackscreen, ToggleCurrentMessage), (), ())
};

}  // namespace crankels
