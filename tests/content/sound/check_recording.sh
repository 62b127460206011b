#!/usr/bin/env bash
# Records the desktop game's sound in a heavy battle through SDL's disk audio driver and measures it with sox: with
# the sliders as they come, every half second of the battle has sound and nothing reaches full scale; with the
# music and effects sliders dragged to their lowest, the battle is silent.
#   check_recording.sh RECORD_BATTLE CONTENT_DIR
set -euo pipefail
program="$1"
content="$2"
seconds=6
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# record NAME [--lowest]: the battle's part of the recording as NAME.wav.
record() {
  local name="$1"
  shift
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$scratch/$name.raw" "$program" --content "$content" \
    --data "$scratch/$name-data" --seconds "$seconds" "$@" >"$scratch/$name.txt" 2>"$scratch/$name.log" || {
    grep -v -e '^warning' -e '^info' "$scratch/$name.log" >&2
    echo "FAIL: the $name recording could not be made" >&2
    exit 1
  }
  local rate channels bits battle
  read -r _ rate channels bits <<<"$(grep '^format ' "$scratch/$name.txt")"
  battle="$(awk '/^battle / { print $2 }' "$scratch/$name.txt")"
  sox -t raw -r "$rate" -e signed -b "$bits" -c "$channels" "$scratch/$name.raw" "$scratch/$name.wav" trim "$battle"
}
# level FILE START LENGTH WHAT: sox's figure WHAT ("Pk lev dB", "RMS lev dB") over that part of the file.
level() {
  sox "$1" -n trim "$2" "$3" stats 2>&1 | awk -v what="$4" 'index($0, what) == 1 { print $4 }'
}

record loud
length="$(soxi -D "$scratch/loud.wav")"
# The device may stop a little before the last frames' sound is written.
awk -v l="$length" -v s="$seconds" 'BEGIN { exit !(l < s - 1.5) }' && fail "the recording holds $length s of battle, not $seconds"
peak="$(level "$scratch/loud.wav" 0 "$length" "Pk lev dB")"
awk -v p="$peak" 'BEGIN { exit !(p == "-inf" || p >= -0.1) }' && fail "the battle clips or is silent (peak $peak dB)"
quiet=0
for start in $(awk -v l="$length" 'BEGIN { for (t = 0; t + 0.5 <= l; t += 0.5) print t }'); do
  rms="$(level "$scratch/loud.wav" "$start" 0.5 "RMS lev dB")"
  awk -v r="$rms" 'BEGIN { exit !(r == "-inf" || r < -45) }' && quiet=$((quiet + 1)) && echo "quiet at $start s: $rms dB" >&2
done
[[ $quiet -eq 0 ]] || fail "$quiet half-seconds of the battle are without sound"
echo "battle: $length s, peak $peak dB, every half second with sound"

record lowest --lowest
peak="$(level "$scratch/lowest.wav" 0 "$(soxi -D "$scratch/lowest.wav")" "Pk lev dB")"
[[ "$peak" == "-inf" ]] || fail "with the sliders at their lowest the battle still sounds (peak $peak dB)"
echo "sliders at their lowest: peak $peak dB"
echo "$failures failures"
[[ $failures -eq 0 ]]
