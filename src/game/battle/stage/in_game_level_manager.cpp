/*
 * Decides which level is played and holds its waves, general info, spawn table and modifiers.
 * Story and tap levels are taken from the stage's sequence by currentLevel; survival, infinite and
 * tap-infinite levels are generated from the saved progress at a chosen intensity. OnCreate loads
 * the first level from the static scene data, and ReadyForNextLevel moves on inside the same
 * scene. For the endless modes the new progress must be saved before that call, because the
 * generation reads the saved level again.
 */
#include "game/battle/stage/in_game_level_manager.h"

#include <boost/describe/enum_to_string.hpp>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/battle/house/house.h"
#include "game/battle/house/stage_controller.h"
#include "game/data/data_between_scenes.h"
#include "game/player/player_data_manager.h"

namespace crankels {
namespace {

// Lists are tried from lower to upper, and a digit named in none of them falls to the veteran
// list. The result points into the limits passed in, which must outlive its use.
const std::vector<Intensity>* ListFor(int digit, std::initializer_list<int> lower, std::initializer_list<int> middle,
                                      std::initializer_list<int> upper,
                                      const GeneralAppInfo::GameModeDifficultyLimits& limits) {
  auto in = [digit](std::initializer_list<int> digits) {
    for (int d : digits)
      if (d == digit) return true;
    return false;
  };
  if (in(lower)) return &limits.lowerLimit;
  if (in(middle)) return &limits.middleLimit;
  if (in(upper)) return &limits.upperLimit;
  return &limits.veteranLimit;
}

Intensity Draw(const std::vector<Intensity>& list, Random& random) {
  // An empty list would give an upper bound of -1 and an index outside the list, so the fallback
  // comes before the draw.
  if (list.empty()) {
    Log::Error("an endless mode's difficulty list is empty; the level is played at the lowest intensity");
    return Intensity::INTENSITY_1;
  }
  return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size()) - 1))];
}

// Keeps a computed step inside the enum, so the climb of the early endless levels stops at the
// highest intensity.
Intensity Clamped(int value) { return static_cast<Intensity>(std::clamp(value, 0, intensityCount - 1)); }

// The endless mode's saved level, without changes still waiting in the cart; 0 before any player data exists.
int SavedLevel(GameMode mode) {
  const PlayerDataManager* data = PlayerDataManager::Instance;
  if (!data) return 0;
  if (mode == GameMode::Survival) return data->GetSurvivalData().level;
  if (mode == GameMode::Infinite) return data->GetInfiniteData().level;
  return data->GetTapInfiniteData().level;
}

}  // namespace

// Depends on its arguments alone, apart from advancing the random generator. Modes without
// generated levels get no value.
std::optional<Intensity> InGameLevelManager::ChooseIntensity(GameMode mode, int savedLevel, const GeneralAppInfo& app,
                                                             Random& random) {
  const int level = savedLevel;
  // Saved levels count from 0, so one is added first: level 0 has digit 1 and level 9 has digit 0.
  const int digit = (level + 1) % 10;
  switch (mode) {
    case GameMode::Survival: {
      const auto& limits = app.survivalLimits;
      // Survival moves up one list after every five levels, and from level 15 on it stays with the
      // veteran list.
      if (level <= 4) return Draw(limits.lowerLimit, random);
      if (level <= 9) return Draw(limits.middleLimit, random);
      if (level <= 14) return Draw(limits.upperLimit, random);
      return Draw(limits.veteranLimit, random);
    }
    case GameMode::Infinite:
      // The first fifteen levels climb one step at a time, from 5 at level 0 to 19 at level 14,
      // within the limit set by Clamped.
      if (level <= 14) return Clamped(level + 5);
      // From here the digit sets a repeating rhythm: level 33 has digit 4 and draws from the
      // middle list, level 34 has digit 5 and draws from the upper one.
      if (level <= 98) return Draw(*ListFor(digit, {1, 2, 3, 6, 7, 8}, {4, 9}, {0, 5}, app.infiniteLimits), random);
      // From level 99 the digits 0, 4, 5 and 9 are named nowhere and so draw from the veteran
      // list.
      return Draw(*ListFor(digit, {1, 6}, {2, 7}, {3, 8}, app.infiniteLimits), random);
    case GameMode::TapInfinite:
      if (level <= 14) return Clamped(level);
      if (level <= 98) return Draw(*ListFor(digit, {1, 2, 6, 7}, {3, 4, 8, 9}, {0, 5}, app.tapInfiniteLimits), random);
      // With two empty sets, the upper list serves digits 1, 2, 6 and 7, and the veteran list the
      // other six.
      return Draw(*ListFor(digit, {}, {}, {1, 2, 6, 7}, app.tapInfiniteLimits), random);
    default:
      return std::nullopt;
  }
}

void InGameLevelManager::OnCreate() {
  instance_ = Handle<InGameLevelManager>(this);
  levelInfoDict.clear();
  // Taken from the static scene data before the level is set up, since the story's setup uses it
  // as its index.
  currentLevel = DataBetweenScenes::LevelNumber;
  UseDefaults();
  SetLevelAccordingToGameMode();
}

void InGameLevelManager::OnDestroy() {
  // A newer manager may have registered itself already, and its entry must not be cleared by the
  // old one.
  if (instance_.get() == this) instance_ = nullptr;
  levelInfoDict.clear();
}

// A missing asset gives empty tables, so nothing of an earlier level is left behind.
void InGameLevelManager::UseDefaults() {
  currentSpawnCorrelation =
      defaultSpawnCorrelation ? defaultSpawnCorrelation->correlation : EnemyTypeSpawnPointArrayDict{};
  currentEnemyLevelModifier =
      defaultLevelModifier ? defaultLevelModifier->enemyModifiers : EnemyLevelModifierDictionary{};
  currentCrankelLevelModifier =
      defaultLevelModifier ? defaultLevelModifier->crankelModifiers : CrankelLevelModifierDictionary{};
}

