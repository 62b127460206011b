#pragma once
#include <memory>

#include "online/client.h"

namespace crankels {

// The online client of the web version. A page that is not cross-origin isolated (and a phone reaching the game
// over plain http never is) cannot run the native client's worker thread, so this one is the shared client over a
// link that runs on the page's own thread and never waits: each request goes to the backend at the site's own
// address ("health", "v1/ROUTE") with the browser's fetch, and the next one leaves when its answer has come. It
// keeps the native client's promises: requests answer in order through the delivery function, the sign-in is
// resumed or a guest made at start, it is stored in the session file, and while offline it asks the backend's
// health every reconnect interval. An answer that is not the backend's JSON (a static host's page) counts as no
// answer.
std::unique_ptr<online::OnlineClient> MakeWebOnlineClient(online::ClientOptions options);

}  // namespace crankels
