// The stage's house health, DNA, panic button, pause and the two advertisement offers, on the shipped first stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/house/card_owner.h"
#include "game/battle/house/house_crankel.h"
#include "stage_fixture.h"

namespace crankels {
namespace {

using testing::StageRun;

// A blast that counts its firings.
class CountingBlast : public PanicBlast {
  CRANKELS_COMPONENT(CountingBlast)
 public:
  int fired = 0;
  void TurnOn() override { ++fired; }
};

// A Crankel as far as the cards see it.
class PricedCrankel : public HouseCrankel, public CardOwner {
  CRANKELS_COMPONENT(PricedCrankel)
 public:
  // The overrides below hand these fields straight back, so a test sets a kill count, price rise
  // or card index here and the stage and its cards read it on their next query.
  int kills = 0;
  int inflation = 0;
  int card = -1;
  // Counts the CardDeselected calls, which lets the pause test tell one deselection from none or
  // from two.
  int deselected = 0;
  void ReduceAttackSpeed(float, float) override {}
  void SwitchTarget(HouseEnemy*) override {}
  void Blinded() override {}
  void Sighted() override {}
  int CardKillCount() const override { return kills; }
  int CardCostInflation() const override { return inflation; }
  int RelatedCard() const override { return card; }
  void CardDeselected() override { ++deselected; }
};

class StageResources : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each one starts on its own save folder.
  // Tests that loop over several stages declare a folder inside the loop instead, because this one
  // would carry the saves of one pass into the next.
  testing::TempFolder saves_;
};

// Presses a button of the newest pop-up that has one.
bool Press(StageRun& run, std::string_view button) {
  // Without a pop-up manager the canvas stays null, the loop below gets a size of zero, and the
  // function returns false instead of failing.
  SceneObject* canvas = run.popUps() ? run.popUps()->canvas.get() : nullptr;
  SceneObject* target = nullptr;
  // The index runs from the size down to 1 and is used as i - 1, since an unsigned counter can't
  // go below zero to end the loop. Children marked for destruction are passed over, so a pop-up
  // that is already closing can't supply the button.
  for (std::size_t i = canvas ? canvas->children().size() : 0; i > 0 && !target; --i)
    if (!canvas->children()[i - 1]->markedForDestroy()) target = canvas->children()[i - 1]->FindChild(button);
  Button* pressed = target ? target->GetComponent<Button>() : nullptr;
  if (!pressed) return false;
  pressed->Press();
  // A short run follows the press so that callers check the state after some frames have passed,
  // not in the middle of the press.
  run.Run(0.1f);
  return true;
}

// Checks both ends of the range: healing at 1000 stays at 1000, and a blow larger than what is
// left stops at 0. Reaching 0 ends the level as lost, and later damage or healing is ignored.
TEST_F(StageResources, HealthStaysWithinItsRangeAndAHouseAtNothingLosesOnce) {
  StageRun run(saves_.path());
  run.Begin();
  GameManager& stage = *run.stage();
  stage.IncreaseHealth(500);  // already whole
  EXPECT_FLOAT_EQ(stage.currentHealth, 1000);
  stage.ReduceHealth(997.4f);
  EXPECT_EQ(stage.shown.healthText, "");  // no text table in this scene: the argument lands in nothing
  // 1000 - 997.4f is not exactly 2.6 in float arithmetic, hence the tolerance.
  EXPECT_NEAR(stage.currentHealth, 2.6f, 1e-3f);
  stage.ReduceHealth(8);  // from 2.6 to -5.4: nothing left
  EXPECT_FLOAT_EQ(stage.currentHealth, 0);
  EXPECT_EQ(stage.shown.healthText, "GG");
  EXPECT_FALSE(stage.IsGameRunning());
  EXPECT_FALSE(stage.won);
  stage.ReduceHealth(50);
  stage.IncreaseHealth(50);
  EXPECT_FLOAT_EQ(stage.currentHealth, 0);  // after the end nothing changes it
  // The end screen is given 1.5 seconds to appear. A lost level offers Retry and Menu but no Next.
  run.Run(1.5f);
  EXPECT_TRUE(run.Shown("StageUI/EndButtons/Row/Retry"));
  EXPECT_TRUE(run.Shown("StageUI/EndButtons/Row/Menu"));
  EXPECT_FALSE(run.Shown("StageUI/EndButtons/Row/Next"));
  EXPECT_TRUE(run.Shown("StageUI/LoseEffect"));
}

// The offer needs low health, a ready advertisement and an attempt that hasn't had one yet. The
// blows of 992, 1 and 1 leave 8, 7 and 6, and only the one to 7 meets all three conditions.
TEST_F(StageResources, TheHealthBackOfferComesOncePerAttemptAndOnlyWithAnAdvertisementReady) {
  StageRun run(saves_.path());
  run.Begin();
  GameManager& stage = *run.stage();
  run.provider.available = false;
  run.provider.listener.unavailable();
  stage.ReduceHealth(992);  // 8 left, no advertisement: no offer
  // The flag must stay unset when no offer could be made, or the blow to 7 would find the
  // attempt's single offer already spent.
  EXPECT_FALSE(stage.doneLowHealthAd);
  EXPECT_EQ(run.world().clock().timeScale(), 1);
  // The provider's available field is still false here, so the offer that follows rests on this
  // event alone.
  run.provider.listener.available();
  stage.ReduceHealth(1);  // 7 left, an advertisement ready: the offer, paused
  EXPECT_TRUE(stage.doneLowHealthAd);
  EXPECT_EQ(run.world().clock().timeScale(), 0);
  ASSERT_NE(run.TopPopUp(), nullptr);
  ASSERT_TRUE(Press(run, "Panel/No"));  // a refusal carries on at once
  EXPECT_EQ(run.world().clock().timeScale(), 1);
  // Health falls further to 6 with the advertisement still ready, so doneLowHealthAd is what keeps
  // the second offer away.
  stage.ReduceHealth(1);
  EXPECT_EQ(run.world().clock().timeScale(), 1) << "a second offer in the same attempt";
  EXPECT_EQ(run.TopPopUp(), nullptr);
}

// The fault: a blow in the frame of the offer ended the level under it, and the refusal then took the end screen's
// retry and menu buttons away, leaving nothing to press.
TEST_F(StageResources, RefusingTheHealthBackAfterTheHouseFellKeepsTheEndScreensButtons) {
  // The order matters: 993 damage leaves 7 and opens the offer, the next 7 end the level while
  // that pop-up is still open, and only then is the offer refused.
  StageRun late(saves_.path());
  late.Begin();
  GameManager& lost = *late.stage();
  lost.ReduceHealth(993);
  ASSERT_NE(late.TopPopUp(), nullptr);
  lost.ReduceHealth(7);
  EXPECT_FALSE(lost.IsGameRunning());
  ASSERT_TRUE(Press(late, "Panel/No"));
  EXPECT_TRUE(lost.shown.retryButton);
  EXPECT_TRUE(lost.shown.menuButton);
}

// The fault: each advertisement flow used to take away two loading overlays, one of them another caller's.
TEST_F(StageResources, AHealthBackFilmGivesHealthAndTheBlastBackAndRemovesOnlyItsOwnOverlay) {
  // One way the film can end: the provider events in the order they arrive, then the health
  // expected afterwards and whether a Message pop-up should be on top.
  struct Case {
    const char* name;
    std::vector<int> events;  // 0 rewarded, 1 closed, 2 show failed
    float health;
    bool message;
  };
  // The blow of 995 leaves 5 health, and a reward adds 250 to make 255. Reward and close may
  // arrive in either order with the same result, while a close without a reward leaves the 5
  // untouched.
  const std::vector<Case> cases = {
      {"reward then close", {0, 1}, 255, false},
      {"close then reward", {1, 0}, 255, false},
      {"closed early", {1}, 5, false},
      {"not shown", {2}, 5, true},
  };
  // Each case needs its own stage, because the offer comes once per attempt and the second case
  // would otherwise wait for a pop-up that doesn't come.
  for (const Case& c : cases) {
    testing::TempFolder saves;
    StageRun run(saves.path());
    run.Begin();
    GameManager& stage = *run.stage();
    auto* blast = &run.world().CreateObject("Blast").AddComponent<CountingBlast>();
    stage.massiveWeapon = blast;
    // The blast is spent before the offer, so that a panic button enabled at the end can only have
    // been given back.
    stage.ActivatePanicButton();
    EXPECT_EQ(blast->fired, 1);
    EXPECT_FALSE(stage.panicButtonEnabled);
    run.popUps()->CreateNewLoading();  // someone else's wait, which must outlast the film
    stage.ReduceHealth(995);
    ASSERT_TRUE(Press(run, "Panel/Yes")) << c.name;
    // Two overlays are open: the one created above and the film's own. The count must drop to
    // exactly 1 after the film, whichever way it ended.
    EXPECT_EQ(run.popUps()->loadingCount(), 2u) << c.name;
    EXPECT_EQ(run.provider.shows, 1) << c.name;
    for (int event : c.events) {
      if (event == 0) run.provider.listener.rewarded();
      if (event == 1) run.provider.listener.closed();
      if (event == 2) run.provider.listener.showFailed("no fill");
    }
    run.Run(0.1f);
    EXPECT_EQ(run.popUps()->loadingCount(), 1u) << c.name;
    EXPECT_FLOAT_EQ(stage.currentHealth, c.health) << c.name;
    // Health above 5 stands for "the reward came", so the blast must return in the same cases as
    // the health and in no others.
    EXPECT_EQ(stage.panicButtonEnabled, c.health > 5) << c.name;
    EXPECT_EQ(run.world().clock().timeScale(), 0) << c.name << ": the player carries on with continue";
    // With no pop-up left the expression is false, which is what the cases without a message
    // expect.
    SceneObject* top = run.TopPopUp();
    EXPECT_EQ(top && top->GetComponent<Message>() != nullptr, c.message) << c.name;
  }
}

TEST_F(StageResources, DnaStopsAtThirtyAndTheFloatingTextAddsUpWhatCameIn) {
  StageRun run(saves_.path());
  run.Begin();
  GameManager& stage = *run.stage();
  stage.currentCurrency = 28;
  run.Run(1);  // let any passive point's text fade
  // 28 + 5 would be 33, so the total stops at 30, yet the floating text still reports the full 5
  // that came in.
  stage.AddKill(5);
  EXPECT_EQ(stage.currentCurrency, 30);
  EXPECT_EQ(stage.shown.floatingCurrency, "+5");
  run.Run(0.25f);
  // This kill lands 0.25 seconds after the first, while its text is showing, so the sum becomes 5
  // + 2 = 7 even though the total is already at its cap.
  stage.AddKill(2);
  EXPECT_EQ(stage.shown.floatingCurrency, "+7");
  run.Run(0.6f);  // the fade was stretched by the second kill: still showing
  EXPECT_EQ(stage.shown.floatingCurrency, "+7");
  EXPECT_GT(stage.shown.floatingCurrencyAlpha, 0);
  // By now 1.1 seconds have passed since the second kill, and the text has faded out and been
  // emptied.
  run.Run(0.5f);
  EXPECT_EQ(stage.shown.floatingCurrency, "");

  // While currency is blocked a kill still counts towards the level but pays nothing, so the count
  // rises by 1 and the DNA stays at 10.
  const int kills = stage.currentLevelKillCount;
  stage.currentCurrency = 10;
  stage.blockCurrency = true;  // the blast is running
  stage.AddKill(4);
  EXPECT_EQ(stage.currentLevelKillCount, kills + 1);
  EXPECT_EQ(stage.currentCurrency, 10);
  run.Run(0.1f);
  // The 10 was assigned to the field directly and the blocked kill wrote no new amount, so the
  // label keeps the 30 from before.
  EXPECT_EQ(run.display()->currencyText->text, "30") << "the display shows what the stage last wrote";
}

TEST_F(StageResources, PauseFreezesTheStageAndContinueBringsTheControlsBack) {
  StageRun run(saves_.path());
  run.Begin();
  GameManager& stage = *run.stage();
  auto& crankel = run.world().CreateObject("Crankel").AddComponent<PricedCrankel>();
  // The Crankel is registered and selected by hand, at index 0, so that the pause has a selection
  // to drop.
  stage.crankels.emplace_back(&crankel);
  stage.selectedCrankel = stage.lastSelectedCrankel = 0;
  ASSERT_TRUE(run.Tap("StageUI/Game/Pause")) << run.player().error();
  EXPECT_EQ(run.world().clock().timeScale(), 0);
  // A pause stops the clock but leaves the game state alone. Code that asks only for the state
  // still sees a level on course.
  EXPECT_EQ(stage.gameState, GameManager::GameState::OnCourse);
  EXPECT_EQ(crankel.deselected, 1);
  EXPECT_EQ(stage.selectedCrankel, -1);
  // The Crankel changes layer for the length of the pause and must be back on layer 0 after
  // Continue, or it would stay out of reach of raycasts.
  EXPECT_EQ(crankel.object().layer(), GameManager::IgnoreRaycastLayer());
  EXPECT_FALSE(run.Shown("StageUI/Game/Pause"));
  EXPECT_FALSE(run.Shown("StageUI/Game/Health"));
  EXPECT_TRUE(run.Shown("StageUI/EndButtons/Row/Continue"));
  EXPECT_TRUE(run.display()->displayBackground->raycastTarget);
  const float passive = static_cast<float>(stage.currentCurrency);
  // Ten seconds of frames run at time scale 0, so timers that follow the world clock don't
  // advance.
  run.Run(10);
  EXPECT_EQ(static_cast<float>(stage.currentCurrency), passive) << "no passive DNA while paused";

  ASSERT_TRUE(run.Tap("StageUI/EndButtons/Row/Continue")) << run.player().error();
  EXPECT_EQ(run.world().clock().timeScale(), 1);
  EXPECT_EQ(crankel.object().layer(), 0);
  EXPECT_TRUE(run.Shown("StageUI/Game/Pause"));
  EXPECT_TRUE(run.Shown("StageUI/Game/Currency"));
  EXPECT_FALSE(run.Shown("StageUI/EndButtons"));
  EXPECT_FALSE(run.display()->displayBackground->raycastTarget);
}

TEST_F(StageResources, ThePanicButtonShowsBelowItsThresholdFiresOnceAndCostsTheBonus) {
  StageRun run(saves_.path());
  run.Begin();
  GameManager& stage = *run.stage();
  auto* blast = &run.world().CreateObject("Blast").AddComponent<CountingBlast>();
  stage.massiveWeapon = nullptr;  // the scene's own blast is set aside
  // Leaves 400 of 1000, still above the threshold. The next 100 bring it to exactly 300, which
  // shows that the threshold itself counts as low enough.
  stage.ReduceHealth(600);
  run.Run(0.1f);
  EXPECT_FALSE(run.Shown("StageUI/Game/Panic"));
  stage.ReduceHealth(100);  // 300: at the threshold
  run.Run(0.1f);
  ASSERT_TRUE(run.Shown("StageUI/Game/Panic"));
  ASSERT_TRUE(run.Tap("StageUI/Game/Panic/Button"));
  EXPECT_EQ(blast->fired, 0) << "without a blast the button does nothing";
  // A tap without a blast must not use the button up, because the same button has to fire once
  // massiveWeapon is set.
  EXPECT_FALSE(stage.panicButtonUsed);
  stage.massiveWeapon = blast;
  ASSERT_TRUE(run.Tap("StageUI/Game/Panic/Button"));
  EXPECT_EQ(blast->fired, 1);
  run.Run(0.5f);
  EXPECT_FALSE(run.Shown("StageUI/Game/Panic"));
  EXPECT_TRUE(stage.panicButtonUsed);
  stage.CalculateLevelBonus();
  // The bonus is worked out after the blast was used, so its share comes to 0.
  EXPECT_EQ(stage.shown.supernovaBonus, "0");
}

TEST_F(StageResources, KillsAndPassiveDnaRepriceTheOpenCardsForTheSelectedCrankel) {
  StageRun run(saves_.path());
  run.Begin();
  GameManager& stage = *run.stage();
  TransfPanel& panel = *run.display()->transfPanel;
  // The base prices are 5 and 6. With the inflation of 2 set below, each card costs one more,
  // giving 6 and 7.
  TransfCardContent flame{true, "crankels/flame_thrower/portrait", 5, CrankelTypeID::FlameThrower, WeaponType::Fire,
                          {}};
  TransfCardContent electric{
      true, "crankels/electric_gun/portrait", 6, CrankelTypeID::ElectricGun, WeaponType::Electric, {}};
  panel.SetTransfCards({flame, electric});
  run.Run(0.1f);
  auto& crankel = run.world().CreateObject("Crankel").AddComponent<PricedCrankel>();
  crankel.kills = 2;
  crankel.inflation = 2;  // one more DNA on each card
  crankel.card = 0;       // it came from the first card
  stage.crankels.emplace_back(&crankel);
  stage.selectedCrankel = 0;
  panel.Open();
  ASSERT_TRUE(panel.Opened());
  stage.currentCurrency = 6;
  // A kill worth nothing leaves the DNA at 6 but still makes the open panel reprice its cards.
  stage.AddKill(0);
  EXPECT_EQ(panel.transfCards[0]->cost, 6);
  EXPECT_EQ(panel.transfCards[1]->cost, 7);
  // The first card costs 6 and could be paid for with 6 DNA, so it is excluded purely because
  // RelatedCard returns its index, 0.
  EXPECT_TRUE(panel.transfCards[0]->cardExcluded) << "its own form";
  EXPECT_TRUE(panel.transfCards[1]->cardExcluded) << "dearer than 6";
  // One more DNA makes 7, exactly the second card's price, so having the exact amount is enough.
  stage.AddKill(1);
  EXPECT_FALSE(panel.transfCards[1]->cardExcluded);
}

TEST_F(StageResources, ExtraCoinsAfterAWinAreTheLevelsBonusOrTwentyFiveAndReachTheSave) {
  // One bonus lies below the minimum of 25 and one above: 20 pays 25, and 40 pays 40.
  for (const int bonus : {20, 40}) {
    testing::TempFolder saves;
    StageRun run(saves.path());
    run.levels()->currentGeneralLevelInfo.bonus = bonus;
    run.Begin();
    GameManager& stage = *run.stage();
    stage.FinishLevel(false);
    run.Run(1.5f);
    // Read after the level has finished and its end screen is up, so the difference checked below
    // is the advertisement's coins alone.
    const int before = run.data().GetMoneyQuantity();
    ASSERT_TRUE(run.Shown("StageUI/AdCoins"));
    ASSERT_TRUE(run.Tap("StageUI/AdCoins")) << run.player().error();
    // The button goes away on the tap itself, before the player has answered the pop-up.
    EXPECT_FALSE(run.Shown("StageUI/AdCoins"));
    run.popUps()->CreateNewLoading();  // someone else's wait
    ASSERT_TRUE(Press(run, "Panel/Yes"));
    run.provider.listener.rewarded();
    run.provider.listener.closed();
    run.Run(0.5f);
    const int coins = bonus < 25 ? 25 : bonus;
    EXPECT_EQ(run.data().GetMoneyQuantity(), before + coins) << bonus;
    EXPECT_EQ(run.popUps()->loadingCount(), 1u) << bonus;
    EXPECT_TRUE(run.Shown("StageUI/AdCoinsReceived"));
    EXPECT_EQ(run.display()->adCoinsText->text, std::to_string(coins));
  }
}

TEST_F(StageResources, NoExtraCoinsButtonWithoutAnAdvertisementAndNothingForAFailedOne) {
  StageRun run(saves_.path());
  run.Begin();
  run.provider.available = false;
  run.provider.listener.unavailable();
  run.stage()->FinishLevel(false);
  run.Run(1.5f);
  EXPECT_FALSE(run.Shown("StageUI/AdCoins"));
  run.provider.available = true;
  run.provider.listener.available();
  const int before = run.data().GetMoneyQuantity();
  // The button is not shown on this end screen, so the request is made directly to reach the
  // failing film.
  run.stage()->AskMoreCoins();
  ASSERT_TRUE(Press(run, "Panel/Yes"));
  run.provider.listener.showFailed("no fill");
  run.Run(0.2f);
  EXPECT_EQ(run.data().GetMoneyQuantity(), before);
  // No other overlay was opened here, so removing the film's own leaves none. The player gets a
  // message in place of the coins.
  EXPECT_EQ(run.popUps()->loadingCount(), 0u);
  ASSERT_NE(run.TopPopUp(), nullptr);
  EXPECT_NE(run.TopPopUp()->GetComponent<Message>(), nullptr);
}

}  // namespace
}  // namespace crankels
