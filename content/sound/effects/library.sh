# The interface's own sounds, looked up by key.

# Click: a dry tick.
click() {
  fx_tone "$2.a.wav" 0.025 sine 1900 -- fade q 0.001 0.025 0.022
  fx_tone "$2.b.wav" 0.006 whitenoise -- fade q 0.0005 0.006 0.005 vol -6dB
  fx_mix "$2" "$2.a.wav" "$2.b.wav"
}
fx_clip library/click click 1
fx_library click library/click

# Special click: a two-note blip, for the buttons that matter.
special_click() {
  fx_tone "$2.a.wav" 0.07 triangle 880 -- fade q 0.002 0.07 0.03
  fx_tone "$2.b.wav" 0.12 triangle 1320 -- fade q 0.002 0.12 0.09
  fx_cat "$2" "$2.a.wav" "$2.b.wav"
}
fx_clip library/special_click special_click 1
fx_library specialClick library/special_click

# Coins: a bright double cling. Several can sound at once, so it stays short.
coins() {
  fx_tone "$2.a.wav" 0.35 sine 1976 sine 2960 -- remix - fade q 0.001 0.35 0.33
  fx_tone "$2.b.wav" 0.3 sine 2637 sine 3951 -- remix - fade q 0.001 0.3 0.28
  fx_after "$2.c.wav" "$2.b.wav" 0.06
  fx_mix "$2" "$2.a.wav" "$2.c.wav"
}
fx_clip library/coins coins 1
fx_library coins library/coins

# Countdown: three beeps a second apart and a higher one to go.
countdown() {
  fx_tone "$2.a.wav" 0.14 square 880 -- lowpass 4000 fade q 0.003 0.14 0.05
  fx_tone "$2.b.wav" 0.5 square 1760 -- lowpass 5000 fade q 0.003 0.5 0.3
  fx_after "$2.c.wav" "$2.a.wav" 1
  fx_after "$2.d.wav" "$2.a.wav" 2
  fx_after "$2.e.wav" "$2.b.wav" 3
  fx_mix "$2" "$2.a.wav" "$2.c.wav" "$2.d.wav" "$2.e.wav"
}
fx_clip library/countdown countdown 1
fx_library countdown library/countdown

# library_notes OUT SYNTH NOTE-LENGTH FREQUENCY...: a little tune, one note after another.
library_notes() {
  local out="$1" synth="$2" len="$3" i=0 parts=()
  shift 3
  for f in "$@"; do
    fx_tone "$out.n$i.wav" "$len" "$synth" "$f" -- fade q 0.003 "$len" "$(awk -v l="$len" 'BEGIN { print l * 0.6 }')"
    parts+=("$out.n$i.wav")
    i=$((i + 1))
  done
  fx_cat "$out" "${parts[@]}"
}

# Win: the theme's opening, quick and pleased, ending on a plucked chord.
win() {
  library_notes "$2.a.wav" pluck 0.11 523 587 659 523 784 784
  fx_tone "$2.b.wav" 1.2 pluck 523 pluck 659 pluck 784 pluck 1047 -- remix - fade q 0.002 1.2 0.9
  fx_cat "$2.c.wav" "$2.a.wav" "$2.b.wav"
  sox -R "$2.c.wav" "$2" lowpass 5000 reverb 20
}
fx_clip library/win win 1
fx_library win library/win

# Lose: a sagging wah, wah, wah, waaah on a muted horn.
lose() {
  library_notes "$2.a.wav" sawtooth 0.38 392 370 349
  fx_tone "$2.b.wav" 1.2 sawtooth 330 -- bend 0.3,-60,0.2 0.01,60,0.2 0.01,-60,0.2 0.01,60,0.2 fade q 0.003 1.2 0.6
  fx_cat "$2.c.wav" "$2.a.wav" "$2.b.wav"
  sox -R "$2.c.wav" "$2" lowpass 1200 tremolo 5 30
}
fx_clip library/lose lose 1
fx_library lose library/lose

# Turbines: the house's engines spool up and roar away.
turbines() {
  fx_tone "$2.a.wav" 4 sawtooth 70-420 -- lowpass 1800 fade q 0.8 4 1.2
  fx_tone "$2.b.wav" 4 pinknoise -- bandpass 900 1200 fade q 1.5 4 1.2
  fx_tone "$2.c.wav" 4 brownnoise -- lowpass 200 fade q 0.5 4 1.5
  fx_mix "$2" "$2.a.wav" "$2.b.wav" "$2.c.wav" -- tremolo 23 20
}
fx_clip library/turbines turbines 1
fx_library turbines library/turbines
