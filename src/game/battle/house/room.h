#pragma once
#include <boost/describe.hpp>
#include <vector>

#include "engine/content/fields.h"
#include "game/battle/house/node.h"

namespace crankels {

class BreakablePart;
class House;
class HouseCrankel;

// A room of the house: a node where one Crankel stands and which enemies attack. It passes the damage it takes on
// to the house's health, runs the fire and the smoke put on it, passes slowing and ice walls on to its Crankel,
// keeps the slots that shields, fires, walls, smoke and the room power-ups mark it with, and colours its marker
// while a Crankel is dragged. Every operation ignores amounts and durations that are not positive, and does nothing
// when the slot it acts on is empty or no Crankel holds the room. A shielded room takes no damage and catches no
// new fire, smoke or slowing; a fire already burning keeps burning.
class Room : public Node {
  CRANKELS_COMPONENT(Room)
 public:
  enum class RoomType { None = 0, Ground = 1, Underground = 2, Aerial = 4 };
  BOOST_DESCRIBE_NESTED_ENUM(RoomType, None, Ground, Underground, Aerial)
  enum class FacingSide { Left = -1, Right = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(FacingSide, Left, Right)

  // A timed effect: seconds left and, for a fire, the house damage of each tick.
  struct Overtime {
    float duration = 0;
    float amount = 0;
  };

  // The share of a destruction step of the house.
  static constexpr float THRESHOLD_PERCENT = 0.2f;
  // The pointer is over a room.
  static inline bool hovered = false;

  int roomId = 0;
  Handle<House> parentHouse;
  // A Crankel fights only in a room whose type shares a flag with its own.
  Flags<RoomType> roomType;
  FacingSide facingSide = FacingSide::Right;
  // A point on the room's outer edge; enemies measure their reach to it.
  Handle<SceneObject> edgeCenter;
  std::vector<Handle<SceneObject>> customPositions;
  // The marker shown while a Crankel is dragged, and its three colours.
  Handle<SceneObject> target;
  Color normalPointColor{1, 0, 0.21f, 1};
  Color selectedPointColor{0, 0, 0, 0};
  Color swapPointColor{1, 0, 0.8f, 1};
  // The marker's colour now; the marker's drawing shows it.
  Color markerColor = normalPointColor;

  Overtime damageStack;
  Overtime blindStack;
  float receivedDamage = 0;
  int timesDamaged = 0;

  Handle<SceneObject> Shielded;
  Handle<SceneObject> Burned;
  Handle<SceneObject> Blocked;
  Handle<SceneObject> Obscured;
  Handle<SceneObject> PutOutFirePU;
  Handle<SceneObject> ClearSmokePU;
  Handle<SceneObject> MeltFrozenWallPU;

  bool IsRoom() const override { return true; }

  void TakeDamage(float damage);
  // Starts a fire or renews the running one (its duration and damage replaced, not added to).
  void DamageOvertime(float damage, float duration);
  void ObscureRoom(float duration);
  void ReduceCrankelAttackSpeed(float reduction, float duration);
  // The ice wall in front of the room becomes its Crankel's target.
  void MakeCrankelHitObstacle();
  // Ends a fire that shows its fire object at the fire's next step.
  void RemoveDamageOvertime();
  void ClearSmoke();
  // Fire damage to the ice wall in front of the room.
  void DamageObstacle(float damage);
  void DisableShield();
  // One break of the house: a room that took at least `threshold` x THRESHOLD_PERCENT since it last broke counts a
  // break and every part that still has pieces drops some. False when no part had any left.
  bool ShatterRoom(float threshold, const std::vector<BreakablePart*>& parts);
  // Every piece back in place and the room's damage forgotten.
  void RebuildRoom(const std::vector<BreakablePart*>& parts);
  void HighlightRoom();
  void HighlightSwapRoom();
  void TurnOffHighlight();
  void PointerEntered();
  void PointerExited();

  HouseCrankel* CrankelInRoom() const;
  bool shielded() const { return static_cast<bool>(Shielded); }
  bool burning() const { return damageStack.duration > 0; }
  bool smoky() const { return blindStack.duration > 0; }

 protected:
  void OnFirstFrame() override;

 private:
  Routine TakeDamageOvertime();
  Routine Obscure();

  BOOST_DESCRIBE_CLASS(Room, (Node),
                       (roomId, roomType, facingSide, edgeCenter, customPositions, target, normalPointColor,
                        selectedPointColor, swapPointColor, TakeDamage, ObscureRoom, MakeCrankelHitObstacle,
                        RemoveDamageOvertime, ClearSmoke, DamageObstacle, DisableShield, HighlightRoom,
                        HighlightSwapRoom, TurnOffHighlight, PointerEntered, PointerExited),
                       (), ())
};

}  // namespace crankels
