#!/usr/bin/env bash
# Refuses an include that points up the layers: engine knows no game, game knows no backend or host, and game
# code includes no SDL, GL, JSON, SQL or HTTP header.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
fail=0
check() {  # folder, forbidden pattern, reason
  local hits
  hits="$(grep -rnE "$2" "$1" --include='*.h' --include='*.cpp' 2>/dev/null || true)"
  if [[ -n "$hits" ]]; then echo "$hits" | sed "s|\$| ($3)|" >&2; fail=1; fi
}
[[ -d src/engine ]] && check src/engine '#include [<"](game|backend|online|host)/' "engine includes a higher layer"
[[ -d src/online ]] && check src/online '#include [<"](game|backend|host)/' "online includes a higher layer"
[[ -d src/game ]] && check src/game '#include [<"](backend|host)/' "game includes a backend or host"
[[ -d src/game ]] && check src/game '#include [<"](SDL|GL|GLES3|EGL|nlohmann|sqlite|SQLiteCpp|curl|boost/beast)' "game includes a device, JSON, SQL or HTTP header"
[[ -d src/backend ]] && check src/backend '#include [<"](game|host|engine/(render|ui|scene))/' "backend includes the game"
exit $fail
