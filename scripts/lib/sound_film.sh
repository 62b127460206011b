# Renders the opening film: its pictures from the game's drawings (tools/film, built here in release), its music
# from content/film/opening.abc, muxed into content/film/opening.webm. Sourced by scripts/bake-sound, after
# sound_measure.sh and sound_music.sh.
#
# The pictures are 960 x 540 at 24 a second, encoded as VP9 in two passes at about 620 kbit/s; the music is played
# once (no loop), cut to the film's length with a fade at the end, set to the music's loudness and encoded as
# Vorbis. The file must stay within 4 MB.

film_limit_bytes=$((4 * 1024 * 1024))

# film_render WORK_DIR
film_render() {
  local work="$1/film" out="content/film/opening.webm" length
  mkdir -p "$work"
  cmake --preset release >/dev/null
  cmake --build --preset release --target film_frames -j "${CRANKELS_JOBS:-3}" >/dev/null
  build/release/bin/film_frames content/art "$work/frames.y4m"
  vpxenc --codec=vp9 --good --cpu-used=2 --threads="${CRANKELS_JOBS:-3}" --passes=2 --end-usage=vbr \
    --target-bitrate=620 --fps=24/1 --kf-max-dist=120 -q -o "$work/pictures.webm" "$work/frames.y4m"
  rm -f "$work/frames.y4m"

  music_synth content/film/opening.abc content/film/opening.abc "$work/opening.mid" "$work/opening.raw.wav" || return 1
  length="$(mkvmerge -J "$work/pictures.webm" | grep -oE '"duration": *[0-9]+' | head -1 | grep -oE '[0-9]+$')"
  length="$(awk -v n="$length" 'BEGIN { printf "%.3f", n / 1e9 }')"
  sox "$work/opening.raw.wav" "$work/opening.cut.wav" trim 0 "$length" fade t 0 "$length" 1.5
  local loud gain
  loud="$(sound_measure "$work/opening.cut.wav" | awk '{ print $4 }')"
  gain="$(awk -v t="$music_loudness" -v l="$loud" 'BEGIN { printf "%.2f\n", t - l }')"
  sox "$work/opening.cut.wav" "$work/opening.wav" gain "$gain"
  oggenc -Q -q 2 -o "$work/opening.ogg" "$work/opening.wav"

  mkvmerge -q --webm -o "$out" "$work/pictures.webm" "$work/opening.ogg"
  local bytes
  bytes="$(stat -c %s "$out")"
  echo "film opening: ${length} s, $bytes bytes, music gain $gain dB"
  if ((bytes > film_limit_bytes)); then
    echo "$out is larger than 4 MB" >&2
    return 1
  fi
}
