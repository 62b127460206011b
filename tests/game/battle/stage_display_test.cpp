// The in-stage display and its companions on small fixtures: button bindings, the title and the tint, the mutation
// cards, the touch watcher, the enemy pop-up, tips and the stage's display helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/battle/display/display_companions.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/stage_helpers.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/stage/game_manager.h"
#include "game/data/data_between_scenes.h"
#include "stage_fixture.h"

namespace crankels {
namespace {

// Builds small scenes by hand, runs them frame by frame and reads the result back from the
// widgets. The fixtures wire the fields inside a World::Construction scope. Controller steps come
// back as strings in a list, card uses come back through the static hook TransfCard::transform,
// and touches go in through an Input service whose BeginFrame must run before the world's frame.
// Static hooks and DataBetweenScenes outlive a World, so they have to be cleared or one test would
// leak into the next. A frame is 1/16 s, which a float holds exactly, so adding up frames brings
// no rounding error.
constexpr float frame = 0.0625f;

// A controller variant that records which of its steps the display's buttons reach.
class VariantStage : public GameManager {
  CRANKELS_COMPONENT(VariantStage)
 public:
  // Points into the fixture, which owns the list. It must be set before a button is pressed,
  // because the overrides write through it without a check.
  std::vector<std::string>* heard = nullptr;
  void PauseGame() override { heard->push_back("pause"); }
  void Continue() override { heard->push_back("continue"); }
  void RetryLevel() override { heard->push_back("retry"); }
  void AdvanceToNextLevel() override { heard->push_back("next"); }
  void StartGame() override { heard->push_back("start"); }
  void ReturnToMainMenu() override { heard->push_back("exit"); }

 protected:
  // Empty, so the base's first-frame work does not run here and the scene needs no stage content.
  // OnFrame stays as the base has it.
  void OnFirstFrame() override {}
};

class StageDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset before the first object exists, so values left by another test cannot reach components
    // as they come into being.
    DataBetweenScenes::Reset();
    World::Construction construction(world_);
    stage_ = &world_.CreateObject("Stage").AddComponent<VariantStage>();
    stage_->heard = &heard_;
    SceneObject& root = world_.CreateObject("Display");
    root.AddComponent<Canvas>();
    display_ = &root.AddComponent<InGameCanvasHelper>();
    stage_->canvas = display_;
    // The five fields share one type, so a list of their addresses lets one loop give each its own
    // new Button under the display's object.
    for (auto* field :
         {&display_->pause, &display_->retry, &display_->next, &display_->continuePlaying, &display_->ready})
      *field = &world_.CreateObject("Button", &root).AddComponent<Button>();
    display_->exit = {&world_.CreateObject("Exit", &root).AddComponent<Button>()};
    display_->levelNumberText = &world_.CreateObject("Title", &root).AddComponent<Label>();
    display_->displayBackground = &world_.CreateObject("Tint", &root).AddComponent<Image>();
    display_->pauseBackground = &world_.CreateObject("EndButtons", &root);
    display_->currencyText = &world_.CreateObject("Dna", &root).AddComponent<Label>();
  }
  void TearDown() override {
    // The hook is static, while the lambda a test puts in it captures the fixture. Left in place,
    // it could be called after that fixture is gone.
    InGameCanvasHelper::readySelection = nullptr;
    TransfCard::transform = nullptr;
    DataBetweenScenes::Reset();
  }
  // Runs whole frames until the time is covered, so a length that is no multiple of 1/16 s is
  // rounded up: Run(2) is 32 frames, Run(0.4f) is 7 frames or 0.4375 s. The small margin is for
  // lengths that a float holds only approximately.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += frame) world_.Frame(frame);
  }

  World world_;
  std::vector<std::string> heard_;
  VariantStage* stage_ = nullptr;
  InGameCanvasHelper* display_ = nullptr;
};

