#!/usr/bin/env bash
# Measures the 200-visitor battle of the built site in headless Chromium: web_bench.sh SERVER SITE. Prints the
# page's "name value unit" lines. Installs the browser driver from npm into tests/web the first time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
if [[ ! -d tests/web/node_modules/playwright-core ]]; then
  npm ci --prefix tests/web --no-audit --no-fund --loglevel=error >&2
fi
node tests/web/bench.mjs --server "$1" --site "$2"
