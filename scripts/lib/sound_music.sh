# Renders one looping music track from its ABC source. Sourced by scripts/bake-sound, after sound_measure.sh.
#
# A track's source is a multi-voice ABC tune: header lines up to K:, then each voice as a V: line followed by its
# bars, every bar closed by a bar line, the whole tune being one pass of the loop. The render plays the tune twice
# and keeps the second pass, so the notes still sounding at the end of a pass ring on into the file's start, as
# they do when the player wraps around. The last 30 ms cross-fade into the audio just before the second pass, so the
# file's last sample leads straight into its first.

music_soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
music_rate=44100
music_loudness=-23   # loudness of every track (LUFS, sound_measure), under every effect

# music_bar_seconds ABC_FILE: the length of one bar, from the M: and Q: header fields (Q:1/4=120, Q:3/8=80).
music_bar_seconds() {
  awk -F: '
    /^M:/ { split($2, m, "/"); meter = m[1] / m[2] }
    /^Q:/ { split($2, q, "="); split(q[1], u, "/"); beat = u[1] / u[2]; bpm = q[2] }
    /^K:/ { exit }
    END {
      if (!meter || !beat || !bpm) { print "missing M: or Q: header" > "/dev/stderr"; exit 1 }
      printf "%.9f\n", meter / beat * 60 / bpm
    }' "$1"
}

# music_bars ABC_FILE: the number of bars of every voice; fails when the voices disagree.
music_bars() {
  awk '
    /^K:/ { body = 1; next }
    !body || /^%/ { next }
    /^V:/ { voice = $0; order[++nv] = voice; next }
    {
      line = $0; gsub(/"[^"]*"/, "", line); gsub(/![^!]*!/, "", line)
      bars[voice] += gsub(/[:]?\|+[\]:]?/, "", line)
    }
    END {
      for (i = 1; i <= nv; i++) {
        if (bars[order[i]] != bars[order[1]]) {
          printf "%s has %d bars, %s has %d\n", order[i], bars[order[i]], order[1], bars[order[1]] > "/dev/stderr"
          exit 1
        }
      }
      print bars[order[1]]
    }' "$1"
}

# music_twice ABC_FILE: the tune with every voice's bars written out twice.
music_twice() {
  awk '
    !body { print; if (/^K:/) body = 1; next }
    /^V:/ { flush(); print; next }
    { lines[++n] = $0 }
    END { flush() }
    function flush(  i, pass) {
      for (pass = 0; pass < 2; pass++) for (i = 1; i <= n; i++) print lines[i]
      n = 0
    }' "$1"
}

# music_synth ABC_FILE NAMED MIDI_FILE WAV_FILE: the tune to MIDI, refused with abc2midi's complaint about
# NAMED when it has one, then played through the soundfont with the reverb every piece of music shares.
music_synth() {
  local abc="$1" named="$2" mid="$3" wav="$4" warn
  warn="$(abc2midi "$abc" -o "$mid" 2>&1 | grep -iE 'warning|error' || true)"
  if [[ -n "$warn" ]]; then
    echo "$named: $warn" >&2
    return 1
  fi
  fluidsynth -q -ni -F "$wav" -r "$music_rate" -g 0.5 -C 0 -R 1 \
    -o synth.reverb.room-size=0.25 -o synth.reverb.damp=0.6 -o synth.reverb.level=0.35 -o synth.reverb.width=0.8 \
    "$music_soundfont" "$mid" >/dev/null
}

# music_render ABC_FILE OGG_FILE WORK_DIR
music_render() {
  local abc="$1" out="$2" work="$3" name bar bars
  name="$(basename "$abc" .abc)"
  bar="$(music_bar_seconds "$abc")" && bars="$(music_bars "$abc")" || { echo "$abc: bad tune" >&2; return 1; }
  music_twice "$abc" >"$work/$name.abc"
  music_synth "$work/$name.abc" "$abc" "$work/$name.mid" "$work/$name.raw.wav" || return 1
  local loop fade
  loop="$(awk -v b="$bar" -v n="$bars" -v r="$music_rate" 'BEGIN { printf "%d\n", b * n * r + 0.5 }')"
  fade=$((music_rate * 3 / 100))
  local raw="$work/$name.raw.wav"
  sox -R "$raw" "$work/$name.body.wav" trim "${loop}s" "$((loop - fade))s"
  sox -R "$raw" "$work/$name.out.wav" trim "$((2 * loop - fade))s" "${fade}s" fade t 0 "${fade}s" "${fade}s"
  sox -R "$raw" "$work/$name.in.wav" trim "$((loop - fade))s" "${fade}s" fade t "${fade}s"
  sox -R -m -v 1 "$work/$name.out.wav" -v 1 "$work/$name.in.wav" "$work/$name.seam.wav"
  sox -R "$work/$name.body.wav" "$work/$name.seam.wav" "$work/$name.loop.wav"
  local loud gain
  loud="$(sound_measure "$work/$name.loop.wav" | awk '{ print $4 }')"
  gain="$(awk -v t="$music_loudness" -v l="$loud" 'BEGIN { printf "%.2f\n", t - l }')"
  sox -R "$work/$name.loop.wav" "$work/$name.level.wav" gain "$gain"
  oggenc -Q -s 1 -q 3 -o "$out" "$work/$name.level.wav"
  echo "music $name: $bars bars, $(awk -v s="$loop" -v r="$music_rate" 'BEGIN { printf "%.1f", s / r }') s, gain $gain dB"
}