TEST_F(StageDisplay, ButtonsReachTheCurrentControllersOwnStepsAndReadyRunsTheSelectionFirst) {
  InGameCanvasHelper::readySelection = [this] { heard_.push_back("selection ready"); };
  // The display takes its state from the controller's shown flags when a frame runs, so all six
  // are raised and one frame follows before the first press.
  for (bool* shown : {&stage_->shown.pauseButton, &stage_->shown.pauseInteractable, &stage_->shown.continueButton,
                      &stage_->shown.retryButton, &stage_->shown.nextButton, &stage_->shown.menuButton})
    *shown = true;
  world_.Frame(frame);
  for (const Handle<Button>& button : {display_->pause, display_->continuePlaying, display_->retry, display_->next,
                                       display_->ready, display_->exit[0]})
    button->Press();
  // Six presses give seven entries, because ready first calls readySelection and then the
  // controller's StartGame. Comparing the whole list also catches a button bound twice or bound to
  // a neighbour's step.
  EXPECT_EQ(heard_,
            (std::vector<std::string>{"pause", "continue", "retry", "next", "selection ready", "start", "exit"}));
  // Emptied here, so that an empty list at the end proves no step was reached after the display
  // went.
  heard_.clear();
  display_->object().Destroy();
  world_.Frame(frame);
  stage_->canvas = nullptr;
  Button* pause = world_.FindComponents<Button>().empty() ? nullptr : world_.FindComponents<Button>().front();
  if (pause) pause->Press();
  EXPECT_EQ(heard_, std::vector<std::string>{}) << "a destroyed display leaves no listener behind";
}

// The background goes on while the pause button goes off, and then both swap. A display that could
// switch its parts in just one direction would fail one half of this. Each change needs a frame to
// arrive.
TEST_F(StageDisplay, TheDisplayShowsWhatTheControllerSet) {
  world_.Frame(frame);
  stage_->shown.pauseBackground = true;
  stage_->shown.currencyText = "17";
  stage_->shown.pauseButton = false;
  world_.Frame(frame);
  EXPECT_TRUE(display_->pauseBackground->activeSelf());
  EXPECT_EQ(display_->currencyText->text, "17");
  EXPECT_FALSE(display_->pause->object().activeSelf());
  stage_->shown.pauseBackground = false;
  stage_->shown.pauseButton = true;
  world_.Frame(frame);
  EXPECT_FALSE(display_->pauseBackground->activeSelf());
  EXPECT_TRUE(display_->pause->object().activeSelf());
}

TEST_F(StageDisplay, ATitleFadesInAndOutOnGameTimeAndWaitsWhilePaused) {
  display_->showTitleDuration = 3;
  world_.Frame(frame);
  // The clock stops before the title starts. The 2 s that follow would bring the title to full
  // strength if the fade counted real time.
  world_.clock().SetTimeScale(0);
  display_->ShowTitle("Level 2");
  Run(2);
  EXPECT_EQ(display_->levelNumberText->text, "Level 2");
  EXPECT_FLOAT_EQ(display_->levelNumberText->color.a, 0) << "still invisible while paused";
  world_.clock().SetTimeScale(1);
  // Of the 3 s, the title rises during the first 2 and falls during the last 1. One second in it
  // stands at 1 / 2 = 0.5. A frame moves the rise by about 0.03, which the tolerance of 0.05
  // covers.
  Run(1);
  EXPECT_NEAR(display_->levelNumberText->color.a, 0.5f, 0.05f);
  Run(1);
  EXPECT_FLOAT_EQ(display_->levelNumberText->color.a, 1);
  // Now 2.5 s in, halfway through the fall. A frame is worth 0.0625 of alpha here, twice as much
  // as in the rise, hence the wider tolerance.
  Run(0.5f);
  EXPECT_NEAR(display_->levelNumberText->color.a, 0.5f, 0.07f);
  // Ten frames take the total to 3.125 s, just past the end.
  Run(0.6f);
  EXPECT_FLOAT_EQ(display_->levelNumberText->color.a, 0);
}

