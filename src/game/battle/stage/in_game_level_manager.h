#pragma once
#include <boost/describe.hpp>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/random.h"
#include "engine/scene/component.h"
#include "game/data/data_asset.h"
#include "game/data/general_app_info.h"
#include "game/data/general_level_info.h"
#include "game/data/level_generator.h"
#include "game/data/level_modifier.h"
#include "game/data/level_sequence.h"
#include "game/data/level_setup_info.h"
#include "game/data/spawn_correlation.h"

namespace crankels {

// The level holder of a play scene. It decides which level is played: in the story and tap modes the stage's
// authored level at the current level number (the last one for a number past the end), in the endless modes a
// level generated at an intensity chosen from the mode's saved level. It keeps the current level's numbers, waves,
// spawn-point table and overrides for the spawner, the stage controller and the units, and per enemy type the
// level's count and the per-room counters the spawner keeps. The current level is set up when the holder is
// created, so it exists before any first frame of the scene.
class InGameLevelManager : public Component {
  CRANKELS_COMPONENT(InGameLevelManager)
 public:
  struct TargetRoomInfo {
    // Live enemies of the type aimed at the room, and the game time of the type's last spawn towards it.
    int quantity = 0;
    float lastSpawnTime = 0;
  };
  struct LevelInfo {
    int totalQuantity = 0;
    std::vector<TargetRoomInfo> infoPerTargetRoom;
  };
  using LevelInfoDictionary = std::map<EnemyTypeID, LevelInfo>;

  static InGameLevelManager* Instance() { return instance_.get(); }

  DataAsset<GeneralAppInfo> appInfo;
  DataAsset<SpawnCorrelation> defaultSpawnCorrelation;
  DataAsset<LevelModifier> defaultLevelModifier;
  DataAsset<LevelSequence> stageSetup;
  // Makes the endless modes' waves; without one a generated level has none.
  DataAsset<LevelGenerator> levelGenerator;
  // The scene's levels are story levels whatever mode the player comes from (the tutorial's).
  bool storyOnly = false;

  GeneralLevelInfo currentGeneralLevelInfo;
  LevelSetupInfo currentLevelSetup;
  int currentLevel = 0;
  EnemyTypeSpawnPointArrayDict currentSpawnCorrelation;
  EnemyLevelModifierDictionary currentEnemyLevelModifier;
  CrankelLevelModifierDictionary currentCrankelLevelModifier;
  LevelInfoDictionary levelInfoDict;

  void SetLevelAccordingToGameMode();
  // Takes the authored level at currentLevel; a number past the end plays the last level.
  void SetCurrentLevelSetup();
  // Rebuilds the per-type counters from the current waves, one room counter per room of the house, and returns
  // the level's enemy count.
  int GetLevelInfo();
  void ReadyForNextLevel();
  // The current level is the stage's last (never in an endless mode).
  bool LevelAmountReached() const;
  GameMode GetNextLevelMode() const;

  // The intensity of an endless mode's level for its saved level; none outside the endless modes. A difficulty
  // list that the content left empty gives the lowest intensity.
  static std::optional<Intensity> ChooseIntensity(GameMode mode, int savedLevel, const GeneralAppInfo& app,
                                                  Random& random);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  // The mode the scene's levels are played in.
  GameMode PlayedMode() const;
  void SetGeneratedLevel(GameMode mode);
  void UseDefaults();
  int roomCount() const;

  static inline Handle<InGameLevelManager> instance_;

  BOOST_DESCRIBE_CLASS(InGameLevelManager, (),
                       (appInfo, levelGenerator, storyOnly, defaultSpawnCorrelation, defaultLevelModifier, stageSetup,
                        currentGeneralLevelInfo),
                       (), ())
};

}  // namespace crankels
