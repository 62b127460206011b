/*
 * Lays the waiting changes over the sent ones, moving progress only forward.
 */
#include "game/player/pending_changes.h"

namespace crankels {

PlayerDataCart PendingChanges::Unconfirmed() const {
  PlayerDataCart all = sending;
  all.Merge(waiting, ProgressRule::Forward);
  return all;
}

}  // namespace crankels
