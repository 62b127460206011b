#pragma once
#include <boost/describe/class.hpp>
#include <map>

#include "game/data/character_data.h"
#include "game/data/crankel_type_id.h"
#include "game/data/enemy_type_id.h"
#include "game/data/enum_map.h"
#include "game/data/power_up_data.h"
#include "game/data/power_up_type.h"

namespace crankels {

using PowerUpsDictionary = std::map<PowerUpTypeID, PowerUpData>;
using CrankelsDictionary = std::map<CrankelTypeID, CharacterData>;
using EnemiesDictionary = std::map<EnemyTypeID, CharacterData>;

// The game's tables of every power-up, Crankel type and enemy type; one shared asset that the stage, the gallery
// and the store read. A look-up of a type the table lacks gives none; the content check makes sure that every
// type the game's levels and tables name has its entry, so callers in play may rely on one.
struct GameInfoDataContainer {
  PowerUpsDictionary powerUpsDict;
  CrankelsDictionary crankelsDict;
  EnemiesDictionary enemiesDict;

  const PowerUpData* GetPowerUpData(PowerUpTypeID type) const;
  const CharacterData* GetCrankelData(CrankelTypeID type) const;
  const CharacterData* GetEnemyData(EnemyTypeID type) const;
};
BOOST_DESCRIBE_STRUCT(GameInfoDataContainer, (), (powerUpsDict, crankelsDict, enemiesDict))

}  // namespace crankels
