/*
 * Shows the values the leaderboard panel hands over: one player's row with tooltip and glow, the
 * boxes of claimed rewards, and the tables of reward amounts. Labels and images that aren't set
 * are skipped, so a template may leave some out. A row keeps the id and score it was last given,
 * because its tooltip text is put together only when asked for.
 */
#include "game/menus/leaderboard_widgets.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "game/menus/plain_text.h"
#include "game/shell/localization_manager.h"
#include "game/shell/pop_ups.h"

namespace crankels {

void TopPlayerInfo::SetInfo(const std::string& alias, const std::string& scoreValue, const std::string& avatarSprite,
                            const std::string& id, std::int64_t position) {
  // Aliases are other players' texts: plain, cut to the row.
  ShowPlainText(playerName.get(), alias, world());
  ShowPlainText(scoreText.get(), scoreValue, world());
  if (Label* rank = rankText.get()) rank->SetText(std::to_string(position));
  if (Image* picture = avatar.get()) picture->sprite = avatarSprite;
  playerId = id;
  score = scoreValue;
}

std::string TopPlayerInfo::TooltipText(const std::string& id, const std::string& scoreCaption,
                                       const std::string& scoreValue) {
  return "ID: " + id + "\n" + scoreCaption + ": " + scoreValue;
}

// The message is set before Show, and the label is written again after it so that the plain text
// is what remains.
void TopPlayerInfo::ShowInfo() {
  PopUpText* tooltip = popUpText.get();
  if (!tooltip) return;
  const LocalizationManager* texts = LocalizationManager::Instance();
  tooltip->message = TooltipText(playerId, texts ? texts->GetTranslation("General_Score") : "Score", score);
  tooltip->Show();
  // The id and score come from the board: the tooltip shows them as they are.
  if (Label* label = tooltip->panelText.get()) label->SetPlainText(tooltip->message);
}

// Stops a running glow first; two at once would both write the alpha in each frame.
void TopPlayerInfo::HighlightItem() {
  StopRoutines();
  StartRoutine(Highlight());
}

void TopPlayerInfo::SetHighlightAlpha(float alpha) {
  if (Image* glow = highlight.get()) glow->color.a = alpha;
}

// Fades the glow in and then out, each over highlightHalfSeconds. The clamp keeps a long last
// frame from pushing the alpha past 1 or below 0.
Routine TopPlayerInfo::Highlight() {
  float timer = 0;
  SetHighlightAlpha(0);
  while (timer < highlightHalfSeconds) {
    co_await NextFrame();
    timer += world().clock().delta();
    SetHighlightAlpha(std::clamp(timer / highlightHalfSeconds, 0.0f, 1.0f));
  }
  timer = 0;
  while (timer < highlightHalfSeconds) {
    co_await NextFrame();
    timer += world().clock().delta();
    SetHighlightAlpha(1.0f - std::clamp(timer / highlightHalfSeconds, 0.0f, 1.0f));
  }
  SetHighlightAlpha(0);
}

// A row hidden in the middle of its glow would otherwise show the leftover alpha when it is
// reused.
void TopPlayerInfo::OnDisable() { SetHighlightAlpha(0); }

void LeaderboardRewards::InfoBox::SetUp(const std::string& reward, const std::string& position) const {
  if (Label* label = rewardAmount.get()) label->SetText(reward);
  if (Label* label = rankPosition.get()) label->SetText(position);
}

void LeaderboardRewards::ResetInfoBoxes() const {
  for (const InfoBox* box : {&survival, &infinite, &tapInfinite}) box->SetUp("-", "0");
}

// Board names have to match exactly; amounts for an unknown board are ignored.
void LeaderboardRewardsReminder::SetRewards(const std::string& boardName,
                                            const std::array<std::int64_t, 5>& amounts) const {
  const CurrentRewards* table = boardName == "Survival"         ? &survivalRewards
                                : boardName == "NormalInfinite" ? &infiniteRewards
                                : boardName == "TapInfinite"    ? &tapInfiniteRewards
                                                                : nullptr;
  if (!table) return;
  // The order follows the amounts: index 0 to 2 are the first three ranks, 3 the tenth and 4 the
  // rest.
  const Handle<Label>* labels[] = {&table->firstReward, &table->secondReward, &table->thirdReward, &table->tenthReward,
                                   &table->restReward};
  for (std::size_t i = 0; i < amounts.size(); ++i)
    if (Label* label = labels[i]->get()) label->SetText(std::to_string(amounts[i]));
}

// A dash marks an amount not yet received, which a reward of 0 would not make clear.
void LeaderboardRewardsReminder::ResetRewards() const {
  for (const CurrentRewards* table : {&survivalRewards, &infiniteRewards, &tapInfiniteRewards})
    for (const Handle<Label>* label :
         {&table->firstReward, &table->secondReward, &table->thirdReward, &table->tenthReward, &table->restReward})
      if (Label* shown = label->get()) shown->SetText("-");
}

}  // namespace crankels
