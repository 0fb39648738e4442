#!/usr/bin/env bash
# Makes the game's sounds from scratch with sox and lame: short card effects, the click,
# the win jingle and the game music, a calm loop whose end joins its start without a gap.
# Usage: tools/sounds/make_sounds.sh [output folder]   (default: assets/sound)
set -euo pipefail
cd "$(dirname "$0")/../.."
OUT="${1:-assets/sound}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"
RATE=44100
S=(-r "$RATE" -c 2 -b 16)

# Encodes a WAV to a constant-bit-rate MP3 with the encoder's gapless tag, so a player that
# honours the tag gets back exactly the samples that were made here.
encode() {
  lame --quiet -b "${3:-128}" --resample 44.1 "$1" "$OUT/$2.mp3"
}

# Filtered noise shaped by an envelope: the sound of card stock moving.
noise_burst() { # name length fade-in fade-out lowpass highpass gain
  sox -n "${S[@]}" "$WORK/$1.wav" synth "$2" pinknoise \
    highpass "$6" lowpass "$5" fade q "$3" "$2" "$4" gain "$7"
}

# --- card effects ---
noise_burst slide 0.22 0.02 0.16 5200 900 -9
sox "$WORK/slide.wav" "$WORK/slide2.wav" speed 1.06
encode "$WORK/slide2.wav" pcard_slide

noise_burst turn_a 0.06 0.003 0.05 7000 1500 -6
sox -n "${S[@]}" "$WORK/turn_b.wav" synth 0.05 sine 1800 fade q 0.002 0.05 0.045 gain -20
sox -m "$WORK/turn_a.wav" "$WORK/turn_b.wav" "$WORK/turnup.wav"
encode "$WORK/turnup.wav" pcard_turnup

noise_burst back 0.18 0.01 0.15 3000 400 -10
encode "$WORK/back.wav" pcard_back

noise_burst hold 0.08 0.005 0.07 4000 600 -8
encode "$WORK/hold.wav" pcard_hold

# A card laid down: a soft knock with a short papery tail.
sox -n "${S[@]}" "$WORK/put_knock.wav" synth 0.09 sine 180:90 fade q 0.001 0.09 0.08 gain -4
noise_burst put_paper 0.09 0.001 0.08 6000 1200 -12
sox -m "$WORK/put_knock.wav" "$WORK/put_paper.wav" "$WORK/put.wav"
encode "$WORK/put.wav" pcard_put

# A card spinning: fast repeated flicks.
for i in 0 1 2 3 4 5; do noise_burst "roll$i" 0.05 0.002 0.045 6500 1400 "-$((8 + i))"; done
sox "$WORK"/roll{0,1,2,3,4,5}.wav "$WORK/roll.wav"
encode "$WORK/roll.wav" pcard_roll

# The Joker's flash: a bright rising shimmer.
sox -n "${S[@]}" "$WORK/wild_a.wav" synth 0.6 sine 880:1760 fade q 0.01 0.6 0.35 tremolo 18 40 gain -12
sox -n "${S[@]}" "$WORK/wild_b.wav" synth 0.6 sine 1320:2640 fade q 0.05 0.6 0.4 gain -18
sox -m "$WORK/wild_a.wav" "$WORK/wild_b.wav" "$WORK/wild.wav" reverb 30
encode "$WORK/wild.wav" pcard_wild

# A completed run flying off: a quick riffle of cards.
for i in 0 1 2 3 4 5 6 7; do noise_burst "deck$i" 0.035 0.002 0.03 7000 1800 "-$((9 + i / 2))"; done
sox "$WORK"/deck{0,1,2,3,4,5,6,7}.wav "$WORK/deck.wav" reverb 15
encode "$WORK/deck.wav" pcard_deck

# Picking a card up off the table.
sox -n "${S[@]}" "$WORK/get_a.wav" synth 0.12 sine 660:990 fade q 0.005 0.12 0.1 gain -14
noise_burst get_b 0.1 0.002 0.09 5000 1000 -12
sox -m "$WORK/get_a.wav" "$WORK/get_b.wav" "$WORK/get.wav"
encode "$WORK/get.wav" get