TEST_F(StageDisplay, ATintFadeArrivesAsSoonAsItsChangeAllowsAndCallsBackAtTheEnd) {
  display_->displayTransitionDuration = 1;
  display_->SetDisplayTint({0, 0, 0, 0.4f}, true);
  bool called = false;
  display_->ChangeDisplayBackgroundColor(Color::Clear(), [&] { called = true; });
  // Read before a frame has run, while the drawn alpha has not yet faded: the touch flag follows
  // the target colour and not the current one.
  EXPECT_FALSE(display_->displayBackground->raycastTarget) << "a clear tint takes no touches";
  // Alpha moves at 1 per displayTransitionDuration, so a change of 0.4 needs 0.4 s, and these 7
  // frames cover 0.4375 s. The callback still waits for the full duration, which the next 10
  // frames pass at 1.0625 s.
  Run(0.4f);
  EXPECT_NEAR(display_->displayBackground->color.a, 0, 1e-5f);
  EXPECT_FALSE(called);
  Run(0.6f);
  EXPECT_TRUE(called);
}

TEST_F(StageDisplay, PlainDisplayStepsWithoutAControllerDoNothing) {
  // The display outlives its controller here. A press then has to find no controller and drop out,
  // and must not call through a stale reference.
  stage_->object().Destroy();
  world_.Frame(frame);
  display_->pause->Press();
  EXPECT_EQ(heard_, std::vector<std::string>{});
}

// The mutation panel with its cards made from the shipped card template.
class MutationCards : public ::testing::Test {
 protected:
  // Needs the environment variable CRANKELS_CONTENT to name the content, since the card template
  // is loaded from there. getenv returns null when it is unset.
  MutationCards() : types_(testing::StageTypes()), library_(std::getenv("CRANKELS_CONTENT"), types_) {}
  void SetUp() override {
    // The services go in before the first object, so a component that looks one up early finds it.
    world_.SetService<ContentLibrary>(&library_);
    world_.SetService<Input>(&input_);
    World::Construction construction(world_);
    SceneObject& root = world_.CreateObject("Display");
    root.AddComponent<Canvas>();
    display_ = &root.AddComponent<InGameCanvasHelper>();
    SceneObject& panelObject = world_.CreateObject("Cards", &root);
    group_ = &panelObject.AddComponent<CanvasGroup>();
    panel_ = &panelObject.AddComponent<TransfPanel>();
    panel_->panelCanvasGroup = group_;
    panel_->cardContainer = &world_.CreateObject("Row", &panelObject);
    panel_->cardTemplate = {"stage_ui/transf_card"};
    // One icon for the weapon and one for the restriction that Pick gives its cards, which is
    // where the two badges on a card come from.
    panel_->weaponIcons = {{WeaponType::Fire, "ui/status/fire"}};
    panel_->restrictionIcons = {{Restriction::Air, "ui/stage_hud/no_roof"}};
    display_->transfPanel = panel_;
    watcher_ = &root.AddComponent<InteractivePanels>();
    watcher_->transfPanel = panel_;
    display_->interactivePanels = watcher_;
  }
  void TearDown() override { TransfCard::transform = nullptr; }
  // Gives a filled card: whatever the type, it carries Fire and Air, the two keys the icon tables
  // know. A default-built TransfCardContent stands for an empty slot, which SetTransfCards leaves
  // out.
  static TransfCardContent Pick(CrankelTypeID type, int cost) {
    return {true, "crankels/flame_thrower/portrait", cost, type, WeaponType::Fire, {Restriction::Air}};
  }
  // The number is the place in the panel's sorted row and not in the list handed to
  // SetTransfCards. It must be below the count of cards, as neither the index nor the handle is
  // checked.
  TransfCard& Card(int number) { return *panel_->transfCards[static_cast<std::size_t>(number)]; }
  // Push queues the event, BeginFrame makes it this frame's input, and the world's frame lets the
  // components see it. In another order the event would reach them a frame late. A down and an up
  // therefore take two frames.
  void Touch(PointerInput::Kind kind) {
    input_.Push({1, kind, {10, 10}});
    input_.BeginFrame();
    world_.Frame(frame);
  }

