#pragma once
#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <map>
#include <string>

#include "engine/content/fields.h"
#include "engine/content/operation.h"
#include "engine/render/gradient.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"
#include "game/battle/house/room.h"
#include "game/data/crankel_type_id.h"
#include "game/data/enum_map.h"

namespace crankels {

class SpriteRenderer;

// The ring of a Crankel's remaining mutation time: the share left sets the ring's fill and its colour.
class RadialSpriteFiller : public Component {
  CRANKELS_COMPONENT(RadialSpriteFiller)
 public:
  Handle<SpriteRenderer> spriteRenderer;
  Gradient gradient;

  void Fill(float current, float max);
  float fill() const { return fill_; }

 protected:
  void OnCreate() override;

 private:
  float fill_ = 1;
  BOOST_DESCRIBE_CLASS(RadialSpriteFiller, (), (spriteRenderer, gradient), (), ())
};

// The pale figure that follows the finger while a Crankel is dragged, in the look of the dragged type.
class CrankelGhost : public Component {
  CRANKELS_COMPONENT(CrankelGhost)
 public:
  struct GhostInfo {
    std::string sprite;
    glm::vec3 scale{1.0f};
    BOOST_DESCRIBE_CLASS(GhostInfo, (), (sprite, scale), (), ())
  };

  std::map<CrankelTypeID, GhostInfo> ghostDict;
  Handle<SpriteRenderer> ghostRenderer;

  void Initialize(CrankelTypeID type);

 private:
  BOOST_DESCRIBE_CLASS(CrankelGhost, (), (ghostDict, ghostRenderer), (), ())
};

// The marker over a room while a Crankel is dragged: it shows the room's marker colour and bobs; a clear colour
// hides it.
class RoomMarker : public Component {
  CRANKELS_COMPONENT(RoomMarker)
 public:
  Handle<Room> room;
  Handle<SpriteRenderer> marker;
  float bobHeight = 0.15f;
  float bobSeconds = 0.8f;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  glm::vec3 rest_{0.0f};
  float time_ = 0;
  BOOST_DESCRIBE_CLASS(RoomMarker, (), (room, marker, bobHeight, bobSeconds), (), ())
};

// Passes the pointer's arrival and departure over an object of the stage (a room) to operations of the content.
class PointerRelay : public Component, public PointerHandler {
  CRANKELS_COMPONENT(PointerRelay)
 public:
  Operation onEnter;
  Operation onExit;

  std::uint32_t pointerEvents() const override { return kPointerEnter | kPointerExit; }
  void OnPointerEnter(const PointerEvent&) override { onEnter.Invoke(); }
  void OnPointerExit(const PointerEvent&) override { onExit.Invoke(); }

 private:
  BOOST_DESCRIBE_CLASS(PointerRelay, (), (onEnter, onExit), (), ())
};

}  // namespace crankels
