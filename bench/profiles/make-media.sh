#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Makes the benchmark's source from ffmpeg's built-in test sources: one
# 30-second 1280x720 clip at 25 frames a second with stereo sound.
set -eu
out=$1
mkdir -p "$out"
ffmpeg -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i testsrc2=size=1280x720:rate=25:duration=30 \
  -f lavfi -i sine=frequency=440:sample_rate=48000:duration=30 \
  -c:v libx264 -preset veryfast -c:a aac -ac 2 -b:a 128k "$out/clip720.mp4"
touch "$out/.made"