  // Must stay above library_: members are initialised in the order of their declaration, and the
  // library is built from these types.
  ComponentTypes types_;
  ContentLibrary library_;
  World world_;
  Input input_;
  InGameCanvasHelper* display_ = nullptr;
  TransfPanel* panel_ = nullptr;
  CanvasGroup* group_ = nullptr;
  InteractivePanels* watcher_ = nullptr;
};

TEST_F(MutationCards, CardsComeCheapestFirstNumberedInOrderWithTheirKeysAndBadges) {
  // Costs 5, empty, 3, 5 become 3, 5, 5. The empty slot is dropped, and the two cards of equal
  // cost keep the order they were given in, so FlameThrower stays ahead of IceBeam.
  panel_->SetTransfCards({Pick(CrankelTypeID::FlameThrower, 5), TransfCardContent{},
                          Pick(CrankelTypeID::ElectricGun, 3), Pick(CrankelTypeID::IceBeam, 5)});
  ASSERT_EQ(panel_->transfCards.size(), 3u);
  EXPECT_EQ(Card(0).crankelType, CrankelTypeID::ElectricGun);
  EXPECT_EQ(Card(1).crankelType, CrankelTypeID::FlameThrower);
  EXPECT_EQ(Card(2).crankelType, CrankelTypeID::IceBeam);
  for (int i = 0; i < 3; ++i) {
    // Card numbers count from 0 and the key labels from 1, so card 0 shows key 1.
    EXPECT_EQ(Card(i).cardNumber, i);
    EXPECT_EQ(Card(i).keyPCText->text, std::to_string(i + 1));
    EXPECT_EQ(Card(i).iconsContainer->children().size(), 2u) << "the weapon's badge and the roof's";
  }
  EXPECT_EQ(Card(0).costText->text, "3");
}

TEST_F(MutationCards, PricesRiseWithKillsAndTheCurrencyDecidesWhichCardsCanBeUsed) {
  panel_->SetTransfCards({Pick(CrankelTypeID::FlameThrower, 4), Pick(CrankelTypeID::ElectricGun, 5)});
  world_.Frame(frame);
  // The price goes from 4 to 6, which fits 4 + 7 / 3 in whole numbers. The next call brings it
  // back to 4, so a price is worked out from the card's base cost and not added to the last
  // result. A second argument of 0 must not be divided by.
  panel_->CheckTransfCardsCost(7, 3);
  EXPECT_EQ(Card(0).cost, 6);
  EXPECT_EQ(Card(0).costText->text, "6");
  panel_->CheckTransfCardsCost(7, 0);
  EXPECT_EQ(Card(0).cost, 4) << "no inflation adds nothing";
  // The limit is inclusive: with 4 to spend, the card costing 4 stays usable and the one costing 5
  // does not.
  panel_->ExcludeTransfCards(4);
  EXPECT_FALSE(Card(0).cardExcluded);
  EXPECT_TRUE(Card(1).cardExcluded);
  EXPECT_EQ(Card(1).crankelImage->color, Card(1).selectedColor);
  // Works by card number and regardless of price: card 0 is affordable and is shut out all the
  // same, until the matching include call undoes it.
  panel_->ExcludeSelectedCrankel(0);
  EXPECT_TRUE(Card(0).cardExcluded);
  panel_->IncludePreviouslyExcludedCrankel(0);
  EXPECT_FALSE(Card(0).cardExcluded);
  EXPECT_EQ(Card(0).crankelImage->color, Card(0).normalColor);
  panel_->ExcludeSelectedCrankel(-1);  // the base form has no card
  panel_->ExcludeTransfCards(5);
  EXPECT_FALSE(Card(1).cardExcluded) << "affordable again";
}

