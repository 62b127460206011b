# The visitors: a hurt sound for every hit (three each) and an exit (two each) when one is scared off in a puff.

# The puff every exit ends with.
enemy_puff() {
  fx_tone "$1.puff.wav" 0.35 pinknoise -- bandpass 1500 1800 fade q 0.01 0.35 0.3
  fx_tone "$1.pop.wav" 0.06 sine 500-1600 -- fade q 0.002 0.06 0.05
  fx_mix "$1.puffpop.wav" "$1.puff.wav" "$1.pop.wav"
}

# enemy_exit OUT SOUND DELAY: SOUND, then the puff DELAY seconds in.
enemy_exit() {
  enemy_puff "$1"
  fx_after "$1.late.wav" "$1.puffpop.wav" "$3"
  fx_mix "$1" "$2" "$1.late.wav"
}

# Girl: squeaks and a wail as she runs.
girl_hurt() {
  fx_voice "$2" en+f5 $((80 + 5 * $1)) 170 "$(fx_pick "$1" "'i:k" "'ip" "w'i:")" silence 1 0.01 -45d pitch 300
}
girl_exit() {
  fx_voice "$2.v.wav" en+f5 85 150 "$(fx_pick "$1" "w'a:a:a:" "'i:i:i: j'a")" silence 1 0.01 -45d pitch 300 \
    bend 0.2,-500,0.5
  enemy_exit "$2" "$2.v.wav" 0.4
}

# Goo: a squelch.
goo_hurt() {
  fx_tone "$2.a.wav" 0.25 sine "$((160 + 25 * $1))-70" -- tremolo 30 80 fade q 0.01 0.25 0.15
  fx_tone "$2.b.wav" 0.25 brownnoise -- lowpass 700 tremolo $((22 + 4 * $1)) 100 fade q 0.01 0.25 0.2
  fx_mix "$2" "$2.a.wav" "$2.b.wav"
}
goo_exit() {
  fx_tone "$2.a.wav" 0.6 sine "$((140 + 30 * $1))-50" -- tremolo 14 90 fade q 0.01 0.6 0.3
  fx_tone "$2.b.wav" 0.5 brownnoise -- lowpass 600 tremolo 9 100 fade q 0.01 0.5 0.3
  fx_mix "$2.c.wav" "$2.a.wav" "$2.b.wav"
  enemy_exit "$2" "$2.c.wav" 0.45
}

# Mole: a grunt with a scatter of soil.
mole_hurt() {
  fx_voice "$2.v.wav" en+croak $((15 + 5 * $1)) 160 "$(fx_pick "$1" "'Ug" "h'0f" "gr'U")" silence 1 0.01 -45d pitch -300
  fx_tone "$2.b.wav" 0.2 brownnoise -- highpass 400 tremolo 40 100 fade q 0.005 0.2 0.15 vol -6dB
  fx_mix "$2" "$2.v.wav" "$2.b.wav"
}
mole_exit() {
  fx_tone "$2.a.wav" 0.7 brownnoise -- bandpass $((500 + 100 * $1)) 400 tremolo 16 100 fade q 0.02 0.7 0.3
  enemy_exit "$2" "$2.a.wav" 0.5
}

# Bee: its buzz chokes into a squeak.
bee_hurt() {
  fx_tone "$2.a.wav" 0.22 sawtooth "$((230 + 20 * $1))" -- tremolo 38 60 lowpass 3000 fade q 0.005 0.22 0.1
  fx_tone "$2.b.wav" 0.1 sine "$((1700 + 150 * $1))-2600" -- fade q 0.005 0.1 0.06
  fx_after "$2.c.wav" "$2.b.wav" 0.12
  fx_mix "$2" "$2.a.wav" "$2.c.wav"
}
bee_exit() {
  fx_tone "$2.a.wav" 0.8 sawtooth "$((320 + 30 * $1))-150" -- tremolo 40 60 lowpass 2500 fade q 0.01 0.8 0.6
  enemy_exit "$2" "$2.a.wav" 0.6
}

# Nose: a honk; it leaves with a sneeze.
nose_hurt() {
  fx_tone "$2" 0.25 sawtooth "$((190 + 15 * $1))" sawtooth "$((196 + 15 * $1))" -- remix - bandpass 900 500 \
    fade q 0.01 0.25 0.1
}
nose_exit() {
  fx_voice "$2.v.wav" en+m2 $((40 + 10 * $1)) 170 "h'a: h'a: tS'u:" silence 1 0.01 -45d
  fx_tone "$2.b.wav" 0.3 whitenoise -- highpass 2000 lowpass 7000 fade q 0.005 0.3 0.25 vol -4dB
  fx_after "$2.c.wav" "$2.b.wav" 0.55
  fx_mix "$2.d.wav" "$2.v.wav" "$2.c.wav"
  enemy_exit "$2" "$2.d.wav" 0.75
}

# Hooligan: a gruff bark; he runs off shouting.
hooligan_hurt() {
  fx_voice "$2" en+m3 $((20 + 6 * $1)) 170 "$(fx_pick "$1" "'Oj" "'0f" "'ag")" silence 1 0.01 -45d overdrive 6
}
hooligan_exit() {
  fx_voice "$2.v.wav" en+m3 30 190 "$(fx_pick "$1" "w'oU w'oU w'oU" "'Oj 'Oj j'a:")" silence 1 0.01 -45d overdrive 6
  enemy_exit "$2" "$2.v.wav" 0.7
}

