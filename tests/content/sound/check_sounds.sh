#!/usr/bin/env bash
# Checks every clip in content/sound/sounds.jsonc: the file exists, decodes, is not silent and does not clip; the
# music tracks last 45 s or more, loop without a gap or a click, lie within 2 LU of one another and under every
# effect; the library names every key the game plays and the variant sets name listed clips. First it shows that the
# checks catch a silent clip, a clipped clip and a loop with a gap, and that the loudness meter reads a tone as the
# broadcast measure does and gates out silence. Usage: check_sounds.sh CONTENT_SOUND_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../../scripts/lib/sound_measure.sh"
dir="$1"
manifest="$dir/sounds.jsonc"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# check_clip MEASURES: the reason the clip is unfit, or nothing; MEASURES is sound_measure's line.
check_clip() {
  awk -v m="$1" 'BEGIN {
    n = split(m, v, " "); d = v[1]; p = v[2]; r = v[3]
    if (n < 5) print "does not decode"
    else if (d <= 0) print "is empty"
    else if (p == "-inf" || r == "-inf" || p < -30 || r < -50) printf "is silent (peak %s dB, RMS %s dB)\n", p, r
    else if (p >= -0.05) printf "clips (peak %s dB)\n", p
  }'
}

# check_loop FILE: the reason the looping track is unfit, or nothing.
check_loop() {
  local dur seam edge
  dur="$(soxi -D "$1")"
  awk -v d="$dur" 'BEGIN { if (d < 45) printf "lasts %.1f s, under 45 s\n", d }'
  seam="$(sound_seam "$1")"
  awk -v s="$seam" 'BEGIN { split(s, v, " "); if (v[1] > 2 * v[2] + 0.002) printf "clicks at the seam (jump %s, steps %s)\n", v[1], v[2] }'
  for edge in "trim 0 0.05" "reverse trim 0 0.05"; do
    # shellcheck disable=SC2086
    if [[ "$(sox "$1" -n $edge stats 2>&1 | awk '/^RMS lev dB/ { print ($4 == "-inf" || $4 < -60) }')" == 1 ]]; then
      echo "has a gap at the seam"
    fi
  done
}

# The checks themselves, on three broken files.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
sox -n -r 44100 -c 1 "$scratch/silent.wav" trim 0 0.3
sox -n -r 44100 -c 1 "$scratch/clipped.wav" synth 0.3 square 440 gain 3 2>/dev/null
sox -n -r 44100 -c 2 "$scratch/gap.wav" synth 50 sine 220 pad 0 0.5 gain -6
[[ -n "$(check_clip "$(sound_measure "$scratch/silent.wav")")" ]] || fail "a silent clip passes"
[[ -n "$(check_clip "$(sound_measure "$scratch/clipped.wav")")" ]] || fail "a clipped clip passes"
[[ -n "$(check_loop "$scratch/gap.wav")" ]] || fail "a loop with a gap passes"
# A 1 kHz tone at -20 dBFS on both channels is -20 LUFS, and so is the same tone as a mono clip or followed by as
# long a silence (the gate leaves the silence out).
sox -n -r 44100 -c 2 "$scratch/tone.wav" synth 10 sine 1000 gain -20
sox -n -r 44100 -c 1 "$scratch/mono.wav" synth 3 sine 1000 gain -20
sox "$scratch/tone.wav" "$scratch/paused.wav" pad 0 10
for tone in tone mono paused; do
  read -r _ _ _ loud _ <<<"$(sound_measure "$scratch/$tone.wav")"
  awk -v l="$loud" 'BEGIN { exit !(l < -20.5 || l > -19.5) }' && fail "the meter reads the $tone at $loud LUFS, not -20"
done

[[ -f "$manifest" ]] || { echo "FAIL: no manifest at $manifest" >&2; exit 1; }
mapfile -t entries < <(grep -oE '"[^"]+": \{"file": "[^"]+"(, "loop": true)?' "$manifest" |
  sed -E 's/"([^"]+)": \{"file": "([^"]+)"(, "loop": (true))?/\1 \2 \4/')
[[ ${#entries[@]} -gt 0 ]] || fail "the manifest lists no clips"

# Measure every file once, four at a time.
declare -A listed measures
for entry in "${entries[@]}"; do
  read -r name file _ <<<"$entry"
  [[ -f "$dir/$file" ]] && echo "$dir/$file"
done | xargs -r -P 4 -I{} bash -c 'source "$1"; echo "$2 $(sound_measure "$2" 2>/dev/null)"' _ \
  "$here/../../../scripts/lib/sound_measure.sh" {} >"$scratch/measures"
while read -r path rest; do measures[$path]="$rest"; done <"$scratch/measures"

music_loud=()
effect_loudest=()
for entry in "${entries[@]}"; do
  read -r name file loop <<<"$entry"
  listed[$name]=1
  path="$dir/$file"
  if [[ ! -f "$path" ]]; then fail "$name: no file $file"; continue; fi
  reason="$(check_clip "${measures[$path]:-}")"
  [[ -z "$reason" ]] || { fail "$name $reason"; continue; }
  read -r _ _ _ loud loudest <<<"${measures[$path]}"
  if [[ "$loop" == true ]]; then
    reason="$(check_loop "$path")"
    [[ -z "$reason" ]] || fail "$name $reason"
    music_loud+=("$name $loud")
  else
    effect_loudest+=("$name $loudest")
  fi
done

# Music levels: within 2 LU of one another, and every effect's loudest moment above the loudest track.
if [[ ${#music_loud[@]} -gt 0 ]]; then
  spread="$(printf '%s\n' "${music_loud[@]}" | awk 'NR == 1 || $2 > hi { hi = $2 } NR == 1 || $2 < lo { lo = $2 } END { print hi - lo, hi }')"
  read -r range top <<<"$spread"
  awk -v r="$range" 'BEGIN { exit !(r > 2) }' && fail "the music tracks span $range LU of loudness"
  while read -r name loudest; do
    awk -v l="$loudest" -v t="$top" 'BEGIN { exit !(l <= t) }' && fail "$name ($loudest LUFS) is not louder than the music ($top LUFS)"
  done < <(printf '%s\n' "${effect_loudest[@]}")
fi

# Library keys and sets refer to listed clips.
for key in click win lose specialClick coins countdown turbines; do
  clip="$(grep -oE "\"$key\": \"[^\"]+\"" "$manifest" | sed -E 's/.*: "([^"]+)"/\1/' || true)"
  if [[ -z "$clip" ]]; then fail "the library has no $key"; elif [[ -z "${listed[$clip]:-}" ]]; then fail "library $key names unlisted $clip"; fi
done
while read -r member; do
  [[ -n "${listed[$member]:-}" ]] || fail "a set names unlisted $member"
done < <(sed -n '/"sets"/,/^  }/p' "$manifest" | grep -oE '\[.*\]' | grep -oE '"[^"]+"' | tr -d '"')

echo "${#entries[@]} clips checked, ${#music_loud[@]} of them music; $failures failures"
[[ $failures -eq 0 ]]
