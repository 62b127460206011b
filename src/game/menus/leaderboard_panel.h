#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "game/data/data_asset.h"
#include "game/data/general_app_info.h"
#include "game/data/leaderboard_records.h"
#include "game/menus/leaderboard_widgets.h"
#include "game/shell/error_ids.h"
#include "game/shell/localization_object.h"

namespace crankels {

// The online boards of the three endless modes: the first fifty of the player's group, the player's own row and
// league, the time left in the running event, the reward tables, and the claim of rank rewards earned in
// finished events. It lives in the panel template (content/templates/leaderboards/panel.jsonc);
// any menu opens it with Open and it removes itself when closed.
class LeaderboardPanel : public Component {
  CRANKELS_COMPONENT(LeaderboardPanel)
 public:
  static constexpr int rowCount = 50;
  static constexpr float scrollDelay = 0.2f;
  static constexpr float scrollSeconds = 1.5f;

  // Opens a copy of the panel over parent (a canvas, or an object on one) and starts loading the boards.
  static LeaderboardPanel* Open(World& world, const TemplateRef& panel, SceneObject* parent);

  // The copy's topmost object, which closing removes; Open sets it.
  Handle<SceneObject> root;
  TemplateRef rowTemplate;
  Handle<SceneObject> rowsContent;
  std::vector<Handle<TopPlayerInfo>> leaderboardPositions;
  std::vector<Handle<Image>> leaderboardButtons;
  std::string normalLeaderboardButtonSprite;
  std::string selectedLeaderboardButtonSprite;
  Handle<SceneObject> leaderboardLoading;
  Handle<ScrollView> leaderboardScroll;
  Handle<Image> playerAvatar;
  Handle<Label> playerAlias;
  Handle<Label> playerID;
  Handle<Label> timeRemainingText;
  Handle<LocalizationObject> yourLeagueText;
  Handle<Label> competitionMessage;
  Handle<SceneObject> offlineNotice;
  Handle<SceneObject> claimRewards;
  Handle<SceneObject> rewardsMention;
  Handle<SceneObject> rewardsReminder;
  Handle<SceneObject> leaderboardRewardPanel;
  Handle<LeaderboardRewards> leaderboardRewards;
  Handle<LeaderboardRewardsReminder> leaderboardRewardsReminder;
  Handle<SceneObject> tooltipPanel;
  // The buttons, bound when the panel opens; the tabs are leaderboardButtons' own.
  Handle<Button> closeButton;
  Handle<Button> rewardsButton;
  Handle<Button> claimButton;
  Handle<Button> reminderCloseButton;
  Handle<Button> claimedOkButton;
  DataAsset<GeneralAppInfo> appInfo;

  std::vector<std::string> rewardedEvents;

  void OpenLeaderboards();
  void CloseLeaderboards();
  void SetSurvivalLeaderboard() { ShowBoard(LeaderboardType::Survival); }
  void SetInfiniteLeaderboard() { ShowBoard(LeaderboardType::Infinite); }
  void SetTapInfiniteLeaderboard() { ShowBoard(LeaderboardType::TapInfinite); }
  void ClaimLeaderboardRewards();
  void OpenRewardsReminder();
  void CloseRewardsReminder();
  void CloseRewardPanel();

  void SetLeaderboardData(const LeaderboardData& data);
  void LeaderboardDataFailed(ErrorSystem::ErrorIds id);

  // Whether a board, the boards' load or a claim waits for its answer.
  bool loading() const { return loading_; }
  bool claiming() const { return claiming_; }
  LeaderboardType shownBoard() const { return shownBoard_; }

  // Days, hours and minutes, each with its translated unit; under a minute an empty text.
  static std::string FormatTime(std::int64_t seconds, const std::function<std::string(const std::string&)>& translate);
  // Where the rows' view scrolls to show row p of n, 1 being the top.
  static float ScrollTarget(int position, int count);
  // The picture of an avatar text: not a number or negative gives the first, beyond the list the last.
  static int AvatarIndex(const std::string& text, int count);

 private:
  void ShowBoard(LeaderboardType type);
  void ClearLeaderboardPersonalData();
  void LoadLeaderboards();
  void ResetLeaderboard();
  void StartLeaderboardLoading();
  void StopLeaderboardLoading();
  void BuildRows();
  void BindButtons();
  Routine LerpToItemScrollPosition(int position, int count);
  std::string AvatarSprite(const std::string& text) const;
  std::string Translate(const std::string& key) const;
  void ShowError(ErrorSystem::ErrorIds id) const;

  bool bound_ = false;
  bool loading_ = false;
  bool claiming_ = false;
  bool scrolling_ = false;
  int scrollGeneration_ = 0;
  LeaderboardType shownBoard_ = LeaderboardType::TapInfinite;
  BOOST_DESCRIBE_CLASS(LeaderboardPanel, (),
                       (rowTemplate, rowsContent, leaderboardButtons, normalLeaderboardButtonSprite,
                        selectedLeaderboardButtonSprite, leaderboardLoading, leaderboardScroll, playerAvatar,
                        playerAlias, playerID, timeRemainingText, yourLeagueText, competitionMessage, offlineNotice,
                        claimRewards, rewardsMention, rewardsReminder, leaderboardRewardPanel, leaderboardRewards,
                        leaderboardRewardsReminder, tooltipPanel, closeButton, rewardsButton, claimButton,
                        reminderCloseButton, claimedOkButton, appInfo, CloseLeaderboards, SetSurvivalLeaderboard,
                        SetInfiniteLeaderboard, SetTapInfiniteLeaderboard, ClaimLeaderboardRewards, OpenRewardsReminder,
                        CloseRewardsReminder, CloseRewardPanel),
                       (), ())
};

}  // namespace crankels
