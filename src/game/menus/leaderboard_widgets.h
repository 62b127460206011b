#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "game/shell/pop_ups.h"

namespace crankels {

// One row of a board: the player's alias, score and avatar. A press shows the id and score in a tooltip; the
// player's own row is highlighted by a glow that fades in and out.
class TopPlayerInfo : public Component {
  CRANKELS_COMPONENT(TopPlayerInfo)
 public:
  static constexpr float highlightHalfSeconds = 0.5f;

  Handle<Label> playerName;
  Handle<Label> scoreText;
  Handle<Label> rankText;
  Handle<Image> avatar;
  Handle<PopUpText> popUpText;
  Handle<Image> highlight;
  std::string playerId;
  std::string score;

  void SetInfo(const std::string& alias, const std::string& scoreValue, const std::string& avatarSprite,
               const std::string& id, std::int64_t position);
  void ShowInfo();
  void HighlightItem();
  // The tooltip's text: the id and, on the next line, the translated score caption and the score.
  static std::string TooltipText(const std::string& id, const std::string& scoreCaption, const std::string& score);

 protected:
  void OnDisable() override;

 private:
  Routine Highlight();
  void SetHighlightAlpha(float alpha);
  BOOST_DESCRIBE_CLASS(TopPlayerInfo, (),
                       (playerName, scoreText, rankText, avatar, popUpText, highlight, ShowInfo, HighlightItem), (), ())
};

// The rank rewards a claim brought, one box per board.
class LeaderboardRewards : public Component {
  CRANKELS_COMPONENT(LeaderboardRewards)
 public:
  struct InfoBox {
    Handle<Label> rewardAmount;
    Handle<Label> rankPosition;
    void SetUp(const std::string& reward, const std::string& position) const;
    BOOST_DESCRIBE_CLASS(InfoBox, (), (rewardAmount, rankPosition), (), ())
  };

  InfoBox survival;
  InfoBox infinite;
  InfoBox tapInfinite;

  void ResetInfoBoxes() const;

 private:
  BOOST_DESCRIBE_CLASS(LeaderboardRewards, (), (survival, infinite, tapInfinite), (), ())
};

// The running events' reward tables: what the first, second, third and tenth place and the rest earn.
class LeaderboardRewardsReminder : public Component {
  CRANKELS_COMPONENT(LeaderboardRewardsReminder)
 public:
  struct CurrentRewards {
    Handle<Label> firstReward;
    Handle<Label> secondReward;
    Handle<Label> thirdReward;
    Handle<Label> tenthReward;
    Handle<Label> restReward;
    BOOST_DESCRIBE_CLASS(CurrentRewards, (), (firstReward, secondReward, thirdReward, tenthReward, restReward), (), ())
  };

  CurrentRewards survivalRewards;
  CurrentRewards infiniteRewards;
  CurrentRewards tapInfiniteRewards;

  // "Survival", "NormalInfinite" or "TapInfinite" chooses the table; another name is ignored.
  void SetRewards(const std::string& boardName, const std::array<std::int64_t, 5>& amounts) const;
  void ResetRewards() const;

 private:
  BOOST_DESCRIBE_CLASS(LeaderboardRewardsReminder, (), (survivalRewards, infiniteRewards, tapInfiniteRewards), (), ())
};

}  // namespace crankels
