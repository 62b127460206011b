#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "online/outcome.h"
#include "online/records.h"

namespace crankels::online {

template <typename T>
using Reply = std::function<void(Outcome<T>)>;

// The game's way to the backend. Every call returns at once and answers exactly once through its reply, which
// may be empty. Replies come through the delivery function the client was made with (the game passes one that
// hands them to World::Post), in the order the requests were made; each request ends within ten seconds.
//
// The client keeps its own sign-in: at start-up it resumes the stored one or makes a guest player. It tracks
// connectivity from the outcomes of its requests, and while offline it checks now and then whether the
// backend can be reached again; a request made while offline fails with FailureKind::Offline at once. When
// the backend has ended the sign-in (a password reset on another device), that request fails with
// Unauthorized and the client goes on as a new guest from the next request; CurrentUser() tells.
class OnlineClient {
 public:
  virtual ~OnlineClient() = default;

  // Resumes the stored sign-in or makes a guest. Answers within three seconds also when the backend cannot be
  // reached; IsStarted() holds from then on, online or not, until Stop.
  virtual void Start(Reply<Done> reply) = 0;
  // Ends the client's work: later requests fail with Offline. Requests already made still answer.
  virtual void Stop(Reply<Done> reply) = 0;
  virtual bool IsStarted() const = 0;
  virtual bool IsStopped() const = 0;

  virtual bool Connected() const = 0;
  // Called through the delivery function whenever Connected() changes; one listener, replaced by the next.
  virtual void SetConnectivityListener(std::function<void(bool)> listener) = 0;
  // Switches connectivity off for good: Connected() is false and every request fails with Offline.
  virtual void DisableConnectivity() = 0;

  // The signed-in player as last told by the backend.
  virtual UserInfo CurrentUser() const = 0;

  // Accounts. RegisterEmail gives the current guest player an e-mail and password (at least 8 characters).
  virtual void RegisterEmail(std::string email, std::string password, Reply<UserInfo> reply) = 0;
  // Checks the credentials and hands out a token for that account's player; nothing changes until ApplyToken.
  virtual void LogIn(std::string email, std::string password, Reply<SessionToken> reply) = 0;
  // Makes the client act for the token's player from the next request on, and stores the sign-in.
  virtual void ApplyToken(SessionToken token, Reply<UserInfo> reply) = 0;
  // Mails a code for a new password. The code works only from this device, once, for 15 minutes and 5 tries.
  virtual void RequestPasswordCode(std::string email, Reply<Done> reply) = 0;
  // Sets the new password of the code's account and ends that account's other sign-ins.
  virtual void ConfirmPasswordCode(std::string code, std::string newPassword, Reply<Done> reply) = 0;
  // Mails a code to the new address for moving the signed-in account to it.
  virtual void RequestEmailCode(std::string newEmail, Reply<Done> reply) = 0;
  // Moves the signed-in account to the new address; password is the account's current one.
  virtual void ConfirmEmailCode(std::string code, std::string password, Reply<Done> reply) = 0;

  // Stats. Anyone's public stats can be read; private ones only by their owner. Writing sets the named values
  // of the signed-in player and leaves the others.
  virtual void ReadStats(StatsQuery query, Reply<Stats> reply) = 0;
  virtual void WriteStats(std::string visibility, Stats values, Reply<Done> reply) = 0;

  // Inventory of the signed-in player.
  virtual void ReadInventory(Reply<Inventory> reply) = 0;
  virtual void UpdateInventory(InventoryUpdate update, Reply<Done> reply) = 0;

  // Events and boards. ReadBoard reads any board by id ("event_<event id>.1" is the event's first group);
  // ReadAssignedBoard reads the group of an event board that the player competes in.
  virtual void ReadEvents(Reply<Events> reply) = 0;
  virtual void ReadBoard(std::string boardId, std::int64_t startRank, int maxRows, Reply<Board> reply) = 0;
  virtual void ReadAssignedBoard(std::string boardId, std::int64_t startRank, int maxRows, Reply<Board> reply) = 0;
  // Claims the earned rank rewards of a finished event into the inventory; answers the event after the claim.
  virtual void ClaimEventRewards(std::string eventId, Reply<EventInfo> reply) = 0;

  // Announcements of the signed-in player.
  virtual void ReadAnnouncements(Reply<std::vector<AnnouncementInfo>> reply) = 0;
  virtual void MarkAnnouncementsRead(std::vector<std::string> ids, Reply<Done> reply) = 0;
  virtual void ClaimAnnouncementRewards(std::vector<std::string> ids, Reply<Done> reply) = 0;

  // A request to one of the game's services on the backend; answers its yes or no.
  virtual void CallService(ServiceRequest request, Reply<bool> reply) = 0;
};

}  // namespace crankels::online
