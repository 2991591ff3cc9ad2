// SPDX-License-Identifier: GPL-2.0-or-later
#include "MainWindowFixture.h"
#include "conversion/CommandLine.h"
#include "conversion/EncoderRecord.h"
#include "settings/SettingsDialog.h"
#include "widgets/PickerImage.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

using namespace tw;

namespace {

// The profile a conversion takes, as the user chooses it in the shown window:
// the picker opened with the badge, pictures pointed at and clicked, the
// search typed into, the settings dialog's boxes.
class ProfileChoiceWindow : public test::MainWindowFixture {
protected:
    // Every test compares `appliedProfile` with fixed profile numbers, so each one starts only
    // after the window has applied its first profile. Otherwise a test could read a value that is
    // still changing.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(test::waitUntil([&] { return main().selection().appliedProfile > 0; }));
    }
    QWidget *child(const char *name) { return main().findChild<QWidget *>(QLatin1String(name)); }
    PickerImage *image(const char *name) { return main().findChild<PickerImage *>(QLatin1String(name)); }
    // This has the same steps as the other picker helpers: wait up to 5 s for the badge to show,
    // click it, then require the picker panel. A failed ASSERT here returns only from this helper,
    // so the test goes on.
    void openPicker()
    {
        QWidget *badge = child("im_mainico");
        ASSERT_TRUE(test::waitUntil([badge] { return badge->isVisible(); }, 5000));
        QTest::mouseClick(badge, Qt::LeftButton);
        ASSERT_TRUE(child("pl_main")->isVisible());
    }
    // Points at a category, then at one of its pictures.
    void pointAt(const char *category, const char *picture)
    {
        QTest::mouseMove(image(category));
        ASSERT_TRUE(image(picture)->isVisible()) << picture;
        QTest::mouseMove(image(picture));
        ASSERT_TRUE(image(picture)->picture().contains(QLatin1String("/move/"))) << "highlighted";
    }
    // Down moves the keyboard focus from the field into the result list, and Return there applies
    // the first result. So the words must bring the wanted profile to the top.
    void chooseBySearch(const char *words)
    {
        openPicker();
        auto *field = main().findChild<QLineEdit *>(QStringLiteral("ed_findprofile"));
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, QLatin1String(words));
        QTest::keyClick(field, Qt::Key_Down);
        QTest::keyClick(main().findChild<QListWidget *>(QStringLiteral("lv_findprofile")), Qt::Key_Return);
    }
    QString badgePicture() { return image("im_mainico")->picture(); }
    // The record is rebuilt from the first job's current choices on every call, so two calls can
    // be compared to see whether a choice changed the encoder options.
    EncoderRecord fileRecord()
    {
        EncoderRecord rec;
        fillOptionPieces(rec, main().choicesFor(0), EncoderMode::File, QStringLiteral("stereo"),
                         JobSpan{0, 0, 0, 30, 0}, {});
        return rec;
    }
    // The settings dialog, answered inside its own event loop.
    void inSettings(const std::function<void(SettingsDialog &)> &answer)
    {
        test::answerNextModal([answer](QWidget *modal) {
            auto *dialog = qobject_cast<SettingsDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
        ASSERT_TRUE(clickCommand("bt_set"));
    }
};

}  // namespace

// Pointing at MP3 and leaving the picker must not turn the 3GPP conversion,
// its estimate, its badge or its saved settings into MP3's.
TEST_F(ProfileChoiceWindow, PointingOnlyHighlightsAndAChoiceAppliesWithItsBadge)
{
    importFiles({test::fixture("long.mp4")});
    ASSERT_EQ(main().selection().appliedProfile, 8);  // 3GPP, a fresh user's profile
    const QString size = main().jobs().cell(0, JobList::OutputSize);
    const QString badge = badgePicture();
    const EncoderRecord before = fileRecord();

    // These are the two ways of leaving the picker without choosing: Escape on the window, and a
    // click on the job list's viewport. Each pass of the loop reopens the picker and points at MP3
    // again.
    const std::function<void()> closings[] = {
        [&] { QTest::keyClick(&main(), Qt::Key_Escape); },
        [&] { QTest::mouseClick(main().jobView()->viewport(), Qt::LeftButton); },
    };
    for (const auto &close : closings) {
        openPicker();
        pointAt("img_audio1", "btim_21");  // MP3
        close();
        EXPECT_FALSE(child("pl_main")->isVisible());
        // After either way of closing, the profile, its category, the estimate, the badge and the
        // video rate option are still those of 3GPP, profile 8.
        EXPECT_EQ(main().state().chosenProfile(), 8);
        EXPECT_EQ(main().state().chosenCategory(), 1);
        EXPECT_EQ(main().selection().appliedProfile, 8);
        EXPECT_EQ(main().jobs().cell(0, JobList::OutputSize), size);
        EXPECT_EQ(badgePicture(), badge);
        EXPECT_EQ(fileRecord().vrateopt, before.vrateopt);
        EXPECT_FALSE(image("btim_21")->picture().contains(QLatin1String("/move/"))) << "the highlight went";
    }
    // Closed as a user closes it: the settings are saved then.
    ASSERT_TRUE(clickSkin("mainclose"));
    windows.reset();
    QFile saved(home.filePath("XDG_CONFIG_HOME/tarnwick/tarnwick.ini"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly))
        << QDir(home.filePath("XDG_CONFIG_HOME/tarnwick")).entryList(QDir::Files).join(' ').toStdString();
    // The saved key must hold the applied profile 8, not 17, the MP3 profile that was only pointed
    // at.
    EXPECT_TRUE(saved.readAll().contains("selcetsubindex=8")) << "the pointed-at profile was saved";

    // A new window set uses the same program path and state folder, so it starts from what was
    // just saved. Its prompts are replaced before it is shown.
    windows = std::make_unique<AppWindows>(app.filePath("tarnwick"), home.filePath("state"));
    main().setPrompts(std::make_unique<FakePrompts>());
    main().show();
    ASSERT_TRUE(test::waitUntil([&] { return main().selection().appliedProfile > 0; }));
    openPicker();
    pointAt("img_audio1", "btim_21");
    // Clicking applies MP3 (profile 17) and switches to category 2. The badge picture is named
    // after the category number, hence `main/2.bmp`.
    QTest::mouseClick(image("btim_21"), Qt::LeftButton);
    EXPECT_EQ(main().selection().appliedProfile, 17);
    EXPECT_EQ(main().state().chosenProfile(), 17);
    EXPECT_EQ(main().state().chosenCategory(), 2);
    EXPECT_TRUE(badgePicture().endsWith(QLatin1String("images/main/2.bmp"))) << badgePicture().toStdString();
}

