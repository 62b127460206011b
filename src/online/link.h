#pragma once
#include <chrono>
#include <functional>
#include <memory>

#include "online/transport.h"

namespace crankels::online {

// How the client's requests travel, and the one thread on which the client does its work. Everything a link
// calls back runs on that thread, one call at a time: posted jobs in the order they were posted, and each answer
// once it has come. Only Post may be called from another thread.
class Link {
 public:
  virtual ~Link() = default;
  // Runs `job` on the link's thread, after the jobs posted before it.
  virtual void Post(std::function<void()> job) = 0;
  // Sends one request; `answer` runs on the link's thread with the answer (status 0 when none came). It never
  // holds up a caller other than the link's own thread.
  virtual void Send(WireRequest request, std::function<void(WireResponse)> answer) = 0;
  // Posts `due` once `delay` has passed, in place of the one still waiting, if any.
  virtual void After(std::chrono::milliseconds delay, std::function<void()> due) = 0;
};

// A link whose thread is a worker of its own, which sends over a Transport and waits there for each answer.
// Destroying it ends the worker; what was still waiting is dropped.
std::unique_ptr<Link> MakeWorkerLink(std::unique_ptr<Transport> transport);

}  // namespace crankels::online
