#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/player/player_data.h"

namespace crankels {

// The changes of one player that the backend has not yet confirmed. `sending` went out, or is about to,
// under `sendId`; the backend applies a send id once, so the same changes sent again after a lost answer are
// not paid twice. Commits made meanwhile wait in `waiting` and go out under a new id after it.
struct PendingChanges {
  // The player id that made the changes; empty for changes made while the backend had not yet said who is
  // signed in, which belong to the first player it reports.
  std::string owner;
  std::optional<std::string> sendId;
  PlayerDataCart sending;
  PlayerDataCart waiting;

  bool empty() const { return !sendId && waiting.CheckIfEmpty(); }
  // Everything not yet confirmed, in the order it was made.
  PlayerDataCart Unconfirmed() const;

  bool operator==(const PendingChanges&) const = default;
};

// What the offline buffer file holds: the pending changes of every player who made some on this device.
struct BufferRecord {
  std::vector<PendingChanges> players;

  bool operator==(const BufferRecord&) const = default;
};

}  // namespace crankels
