/*
 * Marks the two ends of a spline with trigger spheres. GenerateColliders either hides the existing
 * spheres or has EndSphere find or create them, then places them. The handles stored on the spline
 * carry them from one call to the next.
 */
#include "game/battle/motion/spline_colliders.h"

#include <string>

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/spawn/bezier_spline.h"

namespace crankels {

namespace {

SceneObject& EndSphere(BezierSpline& spline, Handle<SceneObject>& end, const std::string& name) {
  // A sphere made earlier is reused, so repeated calls add no second child.
  if (SceneObject* made = end.get()) return *made;
  SceneObject& made = spline.world().CreateObject(name, &spline.object(), &spline.object().scene());
  made.AddTag(name);
  made.AddComponent<SphereCollider>().isTrigger = true;
  end = &made;
  return made;
}

void Hide(const Handle<SceneObject>& end) {
  if (SceneObject* shown = end.get()) shown->SetActive(false);
}

}  // namespace

void GenerateColliders(BezierSpline& spline) {
  if (!spline.generateColliders || spline._points.empty()) {
    Hide(spline.startCollider);
    Hide(spline.endCollider);
    return;
  }
  SceneObject& start = EndSphere(spline, spline.startCollider, "Start");
  SceneObject& end = EndSphere(spline, spline.endCollider, "End");
  // An earlier call may have hidden the spheres, so they are switched on again.
  start.SetActive(true);
  end.SetActive(true);
  start.transform().position = spline._points.front();
  end.transform().position = spline._points.back();
}

}  // namespace crankels