# The interface click.
sox -n "${S[@]}" "$WORK/click.wav" synth 0.035 sine 2200:1200 fade q 0.001 0.035 0.03 gain -8
encode "$WORK/click.wav" click

# --- the win jingle: a bright rising arpeggio that settles on a major chord ---
note() { # name frequency length delay gain
  sox -n "${S[@]}" "$WORK/$1.wav" synth "$3" pluck "$2" fade q 0.005 "$3" "$(echo "$3 * 0.7" | bc -l)" \
    gain "$5" pad "$4"
}
note j1 523.25 1.6 0.00 -10
note j2 659.25 1.5 0.12 -10
note j3 783.99 1.4 0.24 -10
note j4 1046.5 1.3 0.36 -9
note j5 1318.5 1.2 0.60 -12
note j6 1567.98 1.1 0.60 -13
sox -m "$WORK"/j{1,2,3,4,5,6}.wav "$WORK/jingle.wav" reverb 40 gain -n -3
encode "$WORK/jingle.wav" jingle1

# --- the game music: eight bars of a slow chord progression, 4 s a bar, 32 s in all ---
# Each bar is a soft pad chord with a plucked arpeggio over it. Everything that rings past
# 32 s is folded back onto the start, so the loop's end leads straight into its beginning.
BAR=4
LOOP=32
CHORDS=(
  "261.63 329.63 392.00 493.88"   # C maj7
  "220.00 261.63 329.63 392.00"   # A min7
  "174.61 220.00 261.63 329.63"   # F maj7
  "196.00 246.94 293.66 392.00"   # G
  "261.63 329.63 392.00 493.88"
  "220.00 261.63 329.63 392.00"
  "146.83 174.61 220.00 261.63"   # D min7
  "196.00 246.94 293.66 349.23"   # G7
)
parts=()
for bar in "${!CHORDS[@]}"; do
  read -r -a f <<<"${CHORDS[$bar]}"
  start=$((bar * BAR))
  sox -n "${S[@]}" "$WORK/pad$bar.wav" synth 5 sine "${f[0]}" sine "${f[1]}" sine "${f[2]}" \
    remix 1,2,3 1,2,3 fade q 1.2 5 2.4 gain -24 pad "$start"
  parts+=("$WORK/pad$bar.wav")
  for step in 0 1 2 3 4 5 6 7; do
    idx=$(( (step < 4) ? step : 7 - step ))
    freq=$(echo "${f[$idx]} * 2" | bc -l)
    delay=$(echo "$start + $step * 0.5" | bc -l)
    sox -n "${S[@]}" "$WORK/arp${bar}_$step.wav" synth 1.6 pluck "$freq" \
      fade q 0.004 1.6 1.3 gain -19 pad "$delay"
    parts+=("$WORK/arp${bar}_$step.wav")
  done
done
sox -m "${parts[@]}" "$WORK/music_long.wav" reverb 35 50 80
# Fold the tail (past 32 s) back onto the head.
sox "$WORK/music_long.wav" "$WORK/music_head.wav" trim 0 "$LOOP"
sox "$WORK/music_long.wav" "$WORK/music_tail.wav" trim "$LOOP"
sox -m "$WORK/music_head.wav" "$WORK/music_tail.wav" "$WORK/music_folded.wav"
sox "$WORK/music_folded.wav" "$WORK/music.wav" trim 0 "$LOOP" gain -n -4
encode "$WORK/music.wav" bgm20 112

# The count-down board's tick under ten seconds: a short bright wood-block knock.
sox -n "${S[@]}" "$WORK/tick_a.wav" synth 0.07 sine 1500:1100 fade q 0.001 0.07 0.06 gain -8
noise_burst tick_b 0.03 0.001 0.025 8000 2500 -16
# Padded, as the sound registry trims the encoder's delay and padding from both ends.
sox -m "$WORK/tick_a.wav" "$WORK/tick_b.wav" "$WORK/timeleft.wav" pad 0.03 0.04
encode "$WORK/timeleft.wav" timeleft

echo "sounds written to $OUT"
