/*
 * Fills and drives a leaderboard window copied from a template. Opening binds the buttons, builds
 * a pool of hidden rows and asks the services whether an event is running; a running one leads to
 * the first board, and each tab press runs the same reset, request and fill again. Answers arrive
 * through callbacks that hold a handle to the panel and check it, because the window may be gone
 * by then. Claiming rewards is a separate path with its own flag and overlay. A generation counter
 * lets a new board cancel the scroll towards the player's row.
 */
#include "game/menus/leaderboard_panel.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/menus/leaderboard_widgets.h"
#include "game/menus/plain_text.h"
#include "game/player/player_data_manager.h"
#include "game/player/services_manager.h"
#include "game/shell/localization_manager.h"
#include "game/shell/localization_object.h"
#include "game/shell/pop_ups.h"

namespace crankels {

using ErrorSystem::ErrorIds;

namespace {

void SetActive(const Handle<SceneObject>& object, bool active) {
  if (SceneObject* shown = object.get()) shown->SetActive(active);
}

std::string FormatPart(std::int64_t count, const std::string& unit) { return std::to_string(count) + " " + unit; }

}  // namespace

// Copies the template and hands over only a copy that really holds a panel; a copy without one is
// destroyed again so that no stray object stays under the parent. The root is set before
// OpenLeaderboards, which activates it, and CloseLeaderboards later destroys it. Returns null on
// either failure, so callers have to check the result.
LeaderboardPanel* LeaderboardPanel::Open(World& world, const TemplateRef& panel, SceneObject* parent) {
  if (panel.empty()) {
    Log::Error("no leaderboard panel template to open");
    return nullptr;
  }
  SceneObject* made = panel.Instantiate(world, parent);
  LeaderboardPanel* shown = made ? made->GetComponentInChildren<LeaderboardPanel>(true) : nullptr;
  if (!shown) {
    Log::Error("the template {} holds no LeaderboardPanel", panel.path);
    if (made) made->Destroy();
    return nullptr;
  }
  made->SetName("Leaderboards");
  shown->root = Handle<SceneObject>(made);
  shown->OpenLeaderboards();
  return shown;
}

// Builds the text from the largest unit down and leaves out units that are zero. Minutes appear
// only below one day: 93780 seconds are 1 day, 2 hours and 3 minutes, and the text gives just the
// day and the hours. Each plural key starts at two whole units, so 7199 seconds still use the
// singular hour. Zero and negative times pass no threshold and give an empty text.
std::string LeaderboardPanel::FormatTime(std::int64_t seconds,
                                         const std::function<std::string(const std::string&)>& translate) {
  std::vector<std::string> parts;
  if (seconds >= 86400)
    parts.push_back(FormatPart(seconds / 86400, translate(seconds >= 172800 ? "General_Days" : "General_Day")));
  const std::int64_t inDay = seconds % 86400;
  if (inDay >= 3600)
    parts.push_back(FormatPart(inDay / 3600, translate(inDay >= 7200 ? "General_Hours" : "General_Hour")));
  const std::int64_t inHour = seconds % 3600;
  if (inHour >= 60 && seconds < 86400)
    parts.push_back(FormatPart(inHour / 60, translate(inHour >= 120 ? "General_Minutes" : "General_Minute")));
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : " ") + part;
  return text;
}

// Position counts from 0. Rows in the upper half aim at their top edge and rows below at their
// bottom edge, so both ends can be reached: of 50 rows, row 10 gives 1 - 10/50 = 0.8, row 40 gives
// 1 - 41/50 = 0.18 and row 49 gives 0. An empty list stays at the top, which also avoids dividing
// by zero.
float LeaderboardPanel::ScrollTarget(int position, int count) {
  if (count <= 0) return 1.0f;
  float share = static_cast<float>(position) / static_cast<float>(count);
  if (share > 0.5f) share = static_cast<float>(position + 1) / static_cast<float>(count);
  return std::clamp(1.0f - share, 0.0f, 1.0f);
}

// The whole text has to be a number: "3x" gives 0 although it starts with a digit. A number too
// large for an int also counts as unreadable and gives 0, while "12" with 10 pictures gives 9.
int LeaderboardPanel::AvatarIndex(const std::string& text, int count) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) value = 0;
  // The inner max keeps the upper bound at 0 for an empty list, since clamp needs its bounds in
  // order.
  return std::clamp(value, 0, std::max(0, count - 1));
}

