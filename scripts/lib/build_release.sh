#!/usr/bin/env bash
# Configures and builds the release tree quietly; prints the compiler's output only on failure.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { cmake --preset release && cmake --build --preset release -j "${CRANKELS_JOBS:-$(nproc)}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "the release build failed" >&2
  exit 1
fi
