#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/data_folder.h"
#include "game/player/pending_changes.h"

namespace crankels {

// The changes that the backend has not yet confirmed, kept in "buffer.dat" so that they survive a restart.
// Each player's changes are kept apart and are sent only while that player is signed in; changes made before
// the backend has said who is signed in (while it starts) belong to the first player it reports. Every change to the
// buffer is written to the file at once (atomically); a file that cannot be decoded is set aside and the buffer starts
// empty.
class OfflineBuffer {
 public:
  static constexpr std::string_view fileName = "buffer.dat";

  explicit OfflineBuffer(DataFolder& folder);

  const BufferRecord& record() const { return record_; }
  // The owner's unconfirmed changes, or none.
  std::optional<PlayerDataCart> Buffer(std::string_view owner) const;
  const PendingChanges* Find(std::string_view owner) const;

  // Records the signed-in player, who takes over the changes made before any player was known.
  void SetSignedIn(std::string_view player);

  // Merges a cart into the owner's waiting changes and writes the file. The merge stays in memory also when
  // the write fails; the result says whether the file holds it.
  bool SaveBuffer(const PlayerDataCart& cart, std::string_view owner);

  // The owner's changes ready to go out: the send in flight if there is one (to be sent again under the same
  // id), else the waiting changes moved under the new id. None when there is nothing to send.
  const PendingChanges* PrepareSend(std::string_view owner, const std::string& newSendId);
  // The backend has applied the send with this id: its changes leave the buffer.
  void ConsumeBuffer(std::string_view owner, std::string_view sendId);

  bool DeleteFile();
  bool Write();

 private:
  PendingChanges* FindMutable(std::string_view owner);
  void Load();
  void DropEmpty();

  DataFolder& folder_;
  BufferRecord record_;
};

}  // namespace crankels
