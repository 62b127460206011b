#pragma once
#include <boost/describe.hpp>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

class Enemy;

// The badges over an enemy that say at a glance what holds it: stunned, scared, slowed (in its walk or its
// attacks) or hastened. The badges shown stand in a row centred over the enemy, `spacing` apart.
// Without an enemy set, it reads the enemy it hangs under. The row is laid out again only when what holds the
// enemy changes.
class EnemyStatusBadges : public Component {
  CRANKELS_COMPONENT(EnemyStatusBadges)
 public:
  Handle<Enemy> enemy;
  Handle<SceneObject> stun;
  Handle<SceneObject> fear;
  Handle<SceneObject> slow;
  Handle<SceneObject> haste;
  float spacing = 0.75f;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  // The statuses the row was last laid out for, one bit each; -1 before the first layout.
  int shownStatuses_ = -1;
  BOOST_DESCRIBE_CLASS(EnemyStatusBadges, (), (enemy, stun, fear, slow, haste, spacing), (), ())
};

}  // namespace crankels
