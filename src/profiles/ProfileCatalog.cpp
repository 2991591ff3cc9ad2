// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProfileCatalog.h"

namespace tw {

namespace {

// Indexed by profile index; an empty entry is a gap in the catalog.
constexpr std::array<const char16_t *, kLastProfile + 1> kNames = {
    nullptr,
    u"ASF-Advanced Streaming Format(*.asf)",
    u"AVI-DivX Movie(*.avi)",
    u"AVI-XviD Movie(*.avi)",
    u"MP4-MPEG-4 Video(*.mp4)",
    u"MP4-MPEG-4 AVC Video(*.mp4)",
    u"RM-Real Video(*.rm)",
    u"WMV-Windows Media Video(*.wmv)",
    u"3GPP-3rd Generation Partnership Project(*.3gp)",
    u"3GPP2-3rd Generation Partnership Project2(*.3g2)",
    u"MOV-Quick Time(*.mov)",
    u"FLV - Flash Video Format(*.flv)",
    u"SWF - SWF Format(*.swf)",
    u"RM-Real Video(*.rm)",
    u"WMV-Windows Media Video(*.wmv)",
    u"AAC-Advanced Audio Coding(*.aac)",
    u"AC3-Dolby Dingtal AC-3(*.ac3)",
    u"MP3-MPEG Layer-3Audio(*.mp3)",
    u"OGG-Ogg Vorbis Audio(*.ogg)",
    u"RA-Real Auido(*.ra)",
    u"WAV-Waveform Auido(*.wav)",
    u"WMA-Windows Media Audio(*.wma)",
    u"AIFF-Audio Interchange File Format(*.aiff)",
    u"M4A-MPEG-4 Auido(*.m4a)",
    u"MP2-MPEG Layer-2 Audio(*.mp2)",
    u"SUN AU Format(*.au)",
    nullptr,  // 26
    u"iPod(320\u00d7240)MPEG-4 Codec(*.mp4)",
    u"iPod(320\u00d7240)MPEG-4 AVC Codec(*.mp4)",
    u"iPod(480\u00d7320)MPEG-4 Codec(*.mp4)",
    u"iPod(480\u00d7320)MPEG-4 AVC Codec(*.mp4)",
    u"iPod(640\u00d7480)MPEG-4 Codec(*.mp4)",
    u"iPod(640\u00d7480)MPEG-4 AVC Codec(*.mp4)",
    u"iPod Audio Format(*.mp3)",
    u"iPhone(320\u00d7240)MPEG-4 Codec(*.mp4)",
    u"iPhone(320\u00d7240)MPEG-4 AVC Codec(*.mp4)",
    u"iPhone(480\u00d7320)MPEG-4 Codec(*.mp4)",
    u"iPhone(480\u00d7320)MPEG-4 AVC Codec(*.mp4)",
    u"iPhone(640\u00d7480)MPEG-4 Codec(*.mp4)",
    u"iPhone(640\u00d7480)MPEG-4 AVC Codec(*.mp4)",
    u"iPhone Audio Format(*.mp3)",
    u"GPhone(320\u00d7240)MPEG-4 Codec(*.mp4)",
    u"GPhone(320\u00d7240)H.264 Codec(*.mp4)",
    u"GPhone(640\u00d7480)MPEG-4 Codec(*.mp4)",
    u"GPhone(640\u00d7480)H.264 Codec(*.mp4)",
    u"GPhone Audio Format(*.mp3)",
    u"Apple TV MPEG-4 480P(640\u00d7480)(*.mp4)",
    u"Apple TV MPEG-4 720P(1280\u00d7720)(*.mp4)",
    u"Apple TV MPEG-4 (320\u00d7240)(*.mp4)",
    u"Apple TV h264 480P(640\u00d7480)(*.mp4)",
    u"Apple TV h264 720P(1280\u00d7720)(*.mp4)",
    u"Apple TV h264(320\u00d7240)(*.mp4)",
    nullptr,  // 52
    u"PS3 Video(1080P)MPEG-4(*.MP4)",
    u"PS3 Video(720P)MPEG-4(*.MP4)",
    u"PS3 Video(480P)MPEG-4(*.MP4)",
    u"PSP-PSP MPEG-4 Video(*.mp4)",
    u"PSP AVC Video Format(*.mp4)",
    u"PSP Video(480P)MPEG-4(*.mp4)",
    u"PSP Audio Format(*.mp3)",
    u"Xbox360 WMV Movie(*.wmv)",
    u"Xbox360 WMV HDTV Video(*.wmv)",
    u"Xbox360 MPEG-4 AVC Video(*.mp4)",
    u"Xbox360 HD MPEG-4 AVC Video(*.mp4)",
    u"Xbox360 MPEG4 Video(*.mp4)",
    u"Xbox360 HD MPEG-4 Video(*.mp4)",
    u"Xbox360 MCE HD MPEG2 Video(*.mpeg)",
    nullptr,  // 67
    u"3GPP-3rd Generation Partnership Project(*.3gp)",
    u"3GPP2-3rd Generation Partnership Project2(*.3g2)",
    u"BlackBerry 3GP Video(*.3gp)",
    u"BlackBerry AMR Audio(*.amr)",
    u"BlackBerry AVI Audio(*.avi)",
    u"BlackBerry MPEG-4 Video(*.mp4)",
    nullptr,  // 74
    u"Dell Axim X51 Video(*.wmv)",
    u"General Pocket PC Video(*.wmv)",
    u"HP iPAQ hw6500 series Video(*.wmv)",
    u"HP iPAQ hx2000/rx3000/rx1900 series Video(*.wmv)",
    u"HP iPAQ hx4700 series Video(*.wmv)",
    u"WMA-Windows Media Audio(*.wma)",
    u"WMV-Windows Media Video(*.wmv)",
    nullptr,  // 82
    u"Archos AV500/GMini402 Video(*.avi)",
    u"Archos AV700 Video(*.avi)",
    u"Creative Zen Vision Video(*.avi)",
    u"Zune MPEG-4 AVC Video Format(*.mp4)",
    u"Zune MPEG-4 Video(*.mp4)",
    u"Zune WMV-Windows Media Video(*.wmv)",
    u"iRiver PMP-100 Video(*.avi)",
    nullptr,  // 90
    u"HD AVI Video(*.avi)",
    u"HD MPEG-4 Video(*.mp4)",
    u"HD MPEG-4 AVC Video(*.mp4)",
    u"HD MOV Video(*.mov)",
    u"HD MPEG-2 TS Video(*.ts)",
    u"HD MPEG2 Video(*.mpg)",
    u"HD WMV Video(*.wmv)",
    nullptr,  // 98
    u"FLV - Flash Video Format(*.flv)",
    u"SWF - SWF Format(*.swf)",
    nullptr,  // 101
    u"AVI - H264 Movie(*.avi)",
    u"AVI - DivX Movie(*.avi)",
    u"AVI - XviD Movie(*.avi)",
    u"AVI - Audio-Video-Interleaved(*.avi)",
    u"AVI - MSMPEG4 Movie(*.avi)",
    u"AVI - MPEG Movie(*.avi)",
    u"AVI - WMV Movie(*.avi)",
    nullptr,  // 109
    u"MPEG-1 Movie(*.mpg)",
    u"MPEG-2 Movie(*.mpg)",
    u"Video CD - MPEG PS Format(*.mpg)",
    u"Super Video CD - MPEG2 PS Format(*.mpg)",
    u"DVD - MPEG2 PS Format(*.vob)",
    u"HD MPEG-2 Video(*.mpeg)",
    u"HD MPEG-2 TS Video(*.ts)",
    nullptr,  // 117
    u"MP4 - MPEG4 Video Mini(*.mp4)",
    u"MP4 - MPEG4 Video Normal(*.mp4)",
    u"MP4 - MPEG4 Video Excellent(*.mp4)",
    u"MP4 - H.264 Video Mini(*.mp4)",
    u"MP4 - H.264 Video Normal(*.mp4)",
    u"MP4 - H.264 Video Excellent(*.MP4)",
    nullptr,  // 124
    u"MKV - H264 Movie(*.mkv)",
    u"MKV - DivX Movie(*.mkv)",
    u"MKV - XviD Movie(*.mkv)",
    u"MKV - MPEG-4 Movie(*.mkv)",
    u"MKV - MSMPEG4 Movie(*.mkv)",
    u"MKV - MPEG Movie(*.mkv)",
    u"MKV - WMV Movie(*.mkv)",
    nullptr,  // 132
    nullptr,  // 133
    nullptr,  // 134
    u"H.265 MP4 - HEVC Video(*.mp4)",
    u"AV1 MKV - AV1 Video(*.mkv)",
    u"AV1 WebM - AV1 Video(*.webm)",
    u"VP9 WebM - VP9 Video(*.webm)",
    u"H.264 MKV - High Quality Video(*.mkv)",
    u"Opus - Opus Audio(*.opus)",
    u"FLAC - Free Lossless Audio(*.flac)",
};

// btim_<n> applies kImageProfiles[n]; 0 means the image has no click action.
constexpr std::array<int, kPickerImages + 1> kImageProfiles = [] {
    // Value-initialised, so every image that no step below assigns keeps 0 and has no click
    // action: btim_20, btim_26 and 132..134 among them.
    std::array<int, kPickerImages + 1> table{};
    // pl_video1 shows the general formats in an order of its own.
    constexpr int video1[] = {8, 9, 103, 102, 105, 104, 11, 119, 122, 126, 125, 127, 110, 111, 114, 10, 6, 7};
    // Fills btim_1..btim_18 in turn; 18 is the length of video1, so btim_1 applies 8 and btim_18
    // applies 7.
    for (int i = 0; i < 18; ++i)
        table[i + 1] = video1[i];
    // pl_audio1: btim_19..btim_25 show 15 and 17..21; btim_20 and btim_26 are inert.
    table[19] = 15;
    // Each image applies the index four below its own number: btim_21 applies 17 and btim_25
    // applies 21. No image on this panel applies 16 or 22..25.
    for (int image = 21; image <= 25; ++image)
        table[image] = image - 4;
    // Every other panel's images apply the index of their own number.
    for (int image = 27; image <= 131; ++image)
        table[image] = image;
    // This must run after the identity loop above, which would otherwise set these images back to
    // their own numbers.
    for (int inert : {98, 101, 109, 117, 124})
        table[inert] = 0;
    // 132..134 stay 0, so this second identity run covers only the current formats' images
    // 135..141.
    for (int image = 135; image <= kPickerImages; ++image)
        table[image] = image;
    return table;
}();

}  // namespace

// The panels' image ranges follow one another without overlap, from 1..18 through 125..132, then
// 135..141; 133 and 134 lie on no panel. The four category-0 panels are the container sub-menus,
// which have no category image, picture or title.
const std::array<PickerPanel, 18> kPickerPanels = {{
    {"pl_video1", 1, "img_gvideo1", "img_video1.bmp", 1, 18, "General Video"},
    {"pl_audio1", 2, "img_audio1", "img_audio1.bmp", 19, 26, "Audio"},
    {"pl_ipod", 3, "img_ipod", "img_ipod.bmp", 27, 33, "iPod"},
    {"pl_iphone", 4, "img_iphone", "img_iphone.bmp", 34, 40, "iPhone"},
    {"pl_gphone", 5, "img_gphone", "img_gphone.bmp", 41, 45, "GPhone"},
    {"pl_appletv", 6, "img_appletv", "img_appletv.bmp", 46, 52, "Apple TV"},
    {"pl_psp", 7, "img_psp", "img_psp.bmp", 53, 59, "PS3 / PSP"},
    {"pl_xbox", 8, "img_xbox", "img_xbox.bmp", 60, 67, "Xbox 360"},
    {"pl_phone", 9, "img_phone", "img_phone.bmp", 68, 74, "Mobile Phone"},
    {"pl_win", 10, "img_win", "img_win.bmp", 75, 82, "Windows Mobile"},
    {"pl_pmp", 11, "img_pmp", "img_pmp.bmp", 83, 90, "Media Player"},
    {"pl_hd", 12, "img_hd", "img_hd.bmp", 91, 98, "HD Video"},
    {"pl_animation", 13, "img_animation", "img_animation.bmp", 99, 101, "Flash Video"},
    {"pl_avi", 0, "", "", 102, 109, ""},
    {"pl_mpeg", 0, "", "", 110, 117, ""},
    {"pl_mp4", 0, "", "", 118, 124, ""},
    {"pl_mkv", 0, "", "", 125, 132, ""},
    {"pl_current", 14, "img_current", "img_current.bmp", 135, 141, "Current Formats"},
}};

std::optional<QString> profileDisplayName(int index)
{
    // The range test comes first, so kNames is only indexed inside 1..kLastProfile; index 0 and
    // every gap entry give nothing.
    if (index < 1 || index > kLastProfile || kNames[index] == nullptr)
        return std::nullopt;
    // Builds the QString from the UTF-16 literal, which keeps the × sign that the device names
    // use.
    return QString::fromUtf16(kNames[index]);
}

QString profileExtension(const QString &profileName)
{
    // Searches for the first '*': "AVI-DivX Movie(*.avi)" gives ".avi)" after it, and the chop
    // drops the final character to leave ".avi". A name without '*' gives an empty string.
    const qsizetype star = profileName.indexOf(u'*');
    if (star < 0)
        return {};
    QString extension = profileName.mid(star + 1);
    extension.chop(1);
    return extension;
}

bool isGeneralFormat(int index)
{
    // Covers the first general block and the container sub-menus 102..131, and leaves out the
    // audio block 15..25 that follows index 14.
    return (index >= 1 && index <= 14) || (index >= 102 && index <= 131);
}
bool isDeviceOrAudioProfile(int index)
{
    // Runs from the audio formats through the device panels up to the end of the Flash block at
    // 101.
    return index >= 15 && index <= 101;
}
bool isAudioFormat(int index)
{
    return index >= 15 && index <= 25;
}
bool isDiscFormat(int index)
{
    return index >= 112 && index <= 114;
}
bool isCurrentFormat(int index)
{
    return index >= 135 && index <= 141;
}
bool hasQualitySteps(int index)
{
    // Covers only the video entries of the current formats; 140 (Opus) and 141 (FLAC) are current
    // formats but audio ones.
    return index >= 135 && index <= 139;
}

bool isAudioOnly(int index)
{
    // The listed indexes are the audio entries of the device panels and of the current formats,
    // for example 33 (iPod Audio), 71 (BlackBerry AMR), 140 (Opus) and 141 (FLAC). Every other
    // index falls back to the audio block 15..25.
    switch (index) {
    case 33:
    case 40:
    case 45:
    case 59:
    case 71:
    case 80:
    case 140:
    case 141: return true;
    default: return isAudioFormat(index);
    }
}

std::optional<int> profileOfPickerImage(int image)
{
    // The bounds are tested before the table is read. A 0 entry means no click action, so inert
    // images give nothing.
    if (image < 1 || image > kPickerImages || kImageProfiles[image] == 0)
        return std::nullopt;
    return kImageProfiles[image];
}

const PickerPanel *panelOfPickerImage(int image)
{
    // Scans the panels in order; because their ranges do not overlap, the first match is the only
    // one. No panel matches 133 or 134.
    for (const PickerPanel &panel : kPickerPanels) {
        if (image >= panel.firstImage && image <= panel.lastImage)
            return &panel;
    }
    return nullptr;
}

}  // namespace tw
