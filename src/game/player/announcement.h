#pragma once
#include <string>

namespace crankels {

// A message from the backend: one to read, or one with a reward to claim.
struct Announcement {
  enum class AnnouncementType { Info = 0, Reward = 1 };
  std::string id;
  std::string message;
  AnnouncementType type = AnnouncementType::Info;
};

}  // namespace crankels
