#pragma once
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/scene/scene_object.h"
#include "game/data/crankel_type_id.h"

namespace crankels {

class BezierSpline;
class GameManager;
class HouseCrankel;
class Room;

// What the power-ups need of a Crankel beyond what its room asks of it. The Crankel's own behaviour implements
// it beside `HouseCrankel`.
class PowerUpCrankel {
 public:
  virtual ~PowerUpCrankel() = default;
  // The house node it stands on (a room, a ladder), or -1.
  virtual int CurrentNode() const = 0;
  virtual CrankelTypeID CurrentType() const = 0;
  // It may mutate now: not walking, mutating or making its appearance.
  virtual bool CanTransform() const = 0;
  // Shoots faster by a percentage for a while; refused while it walks or appears, and replaces a slowing.
  virtual void IncreaseAttackSpeed(float percent, float seconds) = 0;
  // Ends the warning flash of a mutation that is running out.
  virtual void ResetSelectedMaterial() = 0;
  // Gives back seconds of mutation time; nothing once the time is up.
  virtual void IncreaseTransformationDuration(float seconds) = 0;
  // Plays its appearance first, as a Crankel that has just mutated does.
  virtual void StartAsJustTransformed() = 0;
};

// What the power-ups and the panic blast need of an enemy beyond its damage. The enemy's own behaviour implements
// it beside `LaneEnemy`.
class PowerUpEnemy {
 public:
  // Its walk along its lane: the baked path, the offset added to each point and its progress (0 to 1).
  struct Walk {
    const BezierSpline* path = nullptr;
    glm::vec3 offset{0.0f};
    float progress = 0;
  };

  virtual ~PowerUpEnemy() = default;
  // Health below 0 or within 0.0001 of it.
  virtual bool CheckIfDead() const = 0;
  virtual void ReduceAttackSpeed(float percent, float seconds) = 0;
  virtual void ReduceMovementSpeed(float percent, float seconds) = 0;
  virtual void GetStunned(float seconds) = 0;
  virtual Walk CurrentWalk() const = 0;
};

// What the power-ups need of the stage to mutate and add Crankels and to read the mutation cards on offer. The
// stage controller (or a component beside it) implements it.
class CrankelRoster {
 public:
  struct Card {
    CrankelTypeID crankelType = CrankelTypeID::Laser;
    int cardNumber = -1;
  };

  virtual ~CrankelRoster() = default;
  // Turns the Crankel into the type, paying the cost, linked to the card (-1 for none).
  virtual void TransformCrankel(HouseCrankel& crankel, CrankelTypeID type, int cost, int cardNumber) = 0;
  // Places a new base Crankel in the room as the list's entry `number`; none when it cannot.
  virtual HouseCrankel* AddCrankel(Room& room, int number) = 0;
  // The mutation cards on offer, in panel order.
  virtual std::vector<Card> MutationCards() const = 0;
};

// The first live component of an object that implements an interface.
template <typename T>
T* FindOn(const SceneObject& object) {
  for (const auto& component : object.components())
    if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->destroyed()) return typed;
  return nullptr;
}

// The stage's selected Crankel, or none.
HouseCrankel* SelectedCrankel(const GameManager& stage);
// The room of the house node a Crankel stands on, or none when it stands elsewhere.
Room* RoomOf(const GameManager& stage, HouseCrankel* crankel);
// The stage's roster, or none.
CrankelRoster* RosterOf(const GameManager& stage);

}  // namespace crankels
