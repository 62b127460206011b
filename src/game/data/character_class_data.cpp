/*
 * Turns the table of classes and their enemy types into an index from each type to its classes,
 * emptying the old index first.
 */
#include "game/data/character_class_data.h"

namespace crankels {

void CharacterClassData::ClearEnemyClassDict() {
  for (auto& [type, data] : enemyClassDict) data.relatedClasses.clear();
  enemyClassDict.clear();
}

void CharacterClassData::LinkEnemiesToClass() {
  ClearEnemyClassDict();
  for (const auto& [enemyClass, data] : charClassDict)
    for (EnemyTypeID type : data.relatedEnemies) enemyClassDict[type].relatedClasses.push_back(enemyClass);
}

}  // namespace crankels
