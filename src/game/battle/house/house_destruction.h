#pragma once
#include <boost/describe.hpp>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

class BreakablePart;
class House;
class Room;

// Breaks the house apart as its health falls and puts it back as it heals. The maximum health is cut into ten
// steps; each time the health falls below the next step, every room that took a fifth of a step's damage since it
// last broke drops pieces of its parts (a room whose parts have nothing left to drop makes a random room break
// instead). A heal rebuilds the room broken most often and recounts the step. A room's parts are the breakable
// parts on the objects that the house's picture (`House.physicalHouse`) lists for that room id.
class HouseDestructionManager : public Component {
  CRANKELS_COMPONENT(HouseDestructionManager)
 public:
  static constexpr int DEFAULT_SPLITS = 10;
  // Tries of a random break before giving up.
  static constexpr int randomTries = 10;

  Handle<House> house;
  int splitsDone = DEFAULT_SPLITS;

  // One step at most, however far the health fell.
  void ShatterHouse(float currentHealth, float maxHealth);
  // Rebuilds the room broken most often and sets the step from the health.
  void FixRooms(float currentHealth, float maxHealth);
  // Every room rebuilt, back at the first step.
  void Rollback();
  // Breaks random rooms until one drops pieces, at most `randomTries` times.
  void ShatterRandomRoom();
  // Sets the step from the health and breaks one random room per step missing.
  void ShatterHouseTo(float currentHealth, float maxHealth);
  // The breakable parts of a room, in the order the house's picture lists them, into a list of the caller's,
  // emptied first.
  void PartsOf(const Room& room, std::vector<BreakablePart*>& parts) const;

 protected:
  void OnFirstFrame() override;

 private:
  static float Step(float maxHealth) { return maxHealth / static_cast<float>(DEFAULT_SPLITS); }
  // The room at hand's parts, kept from one room to the next so that a break allocates nothing.
  const std::vector<BreakablePart*>& KeptPartsOf(const Room& room);

  std::vector<BreakablePart*> parts_;
  BOOST_DESCRIBE_CLASS(HouseDestructionManager, (), (house), (), ())
};

}  // namespace crankels