TEST_F(MutationCards, APanelWithoutCardsStaysClosedAndAnOpenOneIsWholeAndTouchable) {
  // No frame runs in this test, so opening and closing have to take effect within the calls
  // themselves.
  panel_->Open();
  EXPECT_FALSE(panel_->Opened());
  EXPECT_FLOAT_EQ(group_->alpha, TransfPanel::CLOSED_ALPHA);
  panel_->SetTransfCards({Pick(CrankelTypeID::FlameThrower, 4)});
  panel_->Open();
  EXPECT_TRUE(panel_->Opened());
  EXPECT_FLOAT_EQ(group_->alpha, 1);
  EXPECT_TRUE(group_->blocksRaycasts);
  panel_->ForceClose();
  EXPECT_FALSE(panel_->Opened());
  EXPECT_FALSE(group_->blocksRaycasts);
  panel_->ClearContainer();
  panel_->Open();
  EXPECT_FALSE(panel_->Opened()) << "the cards leave with the container";
}

TEST_F(MutationCards, AUsableCardMutatesAndAnExcludedOneOnlyKeepsThePanelOpen) {
  std::vector<std::string> used;
  // Records type, cost and card number. FlameThrower's value is 1, so a use of the first card
  // reads "1 4 0".
  TransfCard::transform = [&](CrankelTypeID type, int cost, int number) {
    used.push_back(std::to_string(static_cast<int>(type)) + " " + std::to_string(cost) + " " + std::to_string(number));
  };
  panel_->SetTransfCards({Pick(CrankelTypeID::FlameThrower, 4), Pick(CrankelTypeID::ElectricGun, 6)});
  world_.Frame(frame);
  // With 5 to spend, card 0 at cost 4 can be used and card 1 at cost 6 cannot.
  panel_->ExcludeTransfCards(5);
  Card(1).OnPointerClick({});
  Card(1).InputKeyPressed();
  EXPECT_EQ(used, std::vector<std::string>{});
  // A tap on an excluded card clears closeState, which tells the watcher to leave the panel open
  // when that touch ends.
  EXPECT_FALSE(watcher_->closeState);
  Card(0).OnPointerClick({});
  // The click and the key each go through the hook once, which is why the same entry appears
  // twice.
  Card(0).InputKeyPressed();
  EXPECT_EQ(used, (std::vector<std::string>{"1 4 0", "1 4 0"}));
}

TEST_F(MutationCards, TheWatcherClosesThePanelAtTheEndOfATouchUnlessThatTouchUsedIt) {
  {
    // The block closes the Construction scope before the first frame runs.
    World::Construction construction(world_);
    world_.CreateObject("Stage").AddComponent<GameManager>().canvas = display_;
  }
  panel_->SetTransfCards({Pick(CrankelTypeID::FlameThrower, 4)});
  world_.Frame(frame);
  // A whole tap takes three frames: finger down, finger up, and one without an event, so the
  // watcher's answer to the release has arrived before a check.
  auto tap = [this] {
    Touch(PointerInput::Kind::Down);
    Touch(PointerInput::Kind::Up);
    input_.BeginFrame();
    world_.Frame(frame);
  };
  panel_->Open();
  // Spares the touch that is under way. The first tap uses this up and sets closeState back to
  // true, so the second tap closes the panel.
  watcher_->CheckCloseState();  // the tap that opened it
  tap();
  EXPECT_TRUE(panel_->Opened());
  EXPECT_TRUE(watcher_->closeState) << "only that touch is spared";
  tap();
  EXPECT_FALSE(panel_->Opened());

  panel_->Open();
  // Holds until RestartCheck, unlike CheckCloseState, which covers a single touch. Both get a
  // frame before the next tap.
  watcher_->StopCheck();  // the tutorial guides the mutation
  world_.Frame(frame);
  tap();
  EXPECT_TRUE(panel_->Opened());
  watcher_->RestartCheck();
  world_.Frame(frame);
  tap();
  EXPECT_FALSE(panel_->Opened());
}

