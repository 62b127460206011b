#pragma once
#include <boost/describe.hpp>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/color.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "game/battle/stage/crankel_panels.h"
#include "game/shell/localization_object.h"
#include "game/shell/widgets.h"

namespace crankels {

class TransfPanel;
class InteractivePanels;
class EnemyOnTap;
class TipsContainer;

// The parts of the in-stage display that other screens and panels fill: the pre-stage selection screens and the
// display's companions.
class StageDisplayParts : public Component {
 public:
  // The pre-stage selection screens, which their own managers fill and open.
  Handle<SceneObject> charSelect;
  Handle<SceneObject> powerUpSelect;
  Handle<SceneObject> crankelSelectionContainer;
  Handle<ScrollView> crankelPicksScroll;
  Handle<ScrollView> enemyCardsScroll;
  Handle<SceneObject> powerUpSlotsContainer;
  Handle<SceneObject> powerUpPicksContainer;
  Handle<SceneObject> crankelSlotsContainer;
  Handle<SceneObject> crankelPicksContainer;
  // Companions.
  Handle<TransfPanel> transfPanel;
  Handle<PowerUpPanelBase> powerUpPanel;
  Handle<FillingBarUI> healthBar;
  Handle<FillingBarUI> wavesBar;
  Handle<InteractivePanels> interactivePanels;
  Handle<EnemyOnTap> enemyOnTap;
  Handle<TipsContainer> tipsContainer;

 private:
  BOOST_DESCRIBE_CLASS(StageDisplayParts, (),
                       (charSelect, powerUpSelect, crankelSelectionContainer, crankelPicksScroll, enemyCardsScroll,
                        powerUpSlotsContainer, powerUpPicksContainer, crankelSlotsContainer, crankelPicksContainer,
                        transfPanel, powerUpPanel, healthBar, wavesBar, interactivePanels, enemyOnTap, tipsContainer),
                       (), ())
};

// The heads-up display of a stage: every text, group, button, bar and panel of the stage's interface. It binds
// its buttons to the current stage controller on its first frame, so a controller's variant receives them, and
// shows each frame what the controller has set in its `shown` record. The timed parts (the level title, the
// full-screen tint) run here.
class InGameCanvasHelper : public StageDisplayParts {
  CRANKELS_COMPONENT(InGameCanvasHelper)
 public:
  // Texts.
  Handle<Label> levelNumberText;
  Handle<Label> remainingHealthText;
  Handle<Label> currencyText;
  Handle<Label> currencyAddText;
  Handle<Label> bonusText;
  Handle<Label> baseBonusText;
  Handle<Label> healthBonusText;
  Handle<Label> supernovaBonusText;
  Handle<Label> mainText;
  Handle<Label> countdownText;
  Handle<Label> adCoinsText;
  // Localised labels of the selection screens and the extra-coins button.
  std::vector<Handle<LocalizationObject>> modeTitle;
  std::vector<Handle<LocalizationObject>> stageTitle;
  std::vector<Handle<LocalizationObject>> levelTitle;
  Handle<LocalizationObject> adCoinsButtonText;
  // Groups and screens.
  Handle<SceneObject> currencyGroup;
  Handle<SceneObject> healthGroup;
  Handle<SceneObject> panicGroup;
  Handle<SceneObject> bonusPanel;
  Handle<SceneObject> pauseBackground;
  Handle<SceneObject> supernovaBonusContainer;
  Handle<SceneObject> countdownPanel;
  Handle<SceneObject> adCoinsPanel;
  Handle<SceneObject> inGameDisplay;
  // Effects.
  Handle<SceneObject> loseEffect;
  Handle<SceneObject> winEffect;
  Handle<SceneObject> transformationIndicator;
  // The full-screen tint (it blocks touches while it is a touch target) and the end-of-stage picture.
  Handle<Image> displayBackground;
  Handle<Image> endStageImage;
  // Buttons bound on the first frame.
  Handle<Button> pause;
  Handle<Button> retry;
  Handle<Button> next;
  Handle<Button> continuePlaying;
  Handle<Button> ready;
  Handle<Button> panic;
  Handle<Button> healthIcon;
  Handle<Button> openLevelInfo;
  Handle<Button> closeLevelInfo;
  Handle<Button> adCoins;
  std::vector<Handle<Button>> options;
  std::vector<Handle<Button>> exit;
  std::vector<Handle<Button>> store;
  std::vector<Handle<Button>> gallery;
  // Seconds of a tint's fade and of a title's showing.
  float displayTransitionDuration = 0.5f;
  float showTitleDuration = 3;

  // What the selection screens, the store and the gallery do for the display's buttons; their managers set these
  // when they come into play. The ready button runs readySelection before the controller starts the game.
  static inline std::function<void()> readySelection;
  static inline std::function<void()> openCharSelect;
  static inline std::function<void()> closeCharSelect;
  static inline std::function<void()> openStore;
  static inline std::function<void()> openGallery;

  static InGameCanvasHelper* Instance() { return instance_.get(); }

  // Writes the title into the level-number text and fades it in over two thirds of showTitleDuration and out over
  // the rest, on game time.
  void ShowTitle(const std::string& title);
  void SetTitleText(const std::string& text);
  void SetTitleAlpha(float alpha);
  // Fades the tint to a colour over displayTransitionDuration, then calls back; it blocks touches while the
  // colour is not transparent.
  void ChangeDisplayBackgroundColor(Color to, std::function<void()> then);
  void ChangeDisplayColor(Color to, std::function<void()> then);
  // Sets the tint at once.
  void SetDisplayTint(Color color, bool blocksTouches);
  Color DisplayTint() const;
  // Both in-stage panels' opacity.
  void SetPanelsAlpha(float alpha);
  void ShowEndStageImage(const std::string& sprite);
  // Plays the coins clip the given number of times; the display's animations call it.
  virtual void PlayCoinSound(int amount);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void Bind();
  void Unbind();
  void Show();
  Routine Title();
  Routine Tint(Color to, std::function<void()> then);

  std::vector<Subscription> bindings_;
  std::vector<Button*> bound_;
  float shownHealth_ = -1;
  float shownHealthMax_ = -1;
  static inline Handle<InGameCanvasHelper> instance_;

  BOOST_DESCRIBE_CLASS(InGameCanvasHelper, (StageDisplayParts),
                       (levelNumberText, remainingHealthText, currencyText, currencyAddText, bonusText, baseBonusText,
                        healthBonusText, supernovaBonusText, mainText, countdownText, adCoinsText, modeTitle,
                        stageTitle, levelTitle, adCoinsButtonText, currencyGroup, healthGroup, panicGroup, bonusPanel,
                        pauseBackground, supernovaBonusContainer, countdownPanel, adCoinsPanel, inGameDisplay,
                        loseEffect, winEffect, transformationIndicator, displayBackground, endStageImage, pause, retry,
                        next, continuePlaying, ready, panic, healthIcon, openLevelInfo, closeLevelInfo, adCoins,
                        options, exit, store, gallery, displayTransitionDuration, showTitleDuration, PlayCoinSound),
                       (), ())
};

}  // namespace crankels
