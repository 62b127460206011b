#pragma once
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/core/color.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "game/battle/display/effects.h"

namespace crankels {

class ObjectPooler;

// Tints the house's sprites to the stage's light on its first frame: every renderer gets its own copy of its
// material with "_Color" set, except those whose material is one of ignoredMaterials (by name).
class HouseMaterialsColorSetter : public Component {
  CRANKELS_COMPONENT(HouseMaterialsColorSetter)
 public:
  std::vector<Handle<SpriteRenderer>> renderers;
  std::vector<std::string> ignoredMaterials;
  Color color = Color::White();
  Handle<SceneObject> container;

  // Collects every renderer under the container (the scene keeps the list).
  void Setup();

 protected:
  void OnFirstFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(HouseMaterialsColorSetter, (), (renderers, ignoredMaterials, color, container, Setup), (), ())
};

// A stage scene's own stage number: the scene plays as this stage, also when opened without the level menu.
class StageChecker : public Component {
  CRANKELS_COMPONENT(StageChecker)
 public:
  int stageNumber = 0;

 protected:
  void OnCreate() override;

 private:
  BOOST_DESCRIBE_CLASS(StageChecker, (), (stageNumber), (), ())
};

// The frozen floors that the ice beam leaves in its room, and their reset when a level is set up. Both lists are
// indexed by room id; DisplayIceEffect takes an ice floor from the pool and sends it along the room's lane. A room
// has one trail out at a time: a beam fired while its trail is still out holds that trail where it is.
class ScenarioSFXHelper : public Component {
  CRANKELS_COMPONENT(ScenarioSFXHelper)
 public:
  // One per room id: the room's floor and its material's resting values.
  struct IceFloorReference {
    Handle<SpriteRenderer> renderer;
    float deactivateGrowth = 0;
    int invertGrow = 0;
    BOOST_DESCRIBE_CLASS(IceFloorReference, (), (renderer, deactivateGrowth, invertGrow), (), ())
  };
  using SpawnIcePerRoom = crankels::SpawnIcePerRoom;

  std::vector<IceFloorReference> iceFloorReferences;
  std::vector<SpawnIcePerRoom> iceFloorSpawnPerRoom;
  TemplateRef iceFloorTemplate;
  // The pool the floors come from; the stage's special-effects pool when unset.
  Handle<ObjectPooler> pooler;

  void DisplayIceEffect(int roomId);
  void ResetSFX();

 private:
  std::vector<Handle<IceFloorEffect>> trails_;  // the trail each room has out, by room id
  BOOST_DESCRIBE_CLASS(ScenarioSFXHelper, (), (iceFloorReferences, iceFloorSpawnPerRoom, iceFloorTemplate, pooler), (),
                       ())
};

// Sets a gallery portrait's playback speed on its first frame.
class GalleryAnimatorHelper : public Component {
  CRANKELS_COMPONENT(GalleryAnimatorHelper)
 public:
  float animatorSpeed = 1;
  Handle<Animator> animator;

 protected:
  void OnFirstFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(GalleryAnimatorHelper, (), (animatorSpeed, animator), (), ())
};

}  // namespace crankels
