# Stage hazards and the panic button's blast.

# Sand storm: wind rising and falling for a few seconds, with hissing grit.
sand_storm() {
  fx_tone "$2.a.wav" 4.5 pinknoise -- bandpass 500 700 tremolo 0.5 60 fade q 0.9 4.5 1.6
  fx_tone "$2.b.wav" 4.5 whitenoise -- highpass 4000 tremolo 0.8 80 fade q 1.2 4.5 1.4 vol -8dB
  fx_mix "$2" "$2.a.wav" "$2.b.wav"
}
fx_clip hazards/sand_storm sand_storm 1

# Asteroid impact: a rush from above and a crashing boom.
asteroid_impact() {
  fx_tone "$2.a.wav" 0.5 pinknoise -- bandpass 1200 1500 fade q 0.45 0.5 0.02 vol -4dB
  fx_tone "$2.b.wav" 1.3 brownnoise -- lowpass 900 overdrive 14 fade q 0.002 1.3 1.1
  fx_tone "$2.c.wav" 0.9 sine 60-24 -- fade q 0.002 0.9 0.8
  fx_after "$2.d.wav" "$2.b.wav" 0.5
  fx_after "$2.e.wav" "$2.c.wav" 0.5
  fx_mix "$2" "$2.a.wav" "$2.d.wav" "$2.e.wav" -- reverb 40 50 80
}
fx_clip hazards/asteroid_impact asteroid_impact 1

# Panic button: a rising whine, then the whole street shakes.
panic_blast() {
  fx_tone "$2.a.wav" 0.6 sawtooth 200-1600 -- lowpass 3000 fade q 0.05 0.6 0.02 vol -6dB
  fx_tone "$2.b.wav" 2.2 brownnoise -- lowpass 700 overdrive 18 fade q 0.002 2.2 1.9
  fx_tone "$2.c.wav" 1.6 sine 55-20 -- fade q 0.002 1.6 1.4
  fx_tone "$2.d.wav" 0.08 whitenoise -- fade q 0.001 0.08 0.07
  fx_after "$2.e.wav" "$2.b.wav" 0.6
  fx_after "$2.f.wav" "$2.c.wav" 0.6
  fx_after "$2.g.wav" "$2.d.wav" 0.6
  fx_mix "$2" "$2.a.wav" "$2.e.wav" "$2.f.wav" "$2.g.wav" -- reverb 60 50 100
}
fx_clip hazards/panic_blast panic_blast 1
