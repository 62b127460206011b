#!/usr/bin/env bash
# Compiles the code that the web build shares (engine, game, online client, the application and the web host)
# with Emscripten, to objects only, with warnings as errors, and fails on the first error. The desktop's WebM
# decoder is not part of the web build. The web toolchain must not see the system include folder, so the header-only
# libraries are reached through a folder of links.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
out="build/web-check"
links="$out/include"
mkdir -p "$links"
for library in glm fmt nlohmann boost rapidxml; do
  ln -sfn "/usr/include/$library" "$links/$library"
done
for header in /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_truetype.h; do
  ln -sfn "$header" "$links/$(basename "$header")"
done
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- \
  'src/engine/core/*.cpp' 'src/engine/scene/*.cpp' 'src/engine/platform/*.cpp' 'src/engine/render/*.cpp' \
  'src/engine/content/*.cpp' 'src/engine/input/*.cpp' 'src/engine/ui/*.cpp' 'src/engine/animation/*.cpp' \
  'src/engine/physics/*.cpp' 'src/engine/audio/*.cpp' 'src/engine/video/*.cpp' 'src/game/*/*.cpp' 'src/online/*.cpp' \
  'src/host/app/*.cpp' 'src/host/web/*.cpp' | grep -v -e '^src/engine/audio/sdl/' -e '^src/online/http/' -e '^src/engine/video/webm/')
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