# Rat: squeaks; it scurries off.
rat_hurt() {
  fx_tone "$2.a.wav" 0.07 sine "$((2400 + 200 * $1))-3300" -- fade q 0.005 0.07 0.03
  fx_after "$2.b.wav" "$2.a.wav" 0.1
  fx_mix "$2" "$2.a.wav" "$2.b.wav"
}
rat_exit() {
  fx_tone "$2.a.wav" 0.06 sine "$((2600 + 200 * $1))-3600" -- fade q 0.005 0.06 0.03
  fx_after "$2.b.wav" "$2.a.wav" 0.09
  fx_after "$2.c.wav" "$2.a.wav" 0.18
  fx_tone "$2.d.wav" 0.5 whitenoise -- bandpass 3000 1500 tremolo 28 100 fade q 0.01 0.5 0.3 vol -8dB
  fx_mix "$2.e.wav" "$2.a.wav" "$2.b.wav" "$2.c.wav" "$2.d.wav"
  enemy_exit "$2" "$2.e.wav" 0.35
}

# Lemur: an indignant chatter; its balloon lets go with a raspberry.
lemur_hurt() {
  fx_voice "$2" en+f2 $((70 + 6 * $1)) 260 "$(fx_pick "$1" "k'i k'i k'i" "tS'ik tS'ik" "k'e k'e")" silence 1 0.01 -45d \
    pitch 500
}
lemur_exit() {
  fx_tone "$2.a.wav" 0.7 sawtooth "$((520 + 40 * $1))-180" -- tremolo 30 90 lowpass 1800 fade q 0.01 0.7 0.3
  fx_tone "$2.b.wav" 0.04 whitenoise -- fade q 0.001 0.04 0.03
  fx_mix "$2.c.wav" "$2.b.wav" "$2.a.wav"
  enemy_exit "$2" "$2.c.wav" 0.6
}

# Ice cart: a metal clank with cracking ice; it rattles off.
icecart_hurt() {
  local k=$((100 + 7 * $1))
  fx_tone "$2.a.wav" 0.3 sine $((523 * k / 100)) sine $((1370 * k / 100)) sine $((2210 * k / 100)) -- remix - \
    fade q 0.001 0.3 0.28
  fx_tone "$2.b.wav" 0.08 whitenoise -- highpass 3000 fade q 0.001 0.08 0.07 vol -4dB
  fx_mix "$2" "$2.a.wav" "$2.b.wav"
}
icecart_exit() {
  fx_tone "$2.a.wav" 0.9 brownnoise -- lowpass 500 tremolo 11 100 fade q 0.01 0.9 0.5
  fx_tone "$2.b.wav" 0.15 sine 700 sine 1830 -- remix - fade q 0.001 0.15 0.14
  fx_after "$2.c.wav" "$2.b.wav" 0.2
  fx_after "$2.d.wav" "$2.b.wav" $(fx_pick "$1" 0.45 0.5)
  fx_mix "$2.e.wav" "$2.a.wav" "$2.c.wav" "$2.d.wav"
  enemy_exit "$2" "$2.e.wav" 0.7
}

# Avocado: a squashy thump and an "oof".
avocado_hurt() {
  fx_tone "$2.a.wav" 0.2 sine "$((130 + 15 * $1))-55" -- fade q 0.002 0.2 0.16
  fx_voice "$2.v.wav" en+m7 $((5 + 5 * $1)) 150 "'Uf" silence 1 0.01 -45d pitch -400
  fx_mix "$2" "$2.a.wav" "$2.v.wav"
}
avocado_exit() {
  fx_tone "$2.a.wav" 0.5 pluck "$((90 + 10 * $1))" -- bend 0.02,700,0.3 fade q 0.001 0.5 0.3
  fx_tone "$2.b.wav" 0.8 brownnoise -- lowpass 250 tremolo 6 60 fade q 0.1 0.8 0.4
  fx_mix "$2.c.wav" "$2.a.wav" "$2.b.wav"
  enemy_exit "$2" "$2.c.wav" 0.55
}

# Clock: a cracked bell; it leaves ringing with a loose spring.
clock_hurt() {
  local k=$((100 + 6 * $1))
  fx_tone "$2" 0.45 sine $((880 * k / 100)) sine $((2290 * k / 100)) sine $((3520 * k / 100)) -- remix - \
    fade q 0.001 0.45 0.43
}
clock_exit() {
  fx_tone "$2.a.wav" 0.8 sine "$((1800 + 100 * $1))" -- tremolo 26 100 fade q 0.005 0.8 0.5
  fx_tone "$2.b.wav" 0.4 pluck 220 -- bend 0.01,1200,0.3 fade q 0.001 0.4 0.2
  fx_mix "$2.c.wav" "$2.a.wav" "$2.b.wav"
  enemy_exit "$2" "$2.c.wav" 0.6
}

for enemy in girl goo mole bee nose hooligan rat lemur icecart avocado clock; do
  fx_variants "enemies/${enemy}_hurt" "${enemy}_hurt" 3
  fx_variants "enemies/${enemy}_exit" "${enemy}_exit" 2
done
