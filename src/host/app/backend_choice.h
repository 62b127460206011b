#pragma once
#include <string>

#include "host/app/game_app.h"

namespace crankels {

// The way to the backend a player names with --backend: "embedded" runs it in this process, with its database
// in the data folder; "off" gives none; anything else is a server's http(s) URL. False, with a reason, for a URL
// the client refuses.
bool ChooseBackend(const std::string& backend, MakeTransport& transport, std::string& error);

}  // namespace crankels
