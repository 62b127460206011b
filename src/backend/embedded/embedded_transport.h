#pragma once
#include <filesystem>
#include <memory>

#include "backend/service.h"
#include "online/transport.h"

namespace crankels::backend {

// Carries the client's requests straight to a backend in this process, for play with no server: the same
// requests and answers as over HTTP, on the client's worker thread. Its database is "backend.db" in the given
// folder and its mail goes into the folder's "outbox".
class EmbeddedTransport final : public online::Transport {
 public:
  explicit EmbeddedTransport(const std::filesystem::path& folder);
  // Shares a backend, so that several clients (or a test) meet the same players.
  explicit EmbeddedTransport(std::shared_ptr<Service> service);

  online::WireResponse Exchange(const online::WireRequest& request) override;

  // Opens the folder's backend, with its outbox.
  static std::shared_ptr<Service> OpenFolder(const std::filesystem::path& folder);

 private:
  std::shared_ptr<Service> service_;
};

}  // namespace crankels::backend
