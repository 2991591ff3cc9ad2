// SPDX-License-Identifier: GPL-2.0-or-later
#include "skin/SkinTexts.h"
#include "platform/IniFile.h"
#include "skin/SkinCaption.h"
#include "skin/SkinFile.h"
#include "skin/SkinForm.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace tw;

namespace {

// Like the Skin.ini helper but with any file name; on a QFile, WriteOnly alone truncates an
// existing file.
IniFile iniWith(const QTemporaryDir &dir, const char *name, const QByteArray &text)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return IniFile(path);
}

// The columns of the image that hold a pixel darker than the background.
std::pair<int, int> inkColumns(const QImage &image)
{
    // first starts past the right edge and last before the left, so an image with no ink at all
    // returns {width, -1}.
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// Paints the caption in black onto a white RGB32 image of the given size, so inkColumns can
// measure where the words landed.
QImage painted(const SkinCaption &caption, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintSkinCaption(painter, size, caption, Qt::black);
    return image;
}

}  // namespace

// One lug.ini checks four rules: a case-insensitive match on the skin's words, a key equal to an
// object name that must not match, an empty translation, and an object with no words.
TEST(SkinTexts, ObjectsWithWordsTakeTheLanguagesWordsAndKeepTheirOwnWithoutOne)
{
    QTemporaryDir dir;
    const IniFile lug = iniWith(dir, "lug.ini", "[Texts]\noutput FORMAT=Ausgabeformat\npurchase=Kaufen\nSave to=\n");
    const auto parsed = parseSkinText(QStringLiteral("form main\n  size 200 100\n"
                                                     "text outputformat 0 0 90 20\n  caption Output format\n"
                                                     "button purchase 0 20 40 20\n  caption Actions\n"
                                                     "text outputfolder 0 40 90 20\n  caption Save to\n"
                                                     "text filename 0 60 90 20\n"),
                                      QStringLiteral("t.skn"));
    // std::get throws bad_variant_access if parsing failed, so the test ends with that exception
    // instead of passing silently.
    const auto &document = std::get<SkinDocument>(parsed);
    SkinForm form(document, document.forms.first());

    translateSkinTexts(form, &lug);
    EXPECT_EQ(form.object(QStringLiteral("outputformat"))->text(), QStringLiteral("Ausgabeformat"));
    // Keys are the skin's words, in any letter case, never object names.
    EXPECT_EQ(form.object(QStringLiteral("purchase"))->text(), QStringLiteral("Actions"));
    // An empty translation is no translation.
    EXPECT_EQ(form.object(QStringLiteral("outputfolder"))->text(), QStringLiteral("Save to"));
    // An object without words of its own gets none.
    EXPECT_TRUE(form.object(QStringLiteral("filename"))->text().isEmpty());

    // Passing no language file restores each object's original words, so a translation never loses
    // the skin's own text.
    translateSkinTexts(form, nullptr);
    EXPECT_EQ(form.object(QStringLiteral("outputformat"))->text(), QStringLiteral("Output format"));
}

// Captions come from a Skin.ini section; a section without a Caption key, like bt_open here,
// yields no caption at all.
TEST(SkinCaption, ReadsItsKeysAndNeedsACaption)
{
    QTemporaryDir dir;
    const IniFile ini = iniWith(dir, "Skin.ini",
                                "[bt_start]\nCaption=Convert\nCaptionLeft=42\nCaptionWidth=80\nFontSize=14\n"
                                "FontBold=1\nCaptionColor=clWhite\nCaptionDisabledColor=$00CBC0B9\n"
                                "[labeladdfile]\nCaption=Add Files\nCaptionAlign=LEFT\nFontSize=2\n"
                                "[bt_open]\nLeft=4\n");
    const auto start = readSkinCaption(ini, QStringLiteral("bt_start"));
    ASSERT_TRUE(start);
    EXPECT_EQ(start->text, QStringLiteral("Convert"));
    // Only CaptionLeft and CaptionWidth are given, so the area's top and height stay 0.
    EXPECT_EQ(start->area, QRect(42, 0, 80, 0));
    EXPECT_EQ(start->pixelSize, 14);
    EXPECT_TRUE(start->bold);
    EXPECT_EQ(start->color, QColor(Qt::white));
    // $00CBC0B9 is read low byte first: red B9, green C0, blue CB.
    EXPECT_EQ(start->disabledColor, QColor(0xB9, 0xC0, 0xCB));
    EXPECT_FALSE(start->hoverColor.isValid());
    // Without CaptionAlign the caption is centred; the value LEFT in the next section gives left
    // alignment that is still centred vertically.
    EXPECT_EQ(start->align, Qt::AlignCenter);

    const auto label = readSkinCaption(ini, QStringLiteral("labeladdfile"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->align, Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_GE(label->pixelSize, 8) << "too small a size is raised to a readable one";
    EXPECT_FALSE(readSkinCaption(ini, QStringLiteral("bt_open")));
}

TEST(SkinCaption, WordsStayInTheirAreaShrinkingBeforeTheyAreCut)
{
    SkinCaption caption;
    // Left 20 and width 60 span columns 20 to 79, whose middle is 50; "Stop" must sit centred
    // there to within 3 pixels.
    caption.area = QRect(20, 0, 60, 0);
    caption.pixelSize = 14;
    caption.text = QStringLiteral("Stop");
    const auto [shortFirst, shortLast] = inkColumns(painted(caption, QSize(100, 30)));
    EXPECT_GE(shortFirst, 20);
    EXPECT_LE(shortLast, 79);
    EXPECT_NEAR((shortFirst + shortLast) / 2.0, 50, 3) << "centred in its area";

    // Words wider than 60 pixels at 14 pixels high must be shrunk or cut, but they may never spill
    // outside columns 20 to 79.
    for (const char *words : {"Konvertieren", "Eine sehr lange Beschriftung, die nie passt"}) {
        caption.text = QString::fromLatin1(words);
        const auto [first, last] = inkColumns(painted(caption, QSize(100, 30)));
        EXPECT_GE(first, 20) << words;
        EXPECT_LE(last, 79) << words;
    }
}

// A value equal to its key changes nothing, and a lowercase key serves the words in any letter
// case.
TEST(SkinTexts, OneKeyServesEveryLetterCaseAndASameWordValueChangesNothing)
{
    QTemporaryDir dir;
    const IniFile english = iniWith(dir, "en.ini", "[Texts]\nUnselect All=Unselect All\n");
    const IniFile german = iniWith(dir, "de.ini", "[Texts]\nunselect all=Alle abwählen\n");
    for (const char *words : {"Unselect All", "Unselect ALL"}) {
        EXPECT_EQ(ownText(&english, QString::fromLatin1(words)), QString::fromLatin1(words));
        EXPECT_EQ(ownText(&german, QString::fromLatin1(words)), QString::fromUtf8("Alle abwählen"));
    }
}