// The enemy pop-up with three icons a side.
class EnemyPopUp : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.SetService<Input>(&input_);
    World::Construction construction(world_);
    SceneObject& root = world_.CreateObject("EnemyInfo");
    info_ = &root.AddComponent<EnemyOnTap>();
    info_->panel = &world_.CreateObject("Panel", &root);
    for (int i = 0; i < 3; ++i) {
      info_->strengthsIcons.emplace_back(&world_.CreateObject("Strong", info_->panel.get()).AddComponent<Image>());
      info_->weaknessesIcons.emplace_back(&world_.CreateObject("Weak", info_->panel.get()).AddComponent<Image>());
    }
    info_->notAvailableIconStrengths = &world_.CreateObject("NoStrengths", info_->panel.get());
    info_->notAvailableIconWeaknesses = &world_.CreateObject("NoWeaknesses", info_->panel.get());
    info_->weaponIcons = {{WeaponType::Fire, "fire"}, {WeaponType::Ice, "ice"}, {WeaponType::Poison, "poison"}};
    info_->hideTime = 2;
    info_->portrait = &world_.CreateObject("Portrait", info_->panel.get()).AddComponent<Image>();
    // The tables are built in memory and put straight into the reference, so the pop-up needs no
    // content here.
    auto tables = std::make_shared<GameInfoDataContainer>();
    tables->enemiesDict[EnemyTypeID::Goo].portrait = "enemies/goo";                 // a drawing
    tables->enemiesDict[EnemyTypeID::Mole].portrait = "enemies/mole/portrait_alt";  // a sprite of its own
    info_->gameInfo.asset = tables;
  }
  World world_;
  Input input_;
  EnemyOnTap* info_ = nullptr;
};

TEST_F(EnemyPopUp, ShowsTheEnemysListsAndADashForAnEmptyOneThenHidesOnTheNextTouchOrInTime) {
  world_.Frame(frame);
  EXPECT_FALSE(info_->shown());
  info_->SetEnemyInfo({WeaponType::Ice, WeaponType::Poison}, {}, EnemyTypeID::Goo);
  info_->Show();
  EXPECT_TRUE(info_->shown());
  // Icons are filled from the front: two strengths use places 0 and 1, and the spare third one is
  // switched off so it cannot show an old picture.
  EXPECT_TRUE(info_->strengthsIcons[0]->object().activeSelf());
  EXPECT_EQ(info_->strengthsIcons[1]->sprite, "poison");
  EXPECT_FALSE(info_->strengthsIcons[2]->object().activeSelf());
  EXPECT_FALSE(info_->notAvailableIconStrengths->activeSelf());
  for (const Handle<Image>& icon : info_->weaknessesIcons) EXPECT_FALSE(icon->object().activeSelf());
  EXPECT_TRUE(info_->notAvailableIconWeaknesses->activeSelf());
  // The table's "enemies/goo" gets "/portrait" added, while the mole's entry below already names a
  // sprite and is used as it stands.
  EXPECT_EQ(info_->portrait->sprite, "enemies/goo/portrait");
  // 31 frames, or 1.9375 s, stay under the hideTime of 2 s. The 4 frames after them reach 2.1875
  // s.
  for (float t = 0; t < 1.9f; t += frame) world_.Frame(frame);
  EXPECT_TRUE(info_->shown());
  for (float t = 0; t < 0.2f; t += frame) world_.Frame(frame);
  EXPECT_FALSE(info_->shown()) << "gone after its time";

  info_->Show();
  world_.Frame(frame);
  input_.Push({1, PointerInput::Kind::Down, {5, 5}});
  input_.BeginFrame();
  world_.Frame(frame);
  EXPECT_FALSE(info_->shown()) << "gone at the next touch";
  // Read without Show or a frame, so SetEnemyInfo itself puts the portrait in place.
  info_->SetEnemyInfo({}, {WeaponType::Fire}, EnemyTypeID::Mole);
  EXPECT_EQ(info_->portrait->sprite, "enemies/mole/portrait_alt");
}

