#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Makes the benchmark's sources from ffmpeg's built-in test sources: four
# 30-second 640x480 clips with sound to convert, and a hundred names, spread
# over four containers, to probe.
set -eu
out=$1
mkdir -p "$out/clips" "$out/probe"
cd "$out"

ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
v() { echo "-f lavfi -i testsrc2=size=$1:rate=25:duration=$2"; }
a() { echo "-f lavfi -i sine=frequency=$1:sample_rate=48000:duration=$2"; }

# shellcheck disable=SC2046
{
for n in 1 2 3 4; do
  ff $(v 640x480 30) $(a $((220 * n)) 30) -c:v libx264 -preset veryfast -c:a aac -ac 2 -b:a 128k "clips/clip$n.mp4"
done
ff $(v 640x480 3) $(a 440 3) -c:v libx264 -preset veryfast -c:a aac -ac 2 kinds.mp4
ff $(v 640x360 3) $(a 440 3) -c:v libx264 -preset veryfast -c:a ac3 -ac 2 kinds.mkv
ff $(v 320x240 3) $(a 440 3) -c:v mpeg4 -b:v 400k -c:a libmp3lame -ac 2 -b:a 128k kinds.avi
ff $(v 720x576 3) $(a 440 3) -c:v mpeg2video -b:v 2000k -c:a mp2 -ac 2 -b:a 192k kinds.mpg
}

i=0
while [ $i -lt 100 ]; do
  for kind in mp4 mkv avi mpg; do
    ln -sf "../kinds.$kind" "probe/file$i.$kind"
    i=$((i + 1))
  done
done

touch .made
