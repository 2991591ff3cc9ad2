// SPDX-License-Identifier: GPL-2.0-or-later
#include "skin/SkinFile.h"
#include "TestSupport.h"
#include "skin/SkinBinding.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace tw;

namespace {

// Returns the parsed document after reporting any parser error text as a test failure; std::get
// then throws if parsing failed.
SkinDocument parsedOk(const QString &text)
{
    SkinParseResult result = parseSkinText(text, QStringLiteral("/skins/test.skn"));
    if (auto *error = std::get_if<SkinError>(&result))
        ADD_FAILURE() << error->text().toStdString();
    return std::get<SkinDocument>(std::move(result));
}

}  // namespace

TEST(SkinFile, ReadsFormsObjectsAndTheirAttributes)
{
    // Lines starting with # are skipped, and attributes follow the form or object they belong to.
    // An attribute runs to the end of its line: a font takes its size, then bold, then the rest as
    // the family, and hover-image keeps the space in its file name.
    const SkinDocument doc = parsedOk(QStringLiteral("# a comment\n"
                                                     "form main\n"
                                                     "  size 400 300\n"
                                                     "  color #102030\n"
                                                     "  image images/back.bmp\n"
                                                     "text hint 10 280 300 20\n"
                                                     "  font 9 bold DejaVu Sans\n"
                                                     "  color #FFFFFF\n"
                                                     "  align right bottom\n"
                                                     "  caption Ready to go\n"
                                                     "fill info 0 0 100 50\n"
                                                     "  hidden\n"
                                                     "button close 370 4 24 24\n"
                                                     "  parent info\n"
                                                     "  image a.bmp\n"
                                                     "  hover-image a on.bmp\n"
                                                     "scrollbar bar 10 10 200 12\n"
                                                     "  range -5 5\n"
                                                     "form other\n"
                                                     "  size 10 10\n"));
    // Form other ends main, so main holds only its four objects.
    ASSERT_EQ(doc.forms.size(), 2);
    const SkinFormDef *main = doc.form(QStringLiteral("main"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->size, QSize(400, 300));
    EXPECT_EQ(main->color, QColor(0x10, 0x20, 0x30));
    // Picture paths resolve against the skin file's folder, so images/back.bmp sits beside
    // /skins/test.skn.
    EXPECT_EQ(doc.picturePath(main->background), QStringLiteral("/skins/images/back.bmp"));
    ASSERT_EQ(main->objects.size(), 4);

    const SkinObjectDef *hint = main->object(QStringLiteral("hint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->kind, SkinObjectKind::Text);
    EXPECT_EQ(hint->rect, QRect(10, 280, 300, 20));
    EXPECT_EQ(hint->font.family, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(hint->font.pointSize, 9);
    EXPECT_TRUE(hint->font.bold);
    EXPECT_EQ(hint->align, Qt::AlignRight | Qt::AlignBottom);
    EXPECT_EQ(hint->text, QStringLiteral("Ready to go"));
    EXPECT_EQ(hint->line, 6);

    // Hidden turns visible off, and parent names another object of the same form.
    EXPECT_FALSE(main->object(QStringLiteral("info"))->visible);
    const SkinObjectDef *close = main->object(QStringLiteral("close"));
    EXPECT_EQ(close->parent, QStringLiteral("info"));
    EXPECT_EQ(close->hoverPicture, QStringLiteral("a on.bmp"));
    const SkinObjectDef *bar = main->object(QStringLiteral("bar"));
    EXPECT_EQ(bar->minimum, -5);
    EXPECT_EQ(bar->maximum, 5);
    // Names are exact: another case is another object.
    EXPECT_EQ(main->object(QStringLiteral("Hint")), nullptr);
}

TEST(SkinFile, EveryFaultNamesTheFileAndLine)
{
    struct Case {
        const char *text;
        int line;
        const char *message;
    };
    const Case cases[] = {
        {"text a 1 2 3 4\n", 1, "before the first form"},
        {"size 10 10\n", 1, "before the first form"},
        {"form f\n  size 10 10\ntext a 1 2 x 4\n", 3, "whole number"},
        {"form f\n  size 10 10\ntext a 1 2 3\n", 3, "text NAME LEFT TOP WIDTH HEIGHT"},
        {"form f\n  size 10 10\nfill a 1 2 -3 4\n", 3, "negative"},
        {"form f\n  size 10 10\nfill a 1 2 3 4\n  wobble 3\n", 4, "unknown attribute"},
        {"form f\n  size 10 10\n  tilt 3\n", 3, "unknown form attribute"},
        {"form f\n  size 10 10\ntext a 1 2 3 4\n  color #zz\n", 4, "not a colour"},
        {"form f\n  size 10 10\ntext a 1 2 3 4\n  range 0 9\n", 4, "not an attribute of a text object"},
        {"form f\n  size 10 10\ntext a 1 2 3 4\n  align middle\n", 4, "unknown alignment"},
        {"form f\n  size 10 10\nfill a 1 2 3 4\nfill a 5 6 7 8\n", 4, "a second object named \"a\""},
        {"form f\n  size 10 10\nform f\n  size 10 10\n", 3, "a second form"},
        {"form f\n\ntext a 1 2 3 4\nform g\n  size 10 10\n", 1, "has no size"},
        {"form f\n  size 10 10\n\ntext a 1 2 3 4\n  parent nobody\n", 4, "parent \"nobody\""},
        {"form f\n  size 10 10\nfill a 1 2 3 4\n  anchor left 150%\n", 4, "from 0% to 100%"},
        {"form f\n  size 10 10\n  image-fit tile\n", 3, "image-fit keep|stretch"},
        {"form f\n  size 10 10\n  titlebar bar\nfill a 1 2 3 4\n", 1, "title bar \"bar\""},
        {"# nothing but a comment\n", 0, "no form"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const SkinParseResult result = parseSkinText(QString::fromUtf8(c.text), QStringLiteral("/skins/bad.skn"));
        const auto *error = std::get_if<SkinError>(&result);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->line, c.line);
        const QString text = error->text();
        // A message begins with path:line: , or with just path: when the line is 0.
        EXPECT_TRUE(text.startsWith(c.line ? QStringLiteral("/skins/bad.skn:%1: ").arg(c.line)
                                           : QStringLiteral("/skins/bad.skn: ")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.message))) << text.toStdString();
    }
}

TEST(SkinFile, AMissingFileIsReportedByName)
{
    // LoadSkinFile reports an unreadable path as a SkinError that names the path.
    const SkinParseResult result = loadSkinFile(QStringLiteral("/nonexistent/skn.skn"));
    const auto *error = std::get_if<SkinError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("/nonexistent/skn.skn: cannot be read")));
}

TEST(SkinFile, TheShippedSkinsHoldEveryObjectTheProgramNames)
{
    // Reads the skins kept in the program folder: skn.skn, wait.skn and pages.skn.
    const QDir app(test::appFolder());
    const SkinParseResult main = loadSkinFile(app.filePath(QStringLiteral("skn.skn")));
    ASSERT_TRUE(std::holds_alternative<SkinDocument>(main)) << std::get<SkinError>(main).text().toStdString();
    const SkinFormDef *form = std::get<SkinDocument>(main).form(QStringLiteral("poplorvanex"));
    ASSERT_NE(form, nullptr);
    // BoundNames lists the objects SkinBinding looks up, and the test adds the names the dispatch
    // and hint tables use.
    QStringList names = SkinBinding::boundNames();
    // The click objects of the dispatch and the objects of the hint lines.
    names << QStringLiteral("mainclose") << QStringLiteral("cutclose") << QStringLiteral("profiles")
          << QStringLiteral("openfiles") << QStringLiteral("chapter") << QStringLiteral("ifoopen")
          << QStringLiteral("dvdopen") << QStringLiteral("openfolder") << QStringLiteral("converter")
          << QStringLiteral("remove") << QStringLiteral("clear") << QStringLiteral("stopconverter")
          << QStringLiteral("browse") << QStringLiteral("open") << QStringLiteral("help") << QStringLiteral("file")
          << QStringLiteral("dvdfile") << QStringLiteral("register") << QStringLiteral("play") << QStringLiteral("stop")
          << QStringLiteral("pause") << QStringLiteral("settings") << QStringLiteral("cutter")
          << QStringLiteral("purchase") << QStringLiteral("begin") << QStringLiteral("end") << QStringLiteral("hou")
          << QStringLiteral("qian") << QStringLiteral("audio") << QStringLiteral("subtitle")
          << QStringLiteral("video_size") << QStringLiteral("video_quality") << QStringLiteral("audio_quality")
          << QStringLiteral("channels") << QStringLiteral("hint1") << QStringLiteral("minimize")
          << QStringLiteral("maximize");
    // The form's title bar must name one of its objects.
    EXPECT_NE(form->object(form->titleBar), nullptr);
    for (const QString &name : names)
        EXPECT_NE(form->object(name), nullptr) << name.toStdString();
    // Play_bar must be a scrollbar, not merely present.
    EXPECT_EQ(form->object(QStringLiteral("play_bar"))->kind, SkinObjectKind::ScrollBar);

    // Wait.skn must hold the show and showplay forms, with show holding its showstatic object.
    const SkinParseResult wait = loadSkinFile(app.filePath(QStringLiteral("wait.skn")));
    ASSERT_TRUE(std::holds_alternative<SkinDocument>(wait)) << std::get<SkinError>(wait).text().toStdString();
    const SkinDocument &waitDoc = std::get<SkinDocument>(wait);
    ASSERT_NE(waitDoc.form(QStringLiteral("show")), nullptr);
    ASSERT_NE(waitDoc.form(QStringLiteral("showplay")), nullptr);
    EXPECT_NE(waitDoc.form(QStringLiteral("show"))->object(QStringLiteral("showstatic")), nullptr);

    // Pages.skn must hold the pages form with its five numbered objects and pp, next, close and
    // chk.
    const SkinParseResult pages = loadSkinFile(app.filePath(QStringLiteral("pages.skn")));
    ASSERT_TRUE(std::holds_alternative<SkinDocument>(pages)) << std::get<SkinError>(pages).text().toStdString();
    const SkinFormDef *tips = std::get<SkinDocument>(pages).form(QStringLiteral("pages"));
    ASSERT_NE(tips, nullptr);
    for (const char *name : {"1", "2", "3", "4", "5", "pp", "next", "close", "chk"})
        EXPECT_NE(tips->object(QLatin1String(name)), nullptr) << name;
}
