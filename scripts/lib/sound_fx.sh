# The toolkit of the effect recipes in content/sound/effects/*.sh. Sourced by scripts/bake-sound.
#
# A recipe is a shell function that writes one WAV file, given the variant number (1, 2, 3...) and the path to
# write. `fx_clip NAME RECIPE VARIANT` runs it and finishes the clip: mono, 44.1 kHz, a 30 Hz high-pass against
# rumble, silence cut at both ends (a shot must sound the moment it is played), a short fade at both ends so no
# clip starts or stops with a click, the peak at -2 dBFS (decoding may overshoot a little) and no louder than
# fx_loudest, then Ogg Vorbis. The clip lands in content/sound/clips/NAME.ogg and its name in the manifest list.
# `fx_library KEY NAME` maps a library key to a clip. Every sox call runs with -R (a fixed seed for noise and
# dither) and the Ogg stream has a fixed serial number, so a bake gives the same files again.

fx_rate=44100
fx_loudest=-10  # loudness cap of the loudest 400 ms of a clip (LUFS, sound_measure)
fx_work=""      # scratch folder, set by the caller
fx_out=""       # content/sound, set by the caller
fx_names=()     # every clip made, in order
fx_keys=()      # "key name" pairs of the audio library

# fx_tone OUT SECONDS SYNTH-ARGS... [-- EFFECTS...]: one synthesised sound, e.g.
#   fx_tone a.wav 0.2 sine 880-220 -- fade q 0.002 0.2 0.1
fx_tone() {
  local out="$1" len="$2"
  shift 2
  local synth=() effects=()
  while [[ $# -gt 0 && "$1" != "--" ]]; do synth+=("$1"); shift; done
  [[ $# -gt 0 ]] && shift
  effects=("$@")
  sox -R -n -r "$fx_rate" -c 1 -b 16 "$out" synth "$len" "${synth[@]}" vol 0.3 "${effects[@]}"
}

# fx_mix OUT IN... [-- EFFECTS...]: the inputs played together, at their own levels.
fx_mix() {
  local out="$1"
  shift
  local inputs=() effects=()
  while [[ $# -gt 0 && "$1" != "--" ]]; do inputs+=(-v 0.6 "$1"); shift; done
  [[ $# -gt 0 ]] && shift
  effects=("$@")
  sox -R -m "${inputs[@]}" -b 16 "$out" "${effects[@]}"
}

# fx_cat OUT IN...: the inputs one after another.
fx_cat() {
  local out="$1"
  shift
  sox -R "$@" -b 16 "$out"
}

# fx_after OUT IN SECONDS: IN, starting SECONDS later.
fx_after() {
  sox -R "$2" -b 16 "$1" pad "$3"
}

# fx_voice OUT VOICE PITCH SPEED PHONEMES [EFFECTS...]: a made-up utterance, given as speech-synthesiser
# phonemes so that no language's words are read, then shaped with sox effects.
fx_voice() {
  local out="$1" voice="$2" pitch="$3" speed="$4" phonemes="$5"
  shift 5
  espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$out.raw.wav" "[[$phonemes]]"
  sox -R "$out.raw.wav" -r "$fx_rate" -c 1 -b 16 "$out" vol 0.5 "$@"
}

# fx_clip NAME RECIPE VARIANT
fx_clip() {
  local name="$1" recipe="$2" variant="$3"
  local raw="$fx_work/${name//\//_}.wav" final="$fx_out/clips/$name.ogg"
  "$recipe" "$variant" "$raw" || { echo "recipe $recipe $variant failed for $name" >&2; return 1; }
  mkdir -p "$(dirname "$final")"
  sox -R "$raw" -r "$fx_rate" -c 1 -b 16 "$raw.trim.wav" remix - highpass 30 \
    silence 1 0.001 -55d reverse silence 1 0.005 -60d reverse
  sox -R "$raw.trim.wav" "$raw.peak.wav" fade t 0.002 -0 0.012 gain -n -2
  # A dense sound at full peak would shout over the rest: none is louder than fx_loudest.
  local loud
  loud="$(sound_measure "$raw.peak.wav" | awk '{ print $5 }')"
  sox -R "$raw.peak.wav" "$raw.mono.wav" gain "$(awk -v l="$loud" -v m="$fx_loudest" 'BEGIN { print (l > m ? m - l : 0) }')"
  oggenc -Q -s 1 -q 4 -o "$final" "$raw.mono.wav"
  fx_names+=("$name")
}

# fx_variants NAME RECIPE COUNT: NAME_1 ... NAME_COUNT from variants 1 ... COUNT.
fx_variants() {
  local i
  for ((i = 1; i <= $3; i++)); do fx_clip "$1_$i" "$2" "$i"; done
}

# fx_library KEY NAME
fx_library() {
  fx_keys+=("$1 $2")
}

# fx_pick VARIANT WORD...: the VARIANT-th word, wrapping around.
fx_pick() {
  local v="$1"
  shift
  local words=("$@")
  echo "${words[$(((v - 1) % ${#words[@]}))]}"
}
