/*
 * Looks types up in the three tables through one shared helper; the pointers returned lead into
 * the container's own maps and hold only while that entry stays in place.
 */
#include "game/data/game_info_data_container.h"

namespace crankels {
namespace {

template <typename Map, typename Key>
const typename Map::mapped_type* Entry(const Map& map, Key key) {
  auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace

const PowerUpData* GameInfoDataContainer::GetPowerUpData(PowerUpTypeID type) const { return Entry(powerUpsDict, type); }
const CharacterData* GameInfoDataContainer::GetCrankelData(CrankelTypeID type) const {
  return Entry(crankelsDict, type);
}
const CharacterData* GameInfoDataContainer::GetEnemyData(EnemyTypeID type) const { return Entry(enemiesDict, type); }

}  // namespace crankels
