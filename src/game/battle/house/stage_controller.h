#pragma once
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/data/data_asset.h"
#include "game/data/game_info_data_container.h"

namespace crankels {

class House;
class FillingBarUI;

// What the house, the spawner and the level holder need of the stage controller, the one per play scene that runs
// the stage. The controller's own behaviour derives from it and fills in the rest. While one exists it is the
// scene's Instance; it becomes the Instance when it is created and stops being it when destroyed (a controller
// that has its own creation or destruction step calls these too).
class StageController : public Component {
 public:
  static StageController* Instance() { return instance_.get(); }

  // The game tables; the spawner makes enemies from their templates.
  DataAsset<GameInfoDataContainer> dataContainer;
  Handle<House> house;
  // The level's enemy count, set for each attempt.
  int currentLevelSize = 0;
  // Node number of the room under the pointer, -1 once the pointer has left it (0 before any pointer event).
  int roomBeingHoveredNumber = 0;

  // Damage to the house, from its rooms.
  virtual void ReduceHealth(float amount) = 0;
  // The display's waves bar, when the stage shows one.
  virtual FillingBarUI* WavesBar() { return nullptr; }

 protected:
  void OnCreate() override { instance_ = Handle<StageController>(this); }
  void OnDestroy() override { instance_ = nullptr; }

 private:
  static inline Handle<StageController> instance_;
};

}  // namespace crankels
