#!/usr/bin/env bash
# Compiles the code that the web build shares (engine, game, online client, the application and the web host)
# with Emscripten, to objects only, with warnings as errors, and fails on the first error. The desktop's WebM
# decoder is not part of the web build. The header-only libraries are reached through a folder of links
# (web_shared.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
source scripts/lib/web_shared.sh
out="build/web-check"
links="$out/include"
web_links "$links"
mapfile -t sources < <(web_sources)
[[ ${#sources[@]} -eq 0 ]] && exit 0
jobs="${CRANKELS_JOBS:-$(nproc)}"
compile() {
  local source="$1" object
  object="$2/$(echo "$source" | tr '/' '_').o"
  em++ -std=c++20 -fexceptions -Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-deprecated-experimental-coroutine \
    -DFMT_HEADER_ONLY -O0 -c "$source" -o "$object" \
    -Isrc -isystem "$3" || { echo "web compile failed: $source" >&2; return 1; }
}
export -f compile
printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -I{} bash -c 'compile "$@"' _ {} "$out" "$links"
