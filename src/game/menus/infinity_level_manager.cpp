/*
 * Runs a scrolling tower of levels, highest at the top, by reusing a small set of rows instead of
 * making one per level. SetupTowerLevel stores the run's state and calls Setup, which builds the
 * rows and subscribes to the scroll view. Each scroll event then works out which level belongs at
 * the top and moves rows from one end to the other until it is there. The functions in the tower
 * namespace are pure arithmetic that turns a level number into an intensity, a reward or a stage.
 * A row's start button goes back through the manager to the callback given at setup.
 */
#include "game/menus/infinity_level_manager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/data/enemy_type_id.h"
#include "game/menus/general_info_manager.h"
#include "game/menus/level_manager.h"
#include "game/shell/localization_manager.h"

namespace crankels {
namespace tower {
namespace {

bool In(int digit, std::initializer_list<int> digits) {
  return std::find(digits.begin(), digits.end(), digit) != digits.end();
}

// Reads just the front entry of a limit list, so further entries have no effect on the preview; an
// empty list falls back to INTENSITY_1.
Intensity First(const std::vector<Intensity>& list) { return list.empty() ? Intensity::INTENSITY_1 : list.front(); }

Intensity Clamped(int value) { return static_cast<Intensity>(std::clamp(value, 0, intensityCount - 1)); }

// C++ keeps the dividend's sign in %, hence the second addition and remainder: stage -1 of 4 gives
// -1, then 3. An amount of zero or less gives stage 0 and avoids dividing by zero.
int Wrap(int stage, int stageAmount) {
  if (stageAmount <= 0) return 0;
  return ((stage % stageAmount) + stageAmount) % stageAmount;
}

}  // namespace

// Levels 1 to 15 climb one intensity step each, levels 16 to 99 pick a limit list by their last
// digit, and from 100 on a harsher digit pattern applies. In tap mode level 1 maps to value 0;
// otherwise the climb starts five steps higher, so level 1 maps to 5. For example, level 24 in tap
// mode has digit 4 and takes the middle limit.
Intensity PreviewIntensity(GameMode mode, int levelNumber, const GeneralAppInfo& app) {
  const int saved = levelNumber - 1;
  const int digit = levelNumber % 10;
  if (mode == GameMode::TapInfinite) {
    const auto& limits = app.tapInfiniteLimits;
    if (saved <= 14) return Clamped(saved);
    if (saved <= 98) {
      if (In(digit, {1, 2, 6, 7})) return First(limits.lowerLimit);
      if (In(digit, {3, 4, 8, 9})) return First(limits.middleLimit);
      return First(limits.upperLimit);
    }
    return In(digit, {1, 2, 6, 7}) ? First(limits.upperLimit) : First(limits.veteranLimit);
  }
  const auto& limits = app.infiniteLimits;
  if (saved <= 14) return Clamped(saved + 5);
  if (saved <= 98) {
    if (In(digit, {1, 2, 3, 6, 7, 8})) return First(limits.lowerLimit);
    if (In(digit, {4, 9})) return First(limits.middleLimit);
    return First(limits.upperLimit);
  }
  if (In(digit, {1, 6})) return First(limits.lowerLimit);
  if (In(digit, {2, 7})) return First(limits.middleLimit);
  if (In(digit, {3, 8})) return First(limits.upperLimit);
  return First(limits.veteranLimit);
}

// Expects the table sorted by rising intensity. It walks back from the end and stops at the first
// entry below the wanted one, leaving the lowest entry that still covers it: with entries at 2, 5
// and 9 and 4 wanted, the entry at 5 is used. An empty table, or one whose last entry is too low,
// gives 0. The value loses its fraction, so 12.9 pays 12.
int BonusFor(const std::vector<GeneralLevelInfo::GenerateData::ValuePerIntensityLimit>& table, Intensity wanted) {
  if (table.empty() || table.back().intensity < wanted) return 0;
  std::size_t earliest = table.size() - 1;
  for (std::size_t i = table.size(); i-- > 0;) {
    if (table[i].intensity < wanted) break;
    earliest = i;
  }
  return static_cast<int>(std::trunc(table[earliest].value));
}

// The stage changes after every fifth level: at level 10 on stage 3 of 4, the next is Wrap(4, 4),
// which is stage 0, while at level 9 it stays 3.
int NextStage(int currentLevel, int currentStage, int stageAmount) {
  if (currentLevel % 5 != 0) return currentStage;
  return Wrap(currentStage + 1, stageAmount);
}

// Levels share a stage in blocks of five, so the current level is rounded up to its block's end
// and whole blocks are counted down from there. With current level 12, top is 15: level 11 is 0
// steps back, level 10 is 1 and level 5 is 2.
int PrevStage(int levelNumber, int currentLevel, int currentStage, int stageAmount) {
  const int top = (currentLevel + 4) / 5 * 5;
  const int steps = (top - levelNumber) / 5;
  return Wrap(currentStage - steps, stageAmount);
}

}  // namespace tower

void InfinityLevelInfo::OnCreate() {
  if (!rectTransform) rectTransform = GetComponent<RectTransform>();
}

// Stores the number on the row as well as showing it; SetInfoState and RecycleLevelToTop read it
// back, so this has to run before them.
void InfinityLevelInfo::SetupLevelInfo(int number, int reward) {
  currentLevel = number;
  const LocalizationManager* texts = LocalizationManager::Instance();
  const std::string word = texts ? texts->GetTranslation("General_Level") : std::string("Level");
  if (Label* label = levelNumber.get()) label->SetText(word + " " + std::to_string(number));
  if (Label* label = levelReward.get()) label->SetText(std::to_string(reward));
}

namespace {
void Show(const Handle<SceneObject>& part, bool shown) {
  if (SceneObject* object = part.get()) object->SetActive(shown);
}
}  // namespace

void InfinityLevelInfo::SetBlockedState(int stage) {
  Show(enemies, true);
  Show(blocked, true);
  Show(startButton, false);
  Show(completed, false);
  SetStageBackground(stage);
}

void InfinityLevelInfo::SetActiveState(int stage) {
  Show(enemies, true);
  Show(blocked, false);
  Show(startButton, true);
  Show(completed, false);
  SetStageBackground(stage);
}

void InfinityLevelInfo::SetCompletedState(int stage) {
  Show(enemies, false);
  Show(blocked, false);
  Show(startButton, false);
  Show(completed, true);
  SetStageBackground(stage);
}

// Shows the one background whose index equals the stage; a stage outside the list hides them all.
void InfinityLevelInfo::SetStageBackground(int stage) {
  for (std::size_t i = 0; i < stageBackgrounds.size(); ++i) Show(stageBackgrounds[i], static_cast<int>(i) == stage);
}

void InfinityLevelInfo::StartLevel() {
  if (InfinityLevelManager* tower = manager.get()) tower->StartLevel();
}

void InfinityLevelEnemies::OnFirstFrame() { SetupSpots(); }

void InfinityLevelEnemies::SetupSpots() {
  // Any visitor of the game's table may stand on a floor, so a new one shows up here with no change.
  std::vector<const CharacterData*> visitors;
  if (gameInfoData)
    for (const auto& [type, data] : gameInfoData->enemiesDict) visitors.push_back(&data);
  // With no visitors the upper bound of the random pick below would be -1.
  if (visitors.empty()) return;
  for (const Handle<SceneObject>& handle : spots) {
    SceneObject* spot = handle.get();
    if (!spot) continue;
    const int pick = world().random().Range(0, static_cast<int>(visitors.size()) - 1);
    MakePortrait(world(), *visitors[static_cast<std::size_t>(pick)], defaultPortrait, spot);
    // About half the time the spot is mirrored by negating its current x scale, which keeps its
    // size.
    if (world().random().Unit() <= 0.5f) spot->transform().scale.x = -spot->transform().scale.x;
  }
}

// Removes the first child of each spot, where the portrait is expected to sit, before filling the
// spots again.
void InfinityLevelEnemies::ResetSpots() {
  for (const Handle<SceneObject>& handle : spots)
    if (SceneObject* spot = handle.get(); spot && !spot->children().empty()) spot->children().front()->Destroy();
  SetupSpots();
}

// The row pitch has to be known before Setup, which places rows by it, and before scrolling, which
// divides by it.
void InfinityLevelManager::OnCreate() { totalItemHeight = itemHeight + itemSpacing; }

bool InfinityLevelManager::open() const {
  const SceneObject* shown = panel.get();
  return shown ? shown->activeInHierarchy() : object().activeInHierarchy();
}

int InfinityLevelManager::StageAmount() const { return appInfo ? appInfo->stageAmount : 1; }

// Can be called again for a new run: the old rows are destroyed first, and the state is stored
// before Setup, which reads it. The top level is one above the current one, so a single blocked
// row shows what comes next.
void InfinityLevelManager::SetupTowerLevel(int level, int stage, const std::string& title, GameMode mode,
                                           std::function<void()> start) {
  if (SceneObject* shown = panel.get()) shown->SetActive(true);
  for (const Handle<InfinityLevelInfo>& row : levels)
    if (InfinityLevelInfo* info = row.get()) info->object().Destroy();
  levels.clear();
  startLevelCallback = std::move(start);
  currentStage = stage;
  currentLevel = level;
  maxLevel = level + 1;
  currentGameMode = mode;
  if (Label* label = titleText.get()) label->SetText(title);
  Setup();
}

void InfinityLevelManager::Place(InfinityLevelInfo& row, float y) const {
  if (RectTransform* rect = row.rectTransform.get()) rect->anchoredPosition = {rect->anchoredPosition.x, y};
}

float InfinityLevelManager::RowY(const InfinityLevelInfo& row) const {
  const RectTransform* rect = row.rectTransform.get();
  return rect ? rect->anchoredPosition.y : 0.0f;
}

// Keeps the rule that level n sits at y = -(maxLevel - n) * totalItemHeight, which recycling
// preserves. The content is sized for every level although few rows exist: with a height of 100, a
// spacing of 10 and 8 levels it is 880 - 10 = 870, as no gap follows the last row.
void InfinityLevelManager::Setup() {
  RectTransform* content = levelsContainer.get();
  if (content)
    content->SetSize({content->LocalRect().size().x, totalItemHeight * static_cast<float>(maxLevel) - itemSpacing});
  if (const ScrollView* scroll = scrollView.get())
    if (const RectTransform* view = scroll->viewRect()) viewportHeight = view->LocalRect().size().y;
  currentPageSize = std::min(maxLevel, pageSize);
  for (int i = 0; i < currentPageSize; ++i) {
    SceneObject* made = rowTemplate.Instantiate(world(), content ? &content->object() : nullptr);
    InfinityLevelInfo* row = made ? made->GetComponent<InfinityLevelInfo>() : nullptr;
    if (!row) {
      Log::Error("{}: the tower's row template has no InfinityLevelInfo", object().name());
      if (made) made->Destroy();
      break;
    }
    made->SetName("Row" + std::to_string(i));
    row->manager = Handle<InfinityLevelManager>(this);
    // Place does nothing for a row without a rect, so the rect is filled in first.
    if (!row->rectTransform) row->rectTransform = made->GetComponent<RectTransform>();
    Place(*row, -totalItemHeight * static_cast<float>(i));
    levels.emplace_back(row);
    row->SetupLevelInfo(maxLevel - i, GetReward(maxLevel - i));
    SetInfoState(*row);
  }
  // Counts the rows really made, since a bad template ends the loop early; at 0 the scroll handler
  // returns at once.
  currentPageSize = static_cast<int>(levels.size());
  topVisibleLevel = maxLevel;
  topIndex = 0;
  bottomIndex = currentPageSize - 1;
  if (ScrollView* scroll = scrollView.get()) {
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(1);
    // Subscribed last, because the handler relies on the indices and the top level set above.
    scrolled_ = scroll->scrolled.Subscribe([this](glm::vec2) { OnScrollValueChanged(); });
  }
}

void InfinityLevelManager::StartLevel() {
  if (startLevelCallback) startLevelCallback();
}

// Drops the scroll subscription and the start callback, so StartLevel does nothing until the next
// setup. The rows stay until then.
void InfinityLevelManager::CloseTower() {
  scrolled_ = {};
  startLevelCallback = nullptr;
  if (SceneObject* shown = panel.get()) shown->SetActive(false);
  if (LevelManager* menu = LevelManager::Instance()) menu->OpenGameModeSelect();
}

void InfinityLevelManager::OnScrollValueChanged() {
  const ScrollView* scroll = scrollView.get();
  const RectTransform* content = levelsContainer.get();
  if (!scroll || !content || currentPageSize == 0) return;
  const float v = scroll->verticalNormalizedPosition();
  const float travel = std::max(0.0f, content->LocalRect().size().y - viewportHeight);
  // Position 1 is the top, so this counts the whole rows scrolled past. With 20 levels, a pitch of
  // 110, a travel of 1640 and a position of 0.5, 820 / 110 gives 7 and the top level becomes 13.
  const int k = static_cast<int>(std::floor((1.0f - v) * travel / totalItemHeight));
  // The lower bound keeps the bottom row from falling below level 1, and the upper one absorbs
  // scrolling beyond the top.
  const int target = std::clamp(maxLevel - k, currentPageSize, maxLevel);
  while (topVisibleLevel < target) {
    RecycleLevelToTop();
    ++topVisibleLevel;
  }
  while (topVisibleLevel > target) {
    RecycleLevelToBottom();
    --topVisibleLevel;
  }
}

// The list itself is never reordered; topIndex and bottomIndex move round it as a ring. With six
// rows, top 0 and bottom 5 become top 5 and bottom 4.
void InfinityLevelManager::RecycleLevelToTop() {
  InfinityLevelInfo* bottom = levels[static_cast<std::size_t>(bottomIndex)].get();
  const InfinityLevelInfo* top = levels[static_cast<std::size_t>(topIndex)].get();
  if (!bottom || !top) return;
  const int number = bottom->currentLevel + currentPageSize;
  bottom->SetupLevelInfo(number, GetReward(number));
  SetInfoState(*bottom);
  Place(*bottom, RowY(*top) + totalItemHeight);
  const int oldBottom = bottomIndex;
  bottomIndex = oldBottom - 1 < 0 ? currentPageSize - 1 : oldBottom - 1;
  topIndex = oldBottom;
}

void InfinityLevelManager::RecycleLevelToBottom() {
  InfinityLevelInfo* top = levels[static_cast<std::size_t>(topIndex)].get();
  const InfinityLevelInfo* bottom = levels[static_cast<std::size_t>(bottomIndex)].get();
  if (!bottom || !top) return;
  // Relies on topVisibleLevel still holding its old value, which the caller lowers afterwards:
  // with 20 on top and six rows showing 20 to 15, the new bottom is 14.
  const int number = topVisibleLevel - currentPageSize;
  top->SetupLevelInfo(number, GetReward(number));
  SetInfoState(*top);
  Place(*top, RowY(*bottom) - totalItemHeight);
  const int oldTop = topIndex;
  bottomIndex = oldTop;
  topIndex = (oldTop + 1) % currentPageSize;
}

// Pays 0 when the mode's generator or the app info is not set.
int InfinityLevelManager::GetReward(int levelNumber) const {
  const DataAsset<LevelGenerator>& generator =
      currentGameMode == GameMode::TapInfinite ? tapLevelGenerator : levelGenerator;
  if (!generator || !appInfo) return 0;
  return tower::BonusFor(generator->generalLevelInfoGenerator.bonusLimits,
                         tower::PreviewIntensity(currentGameMode, levelNumber, *appInfo));
}

void InfinityLevelManager::SetInfoState(InfinityLevelInfo& row) const {
  const int n = row.currentLevel;
  if (n == currentLevel) {
    row.SetActiveState(currentStage);
  } else if (n > currentLevel) {
    row.SetBlockedState(GetNextStage());
  } else {
    row.SetCompletedState(GetPrevStage(n));
  }
}

int InfinityLevelManager::GetNextStage() const { return tower::NextStage(currentLevel, currentStage, StageAmount()); }

int InfinityLevelManager::GetPrevStage(int levelNumber) const {
  return tower::PrevStage(levelNumber, currentLevel, currentStage, StageAmount());
}

}  // namespace crankels
