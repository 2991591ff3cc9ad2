// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace tw {

// The profile catalog. A profile index (1..131 and 135..141, -1 none) is the
// only key of a profile: its four lines in profiles.pop, its section of stored
// choices, and the groups that the bit-rate and command-line rules test. The
// current formats start at 135 because the picker's highlight already uses
// the values 132..134.
constexpr int kNoProfile = -1;
constexpr int kLastProfile = 141;

// The fixed display name of a named index; nothing for the gaps (26, 52, ...,
// 132..134) and anything outside 1..141.
std::optional<QString> profileDisplayName(int index);

// The text after the first "*" without the closing parenthesis:
// "iPod(320×240)MPEG-4 Codec(*.mp4)" gives ".mp4". Case is kept (".MP4").
QString profileExtension(const QString &profileName);

bool isGeneralFormat(int index);  // 1..14 and 102..131
bool isDeviceOrAudioProfile(int index);  // 15..101
bool isAudioFormat(int index);  // 15..25
bool isDiscFormat(int index);  // 112..114: VCD, SVCD, DVD
bool isAudioOnly(int index);  // only audio quality and channel are stored
bool isCurrentFormat(int index);  // 135..141: today's codecs
// The video quality steps choose the encoder's constant-quality value (CRF),
// which line 3 of the profile's group lists instead of rates: 135..139.
bool hasQualitySteps(int index);

// The picker: category panels and the profile images on them.
struct PickerPanel {
    const char *panel;  // pl_video1 ...
    int category;  // 1..13, 0 for the single-format panels
    const char *categoryImage;  // img_gvideo1 ..., empty for category 0
    const char *categoryFile;  // its picture in images/main/general and move, empty for category 0
    int firstImage;  // btim_<first> .. btim_<last> lie on this panel
    int lastImage;
    const char *title;  // the category's English name, empty for category 0
};
extern const std::array<PickerPanel, 18> kPickerPanels;

// btim_1 .. btim_141; 133 and 134 are the numbers of the general-video
// panel's scroll arrows, not of profile pictures.
constexpr int kPickerImages = 141;
// The index a click on btim_<image> applies; nothing for the images without a
// click action (btim_20, btim_26, btim_98, btim_101, btim_109, ..., 132..134).
std::optional<int> profileOfPickerImage(int image);
// The panel an image lies on, or nullptr.
const PickerPanel *panelOfPickerImage(int image);

}  // namespace tw
