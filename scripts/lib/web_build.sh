#!/usr/bin/env bash
# Builds the web version into build/web/site: the game compiled with Emscripten (engine, game, online client,
# the shared application and the web host), its content, atlases and font packed into one data file, and the
# page around it. It takes the baked atlases, the baker and the server from a native tree: the release tree,
# which it builds first, or the one CRANKELS_NATIVE_TREE names when that is already built (scripts/test passes
# its debug tree).
#
# The compile is driven by a Ninja file written here, so a second build recompiles only what changed. The web
# toolchain must not see the system include folder, so the header-only libraries are reached through a folder
# of links, and Emscripten's optimiser finds Debian's acorn through NODE_PATH.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
jobs="${CRANKELS_JOBS:-$(nproc)}"
out="build/web"
site="$out/site"
links="$out/include"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

native="${CRANKELS_NATIVE_TREE:-}"
if [[ -z "$native" ]]; then
  bash scripts/lib/build_release.sh
  native=build/release
fi

mkdir -p "$links" "$site" "$out/obj"
for library in glm fmt nlohmann boost; do
  ln -sfn "/usr/include/$library" "$links/$library"
done
for header in /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_truetype.h; do
  ln -sfn "$header" "$links/$(basename "$header")"
done

mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- \
  'src/engine/*.cpp' 'src/game/*.cpp' 'src/online/*.cpp' 'src/host/app/*.cpp' 'src/host/web/*.cpp' |
  grep -v -e '^src/engine/audio/sdl/' -e '^src/online/http/' | sort)

# The data file: content without the sources of the music and effects, the baked atlases and the font.
font=/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf
stage="$out/data"
rm -rf "$stage"
mkdir -p "$stage"
cp -a content "$stage/content"
find "$stage/content" \( -name '*.abc' -o -name '*.sh' -o -name '*.svg' \) -delete
cp -a "$native/baked" "$stage/baked"
mkdir -p "$stage/fonts"
cp -a "$font" "$stage/fonts/"

compile_flags="-std=c++20 -O2 -DNDEBUG -DFMT_HEADER_ONLY -fexceptions -Wall -Wextra -Wno-missing-field-initializers"
compile_flags+=" -Wno-deprecated-experimental-coroutine -Isrc -isystem $links"
link_flags="-O2 -fexceptions -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2"
link_flags+=" -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -lidbfs.js -sEXIT_RUNTIME=0"
link_flags+=" -sEXPORTED_RUNTIME_METHODS=[FS] -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]"
link_flags+=" --preload-file $stage/content@/content --preload-file $stage/baked@/baked"
link_flags+=" --preload-file $stage/fonts@/fonts"
link_flags+=" --pre-js src/host/web/pre.js"

{
  echo "ninja_required_version = 1.10"
  echo "builddir = $out"
  echo "rule cxx"
  echo "  command = em++ $compile_flags -MD -MF \$out.d -c \$in -o \$out"
  echo "  depfile = \$out.d"
  echo "  deps = gcc"
  echo "  description = em++ \$in"
  echo "rule link"
  echo "  command = em++ \$in -o \$out $link_flags"
  echo "  description = link \$out"
  objects=()
  for source in "${sources[@]}"; do
    object="$out/obj/$(echo "$source" | tr '/' '_').o"
    objects+=("$object")
    echo "build $object: cxx $source"
  done
  echo "build $out/app/crankels.js: link ${objects[*]} | src/host/web/pre.js"
} >"$out/build.ninja.new"
if ! cmp -s "$out/build.ninja.new" "$out/build.ninja"; then mv "$out/build.ninja.new" "$out/build.ninja"; fi
rm -f "$out/build.ninja.new"
mkdir -p "$out/app"
# The data file is packed at link time; a changed content file relinks.
if [[ -f "$out/app/crankels.js" && -n "$(find "$stage" -type f -newer "$out/app/crankels.js" -print -quit)" ]]; then
  rm -f "$out/app/crankels.js"
fi
ninja -f "$out/build.ninja" -j "$jobs" >"$out/ninja.log" 2>&1 || {
  grep -v '^\[' "$out/ninja.log" | head -80 >&2
  echo "the web build failed" >&2
  exit 1
}

bash scripts/lib/web_site.sh "$out/app" "$site" "$native/bin/bake"