// Without the app data or with an empty avatar list the sprite name is empty. That check has to
// come first, because AvatarIndex returns 0 even for an empty list and 0 would then be out of
// range.
std::string LeaderboardPanel::AvatarSprite(const std::string& text) const {
  if (!appInfo || appInfo->avatars.empty()) return {};
  const int count = static_cast<int>(appInfo->avatars.size());
  return appInfo->avatars[static_cast<std::size_t>(AvatarIndex(text, count))];
}

// Falls back to the key itself when no localization manager exists, so a label still shows
// something.
std::string LeaderboardPanel::Translate(const std::string& key) const {
  const LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetTranslation(key) : key;
}

void LeaderboardPanel::ShowError(ErrorIds id) const {
  if (UIPopUpsManager* popUps = UIPopUpsManager::Instance())
    popUps->CreateNewMessage(ErrorSystem::GetErrorLocalization(id));
}

// Runs once per panel: when rows exist already, a second call returns and the same rows are
// refilled. They start hidden, and SetLeaderboardData shows as many as the board has entries.
void LeaderboardPanel::BuildRows() {
  if (!leaderboardPositions.empty() || rowTemplate.empty() || !rowsContent) return;
  for (int i = 0; i < rowCount; ++i) {
    SceneObject* row = rowTemplate.Instantiate(world(), rowsContent.get());
    TopPlayerInfo* info = row ? row->GetComponent<TopPlayerInfo>() : nullptr;
    if (!info) break;
    row->SetName("Row" + std::to_string(i));
    if (PopUpText* tooltip = info->popUpText.get()) tooltip->SetUp(tooltipPanel.get(), true);
    row->SetActive(false);
    leaderboardPositions.emplace_back(info);
  }
}

// The flag keeps a second opening from subscribing again, which would run each action twice per
// click. The subscriptions are handed to Keep, and the callbacks go through a handle instead of
// the raw pointer.
void LeaderboardPanel::BindButtons() {
  if (bound_) return;
  bound_ = true;
  const Handle<LeaderboardPanel> self(this);
  const auto bind = [&](Button* button, void (LeaderboardPanel::*action)()) {
    if (!button) return;
    Keep(button->clicked.Subscribe([self, action] {
      if (LeaderboardPanel* panel = self.get()) (panel->*action)();
    }));
  };
  bind(closeButton.get(), &LeaderboardPanel::CloseLeaderboards);
  bind(rewardsButton.get(), &LeaderboardPanel::OpenRewardsReminder);
  bind(claimButton.get(), &LeaderboardPanel::ClaimLeaderboardRewards);
  bind(reminderCloseButton.get(), &LeaderboardPanel::CloseRewardsReminder);
  bind(claimedOkButton.get(), &LeaderboardPanel::CloseRewardPanel);
  // The order has to match both leaderboardButtons and the values of LeaderboardType, because
  // ShowBoard uses the type as an index to pick the tab it marks as selected.
  void (LeaderboardPanel::*const tabs[])() = {&LeaderboardPanel::SetSurvivalLeaderboard,
                                              &LeaderboardPanel::SetInfiniteLeaderboard,
                                              &LeaderboardPanel::SetTapInfiniteLeaderboard};
  for (std::size_t i = 0; i < leaderboardButtons.size() && i < 3; ++i)
    if (Image* tab = leaderboardButtons[i].get()) bind(tab->GetComponent<Button>(), tabs[i]);
}

// Buttons and rows come before the load, since the answer fills rows that have to exist by then.
void LeaderboardPanel::OpenLeaderboards() {
  BindButtons();
  BuildRows();
  if (Label* message = competitionMessage.get()) message->object().SetActive(false);
  if (SceneObject* top = root.get()) top->SetActive(true);
  ClearLeaderboardPersonalData();
  LoadLeaderboards();
}

// Puts placeholders where the last board's personal data stood, so that nothing of it remains
// while the next board loads or after it fails. The avatar text "0" selects the first picture.
void LeaderboardPanel::ClearLeaderboardPersonalData() {
  if (Label* alias = playerAlias.get()) alias->SetText(Translate("LevelMenu_You"));
  if (Image* picture = playerAvatar.get()) picture->sprite = AvatarSprite("0");
  if (Label* id = playerID.get()) id->SetText("");
  if (Label* time = timeRemainingText.get()) time->SetText(Translate("LevelMenu_TimeRemaining") + "\n-");
}

