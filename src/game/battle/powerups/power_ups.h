#pragma once
#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/scene/component.h"
#include "game/data/crankel_type_id.h"

namespace crankels {

class HouseCrankel;
class Room;

// A power-up at work: the object its knob made at the selected Crankel's room, handed that Crankel and room. From
// its first frame it acts by itself, and destroys its own object when done. `duration` reads by kind: seconds of
// a timed effect, one-second ticks of a room power-up, the mutation seconds given back.
class PowerUp : public Component {
 public:
  float duration = 0;
  Handle<HouseCrankel> crankel;
  Handle<Room> room;
  // A short picture of the moment it acts, left behind where it stood or on the Crankel it acted on.
  TemplateRef effect;

  // Called by the knob right after making the object, before its first frame.
  void SetRoomVariables(HouseCrankel* selected, Room* where);

 protected:
  void Done() { DestroyObject(); }
  void ShowEffect(const glm::vec3& at) const;

 private:
  BOOST_DESCRIBE_CLASS(PowerUp, (), (duration, effect), (), ())
};

// A picture that swells in, rises a little and is gone after `lifetime` seconds of game time.
class PowerUpEffect : public Component {
  CRANKELS_COMPONENT(PowerUpEffect)
 public:
  float lifetime = 0.8f;
  float rise = 1;
  float timer = 0;

 protected:
  void OnFrame() override;

 private:
  glm::vec3 start_{0.0f};
  glm::vec3 scale_{1.0f};
  bool started_ = false;
  BOOST_DESCRIBE_CLASS(PowerUpEffect, (), (lifetime, rise), (), ())
};

// The three room power-ups: one works on a room at a time (a second one refreshes its ticks and goes), and acts
// about once a second, `duration` times, the first a little over a second after it arrived.
class RoomPowerUp : public PowerUp {
 public:
  Handle<SceneObject> body;
  int roomCustomPosition = 0;
  float timer = 0;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
  virtual Handle<SceneObject>& Slot(Room& where) const = 0;
  virtual void Act(Room& where) = 0;
  virtual bool TakesRotation() const { return false; }

 private:
  BOOST_DESCRIBE_CLASS(RoomPowerUp, (PowerUp), (body, roomCustomPosition), (), ())
};

// Puts out the room's fire.
class PutOutFire : public RoomPowerUp {
  CRANKELS_COMPONENT(PutOutFire)
 protected:
  Handle<SceneObject>& Slot(Room& where) const override;
  void Act(Room& where) override;

 private:
  BOOST_DESCRIBE_CLASS(PutOutFire, (RoomPowerUp), (), (), ())
};

// Blows the smoke out of the room.
class ClearSmoke : public RoomPowerUp {
  CRANKELS_COMPONENT(ClearSmoke)
 protected:
  Handle<SceneObject>& Slot(Room& where) const override;
  void Act(Room& where) override;

 private:
  BOOST_DESCRIBE_CLASS(ClearSmoke, (RoomPowerUp), (), (), ())
};

// Melts the ice wall in front of the room, `damage` of fire at each tick.
class MeltFrozenWall : public RoomPowerUp {
  CRANKELS_COMPONENT(MeltFrozenWall)
 public:
  float damage = 0;

 protected:
  Handle<SceneObject>& Slot(Room& where) const override;
  void Act(Room& where) override;
  bool TakesRotation() const override { return true; }

 private:
  BOOST_DESCRIBE_CLASS(MeltFrozenWall, (RoomPowerUp), (damage), (), ())
};

// The selected Crankel shoots faster for `duration` seconds.
class IncreaseCrankelAttackSpeed : public PowerUp {
  CRANKELS_COMPONENT(IncreaseCrankelAttackSpeed)
 public:
  float speedPercentage = 0;

 protected:
  void OnFirstFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(IncreaseCrankelAttackSpeed, (PowerUp), (speedPercentage), (), ())
};

// Sends a pooled projectile at the nearest fitting enemy of the room's lane, with this power-up's duration.
class PowerUpProjectileLauncher : public PowerUp {
  CRANKELS_COMPONENT(PowerUpProjectileLauncher)
 public:
  TemplateRef objectTemplate;

 protected:
  void OnFirstFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(PowerUpProjectileLauncher, (PowerUp), (objectTemplate), (), ())
};

// Heals the house by `health` (the stage rebuilds the room hit most often) and shows itself over the house.
class FixRoom : public PowerUp {
  CRANKELS_COMPONENT(FixRoom)
 public:
  float health = 0;
  glm::vec3 offset{0.0f};

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(FixRoom, (PowerUp), (health, offset), (), ())
};

// Shields the room for `duration` seconds; a room that is already shielded keeps its own shield and end.
class ShieldRoom : public PowerUp {
  CRANKELS_COMPONENT(ShieldRoom)
 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  bool shielding_ = false;
  BOOST_DESCRIBE_CLASS(ShieldRoom, (PowerUp), (), (), ())
};

// Gives the selected Crankel `duration` seconds of mutation time back and stops the warning flash.
class IncreaseCrankelTransformation : public PowerUp {
  CRANKELS_COMPONENT(IncreaseCrankelTransformation)
 public:
  float effectTime = 0;
  float timer = 0;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(IncreaseCrankelTransformation, (PowerUp), (effectTime), (), ())
};

// Turns the selected Crankel back into the base form and refunds its type's table cost.
class RevertCrankel : public PowerUp {
  CRANKELS_COMPONENT(RevertCrankel)
 public:
  CrankelTypeID baseCrankel = CrankelTypeID::Laser;

 protected:
  void OnFirstFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(RevertCrankel, (PowerUp), (baseCrankel), (), ())
};

// A new base Crankel in a free room of the house, picked at random; nothing when every room is taken.
class CloneCrankel : public PowerUp {
  CRANKELS_COMPONENT(CloneCrankel)
 protected:
  void OnFirstFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(CloneCrankel, (PowerUp), (), (), ())
};

// A free mutation of the selected Crankel into `crankelType`, linked to the first card that offers it.
class TransformToCrankel : public PowerUp {
  CRANKELS_COMPONENT(TransformToCrankel)
 public:
  CrankelTypeID crankelType = CrankelTypeID::FlameThrower;

 protected:
  void OnFirstFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(TransformToCrankel, (PowerUp), (crankelType), (), ())
};

}  // namespace crankels
