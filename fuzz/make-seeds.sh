#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the fuzz targets' seed corpus: one folder per target with small
# valid inputs, from the shipped data files, a few written here and a DVD
# authored here. Usage: make-seeds.sh <out> <data/app folder> <ifo-reader>
set -eu
out=$1
data=$2
ifo_reader=$3
rm -rf "$out"
mkdir -p "$out"
cd "$out"
for t in ini profiles_pop skin probe_lines ffprobe_report progress dvd_address \
         file_encoder_args disc_encoder_args ifo_report ifo_reader; do
    mkdir -p "$t"
done

cp "$data/Skin.ini" "$data/pages.ini" ini/
printf '[output]\npath=/home/u/Videos/Tarnwick/\n[profiles]\nselcetindex=4\nselcetsubindex=36\n' > ini/settings
printf '[n]\na=$00F7E1D0\nb=-$80000000\nc=0x1A\nd="quoted"\n' > ini/numbers
cp "$data/profiles.pop" profiles_pop/
cp "$data/skn.skn" "$data/wait.skn" "$data/pages.skn" skin/

cat > probe_lines/report <<'TXT'
Input #0, mov,mp4,m4a,3gp,3g2,mj2:
  Duration: 00:00:03.00, start: 0.000000, bitrate: 916 kb/s
  Stream #0:0 [1011]: Video: h264, yuv420p, 640x480, 777 kb/s, 25 fps, 25 tbr 
  Stream #0:1: Audio: aac, 48000 Hz, stereo, fltp, 128 kb/s 
TXT
cat > ffprobe_report/mkv.json <<'TXT'
{"streams":[{"index":0,"codec_name":"h264","codec_type":"video","width":640,"height":480,"pix_fmt":"yuv420p",
"r_frame_rate":"25/1","avg_frame_rate":"25/1","tags":{"BPS":"1e40"}},
{"index":1,"codec_name":"aac","codec_type":"audio","sample_rate":"48000","channels":2,"channel_layout":"stereo",
"sample_fmt":"fltp","bit_rate":"128000","disposition":{"attached_pic":0}}],
"format":{"format_name":"matroska,webm","duration":"3.000000","bit_rate":"916000"}}
TXT
printf 'frame=  100 fps= 25 q=28.0 size=     256kB time=00:00:04.00 bitrate= 524.3kbits/s speed=1x\n' > progress/clock
printf 'frame=  100 fps= 25 q=28.0 size=     256kB time=83.52 bitrate= 524.3kbits/s\n' > progress/seconds
printf 'vts://01*1234*56789*0x80*0*//media/dvd' > dvd_address/plain
printf 'vts://02*0*4294967295*0xC1*0x21*/films/a*b c.iso' > dvd_address/odd
printf '%s\0' -y -i in.mp4 -vcodec mpeg4 -b 1200k -ab 128k -s 640x480 -ac 2 -ss 0 -t 10 out.mp4 \
    | head -c -1 > file_encoder_args/mp4
printf '%s\0' -y -i in.mp4 -f amr -ar 8000 -ac 1 -ab 12.2k out.amr | head -c -1 > file_encoder_args/amr
printf '%s\0' -y -i 'vts://01*1234*56789*0x80*0x20*//media/dvd' -b 1200000 -ab 128000 -s 640x480 -t 13 out.mp4 \
    | head -c -1 > disc_encoder_args/mp4

# A DVD of one second in one title set, authored as the disc tests author theirs.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=720x576:rate=25:duration=1 \
    -f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 -target pal-dvd -ac 2 "$work/t.mpg"
VIDEO_FORMAT=PAL dvdauthor -o "$work/dvd" -t -c 0 "$work/t.mpg" >/dev/null 2>&1
VIDEO_FORMAT=PAL dvdauthor -o "$work/dvd" -T >/dev/null 2>&1
cp "$work/dvd/VIDEO_TS/VTS_01_0.IFO" ifo_reader/vts
"$ifo_reader" "$work/dvd/VIDEO_TS/VTS_01_0.IFO" > ifo_report/vts
touch .made
