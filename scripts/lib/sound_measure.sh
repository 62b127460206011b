# Measures sound files with sox. Sourced by scripts/bake-sound and by the sound content test.
#
# sound_measure FILE prints one line of five numbers:
#   duration (s), peak (dBFS), RMS (dBFS), loudness (dB), loudest 400 ms (dB)
# Loudness is the mean square level after the K-weighting curve (a 38 Hz high-pass and a +4 dB shelf above
# 1.5 kHz), summed over two channels as a listener hears it, without gating; a mono file counts as played on both
# speakers. It follows the shape of the broadcast loudness measure closely enough to compare our own files with one
# another, and is not a certified meter. The loudest 400 ms is the same measure over the loudest window, which is
# what a short effect sounds like when it plays.

# sound_measure FILE
sound_measure() {
  local file="$1" plain weighted loudest
  plain="$(sox "$file" -n stats 2>&1)" || { echo "$plain" >&2; return 1; }
  weighted="$(sox "$file" -n highpass 38 0.5q treble 4 1500 0.71q stats 2>&1)" || return 1
  # The loudest window: mean squares of 100 ms blocks of the weighted signal, four blocks to a window. A long file
  # (music) is read at a lower rate to keep this quick; its top octaves then count a little less.
  local dur rate
  dur="$(soxi -D "$file")"
  rate="$(awk -v d="$dur" 'BEGIN { print (d < 10 ? 22050 : 8000) }')"
  loudest="$(sox "$file" -t dat - highpass 38 0.5q treble 4 1500 0.71q rate "$rate" 2>/dev/null | awk -v per="$((rate / 10))" '
    /^;/ { next }
    {
      s = 0; for (i = 2; i <= NF; i++) s += $i * $i
      if (NF == 2) s *= 2
      sum += s; if (++n == per) { block[++b] = sum / n; sum = 0; n = 0 }
    }
    END {
      if (n > 0) block[++b] = sum / per
      best = 0
      for (i = 1; i <= b; i++) {
        w = 0; for (j = i; j < i + 4 && j <= b; j++) w += block[j]
        if (w / 4 > best) best = w / 4
      }
      print (best > 0 ? 10 * log(best) / log(10) - 0.691 : -200)
    }')"
  SOUND_PLAIN="$plain" SOUND_WEIGHTED="$weighted" awk -v dur="$dur" -v loudest="$loudest" '
    function field(text, name,   n, lines, i, parts) {
      n = split(text, lines, "\n")
      for (i = 1; i <= n; i++) {
        if (index(lines[i], name) == 1) { split(substr(lines[i], length(name) + 1), parts, " "); return parts[1] }
      }
      return "nan"
    }
    BEGIN {
      plain = ENVIRON["SOUND_PLAIN"]; weighted = ENVIRON["SOUND_WEIGHTED"]
      # Two channels of equal level sum to 3.01 dB above one; -0.691 is the measure'"'"'s own offset.
      peak = field(plain, "Pk lev dB"); rms = field(plain, "RMS lev dB")
      loud = field(weighted, "RMS lev dB") + 3.0103 - 0.691
      printf "%.3f %.2f %.2f %.2f %.2f\n", dur, peak, rms, loud, loudest
    }'
}

# sound_seam FILE prints two numbers for a looping file: the jump between its last and its first sample, and the
# largest step between neighbouring samples in the 20 ms on either side of the seam (both as fractions of full
# scale, channels mixed). A seamless loop jumps no more than the music moves on its own.
sound_seam() {
  local file="$1" rate total tail head
  rate="$(soxi -r "$file")" && total="$(soxi -s "$file")" || return 1
  local n=$((rate / 50))
  tail="$(sox "$file" -t dat - remix - trim "$((total - n))s" 2>/dev/null | grep -v '^;')"
  head="$(sox "$file" -t dat - remix - trim 0 "${n}s" 2>/dev/null | grep -v '^;')"
  printf '%s\n%s\n' "$tail" "$head" | awk -v n="$n" '
    { v[NR] = $2 }
    END {
      step = 0
      for (i = 2; i <= NR; i++) if (i != n + 1) { d = v[i] - v[i - 1]; if (d < 0) d = -d; if (d > step) step = d }
      jump = v[n + 1] - v[n]; if (jump < 0) jump = -jump
      printf "%.5f %.5f\n", jump, step
    }'
}