// Works in two stages: first the services report whether an event is running, then the reward
// tables and the finished events with open rewards are requested, and the first board only if one
// runs. The claim button starts hidden and replaces the mention only when the lookup delivers
// events.
void LeaderboardPanel::LoadLeaderboards() {
  SetActive(rewardsMention, true);
  SetActive(claimRewards, false);
  SetActive(offlineNotice, false);
  for (const auto& row : leaderboardPositions)
    if (TopPlayerInfo* shown = row.get()) shown->object().SetActive(false);
  ServicesManager* services = ServicesManager::Instance;
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  if (popUps) popUps->CreateNewLoading();
  loading_ = true;
  const Handle<LeaderboardPanel> self(this);
  // The overlay belongs to the pop-up manager and not to the panel, so it is removed before the
  // panel is checked; otherwise closing the panel early would leave it on screen.
  const auto failed = [self](ErrorIds id) {
    LeaderboardPanel* panel = self.get();
    if (UIPopUpsManager* shown = UIPopUpsManager::Instance()) shown->DisposeOfLoading();
    if (!panel) return;
    panel->loading_ = false;
    SetActive(panel->offlineNotice, true);
    panel->ShowError(id);
  };
  // Missing services take the same failure path, which removes the overlay opened just above.
  if (!services) return failed(ErrorIds::DataNotLoaded);
  services->LoadLeaderboards(
      [self](bool running) {
        if (UIPopUpsManager* shown = UIPopUpsManager::Instance()) shown->DisposeOfLoading();
        LeaderboardPanel* panel = self.get();
        ServicesManager* now = ServicesManager::Instance;
        if (!panel || !now) return;
        panel->loading_ = false;
        // Cleared before the request, so that a board absent from the answer shows dashes and not
        // older amounts.
        if (LeaderboardRewardsReminder* tables = panel->leaderboardRewardsReminder.get()) tables->ResetRewards();
        now->GetLeaderboardRewards(
            [self](const std::map<std::string, std::array<std::int64_t, 5>>& rewards) {
              LeaderboardPanel* shown = self.get();
              LeaderboardRewardsReminder* tables = shown ? shown->leaderboardRewardsReminder.get() : nullptr;
              if (!tables) return;
              for (const auto& [board, amounts] : rewards) tables->SetRewards(board, amounts);
            },
            {});
        now->LookUpLeaderboardRewards(
            [self](std::vector<std::string> events) {
              LeaderboardPanel* shown = self.get();
              if (!shown) return;
              SetActive(shown->rewardsMention, false);
              SetActive(shown->claimRewards, true);
              shown->rewardedEvents = std::move(events);
            },
            {});
        // Finished events can still be claimed when none is running, which is why both reward
        // requests above are made in either case.
        if (running) {
          panel->SetTapInfiniteLeaderboard();
        } else if (UIPopUpsManager* shown = UIPopUpsManager::Instance()) {
          shown->CreateNewMessage(panel->Translate("Message_NoCompetition"));
        }
      },
      failed);
}

// The reset has to come first: it gives every tab the normal sprite, and the chosen one is marked
// afterwards. It also starts the loading state, which SetLeaderboardData or LeaderboardDataFailed
// ends.
void LeaderboardPanel::ShowBoard(LeaderboardType type) {
  ResetLeaderboard();
  shownBoard_ = type;
  const auto index = static_cast<std::size_t>(type);
  if (index < leaderboardButtons.size())
    if (Image* button = leaderboardButtons[index].get()) button->sprite = selectedLeaderboardButtonSprite;
  ServicesManager* services = ServicesManager::Instance;
  if (!services) return LeaderboardDataFailed(ErrorIds::DataNotLoaded);
  const Handle<LeaderboardPanel> self(this);
  services->GetLeaderboard(
      type,
      [self](const LeaderboardData& data) {
        if (LeaderboardPanel* panel = self.get()) panel->SetLeaderboardData(data);
      },
      [self](ErrorIds id) {
        if (LeaderboardPanel* panel = self.get()) panel->LeaderboardDataFailed(id);
      });
}

void LeaderboardPanel::ResetLeaderboard() {
  if (Label* message = competitionMessage.get()) message->object().SetActive(false);
  ClearLeaderboardPersonalData();
  StartLeaderboardLoading();
  for (const auto& row : leaderboardPositions)
    if (TopPlayerInfo* shown = row.get()) shown->object().SetActive(false);
  for (const auto& button : leaderboardButtons)
    if (Image* shown = button.get()) shown->sprite = normalLeaderboardButtonSprite;
  // Raising the generation makes a waiting scroll routine end at its next check, so it can't move
  // the view or highlight a row of the new board.
  if (scrolling_) {
    ++scrollGeneration_;
    scrolling_ = false;
  }
}

