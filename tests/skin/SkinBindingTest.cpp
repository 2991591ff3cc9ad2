// SPDX-License-Identifier: GPL-2.0-or-later
#include "skin/SkinBinding.h"
#include "platform/IniFile.h"
#include "skin/SkinForm.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tw;

namespace {

// Parses skin text the tests know to be valid; std::get throws if the parser returns an error
// instead.
SkinDocument document(const QString &text)
{
    SkinParseResult result = parseSkinText(text, QStringLiteral("test.skn"));
    return std::get<SkinDocument>(std::move(result));
}

// A form with a hint text, two progress fills, a fill for conversion info and a play scrollbar
// ranged 0 to 1000.
const QString kForm = QStringLiteral("form poplorvanex\n  size 400 300\n"
                                     "text hint 0 280 400 20\n"
                                     "fill playpos 100 50 200 4\n"
                                     "fill convertpos 10 60 300 8\n"
                                     "fill convertinfo 0 0 10 10\n"
                                     "scrollbar play_bar 100 40 200 12\n  range 0 1000\n");

}  // namespace

TEST(FillRectangle, ClampsRoundsAndKeepsTheRest)
{
    struct Case {
        qint64 fraction, max;
        int width, expected;
    };
    // fillRectangle scales the fraction against 10000 over the width and rounds half up, so 5000
    // of 263 gives 131.5 and then 132. Negative fractions give 0, and oversized ones stop at the
    // width, even near the qint64 limit. The last argument also caps the result: with 9999, a full
    // fraction of a 10000-wide fill ends at 9999.
    const Case cases[] = {
        {10000, 10000, 10000, 10000},  // the preview fill reaches the full width
        {10000, 9999, 10000, 9999},  // the conversion fill stops one short
        {20000, 10000, 263, 263},
        {5000, 10000, 263, 132},  // 131.5 rounds up
        {4999, 10000, 263, 131},
        {-50, 10000, 263, 0},
        {0, 9999, 263, 0},
        {std::numeric_limits<qint64>::max() / 2, 9999, 263, 263},
    };
    const QRect kept(100, 50, 200, 4);
    // In every case only the width changes; the position and height come from the kept rectangle.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fraction);
        const QRect r = fillRectangle(kept, c.fraction, c.width, c.max);
        EXPECT_EQ(r.width(), c.expected);
        EXPECT_EQ(r.topLeft(), kept.topLeft());
        EXPECT_EQ(r.height(), kept.height());
    }
}

TEST(SkinBinding, BindsWhatTheSkinHasAndPutsItInItsStartState)
{
    const SkinDocument doc = document(kForm);
    SkinForm form(doc, doc.forms.front());
    // The scrollbar is moved first so the test can see the binding reset it to 0.
    form.object(QStringLiteral("play_bar"))->setPosition(500);
    SkinBinding binding;
    // Binding hides convertinfo, resets play_bar, records each fill's designed rectangle and
    // empties the fills.
    binding.bindSkinObjects(&form);

    EXPECT_FALSE(form.object(QStringLiteral("convertinfo"))->isVisible());
    EXPECT_EQ(form.object(QStringLiteral("play_bar"))->position(), 0);
    EXPECT_EQ(binding.keptRect(QStringLiteral("playpos")), QRect(100, 50, 200, 4));
    EXPECT_EQ(form.object(QStringLiteral("playpos"))->rect().width(), 0) << "no preview yet, no fill";
    // Filename is absent from this skin, so looking it up gives null.
    EXPECT_EQ(binding.object(QStringLiteral("filename")), nullptr);

    // Objects the skin lacks are skipped, not a fault.
    binding.setSkinText(QStringLiteral("filename"), QStringLiteral("x"));
    binding.setFillFraction(QStringLiteral("usedtime"), 10);
    binding.setSkinText(QStringLiteral("hint"), QStringLiteral("Ready"));
    EXPECT_EQ(form.object(QStringLiteral("hint"))->text(), QStringLiteral("Ready"));
}

TEST(SkinBinding, FillWidthsComeFromSkinIniWhateverTheSectionsCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Skin.ini"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // "play" and "Play" are one section: the hint switch and the width stand together.
    file.write("[play]\nhint=0\n[Play]\npos=$64\n[CONVERT]\npos=10000\n");
    file.close();
    const IniFile ini(path);

    const SkinDocument doc = document(kForm);
    SkinForm form(doc, doc.forms.front());
    SkinBinding binding;
    binding.bindSkinObjects(&form);
    binding.setSkinIni(&ini);

    // With Skin.ini, the pos key under Play sets how wide a full play fill gets, and 10000 reaches
    // its full 100. The convert fill's 10000 is held to 9999.
    binding.setFillFraction(QStringLiteral("playpos"), 10000);
    EXPECT_EQ(form.object(QStringLiteral("playpos"))->rect(), QRect(100, 50, 100, 4));
    binding.setFillFraction(QStringLiteral("convertpos"), 10000);
    EXPECT_EQ(form.object(QStringLiteral("convertpos"))->rect(), QRect(10, 60, 9999, 8));
    // Each fill starts again from the rectangle kept at binding time.
    binding.setFillFraction(QStringLiteral("playpos"), 5000);
    EXPECT_EQ(form.object(QStringLiteral("playpos"))->rect(), QRect(100, 50, 50, 4));

    // A binding without Skin.ini falls back to a full width of 263.
    SkinBinding withoutIni;
    withoutIni.bindSkinObjects(&form);
    withoutIni.setFillFraction(QStringLiteral("playpos"), 10000);
    EXPECT_EQ(form.object(QStringLiteral("playpos"))->rect().width(), 263);
}
