#!/usr/bin/env bash
# Lays out the web site SITE from the linked game (APP: crankels.js, .wasm, .data) and the page's own files: the
# page, its manifest and icons, the loading picture and the service worker, which lists every file and carries
# a version made from their content, so a changed build replaces the cached one. BAKE renders the drawings.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
app="$1"
site="$2"
pages="src/host/web/site"
bake="$3"
scratch="build/web/art"
mkdir -p "$site" "$scratch"
rm -f "$site"/*
cp "$app/crankels.js" "$app/crankels.wasm" "$app/crankels.data" "$site/"
cp "$pages/index.html" "$pages/manifest.webmanifest" "$site/"

# Drawings are rendered only when their source changed.
render() {
  local svg="$1" png="$2" scale="$3"
  if [[ ! -f "$png" || "$svg" -nt "$png" || "$bake" -nt "$png" ]]; then "$bake" --preview "$svg" "$png" --scale "$scale"; fi
}
render "$pages/icon.svg" "$scratch/icon-512.png" 1
render "$pages/icon.svg" "$scratch/icon-192.png" 0.375
render content/art/menu/suburb_dusk.svg "$scratch/loading.png" 1.2
cp "$scratch/icon-512.png" "$scratch/icon-192.png" "$site/"
if [[ ! -f "$scratch/loading.jpg" || "$scratch/loading.png" -nt "$scratch/loading.jpg" ]]; then
  convert "$scratch/loading.png" -background '#2f1f3a' -flatten -quality 82 "$scratch/loading.jpg"
fi
cp "$scratch/loading.jpg" "$site/"

mapfile -t files < <(cd "$site" && ls | sort)
version="$(cd "$site" && cat "${files[@]}" | sha256sum | cut -c1-16)"
list="$(printf '"%s",' "${files[@]}" | sed 's/,$//')"
sed -e "s/@VERSION@/$version/" -e "s/@FILES@/[$list]/" "$pages/sw.js" >"$site/sw.js"
echo "$version" >"$site/version.txt"