// The tabs are hidden while a board loads, so a press can't request a second board before the
// first has answered. Every way out of a load therefore has to reach StopLeaderboardLoading, or
// the tabs stay hidden.
void LeaderboardPanel::StartLeaderboardLoading() {
  loading_ = true;
  SetActive(leaderboardLoading, true);
  for (const auto& button : leaderboardButtons)
    if (Image* shown = button.get()) shown->object().SetActive(false);
}

void LeaderboardPanel::StopLeaderboardLoading() {
  loading_ = false;
  SetActive(leaderboardLoading, false);
  for (const auto& button : leaderboardButtons)
    if (Image* shown = button.get()) shown->object().SetActive(true);
}

void LeaderboardPanel::LeaderboardDataFailed(ErrorIds id) {
  ShowError(id);
  StopLeaderboardLoading();
}

void LeaderboardPanel::SetLeaderboardData(const LeaderboardData& data) {
  SetActive(offlineNotice, false);
  // Times beyond the 32-bit range are held at its ends instead of wrapping around in the cast.
  const auto seconds = static_cast<std::int32_t>(std::clamp<std::int64_t>(data.timeRemaining, INT32_MIN, INT32_MAX));
  if (Label* time = timeRemainingText.get())
    time->SetText(Translate("LevelMenu_TimeRemaining") + "\n" +
                  FormatTime(seconds, [this](const std::string& key) { return Translate(key); }));
  LocalizationObject* league = yourLeagueText.get();
  // An empty division means there is no group to show: the league text is cleared, key included,
  // and the invitation to play takes the place of the rows.
  if (data.division.empty()) {
    if (league) {
      league->currentKey.clear();
      if (Label* label = league->GetComponent<Label>()) label->SetText("");
    }
    if (Label* message = competitionMessage.get()) {
      message->SetText(Translate("LevelMenu_PlayToCompete"));
      message->object().SetActive(true);
    }
    StopLeaderboardLoading();
    return;
  }
  ServicesManager* services = ServicesManager::Instance;
  const std::vector<std::string> own = services ? services->GetUserBasicInfo() : std::vector<std::string>{};
  // The fields used are 0 for the id, 1 for the alias and 2 for the avatar. A shorter record
  // counts as unknown, so no row is matched and own is never indexed past its end.
  const bool ownKnown = own.size() >= 4;
  int ownRow = -1;
  const std::size_t shown = std::min(leaderboardPositions.size(), data.division.size());
  for (std::size_t i = 0; i < shown; ++i) {
    TopPlayerInfo* row = leaderboardPositions[i].get();
    if (!row) continue;
    const TopPlayerData& entry = data.division[i];
    // The player's own row takes alias and avatar from the local record, but score and position
    // from the board.
    if (ownKnown && entry.id == own[0]) {
      row->SetInfo(own[1], entry.score, AvatarSprite(own[2]), entry.id, entry.position);
      ownRow = static_cast<int>(i);
    } else {
      row->SetInfo(entry.name, entry.score, AvatarSprite(entry.avatar), entry.id, entry.position);
    }
    row->object().SetActive(true);
  }
  // Without a match among the shown rows the player keeps the placeholders set by the reset.
  if (ownRow < 0) {
    if (league) league->LocalizeString("LevelMenu_PlayToCompete", {});
  } else {
    if (Image* picture = playerAvatar.get()) picture->sprite = AvatarSprite(own[2]);
    ShowPlainText(playerAlias.get(), own[1], world());
    ShowPlainText(playerID.get(), "ID: " + own[0], world());
    // The first three rows are highlighted where they are; from index 3 on the view scrolls first
    // and the routine highlights the row on arrival.
    if (ownRow > 2) {
      StartRoutine(LerpToItemScrollPosition(ownRow, rowCount));
    } else if (TopPlayerInfo* row = leaderboardPositions[static_cast<std::size_t>(ownRow)].get()) {
      row->HighlightItem();
    }
    if (league) league->LocalizeString("LevelMenu_League", {});
  }
  StopLeaderboardLoading();
}

