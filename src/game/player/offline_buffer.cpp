/*
 * Keeps the changes the backend has not yet confirmed, sorted by player, in memory and in one
 * file. SaveBuffer merges new changes into waiting, PrepareSend moves them to sending under an id,
 * and ConsumeBuffer drops them once that id is confirmed. Changes made while no player is known
 * sit under the empty owner until SetSignedIn hands them over.
 */
#include "game/player/offline_buffer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/player/save_codec.h"

namespace crankels {

OfflineBuffer::OfflineBuffer(DataFolder& folder) : folder_(folder) { Load(); }

// The current form is tried first, then the single cart; a file that is neither is set aside and
// the buffer starts empty.
void OfflineBuffer::Load() {
  const auto bytes = folder_.Read(fileName);
  if (!bytes) return;
  auto decoded = SaveCodec::DecodeBuffer(*bytes);
  if (decoded.value) {
    record_ = std::move(*decoded.value);
    return;
  }
  // A buffer written as a single cart holds changes of an unknown player.
  auto cart = SaveCodec::DecodeCart(*bytes);
  if (cart.value) {
    record_.players.push_back({"", std::nullopt, {}, std::move(*cart.value)});
    DropEmpty();
    return;
  }
  if (decoded.outcome == SaveCodec::Outcome::Undecodable)
    Log::Error("Failed to deserialize. Reason: {} in {}", decoded.error, fileName);
  folder_.SetAside(fileName);
}

const PendingChanges* OfflineBuffer::Find(std::string_view owner) const {
  const auto found = std::find_if(record_.players.begin(), record_.players.end(),
                                  [&](const PendingChanges& p) { return p.owner == owner; });
  return found == record_.players.end() ? nullptr : &*found;
}

PendingChanges* OfflineBuffer::FindMutable(std::string_view owner) {
  return const_cast<PendingChanges*>(Find(owner));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

std::optional<PlayerDataCart> OfflineBuffer::Buffer(std::string_view owner) const {
  const PendingChanges* pending = Find(owner);
  if (!pending || pending->empty()) return std::nullopt;
  return pending->Unconfirmed();
}

void OfflineBuffer::SetSignedIn(std::string_view player) {
  if (player.empty()) return;
  bool changed = false;
  if (PendingChanges* unowned = FindMutable(""); unowned && !unowned->empty()) {
    // Nothing unowned was ever sent: it has no id yet.
    PlayerDataCart adopted = unowned->Unconfirmed();
    // Copied and cleared before the push_back below, which may move the entries and leave unowned
    // dangling.
    unowned->waiting.Reset();
    unowned->sending.Reset();
    unowned->sendId.reset();
    PendingChanges* mine = FindMutable(player);
    if (!mine) {
      record_.players.push_back({std::string(player), std::nullopt, {}, {}});
      mine = &record_.players.back();
    }
    mine->waiting.Merge(adopted, ProgressRule::Forward);
    changed = true;
  }
  DropEmpty();
  if (changed) Write();
}

bool OfflineBuffer::SaveBuffer(const PlayerDataCart& cart, std::string_view owner) {
  PendingChanges* pending = FindMutable(owner);
  if (!pending) {
    record_.players.push_back({std::string(owner), std::nullopt, {}, {}});
    pending = &record_.players.back();
  }
  pending->waiting.Merge(cart, ProgressRule::Forward);
  return Write();
}

const PendingChanges* OfflineBuffer::PrepareSend(std::string_view owner, const std::string& newSendId) {
  PendingChanges* pending = FindMutable(owner);
  if (!pending || pending->empty()) return nullptr;
  // An id still set means a send not yet confirmed, and that batch is returned unchanged. With 50
  // coins sent under id A and 20 added since, a retry sends 50 under A again; the 20 stay in
  // waiting for the next id.
  if (!pending->sendId) {
    pending->sendId = newSendId;
    pending->sending = pending->waiting;
    pending->waiting.Reset();
    // The id must be on disk before the changes go out, or a restart would send them again under a new one.
    if (!Write()) {
      // waiting was emptied just above, so copying back restores the former state and keeps the
      // changes for another try.
      pending->waiting = pending->sending;
      pending->sending.Reset();
      pending->sendId.reset();
      return nullptr;
    }
  }
  return pending;
}

void OfflineBuffer::ConsumeBuffer(std::string_view owner, std::string_view sendId) {
  PendingChanges* pending = FindMutable(owner);
  // An answer for another id, or for one already consumed, changes nothing, so a late reply cannot
  // drop a newer batch.
  if (!pending || pending->sendId != sendId) return;
  pending->sendId.reset();
  pending->sending.Reset();
  DropEmpty();
  Write();
}

void OfflineBuffer::DropEmpty() {
  std::erase_if(record_.players, [](const PendingChanges& p) { return p.empty(); });
}

bool OfflineBuffer::Write() {
  // No entries means no file, which Load takes as an empty buffer.
  if (record_.players.empty()) {
    DeleteFile();
    return true;
  }
  return folder_.Replace(fileName, SaveCodec::Encode(record_));
}

bool OfflineBuffer::DeleteFile() { return folder_.Remove(fileName); }

}  // namespace crankels