// 3GPP carries AMR audio of about 12 kbit/s: the video keeps the rest of the
// total whichever audio quality is chosen.
TEST_F(ProfileChoiceWindow, ThreeGppVideoKeepsAllButWhatItsAudioTakes)
{
    importFiles({test::fixture("long.mp4")});
    ASSERT_EQ(main().selection().appliedProfile, 8);
    for (const int quality : {0, 2, 4}) {
        SCOPED_TRACE(quality);
        inSettings([quality](SettingsDialog &dialog) {
            QComboBox *audio = dialog.audioQuality();
            audio->setFocus();
            // Home selects the first entry, then `quality` presses of Down land on that index. For
            // example, with quality 2 the box ends at index 2.
            QTest::keyClick(audio, Qt::Key_Home);
            for (int i = 0; i < quality; ++i)
                QTest::keyClick(audio, Qt::Key_Down);
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        });
        ASSERT_EQ(main().lists().audioQuality.selected, quality);
        // The video rate is the profile's total minus the rounded AMR rate, in bit/s. With a total
        // of 100 and 12 for AMR, the option reads ` -r 25 -b 88000`. The cast to qint64 comes
        // before the multiplication by 1000.
        const int amr = qRound(kAmrBitRates[quality]);
        EXPECT_EQ(fileRecord().vrateopt,
                  QStringLiteral(" -r 25 -b %1").arg(qint64(main().selection().profileBitRate() - amr) * 1000));
    }
}

TEST_F(ProfileChoiceWindow, DiscFormatsOfferPalAndNtscAfterAnAudioProfile)
{
    importFiles({test::fixture("long.mp4")});
    // Each disc profile is reached from the MP3 profile 17 found by searching "layer-3", so every
    // pass starts from an audio profile.
    for (const char *disc : {"DVD", "SVCD", "VCD"}) {
        SCOPED_TRACE(disc);
        chooseBySearch("layer-3");
        ASSERT_EQ(main().selection().appliedProfile, 17);
        chooseBySearch(disc);
        ASSERT_TRUE(isDiscTargetProfile(main().selection().appliedProfile));
        inSettings([](SettingsDialog &dialog) {
            QComboBox *size = dialog.frameSize();
            EXPECT_TRUE(size->isEnabled());
            // NTSC sits at index 1, so a single Down picks it only if the box starts at index 0.
            EXPECT_EQ(size->findText(QStringLiteral("NTSC")), 1);
            size->setFocus();
            QTest::keyClick(size, Qt::Key_Down);
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        });
        EXPECT_TRUE(fileRecord().formatopt.startsWith(QLatin1String(" -target ntsc-")))
            << fileRecord().formatopt.toStdString();
    }
}

// Each edition keeps its own list and its own profile: the shared list of
// the full program is neither taken nor overwritten.
TEST_F(ProfileChoiceWindow, AnEditionKeepsItsOwnListAndStartsFromItsOwnProfile)
{
    importFiles({test::fixture("long.mp4")});
    chooseBySearch("iphone");
    const int chosen = main().selection().appliedProfile;
    ASSERT_GE(chosen, 34);
    // This polls until the file exists and contains the clip's name, because the list is written
    // to disk some time after the import.
    const auto listed = [&](const char *file, const char *clip) {
        return test::waitUntil([&] {
            QFile kept(home.filePath(QStringLiteral("XDG_DATA_HOME/tarnwick/") + QLatin1String(file)));
            return kept.open(QIODevice::ReadOnly) && kept.readAll().contains(clip);
        });
    };
    ASSERT_TRUE(listed("queue.json", "long.mp4"));

    // The edition is chosen by the program file's name. The home folder stays the same, so each
    // edition shows what it kept there.
    const auto start = [&](const char *program) {
        windows.reset();
        windows = std::make_unique<AppWindows>(app.filePath(QLatin1String(program)), home.filePath("state"));
        main().setPrompts(std::make_unique<FakePrompts>());
        main().show();
    };
    // The wmv edition starts with an empty list and its own profile 7, even though the full
    // program's list already holds a clip.
    start("tarnwick-wmv");
    EXPECT_EQ(main().jobs().count(), 0);
    EXPECT_EQ(main().selection().appliedProfile, 7);
    EXPECT_EQ(main().state().chosenProfile(), 7);
    importFiles({test::fixture("clip.avi")});
    // This edition's list goes to its own file, named with the edition, and leaves `queue.json`
    // alone.
    ASSERT_TRUE(listed("queue tarnwick-wmv.json", "clip.avi"));

    // Back in the full program, its one job and its chosen profile are unchanged.
    start("tarnwick");
    ASSERT_EQ(main().jobs().count(), 1);
    EXPECT_EQ(main().jobs().origInfos()[0].filename, test::fixture("long.mp4"));
    EXPECT_EQ(main().selection().appliedProfile, chosen);
}
