#pragma once
#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

class BezierSpline;

// A place where enemies come into the stage, with the path they walk to the house and the room they attack (its
// lane). Each enemy gets a depth offset drawn from the point's area; an early one skips a share of the path.
class SpawnPoint : public Component {
  CRANKELS_COMPONENT(SpawnPoint)
 public:
  struct SpawningArea {
    float minZArea = 0;
    float maxZArea = 0;
    BOOST_DESCRIBE_CLASS(SpawningArea, (), (minZArea, maxZArea), (), ())
  };

  // Index in the registry's points, given when the registry is created.
  int id = 0;
  Handle<BezierSpline> pathToHouse;
  bool goingRight = false;
  SpawningArea area;
  int targetRoomId = 0;
  float earlySpawnProgress = 0;
  // The world position, taken when the point is created.
  glm::vec3 position{0.0f};

 protected:
  void OnCreate() override;

 private:
  BOOST_DESCRIBE_CLASS(SpawnPoint, (), (pathToHouse, goingRight, area, targetRoomId, earlySpawnProgress), (), ())
};

// The scene's registry of spawn points. A scene may list them; when it does not, the points below the container
// (or below the registry's own object) are collected in scene order. Each point's id becomes its index here.
class SpawnPointsManager : public Component {
  CRANKELS_COMPONENT(SpawnPointsManager)
 public:
  std::vector<Handle<SpawnPoint>> spawnPoints;
  Handle<SceneObject> container;

  void SetUp();
  // The point with this id, or none.
  SpawnPoint* At(int id) const;

 protected:
  void OnCreate() override;

 private:
  void NumberPoints();

  BOOST_DESCRIBE_CLASS(SpawnPointsManager, (), (spawnPoints, container), (), ())
};

}  // namespace crankels
