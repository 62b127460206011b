#!/usr/bin/env bash
# Builds the web version into build/web/site: the game compiled with Emscripten (engine, game, online client,
# the shared application and the web host), its content, atlases and font packed into one data file, and the
# page around it. It takes the baked atlases, the baker and the server from a native tree: the release tree,
# which it builds first, or the one CRANKELS_NATIVE_TREE names when that is already built (scripts/test passes
# its debug tree).
#
# The compile is driven by a Ninja file written here, so a second build recompiles only what changed. The
# header-only libraries are reached through a folder of links (web_shared.sh), and Emscripten's optimiser finds
# Debian's acorn through NODE_PATH.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
source scripts/lib/web_shared.sh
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

mkdir -p "$site" "$out/obj"
web_links "$links"
mapfile -t sources < <(web_sources)

# The data file: content without the sources of the music and effects and without the films, the baked
# atlases (quantised) and the font.
font=/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf
stage="$out/data"
rm -rf "$stage"
mkdir -p "$stage"
cp -a content "$stage/content"
find "$stage/content" \( -name '*.abc' -o -name '*.sh' -o -name '*.svg' -o -name '*.webm' \) -delete
# The music is fetched when first played, not packed: it would make the first download twice as large. Its
# lengths stay in the package, read from the files' headers.
streamed="$out/app/streamed"
rm -rf "$streamed"
mkdir -p "$streamed/content/sound/music"
for music in "$stage"/content/sound/music/*.ogg; do
  printf '%s\t%s\n' "$(basename "$music")" "$(soxi -D "$music")" >>"$stage/content/sound/music/streamed.txt"
  mv "$music" "$streamed/content/sound/music/"
done
# The list is as old as the newest music, so an unchanged build does not link again.
touch -r "$(ls -t content/sound/music/*.ogg | head -1)" "$stage/content/sound/music/streamed.txt"
# The films are fetched too, and played by the browser's video element; the package lists each one's size,
# pictures and length in its folder's films.txt, and its soundtrack lies beside it as NAME.webm.ogg, for the
# audio device to fetch. The length runs to the end of the last picture.
while IFS= read -r -d '' film; do
  folder="${film%/*}"
  folder="${folder#content/}"
  name="$(basename "$film")"
  mkdir -p "$streamed/content/$folder" "$stage/content/$folder"
  cp "$film" "$streamed/content/$folder/$name"
  sound="$(mkvmerge -i "$film" | sed -n 's/^Track ID \([0-9]*\): audio.*/\1/p' | head -1)"
  [[ -n "$sound" ]] || { echo "$film: the film has no soundtrack" >&2; exit 1; }
  mkvextract "$film" tracks --quiet "$sound:$streamed/content/$folder/$name.ogg" >/dev/null
  mkvinfo "$film" | awk '/Pixel width/ { w = $NF } /Pixel height/ { h = $NF } END { printf "%d %d", w, h }' >"$out/film-size"
  picture="$(mkvinfo -s "$film" | sed -n 's/^Track \([0-9]*\): video.*/\1/p' | head -1)"
  mkvinfo -s "$film" | awk -v name="$name" -v size="$(cat "$out/film-size")" -v track="track $picture," '
    index($0, " frame, " track) { split($0, a, "timestamp "); split(a[2], t, ":"); at = t[1] * 3600 + t[2] * 60 + t[3];
      n++; if (n == 1) first = at; last = at }
    END { split(size, s, " "); step = n > 1 ? (last - first) / (n - 1) : 0;
      printf "%s\t%d\t%d\t%d\t%.4f\n", name, s[1], s[2], n, last + step }' >>"$stage/content/$folder/films.txt"
  printf '%s\t%s\n' "$name.ogg" "$(soxi -D "$streamed/content/$folder/$name.ogg")" >>"$stage/content/$folder/streamed.txt"
  touch -r "$film" "$stage/content/$folder/films.txt" "$stage/content/$folder/streamed.txt"
done < <(find content -name '*.webm' -print0 | sort -z)
cp -a "$native/baked" "$stage/baked"
# The atlases go to the phone as palette pictures: a quarter of the download, with no difference the eye finds in
# these flat, outlined drawings (a picture that would lose too much keeps its full colours). They keep the
# originals' times, so that an unchanged build does not link again.
for page in "$stage"/baked/*.png; do
  if pngquant --quality=80-98 --strip --skip-if-larger --force --output "$page.quantised" "$page"; then
    python3 scripts/lib/web_palette.py "$page.quantised"
    touch -r "$page" "$page.quantised"
    mv "$page.quantised" "$page"
  fi
  rm -f "$page.quantised"
done
mkdir -p "$stage/fonts"
cp -a "$font" "$stage/fonts/"

compile_flags="-std=c++20 -O2 -DNDEBUG -DFMT_HEADER_ONLY -fexceptions -Wall -Wextra -Wno-missing-field-initializers"
compile_flags+=" -Wno-deprecated-experimental-coroutine -Isrc -isystem $links"
link_flags="-O2 -fexceptions -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2"
link_flags+=" -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -lidbfs.js -sEXIT_RUNTIME=0"
link_flags+=" -sEXPORTED_RUNTIME_METHODS=[FS] -sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_crankels_where,_crankels_where_each,_crankels_text,_crankels_online_answer]"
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