// Takes a new generation, which ends any earlier scroll, and compares it after every wait. The
// step is a growing share of the distance still left, so the view moves quickly and then settles;
// at 1.5 seconds the share is 1 and the rest is covered.
Routine LeaderboardPanel::LerpToItemScrollPosition(int position, int count) {
  const int generation = ++scrollGeneration_;
  scrolling_ = true;
  co_await Seconds(scrollDelay);
  if (generation != scrollGeneration_) co_return;
  const float target = ScrollTarget(position, count);
  float current = 1;
  float timer = 0;
  ScrollView* scroll = leaderboardScroll.get();
  while (true) {
    timer += world().clock().delta();
    const float t = std::clamp(timer / scrollSeconds, 0.0f, 1.0f);
    current += (target - current) * t;
    if (scroll) scroll->SetVerticalNormalizedPosition(current);
    if (timer >= scrollSeconds) break;
    co_await NextFrame();
    if (generation != scrollGeneration_) co_return;
  }
  scrolling_ = false;
  const auto index = static_cast<std::size_t>(position);
  if (index < leaderboardPositions.size())
    if (TopPlayerInfo* row = leaderboardPositions[index].get()) row->HighlightItem();
  if (scroll) scroll->SetVerticalNormalizedPosition(target);
}

// Does nothing without events or while a claim is open, so a double click sends one claim. The
// flag is set only once the services are known to exist, because only their answers clear it.
void LeaderboardPanel::ClaimLeaderboardRewards() {
  if (rewardedEvents.empty() || claiming_) return;
  ServicesManager* services = ServicesManager::Instance;
  if (!services) return;
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  if (popUps) popUps->CreateNewLoading();
  claiming_ = true;
  // The services may answer a claim of several events with a failure for one of them and then the rewards of
  // the rest; the claim's overlay goes with the first answer and only then.
  auto overlay = std::make_shared<bool>(true);
  const auto closeOverlay = [overlay] {
    if (!*overlay) return;
    *overlay = false;
    if (UIPopUpsManager* shown = UIPopUpsManager::Instance()) shown->DisposeOfLoading();
  };
  const Handle<LeaderboardPanel> self(this);
  services->ClaimLeaderboardRewards(
      rewardedEvents,
      [self, closeOverlay](std::vector<RankRewardObtained> obtained) {
        closeOverlay();
        LeaderboardPanel* panel = self.get();
        if (!panel) return;
        panel->claiming_ = false;
        if (obtained.empty()) return;
        // May run later, after the player's data has been read again, so it checks the panel anew.
        // The boxes are reset first, and modes without a reward keep their placeholders.
        const auto show = [self, obtained] {
          LeaderboardPanel* shown = self.get();
          if (!shown) return;
          if (LeaderboardRewards* boxes = shown->leaderboardRewards.get()) {
            boxes->ResetInfoBoxes();
            for (const RankRewardObtained& reward : obtained) {
              const LeaderboardRewards::InfoBox& box = reward.gameMode == LeaderboardType::Infinite ? boxes->infinite
                                                       : reward.gameMode == LeaderboardType::TapInfinite
                                                           ? boxes->tapInfinite
                                                           : boxes->survival;
              box.SetUp(std::to_string(reward.reward), "# " + std::to_string(reward.position));
            }
          }
          SetActive(shown->leaderboardRewardPanel, true);
          SetActive(shown->rewardsMention, true);
          SetActive(shown->claimRewards, false);
        };
        // The claimed coins reach the player's record through a fresh read of the inventory.
        if (PlayerDataManager* data = PlayerDataManager::Instance) {
          data->ForceRefreshPlayerData();
          data->CheckIfDataIsReady(show);
        } else {
          show();
        }
      },
      [self, closeOverlay, errorShown = std::make_shared<bool>(false)](ErrorIds id) {
        closeOverlay();
        LeaderboardPanel* panel = self.get();
        if (!panel) return;
        panel->claiming_ = false;
        if (*errorShown) return;
        *errorShown = true;
        panel->ShowError(id);
      });
}

void LeaderboardPanel::OpenRewardsReminder() { SetActive(rewardsReminder, true); }
void LeaderboardPanel::CloseRewardsReminder() { SetActive(rewardsReminder, false); }
void LeaderboardPanel::CloseRewardPanel() { SetActive(leaderboardRewardPanel, false); }

// Falls back to the component's own object when no root was set, as for a panel not made by Open.
void LeaderboardPanel::CloseLeaderboards() {
  if (ServicesManager* services = ServicesManager::Instance) services->ClearLeaderboards();
  rewardedEvents.clear();
  SceneObject* top = root ? root.get() : &object();
  top->SetActive(false);
  top->Destroy();
}

}  // namespace crankels
