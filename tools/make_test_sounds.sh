#!/bin/sh
# Makes the small MP3 fixtures of the audio tests in tests/data/audio/.
# The tests assert counts that follow from these parameters: 0.5 s of a 440 Hz tone at
# 44,100 Hz is 22,050 samples per channel; constant bit rate keeps every MPEG frame the same size.
# No dither, so running it again makes the same files byte for byte.
set -eu

out="$(cd "$(dirname "$0")/.." && pwd)/tests/data/audio"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# tone <name> <channels> <rate> <kbit/s>
tone() {
    sox -D -n -r "$3" -c "$2" -b 16 "$work/$1.wav" synth 0.5 sine 440 vol 0.5
    if [ "$2" = 1 ]; then mode=m; else mode=j; fi
    lame --quiet --cbr -b "$4" -m "$mode" "$work/$1.wav" "$out/$1.mp3"
}

tone tone_stereo 2 44100 128
tone tone_mono 1 44100 64
# MPEG-2 at 22,050 Hz: 576 samples a frame, which the decoder doubles to 44,100 Hz; lame writes
# no Info tag into this one, so every frame holds sound.
tone tone_mono_22k 1 22050 48
