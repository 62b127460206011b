# The Crankels' weapons: a shot sound for each, three of each so that a steady fire does not drone.

# Laser: a square zap falling away, with a thin whistle on top.
laser_shot() {
  local f=$((1400 + 180 * $1))
  fx_tone "$2.a.wav" 0.2 square "$f-$((f / 4))" -- lowpass 5000 fade q 0.002 0.2 0.12
  fx_tone "$2.b.wav" 0.2 sine "$((f * 2))-$((f / 2))" -- fade q 0.002 0.2 0.15
  fx_mix "$2" "$2.a.wav" "$2.b.wav" -- echo 0.8 0.5 35 0.25
}
fx_variants weapons/laser_shot laser_shot 3

# Flame thrower: a roar of filtered noise that crackles.
flame_shot() {
  local cut=$((900 + 250 * $1))
  fx_tone "$2.a.wav" 0.7 brownnoise -- lowpass "$cut" tremolo 9 35 fade q 0.06 0.7 0.35
  fx_tone "$2.b.wav" 0.7 whitenoise -- highpass 2500 tremolo $((31 + 6 * $1)) 95 vol -14dB fade q 0.02 0.7 0.3
  fx_mix "$2" "$2.a.wav" "$2.b.wav" -- overdrive 6
}
fx_variants weapons/flame_shot flame_shot 3

# Electric gun: a buzzing crack.
electric_shot() {
  local f=$((95 + 15 * $1))
  fx_tone "$2.a.wav" 0.28 sawtooth "$f" -- tremolo 55 100 overdrive 15 lowpass 4000 fade q 0.001 0.28 0.2
  fx_tone "$2.b.wav" 0.28 whitenoise -- highpass 1800 tremolo $((21 + 4 * $1)) 100 vol -6dB fade q 0.001 0.28 0.22
  fx_mix "$2" "$2.a.wav" "$2.b.wav"
}
fx_variants weapons/electric_shot electric_shot 3

# Teeth launcher: a rattle of chattering teeth thrown with a springy toss.
teeth_shot() {
  fx_tone "$2.a.wav" 0.3 whitenoise -- bandpass $((2200 + 300 * $1)) 500 tremolo $((20 + 3 * $1)) 100 fade q 0.002 0.3 0.1
  fx_tone "$2.b.wav" 0.18 sine "$((280 + 30 * $1))-$((700 + 40 * $1))" -- fade q 0.005 0.18 0.08 vol -4dB
  fx_mix "$2" "$2.a.wav" "$2.b.wav"
}
fx_variants weapons/teeth_shot teeth_shot 3

# Teeth biting an enemy: two quick clacks and a chomp.
teeth_impact() {
  fx_tone "$2.a.wav" 0.03 whitenoise -- bandpass $((2600 + 200 * $1)) 700 fade q 0.001 0.03 0.025
  fx_tone "$2.b.wav" 0.12 sine "$((190 + 20 * $1))-70" -- fade q 0.002 0.12 0.1
  fx_after "$2.c.wav" "$2.a.wav" 0.06
  fx_after "$2.d.wav" "$2.b.wav" 0.06
  fx_mix "$2" "$2.a.wav" "$2.c.wav" "$2.d.wav"
}
fx_variants weapons/teeth_impact teeth_impact 3

# Golfer: a clean thwock, then the ball whooshing off.
golf_shot() {
  fx_tone "$2.a.wav" 0.06 sine "$((1000 + 80 * $1))-350" -- fade q 0.001 0.06 0.05
  fx_tone "$2.b.wav" 0.03 whitenoise -- bandpass 1800 900 fade q 0.001 0.03 0.028
  fx_tone "$2.c.wav" 0.4 pinknoise -- bandpass $((700 + 100 * $1)) 500 fade q 0.12 0.4 0.26 vol -8dB
  fx_after "$2.d.wav" "$2.c.wav" 0.04
  fx_mix "$2" "$2.a.wav" "$2.b.wav" "$2.d.wav"
}
fx_variants weapons/golf_shot golf_shot 3

# Wave impact: a stamp on the floor that booms outward.
wave_shot() {
  fx_tone "$2.a.wav" 0.7 sine "$((75 + 6 * $1))-32" -- fade q 0.002 0.7 0.55 overdrive 8
  fx_tone "$2.b.wav" 0.6 brownnoise -- lowpass 400 fade q 0.002 0.6 0.5
  fx_mix "$2" "$2.a.wav" "$2.b.wav" -- reverb 40 50 60
}
fx_variants weapons/wave_shot wave_shot 3

# Diaper slingshot: the band's twang and a loose boing.
diaper_shot() {
  fx_tone "$2.a.wav" 0.45 pluck "$((110 + 14 * $1))" -- bend 0.02,500,0.18 fade q 0.001 0.45 0.3
  fx_tone "$2.b.wav" 0.25 pinknoise -- bandpass 900 600 fade q 0.05 0.25 0.18 vol -10dB
  fx_mix "$2" "$2.a.wav" "$2.b.wav"
}
fx_variants weapons/diaper_shot diaper_shot 3

# Cat machine: a mechanical meow turned into a laser.
cat_shot() {
  local f=$((560 + 60 * $1))
  fx_tone "$2.a.wav" 0.42 sawtooth "$f" -- bend 0.01,500,0.12 0.01,-900,0.25 lowpass 2400 chorus 0.7 0.9 55 0.4 0.25 2 -t \
    fade q 0.02 0.42 0.2
  fx_tone "$2.b.wav" 0.15 square "$((f * 3))-$f" -- lowpass 5000 fade q 0.002 0.15 0.1 vol -6dB
  fx_after "$2.c.wav" "$2.b.wav" 0.3
  fx_mix "$2" "$2.a.wav" "$2.c.wav"
}
fx_variants weapons/cat_shot cat_shot 3

# Ice beam: crystals ringing over a cold hiss.
ice_shot() {
  local k=$((100 + 6 * $1))
  fx_tone "$2.a.wav" 0.6 sine $((2637 * k / 100)) sine $((3136 * k / 100)) sine $((3951 * k / 100)) -- remix - \
    tremolo 28 70 fade q 0.005 0.6 0.45
  fx_tone "$2.b.wav" 0.6 whitenoise -- highpass 5000 fade q 0.05 0.6 0.4 vol -10dB
  fx_tone "$2.c.wav" 0.3 sine "$((4200 * k / 100))-1500" -- fade q 0.002 0.3 0.2 vol -6dB
  fx_mix "$2" "$2.a.wav" "$2.b.wav" "$2.c.wav" -- echo 0.8 0.6 60 0.3
}
fx_variants weapons/ice_shot ice_shot 3
