#!/bin/sh
# Makes the sound fixture of the game-sound tests: tests/data/sound/click.mp3, found in place
# of the embedded click when a test points SPIDER_ASSET_DIR at tests/data.
# 0.2 s of a 440 Hz stereo tone at 44,100 Hz is 8,820 samples per channel; constant bit rate and
# no dither make the same file byte for byte on every run. The decoder keeps the encoder's delay
# and padding, so the tests read the decoded length from the decoder rather than assume 8,820.
set -eu

out="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

sox -D -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 0.2 sine 440 vol 0.5
lame --quiet --cbr -b 128 -m j "$work/tone.wav" "$out/click.mp3"
