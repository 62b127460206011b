# Measures sound files with sox. Sourced by scripts/bake-sound and by the sound content test.
#
# sound_measure FILE prints one line of five numbers:
#   duration (s), peak (dBFS), RMS (dBFS), loudness (LUFS), loudest 400 ms (LUFS)
# Loudness is the broadcast measure of programme loudness: the signal through the K-weighting curve (a 38 Hz
# high-pass and a +4 dB shelf above 1.5 kHz), mean squares summed over two channels as a listener hears it (a mono
# file counts as played on both speakers), taken over 400 ms blocks that overlap by three quarters, gated at
# -70 LUFS and then 10 LU under the level of the blocks that passed. A file shorter than one block is measured
# whole. It is our own meter, close enough to compare our files with one another, not a certified one. The
# loudest 400 ms is the loudest block, which is what a short effect sounds like when it plays.

# sound_measure FILE
sound_measure() {
  local file="$1" plain loudness
  plain="$(sox "$file" -n stats 2>&1)" || { echo "$plain" >&2; return 1; }
  # Mean squares of 100 ms blocks of the weighted signal, four to a 400 ms block, read at a rate that keeps the
  # shelf's band and a long file quick to read.
  local dur rate=16000
  dur="$(soxi -D "$file")"
  loudness="$(sox "$file" -t dat - highpass 38 0.5q treble 4 1500 0.71q rate "$rate" 2>/dev/null | awk -v per="$((rate / 10))" '
    function lufs(square) { return square > 0 ? 10 * log(square) / log(10) - 0.691 : -200 }
    # The lines end in a carriage return, which would count as one more column: the header says how many.
    /^; Channels/ { channels = $3 + 0 }
    /^;/ { next }
    {
      s = 0; for (i = 2; i <= channels + 1; i++) s += $i * $i
      if (channels == 1) s *= 2
      sum += s; all += s; count++
      if (++n == per) { part[++b] = sum / n; sum = 0; n = 0 }
    }
    END {
      if (b < 4) { whole = count > 0 ? lufs(all / count) : -200; print whole, whole; exit }
      best = 0; blocks = 0
      for (i = 1; i + 3 <= b; i++) {
        w = (part[i] + part[i + 1] + part[i + 2] + part[i + 3]) / 4
        block[++blocks] = w
        if (w > best) best = w
      }
      # The absolute gate, then the relative one.
      kept = 0; total = 0
      for (i = 1; i <= blocks; i++) if (lufs(block[i]) > -70) { total += block[i]; kept++ }
      if (kept == 0) { print -200, lufs(best); exit }
      gate = lufs(total / kept) - 10
      kept = 0; total = 0
      for (i = 1; i <= blocks; i++) if (lufs(block[i]) > -70 && lufs(block[i]) > gate) { total += block[i]; kept++ }
      print lufs(total / kept), lufs(best)
    }')"
  SOUND_PLAIN="$plain" awk -v dur="$dur" -v measured="$loudness" '
    function field(text, name,   n, lines, i, parts) {
      n = split(text, lines, "\n")
      for (i = 1; i <= n; i++) {
        if (index(lines[i], name) == 1) { split(substr(lines[i], length(name) + 1), parts, " "); return parts[1] }
      }
      return "nan"
    }
    BEGIN {
      plain = ENVIRON["SOUND_PLAIN"]
      split(measured, m, " ")
      peak = field(plain, "Pk lev dB"); rms = field(plain, "RMS lev dB")
      printf "%.3f %.2f %.2f %.2f %.2f\n", dur, peak, rms, m[1], m[2]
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
