# Explosions and impacts in battle: grenades and missiles, diaper splats, bursting cookies, hits and thuds.

# A round explosion: a crack, a roar of noise and a low thump.
explosion() {
  fx_tone "$2.a.wav" 1.1 brownnoise -- lowpass $((1200 + 300 * $1)) overdrive 10 fade q 0.003 1.1 0.9
  fx_tone "$2.b.wav" 0.7 sine "$((70 + 8 * $1))-28" -- fade q 0.002 0.7 0.6
  fx_tone "$2.c.wav" 0.05 whitenoise -- fade q 0.001 0.05 0.04 vol -6dB
  fx_mix "$2" "$2.a.wav" "$2.b.wav" "$2.c.wav" -- reverb 30 50 70
}
fx_variants combat/explosion explosion 3

# A diaper landing: a wet splat with a bubble or two.
diaper_splat() {
  fx_tone "$2.a.wav" 0.3 brownnoise -- bandpass $((500 + 80 * $1)) 400 fade q 0.002 0.3 0.26
  fx_tone "$2.b.wav" 0.25 sine "$((320 + 30 * $1))-90" -- tremolo 25 60 fade q 0.002 0.25 0.2
  fx_tone "$2.c.wav" 0.05 sine 600-1100 -- fade q 0.002 0.05 0.04 vol -6dB
  fx_after "$2.d.wav" "$2.c.wav" 0.22
  fx_mix "$2" "$2.a.wav" "$2.b.wav" "$2.d.wav"
}
fx_variants combat/diaper_splat diaper_splat 3

# A cookie bursting: a crunch that crumbles.
cookie_burst() {
  fx_tone "$2.a.wav" 0.35 whitenoise -- highpass 1500 tremolo $((33 + 5 * $1)) 100 fade q 0.002 0.35 0.3
  fx_tone "$2.b.wav" 0.07 sine "$((300 + 40 * $1))-120" -- fade q 0.002 0.07 0.06
  fx_mix "$2" "$2.a.wav" "$2.b.wav"
}
fx_variants combat/cookie_burst cookie_burst 3

# A hit: a short slap.
hit() {
  fx_tone "$2.a.wav" 0.06 pinknoise -- bandpass $((1000 + 200 * $1)) 800 fade q 0.001 0.06 0.05
  fx_tone "$2.b.wav" 0.06 sine "$((420 + 40 * $1))-180" -- fade q 0.001 0.06 0.05
  fx_mix "$2" "$2.a.wav" "$2.b.wav"
}
fx_variants combat/hit hit 3

# A thud: something heavy lands.
thud() {
  fx_tone "$2.a.wav" 0.25 sine "$((115 + 10 * $1))-48" -- fade q 0.001 0.25 0.22
  fx_tone "$2.b.wav" 0.15 brownnoise -- lowpass 350 fade q 0.001 0.15 0.13
  fx_mix "$2" "$2.a.wav" "$2.b.wav"
}
fx_variants combat/thud thud 3
