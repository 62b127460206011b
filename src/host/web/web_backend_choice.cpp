#include <stdexcept>

#include "backend/embedded/backend_choice.h"
#include "host/web/web_online_client.h"

namespace crankels::backend {

// The web build's choice of backend: "site", the backend at the site's own address, reached by the web client
// (which needs no worker thread), or "off". The page picks "site" once it has found the backend beside the
// game, and keeps to it, so the saves stay in the site's part of the data folder also when the game later starts
// with no network.
BackendChoice ChooseBackend(const std::string& choice, const std::filesystem::path& dataFolder,
                            online::Deliver deliver) {
  if (choice == "off" || choice.empty()) return {};
  if (choice != "site")
    throw std::invalid_argument("the web version reaches only its own site's backend, not '" + choice + "'");
  BackendChoice result;
  result.folder = dataFolder / "online" / "site";
  online::ClientOptions options;
  options.sessionFile = result.folder / "session.json";
  options.deliver = std::move(deliver);
  result.client = MakeWebOnlineClient(std::move(options));
  return result;
}

}  // namespace crankels::backend