// A manager marked storyOnly plays its sequence whatever mode the static data holds.
GameMode InGameLevelManager::PlayedMode() const { return storyOnly ? GameMode::Story : DataBetweenScenes::Mode; }

void InGameLevelManager::SetLevelAccordingToGameMode() {
  const GameMode played = PlayedMode();
  if (played == GameMode::Survival || played == GameMode::Infinite || played == GameMode::TapInfinite) {
    SetGeneratedLevel(played);
  } else {
    SetCurrentLevelSetup();
  }
}

void InGameLevelManager::SetCurrentLevelSetup() {
  if (!stageSetup || stageSetup->sequence.empty()) {
    Log::Error("{}: the level holder has no levels to play", object().name());
    return;
  }
  const int last = static_cast<int>(stageSetup->sequence.size()) - 1;
  // An index beyond the sequence plays the last level: with 10 levels, 12 becomes 9. The empty
  // sequence was turned away above, as its last index would be -1.
  if (currentLevel > last) currentLevel = last;
  if (currentLevel < 0) currentLevel = 0;
  const LevelSetup* level = stageSetup->sequence[static_cast<std::size_t>(currentLevel)].get();
  if (!level) {
    Log::Error("{}: level {} of the stage could not be read", object().name(), currentLevel);
    return;
  }
  currentLevelSetup = level->setupInfo;
  currentGeneralLevelInfo = level->generalInfo;
  // The defaults go in before the level's own tables, so that a level without them does not
  // inherit those of the level before.
  UseDefaults();
  if (level->spawnCorrelation) currentSpawnCorrelation = level->spawnCorrelation->correlation;
  if (level->modifier) {
    currentEnemyLevelModifier = level->modifier->enemyModifiers;
    currentCrankelLevelModifier = level->modifier->crankelModifiers;
  }
}

void InGameLevelManager::SetGeneratedLevel(GameMode mode) {
  const int saved = SavedLevel(mode);
  currentLevelSetup = LevelSetupInfo{};
  UseDefaults();
  // Replaces whatever index was set before, including the step ReadyForNextLevel has just made.
  currentLevel = saved;
  // Stands in for missing app info. Its difficulty lists then decide the draw, and Draw covers the
  // case of an empty one.
  const GeneralAppInfo noLists;
  const Intensity intensity =
      ChooseIntensity(mode, saved, appInfo ? *appInfo : noLists, world().random()).value_or(Intensity::INTENSITY_1);
  if (!levelGenerator) {
    Log::Error("{}: the level holder has no level generator; the level has no enemies", object().name());
    currentLevelSetup.enemyWaves.clear();
    return;
  }
  // The shared asset stays as read: the generation works on a copy of it.
  LevelGenerator generator = *levelGenerator;
  const SpawnCorrelation noTable;
  currentLevelSetup.SetUpLevel(&generator, intensity, defaultSpawnCorrelation ? *defaultSpawnCorrelation : noTable,
                               world().random());
  currentGeneralLevelInfo.SetUp(intensity, generator.generalLevelInfoGenerator);
}

// Counts 0 rooms while there is no stage or house, so GetLevelInfo then makes entries without room
// data.
int InGameLevelManager::roomCount() const {
  const StageController* stage = StageController::Instance();
  const House* house = stage ? stage->house.get() : nullptr;
  return house ? static_cast<int>(house->rooms.size()) : 0;
}

// Rebuilds the count per enemy type and returns the total. Waves of A, A, B and then A give 3 for
// A, 1 for B, and 4 in all.
int InGameLevelManager::GetLevelInfo() {
  levelInfoDict.clear();
  const auto rooms = static_cast<std::size_t>(roomCount());
  int count = 0;
  for (const auto& wave : currentLevelSetup.enemyWaves)
    for (EnemyTypeID type : wave.enemies) {
      auto [entry, added] = levelInfoDict.try_emplace(type);
      // The room list is made when a type first appears; later enemies of that type just raise the
      // quantity.
      if (added) entry->second.infoPerTargetRoom.assign(rooms, TargetRoomInfo{});
      ++entry->second.totalQuantity;
      ++count;
    }
  return count;
}

void InGameLevelManager::ReadyForNextLevel() {
  ++currentLevel;
  // The static number follows the index, since WinGame compares it with the saved story level.
  DataBetweenScenes::LevelNumber = currentLevel;
  SetLevelAccordingToGameMode();
}

// Endless modes have no last level. A sequence of 10 is at its end when currentLevel is 9.
bool InGameLevelManager::LevelAmountReached() const {
  switch (PlayedMode()) {
    case GameMode::Survival:
    case GameMode::Infinite:
    case GameMode::TapInfinite:
      return false;
    case GameMode::Story:
    case GameMode::Tap:
      return stageSetup && currentLevel + 1 == static_cast<int>(stageSetup->sequence.size());
    default:
      return true;
  }
}

// Looks one level ahead without moving there. At the end of the sequence, or if the next level
// could not be read, the present mode is returned.
GameMode InGameLevelManager::GetNextLevelMode() const {
  const GameMode played = PlayedMode();
  if (played != GameMode::Story && played != GameMode::Tap) return played;
  const std::size_t next = static_cast<std::size_t>(currentLevel) + 1;
  if (!stageSetup || currentLevel < 0 || next >= stageSetup->sequence.size()) return played;
  const LevelSetup* level = stageSetup->sequence[next].get();
  return level ? level->gameMode : played;
}

}  // namespace crankels
