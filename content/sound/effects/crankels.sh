# The Crankels: a grumble when one is picked (three each, made-up mutterings), and the sound of each form's mutation.

# Muttered syllables, given as synthesiser phonemes; no language's words.
crankel_mutters=(
  "hr'@@mf mn'jE b'a:"
  "gr'0mbl@ gr'0mbl@ n'E"
  "h'Emf p'f@ m'u:mb@l"
  "mn'jaa: tS'ok b'ah"
  "pf'u: n'ag@ n'ag@"
  "h'0mm h'0mm gr'E"
  "br'@@ m'aNg@ pf"
  "n'E: n'E: hr'um"
  "t'Sk m'0ff@ gl'a:"
)

# crankel_grumble TYPE-INDEX VOICE PITCH VARIANT OUT
crankel_grumble() {
  local words="${crankel_mutters[$((($1 * 3 + $4 - 1) % ${#crankel_mutters[@]}))]}"
  fx_voice "$5" "en+$2" "$3" $((125 + 10 * $4)) "$words" silence 1 0.01 -45d lowpass 3800 overdrive 4 \
    tremolo 6 20 vol -3dB
}

# crankel_mutation RATIO VARIANT OUT: the pill takes hold: bubbling, a rising shimmer, and a pop.
crankel_mutation() {
  local k="$1"
  fx_tone "$3.a.wav" 0.9 sine "$((300 * k / 100))-$((1400 * k / 100))" -- tremolo $((10 + $2)) 70 fade q 0.05 0.9 0.2
  fx_tone "$3.b.wav" 0.9 pinknoise -- bandpass $((1200 * k / 100)) 900 tremolo 15 90 fade q 0.3 0.9 0.3 vol -6dB
  fx_tone "$3.c.wav" 0.08 sine "$((900 * k / 100))-$((2400 * k / 100))" -- fade q 0.002 0.08 0.06
  fx_after "$3.d.wav" "$3.c.wav" 0.88
  fx_mix "$3" "$3.a.wav" "$3.b.wav" "$3.d.wav" -- chorus 0.6 0.8 40 0.4 0.3 2 -s reverb 25
}

# type, voice, voice pitch, mutation pitch (percent)
crankel_types=(
  "laser grandpa 30 100"
  "flame grandma 45 90"
  "electric m3 20 120"
  "teeth croak 35 95"
  "golfer m7 25 105"
  "wave grandpa 10 80"
  "diaper aunty 50 110"
  "cat f4 60 125"
  "ice m1 40 115"
)

crankel_index=0
for crankel in "${crankel_types[@]}"; do
  read -r crankel_type crankel_voice crankel_pitch crankel_ratio <<<"$crankel"
  eval "grumble_$crankel_type() { crankel_grumble $crankel_index $crankel_voice $crankel_pitch \"\$1\" \"\$2\"; }"
  eval "mutation_$crankel_type() { crankel_mutation $crankel_ratio \"\$1\" \"\$2\"; }"
  fx_variants "crankels/${crankel_type}_grumble" "grumble_$crankel_type" 3
  fx_clip "crankels/${crankel_type}_transform" "mutation_$crankel_type" 1
  crankel_index=$((crankel_index + 1))
done
