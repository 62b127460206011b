#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "online/client.h"

namespace crankels::backend {

// The backend a host picks with `--backend embedded|off|URL`, with the folder of the data folder that belongs
// to it, so that each backend keeps its own sign-in and saves and switching overwrites nothing.
struct BackendChoice {
  std::unique_ptr<online::OnlineClient> client;  // none for "off"
  std::filesystem::path folder;                  // the backend's own part of the data folder; empty for "off"
};

// "embedded" runs the backend in-process with its database under the data folder; "off" gives no client; any
// other text is the URL of a server (https, or plain http on loopback). Throws std::invalid_argument for a URL
// that cannot be used. The client is not started yet.
BackendChoice ChooseBackend(const std::string& choice, const std::filesystem::path& dataFolder,
                            online::Deliver deliver);

}  // namespace crankels::backend
