#pragma once
#include <boost/describe.hpp>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

class Crankel;

// The one status icon above a Crankel. Some statuses may only be left for certain others (a Crankel that cannot
// attack in its room says so until it leaves); the short ones (attack, sighted, in range) hide themselves.
class CrankelStatus : public Component {
  CRANKELS_COMPONENT(CrankelStatus)
 public:
  enum class Status {
    None = 0,
    AttackSpeedNormal = 1,
    Sleeping = 2,
    CantAttack = 3,
    Attack = 4,
    Blinded = 5,
    Sighted = 6,
    AttackSpeedReduced = 7,
    AttackSpeedIncreased = 8,
    OutOfRange = 9,
    InRange = 10,
  };
  BOOST_DESCRIBE_NESTED_ENUM(Status, None, AttackSpeedNormal, Sleeping, CantAttack, Attack, Blinded, Sighted,
                             AttackSpeedReduced, AttackSpeedIncreased, OutOfRange, InRange)

  // One icon per status, indexed by its value; an entry may be empty.
  std::vector<Handle<SceneObject>> statusList;
  Status current = Status::None;
  Handle<Crankel> crankel;

  void SetStatus(Status status) { CheckCurrent(status); }
  // Shows the status when the current one may give way to it.
  void CheckCurrent(Status next);
  void SetCrankel(Crankel* owner);
  // Whether `next` may replace `now`.
  static bool Accepts(Status now, Status next);

 private:
  void CheckNext(Status status);
  void Hide(Status status);

  BOOST_DESCRIBE_CLASS(CrankelStatus, (), (statusList), (), ())
};

}  // namespace crankels
