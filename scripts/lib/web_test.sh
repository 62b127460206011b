#!/usr/bin/env bash
# Plays the built site in headless Chromium against the server: web_test.sh SERVER SITE [SHOTS_DIR].
# Installs the browser driver from npm into tests/web the first time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
if [[ ! -d tests/web/node_modules/playwright-core ]]; then
  npm ci --prefix tests/web --no-audit --no-fund --loglevel=error >&2
fi
args=(--server "$1" --site "$2")
[[ $# -ge 3 ]] && args+=(--shots "$3")
node tests/web/play.mjs "${args[@]}"