TEST(StageTips, ALevelsOwnTipsAreUsedAndAnIndexPastTheEndShowsTheLastTip) {
  World world;
  World::Construction construction(world);
  auto& tips = world.CreateObject("Tip").AddComponent<TipsContainer>();
  tips.iconImage = &world.CreateObject("Icon").AddComponent<Image>();
  tips.tips = {{"a", "Tip_A"}, {"b", "Tip_B"}, {"c", "Tip_C"}};
  // Indices count from 0. With three tips, 9 is held to the last index, 2, which is "c", and 1
  // gives "b".
  tips.SetTip(std::vector<int>{9});
  EXPECT_EQ(tips.iconImage->sprite, "c");
  tips.SetTip(std::vector<int>{1});
  EXPECT_EQ(tips.iconImage->sprite, "b");
  std::vector<std::string> seen;
  // An empty list means a free pick among all the tips. If the picks are even, the chance of
  // missing a given tip in 60 tries is (2/3)^60, less than one in ten billion, so the check below
  // does not fail by luck.
  for (int i = 0; i < 60; ++i) {
    tips.SetTip(std::vector<int>{});
    seen.push_back(tips.iconImage->sprite);
  }
  for (const char* tip : {"a", "b", "c"}) EXPECT_NE(std::count(seen.begin(), seen.end(), tip), 0) << tip;
}

TEST(StageHelpers, AStageSceneAssertsItsStageAndTheIceFloorsRestWhereTheyHaveAFloor) {
  DataBetweenScenes::Reset();
  DataBetweenScenes::StageNumber = 0;
  World world;
  {
    World::Construction construction(world);
    world.CreateObject("Checker").AddComponent<StageChecker>().stageNumber = 2;
  }
  // Checked before a frame has run: the number is already set once the Construction scope has
  // closed. It starts at 0, so the change to 2 can be seen.
  EXPECT_EQ(DataBetweenScenes::StageNumber, 2);
  DataBetweenScenes::Reset();

  auto& sfx = world.CreateObject("Sfx").AddComponent<ScenarioSFXHelper>();
  sfx.iceFloorReferences = {{nullptr, 0.2f, 1}};
  sfx.ResetSFX();           // a room without a floor renderer is skipped
  sfx.DisplayIceEffect(3);  // no room 3, no pool: nothing
  // Reaching this line is the result: neither call above may fail on a null floor or on a room
  // number past the end of the list.
  SUCCEED();
}

TEST(StageHelpers, TheHouseTakesTheStagesLightExceptOnIgnoredMaterialsAndPortraitsTheirSpeed) {
  World world;
  SpriteRenderer* wall = nullptr;
  SpriteRenderer* glass = nullptr;
  Animator* animator = nullptr;
  {
    World::Construction construction(world);
    SceneObject& house = world.CreateObject("House");
    wall = &world.CreateObject("Wall", &house).AddComponent<SpriteRenderer>();
    glass = &world.CreateObject("Window", &house).AddComponent<SpriteRenderer>();
    glass->material = std::make_shared<Material>(Shader::Sprite(), "glass");
    auto& setter = world.CreateObject("Tint").AddComponent<HouseMaterialsColorSetter>();
    setter.container = &house;
    // Called once both renderers exist, because it gathers what is under the container at that
    // moment. The colour and the ignored names can come later, as they are applied in the frame.
    setter.Setup();
    EXPECT_EQ(setter.renderers.size(), 2u);
    setter.color = Color{0.8f, 0.7f, 0.9f, 1};
    setter.ignoredMaterials = {"glass"};
    animator = &world.CreateObject("Portrait").AddComponent<Animator>();
    auto& speed = animator->object().AddComponent<GalleryAnimatorHelper>();
    speed.animator = animator;
    speed.animatorSpeed = 0.5f;
  }
  // Kept for a comparison by pointer: an ignored renderer must hold the very same material
  // afterwards and not a copy of it.
  const MaterialPtr glassMaterial = glass->material;
  world.Frame(frame);
  ASSERT_TRUE(wall->material) << "the wall has a material of its own now";
  // The default material is shared. Tinting it in place would colour other sprites too, so the
  // wall has to get its own.
  EXPECT_NE(wall->material, Material::Default(Shader::Sprite()));
  EXPECT_EQ(wall->material->GetColor("_Color"), (Color{0.8f, 0.7f, 0.9f, 1}));
  EXPECT_EQ(glass->material, glassMaterial) << "an ignored material keeps its colour";
  EXPECT_FLOAT_EQ(animator->speed(), 0.5f);
}

}  // namespace
}  // namespace crankels
