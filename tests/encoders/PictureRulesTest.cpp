// SPDX-License-Identifier: GPL-2.0-or-later
#include "PictureRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tw::encoder;
using Words = std::vector<std::string>;

// Which output options make the frame, and which outputs keep their own
// rules: the last -s and -aspect win, as in ffmpeg; disc formats are found
// whether named by -target (with a TV system or not) or -f.
TEST(PictureRules, TheFrameAndTheDiscFormatsComeFromTheOutputOptions)
{
    const OutputPicture sized = outputPicture({"-s", "640x480", "-aspect", "1.3333", "-f", "mp4", "-s", "320x180"});
    EXPECT_EQ(sized.width, 320);
    EXPECT_EQ(sized.height, 180);
    EXPECT_EQ(sized.aspectText, "1.3333");
    EXPECT_FALSE(sized.discTarget);
    EXPECT_EQ(outputPicture({"-s", "hd720"}).width, 0);

    struct Case {
        Words options;
        bool disc, interlaced;
    };
    const Case cases[] = {
        {{"-target", "pal-dvd"}, true, true},
        {{"-target", "ntsc-svcd"}, true, true},
        {{"-target", "film-vcd"}, true, false},
        {{"-target", "vcd"}, true, false},
        {{"-f", "dvd"}, true, true},
        {{"-f", "vob"}, false, false},
        {{"-f", "mpeg"}, false, false},
        {{"-target", "pal-dv"}, false, false},
    };
    for (const Case &c : cases) {
        const OutputPicture picture = outputPicture(c.options);
        EXPECT_EQ(picture.discTarget, c.disc) << c.options[1];
        EXPECT_EQ(picture.interlacedTarget, c.interlaced) << c.options[1];
    }
}

TEST(PictureRules, BarsOnlyForAnotherShapeAndBwdifOnlyForFields)
{
    const OutputPicture frame43 = outputPicture({"-s", "320x240", "-aspect", "4:3"});
    struct Case {
        OutputPicture output;
        std::optional<double> source;
        bool interlaced;
        std::string chain;
    };
    const Case cases[] = {
        {frame43, 16.0 / 9, false, "scale=320:180,pad=320:240:0:30:black,setdar=4/3"},
        {outputPicture({"-s", "640x360"}), 4.0 / 3, true, "bwdif,scale=480:360,pad=640:360:80:0:black,setsar=1"},
        {frame43, 4.0 / 3 * 1.019, false, ""},  // within 2 %
        {frame43, std::nullopt, true, "bwdif"},  // a source of unknown shape
        {outputPicture({"-aspect", "16:9"}), 4.0 / 3, false, ""},  // no frame size: no frame to fit
        {outputPicture({"-target", "pal-dvd"}), 16.0 / 9, true, ""},
        {outputPicture({"-target", "pal-vcd"}), 16.0 / 9, true, "bwdif"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pictureFilters(c.output, c.source, c.interlaced).chain(), c.chain) << c.chain;
    EXPECT_EQ(pictureFilters(frame43, std::nullopt, true).chain("hqdn3d"), "bwdif,hqdn3d");
}
