#pragma once
#include <boost/describe.hpp>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

// The house's breakable look: for each room (by room id) the pieces that fly off as it breaks and the shield that
// the shield power-up shows, and the decoration that takes the house away at the end of a stage.
class PhysicalHouse : public Component {
  CRANKELS_COMPONENT(PhysicalHouse)
 public:
  struct PhysicalRooms {
    int roomId = 0;
    std::vector<Handle<SceneObject>> roomPieces;
    Handle<SceneObject> shield;
    BOOST_DESCRIBE_CLASS(PhysicalRooms, (), (roomId, roomPieces, shield), (), ())
  };

  // Indexed by room id (a record's own roomId only names it for the reader).
  std::vector<PhysicalRooms> rooms;
  TemplateRef endStageTemplate;

  // The record of the room with this id; none outside the list.
  const PhysicalRooms* RecordOf(int roomId) const {
    return roomId >= 0 && roomId < static_cast<int>(rooms.size()) ? &rooms[static_cast<std::size_t>(roomId)] : nullptr;
  }

  // Puts a copy of the end-of-stage decoration under the house.
  void ShowEndStage();

 private:
  BOOST_DESCRIBE_CLASS(PhysicalHouse, (), (rooms, endStageTemplate, ShowEndStage), (), ())
};

}  // namespace crankels
