#pragma once
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace crankels {

// What the application can ask of the system it runs on. The host provides one; every call returns at once.
class AppServices {
 public:
  virtual ~AppServices() = default;

  // Asks the host to end the application after the current frame; quitRequested is raised first.
  virtual void Quit() = 0;
  // Opens an address in the system's browser; false when the host has none or refused it.
  virtual bool OpenLink(std::string_view url) = 0;
  // The device's language as its English name ("English", "Spanish").
  virtual std::string SystemLanguage() const = 0;
  virtual bool InternetReachable() const = 0;
  // Keeps the screen from dimming while the game runs.
  virtual void SetScreenSleep(bool allowed) = 0;

  // Raised once when the application is about to end, whoever asked for it; savers flush here.
  Event<> quitRequested;
  // Raised with true when the application goes out of sight (hidden, minimised) and with false when it is back.
  Event<bool> pausedChanged;
};

}  // namespace crankels
