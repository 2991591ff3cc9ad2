#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes data/app/profiles.pop from the table below.

Each profile index owns four lines of profiles.pop: a label (not read by the
program), the frame sizes, the video rates and the encoder option fragment.
Run this after changing the table and commit both files; docs/profiles.md
explains the fields.
"""
import pathlib

# Option fragments, by what the output holds. Each names its muxer so that the
# container never depends on ffmpeg guessing from the extension.
MP4_MPEG4 = " -f mp4 -vcodec mpeg4 -acodec aac "
MP4_AVC = " -f mp4 -vcodec libx264 -pix_fmt yuv420p -acodec aac "
# Small players decode only the baseline (and sometimes main) profile of H.264.
MP4_AVC_BASELINE = " -f mp4 -vcodec libx264 -profile:v baseline -level 3.0 -pix_fmt yuv420p -acodec aac "
MP4_AVC_MAIN = " -f mp4 -vcodec libx264 -profile:v main -level 3.1 -pix_fmt yuv420p -acodec aac "
MP4_AVC_HIGH = " -f mp4 -vcodec libx264 -profile:v high -level 4.1 -pix_fmt yuv420p -acodec aac "
PSP_MPEG4 = " -f psp -vcodec mpeg4 -acodec aac "
PSP_AVC = " -f psp -vcodec libx264 -profile:v main -level 3.0 -pix_fmt yuv420p -acodec aac "
MOV_MPEG4 = " -f mov -vcodec mpeg4 -acodec aac "
MOV_AVC = " -f mov -vcodec libx264 -pix_fmt yuv420p -acodec aac "
# AC-3 takes the three channel choices that AVI and Matroska offer; it only
# knows 32, 44.1 and 48 kHz, so the sample rate is set here.
AVI = " -f avi -vcodec {v} -acodec ac3 -ar 48000 "
MKV = " -f matroska -vcodec {v} -acodec aac "
# Players read MP3 in AVI but not 5.1 sound: the channels stay at two.
AVI_PLAYER = " -f avi -vcodec libxvid -vtag XVID -acodec libmp3lame -ac 2 "
ASF = " -f asf -vcodec {v} -acodec wmav2 "
WMV = ASF.format(v="wmv2")
# RealMedia carries AC-3 as RealAudio "dnet" at 44.1 or 48 kHz.
RM = " -f rm -vcodec rv20 -acodec ac3 -ar 44100 "
# MP3 inside Flash is limited to 11, 22 and 44 kHz.
FLV = " -f flv -vcodec flv -acodec libmp3lame -ar 44100 "
SWF = " -f swf -vcodec flv -acodec libmp3lame -ar 44100 "
# AMR-NB is written by register.dat itself: 8 kHz mono.
GP3 = " -f 3gp -vcodec mpeg4 -acodec libopencore_amrnb "
GP3_2 = " -f 3g2 -vcodec mpeg4 -acodec aac "
MPEG1 = " -f mpeg -vcodec mpeg1video -acodec mp2 "
MPEG2_PS = " -f vob -vcodec mpeg2video -acodec mp2 "
MPEG2_TS = " -f mpegts -vcodec mpeg2video -acodec mp2 "
MP3 = " -f mp3 -vn -acodec libmp3lame "
WMA = " -f asf -vn -acodec wmav2 "
AMR = " -f amr -vn -acodec libopencore_amrnb "
# The current formats (135..141). Their video quality steps choose a constant
# quality: the program adds "-crf" with the value of line 3 for the chosen
# step, and "-b:v 0" here lifts the rate the command line names, so the
# encoder's own rate control decides the size. The speed presets let a 720p
# clip convert within twice its length on two cores (bench/profiles).
HEVC_MP4 = (" -f mp4 -vcodec libx265 -preset faster -x265-params log-level=error -tag:v hvc1"
            " -pix_fmt yuv420p -b:v 0 -acodec aac ")
# Opus takes 48 kHz (and 24, 16, 12, 8), never the 44.1 kHz of the command line.
AV1 = " -f {f} -vcodec libsvtav1 -preset 10 -pix_fmt yuv420p -b:v 0 -acodec libopus -ar 48000 "
VP9_WEBM = (" -f webm -vcodec libvpx-vp9 -deadline realtime -cpu-used 8 -row-mt 1 -pix_fmt yuv420p -b:v 0"
            " -acodec libopus -ar 48000 ")
AVC_MKV_HIGH = " -f matroska -vcodec libx264 -preset slow -profile:v high -pix_fmt yuv420p -b:v 0 -acodec aac "
OPUS = " -f opus -vn -acodec libopus -ar 48000 "
FLAC = " -f flac -vn -acodec flac "

# Frame-size lists.
S_GENERAL = "176x144 320x240 480x320 512x384 640x480"
S_4_3 = "176x144 320x240 640x480 720x480(NTSC) 1280x720"
S_PHONE = "128x96 176x144 320x240 352x288 640x480"
S_RM = "176x144 320x240 352x288 480x360 640x480"
S_FLASH = "176x144 320x240 400x300 480x360 640x480"
S_WIDE = "320x240 480x320 640x480 720x480(NTSC) 1280x720"
S_HD = "640x480 854x480 1280x720 1920x1080"
S_XBOX_SD = "320x240 480x320 640x480 720x480(NTSC) 1280x720"
S_XBOX_HD = "720x480(NTSC) 854x480 1280x720 1920x1080"

# Video rates in kbit/s, lowest quality first.
R_QVGA = "256 384 512 640 768"
R_HVGA = "384 512 768 1000 1200"
R_VGA = "600 800 1000 1200 1500"
R_SD = "800 1200 1500 2000 2500"
R_720 = "1500 2000 2500 3000 4000"
R_1080 = "3000 4000 5000 6500 8000"
R_PHONE = "64 96 128 192 256"
R_POCKET = "200 300 400 500 600"
NO_VIDEO = "*"
# Constant-quality values of the current formats (CRF of each encoder's own
# scale), lowest quality first like the rates; the middle one is "Normal".
Q_HEVC = "34 31 28 25 22"
Q_AV1 = "46 41 35 30 25"
Q_VP9 = "40 36 32 28 24"
Q_AVC_HIGH = "26 23 20 18 16"
S_CURRENT = "640x360 854x480 1280x720 1920x1080 2560x1440 3840x2160"

# index: (frame sizes, video rates, fragment). General formats (1..14,
# 102..131) compute their video rate from the frame height, so their rate
# line is "*". Audio-only profiles have no frame sizes and "*".
P = {
    1: (S_4_3.replace("176x144 320x240", "320x240 176x144"), NO_VIDEO, ASF.format(v="msmpeg4")),
    2: (S_GENERAL, NO_VIDEO, AVI.format(v="mpeg4 -vtag DIVX")),
    3: (S_GENERAL, NO_VIDEO, AVI.format(v="libxvid -vtag XVID")),
    4: (S_4_3, NO_VIDEO, MP4_MPEG4),
    5: (S_GENERAL, NO_VIDEO, MP4_AVC),
    6: (S_RM, NO_VIDEO, RM),
    7: (S_4_3, NO_VIDEO, WMV),
    8: (S_PHONE, NO_VIDEO, GP3),
    9: (S_PHONE, NO_VIDEO, GP3_2),
    10: (S_GENERAL, NO_VIDEO, MOV_MPEG4),
    11: (S_FLASH, NO_VIDEO, FLV),
    12: (S_FLASH, NO_VIDEO, SWF),
    13: (S_RM, NO_VIDEO, RM),
    14: (S_4_3, NO_VIDEO, WMV),
    15: ("", NO_VIDEO, " -f adts -vn -acodec aac "),
    16: ("", NO_VIDEO, " -f ac3 -vn -acodec ac3 -ar 48000 "),
    17: ("", NO_VIDEO, MP3),
    18: ("", NO_VIDEO, " -f ogg -vn -acodec libvorbis "),
    19: ("", NO_VIDEO, " -f rm -vn -acodec ac3 -ar 44100 "),
    20: ("", NO_VIDEO, " -f wav -vn -acodec pcm_s16le "),
    21: ("", NO_VIDEO, WMA),
    22: ("", NO_VIDEO, " -f aiff -vn -acodec pcm_s16be "),
    23: ("", NO_VIDEO, " -f ipod -vn -acodec aac "),
    24: ("", NO_VIDEO, " -f mp2 -vn -acodec mp2 "),
    25: ("", NO_VIDEO, " -f au -vn -acodec pcm_s16be "),
    27: ("320x240 240x180 176x144", R_QVGA, MP4_MPEG4),
    28: ("320x240 240x180 176x144", R_QVGA, MP4_AVC_BASELINE),
    29: ("480x320 320x240 240x180", R_HVGA, MP4_MPEG4),
    30: ("480x320 320x240 240x180", R_HVGA, MP4_AVC_BASELINE),
    31: ("640x480 480x320 320x240", R_VGA, MP4_MPEG4),
    32: ("640x480 480x320 320x240", R_VGA, MP4_AVC_BASELINE),
    33: ("", NO_VIDEO, MP3),
    34: ("320x240 240x180 176x144", R_QVGA, MP4_MPEG4),
    35: ("320x240 240x180 176x144", R_QVGA, MP4_AVC_BASELINE),
    36: ("480x320 320x240 240x180", R_HVGA, MP4_MPEG4),
    37: ("480x320 320x240 240x180", R_HVGA, MP4_AVC_BASELINE),
    38: ("640x480 480x320 320x240", R_VGA, MP4_MPEG4),
    39: ("640x480 480x320 320x240", R_VGA, MP4_AVC_BASELINE),
    40: ("", NO_VIDEO, MP3),
    41: ("320x240 480x320 176x144", R_QVGA, MP4_MPEG4),
    42: ("320x240 480x320 176x144", R_QVGA, MP4_AVC_BASELINE),
    43: ("640x480 480x320 320x240", R_VGA, MP4_MPEG4),
    44: ("640x480 480x320 320x240", R_VGA, MP4_AVC_BASELINE),
    45: ("", NO_VIDEO, MP3),
    46: ("640x480 720x480(NTSC) 320x240", R_VGA, MP4_MPEG4),
    47: ("1280x720 960x540 640x480", R_720, MP4_MPEG4),
    48: ("320x240 480x320 176x144", R_QVGA, MP4_MPEG4),
    49: ("640x480 720x480(NTSC) 320x240", R_VGA, MP4_AVC_MAIN),
    50: ("1280x720 960x540 640x480", R_720, MP4_AVC_MAIN),
    51: ("320x240 480x320 176x144", R_QVGA, MP4_AVC_MAIN),
    53: ("1920x1080 1280x720 720x480(NTSC)", R_1080, MP4_MPEG4),
    54: ("1280x720 1920x1080 720x480(NTSC)", R_720, MP4_MPEG4),
    55: ("720x480(NTSC) 720x576(PAL) 640x480", R_SD, MP4_MPEG4),
    56: ("320x240 368x208 480x272", R_QVGA, PSP_MPEG4),
    57: ("480x272 368x208 320x240", R_HVGA, PSP_AVC),
    58: ("720x480(NTSC) 480x272 640x480", R_SD, PSP_AVC),
    59: ("", NO_VIDEO, MP3),
    60: ("640x480 320x240 720x480(NTSC)", R_VGA, WMV),
    61: (S_XBOX_HD, R_720, WMV),
    62: (S_XBOX_SD, R_VGA, MP4_AVC_MAIN),
    63: (S_XBOX_HD, R_720, MP4_AVC_HIGH),
    64: (S_XBOX_SD, R_VGA, MP4_MPEG4),
    65: (S_XBOX_HD, R_720, MP4_MPEG4),
    66: (S_XBOX_HD, R_720, MPEG2_PS),
    68: ("96x80 128x96 176x144 320x240 352x288", R_PHONE, GP3),
    69: ("128x96 176x144 320x240 352x288", R_PHONE, GP3_2),
    70: ("320x240 240x180 176x144", R_PHONE.replace("64 ", "") + " 320", GP3),
    71: ("", NO_VIDEO, AMR),
    72: ("320x240 240x180 480x360", R_QVGA, AVI_PLAYER),
    73: ("320x240 240x180 480x360", R_QVGA, MP4_MPEG4),
    75: ("640x480 320x240 480x360", R_POCKET, WMV),
    76: ("320x240 240x320 640x480", R_POCKET, WMV),
    77: ("320x240 240x240 176x144", R_POCKET, WMV),
    78: ("320x240 240x320 176x144", R_POCKET, WMV),
    79: ("640x480 320x240 480x360", R_POCKET, WMV),
    80: ("", NO_VIDEO, WMA),
    81: ("320x240 640x480 176x144", R_POCKET, WMV),
    83: ("480x272 320x240 640x480 720x480(NTSC)", R_HVGA, AVI_PLAYER),
    84: ("800x480 640x480 720x480(NTSC)", R_VGA, AVI_PLAYER),
    85: ("640x480 320x240 720x480(NTSC)", R_QVGA, AVI_PLAYER),
    86: ("320x240 640x480 720x480(NTSC)", R_QVGA, MP4_AVC_BASELINE),
    87: ("320x240 640x480 720x480(NTSC)", R_QVGA, MP4_MPEG4),
    88: ("320x240 640x480 720x480(NTSC)", R_QVGA, WMV),
    89: ("320x240 220x176 176x144", R_QVGA, AVI_PLAYER),
    91: (S_HD, R_720, AVI.format(v="libxvid -vtag XVID")),
    92: (S_HD, R_720, MP4_MPEG4),
    93: (S_HD, R_720, MP4_AVC_HIGH),
    94: (S_HD, R_720, MOV_AVC),
    95: (S_HD, R_720, MPEG2_TS),
    96: (S_HD, R_720, MPEG2_PS),
    97: (S_HD, R_720, WMV),
    99: (S_FLASH, R_QVGA, FLV),
    100: (S_FLASH, R_QVGA, SWF),
    102: (S_GENERAL, NO_VIDEO, AVI.format(v="libx264 -pix_fmt yuv420p")),
    103: (S_GENERAL, NO_VIDEO, AVI.format(v="mpeg4 -vtag DIVX")),
    104: (S_GENERAL, NO_VIDEO, AVI.format(v="libxvid -vtag XVID")),
    105: (S_GENERAL, NO_VIDEO, AVI.format(v="mpeg4")),
    106: (S_GENERAL, NO_VIDEO, AVI.format(v="msmpeg4")),
    107: (S_GENERAL, NO_VIDEO, AVI.format(v="mpeg1video")),
    108: (S_GENERAL, NO_VIDEO, AVI.format(v="wmv2")),
    110: ("176x144 320x240 352x288(PAL) 352x240(NTSC) 640x480", NO_VIDEO, MPEG1),
    111: ("320x240 480x576 720x576(PAL) 720x480(NTSC) 1280x720", NO_VIDEO, MPEG2_PS),
    # The disc targets come from the command line ("-target pal-vcd" ...);
    # the program lists PAL and NTSC in place of these sizes.
    112: ("352x288(PAL) 352x240(NTSC)", NO_VIDEO, " -target vcd "),
    113: ("480x576(PAL) 480x480(NTSC)", NO_VIDEO, " -target svcd "),
    114: ("720x576(PAL) 720x480(NTSC)", NO_VIDEO, " -target dvd "),
    115: ("1280x720 1440x1080 1920x1080", NO_VIDEO, MPEG2_PS),
    116: ("1280x720 1440x1080 1920x1080", NO_VIDEO, MPEG2_TS),
    118: (S_WIDE, NO_VIDEO, MP4_MPEG4),
    119: (S_WIDE, NO_VIDEO, MP4_MPEG4),
    120: (S_WIDE, NO_VIDEO, MP4_MPEG4),
    121: (S_WIDE, NO_VIDEO, MP4_AVC),
    122: (S_WIDE, NO_VIDEO, MP4_AVC),
    123: (S_WIDE, NO_VIDEO, MP4_AVC),
    125: (S_WIDE, NO_VIDEO, MKV.format(v="libx264 -pix_fmt yuv420p")),
    126: (S_WIDE, NO_VIDEO, MKV.format(v="mpeg4 -vtag DIVX")),
    127: (S_WIDE, NO_VIDEO, MKV.format(v="libxvid")),
    128: (S_WIDE, NO_VIDEO, MKV.format(v="mpeg4")),
    129: (S_WIDE, NO_VIDEO, MKV.format(v="msmpeg4")),
    130: (S_WIDE, NO_VIDEO, MKV.format(v="mpeg2video")),
    131: (S_WIDE, NO_VIDEO, MKV.format(v="wmv2")),
    135: (S_CURRENT, Q_HEVC, HEVC_MP4),
    136: (S_CURRENT, Q_AV1, AV1.format(f="matroska")),
    137: (S_CURRENT, Q_AV1, AV1.format(f="webm")),
    138: (S_CURRENT, Q_VP9, VP9_WEBM),
    139: (S_CURRENT, Q_AVC_HIGH, AVC_MKV_HIGH),
    140: ("", NO_VIDEO, OPUS),
    141: ("", NO_VIDEO, FLAC),
}


def main():
    lines = []
    for index in range(1, 142):
        sizes, rates, fragment = P.get(index, ("", NO_VIDEO, ""))
        lines += [f"[{index}]" if index in P else f"[{index}] (no profile)", sizes, rates, fragment]
    out = pathlib.Path(__file__).resolve().parent.parent / "app" / "profiles.pop"
    out.write_bytes(("\n".join(lines) + "\n").encode("ascii"))


if __name__ == "__main__":
    main()
