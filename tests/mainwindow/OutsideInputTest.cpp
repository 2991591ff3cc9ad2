// The main window given outside input that is damaged or odd: a DVD whose
// IFO files crash the DVD library, a relative output folder typed by the
// user, settings that cannot be saved.
#include "MainWindowFixture.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace tw;
using test::MainWindowFixture;

namespace {

class OutsideInput : public MainWindowFixture { };

bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString target = to + path.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(path, target))
            return false;
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

// Overwrites bytes of a file at an offset.
bool patch(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) && file.write(bytes) == bytes.size();
}

quint32 bigEndian32(const QString &path, qint64 offset)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return 0;
    const QByteArray b = file.read(4);
    return b.size() == 4
        ? quint32(quint8(b[0])) << 24 | quint32(quint8(b[1])) << 16 | quint32(quint8(b[2])) << 8 | quint8(b[3])
        : 0;
}

}  // namespace

// libdvdread frees memory twice when a title set's IFO and its backup both
// lose their "DVDVIDEO-VTS" mark, and reads past its table of program chains
// (in ifoRead_PGCIT) when the table claims more chains than it holds: either
// can end the process that reads.
TEST_F(OutsideInput, ADamagedTitleSetIsLeftOutAndNamedWhileTheOthersAreListed)
{
    struct Damage {
        const char *name;
        int damagedSet;
        std::function<bool(const QString &file)> apply;
    };
    const Damage damages[] = {
        {"the title set's mark", 2, [](const QString &file) { return patch(file, 0, "XXXXXXXXXXXX"); }},
        {"the number of program chains", 1,
         [](const QString &file) {
             // VTS_PGCIT starts at the sector named at 0xCC with its count of chains.
             const qint64 table = qint64(bigEndian32(file, 0xCC)) * 2048;
             return table > 0 && patch(file, table, QByteArray::fromHex("0064"));
         }},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        QTemporaryDir copy;
        const QString disc = copy.filePath("disc");
        ASSERT_TRUE(copyFolder(test::fixturesFolder() + "/dvd/disc", disc));
        const QString damagedIfo =
            disc + QStringLiteral("/VIDEO_TS/VTS_%1_0.IFO").arg(damage.damagedSet, 2, 10, QLatin1Char('0'));
        for (const char *suffix : {"IFO", "BUP"})
            ASSERT_TRUE(damage.apply(damagedIfo.chopped(3) + suffix));
        prompts->warnings.clear();

        main().AddDisc(disc);
        waitForDiscRead();

        ASSERT_GT(main().jobs().count(), 0);
        clickRow(0);
        for (const DiscJob &job : main().jobs().ConvertInfos())
            EXPECT_NE(job.ifopath, damagedIfo);
        ASSERT_EQ(prompts->warnings.size(), 1) << prompts->warnings.join('|').toStdString();
        EXPECT_TRUE(prompts->warnings.front().contains(damagedIfo)) << prompts->warnings.front().toStdString();

        // The chapter view reads the title sets again, with the same outcome.
        main().bt_chapteClick();
        EXPECT_GT(main().jobs().count(), 0);
        for (const DiscJob &job : main().jobs().ConvertInfos())
            EXPECT_NE(job.ifopath, damagedIfo);
        main().bt_chapteClick();
    }
}

TEST_F(OutsideInput, ARelativeOutputFolderTypedInTheBoxIsUsedFromTheHomeFolder)
{
    const QByteArray savedHome = qgetenv("HOME");
    QTemporaryDir fakeHome;
    qputenv("HOME", QFile::encodeName(fakeHome.path()));

    QLineEdit *edit = main().ed_output();
    edit->selectAll();
    QTest::keyClicks(edit, "Films");
    ASSERT_EQ(edit->text(), QStringLiteral("Films"));
    // What the runner checks, creates and hands the encoders.
    EXPECT_EQ(main().outputFolderText(), fakeHome.filePath("Films"));
    qputenv("HOME", savedHome);
}

TEST_F(OutsideInput, SettingsThatCannotBeSavedAreReportedOnceAtClose)
{
    // A file where the settings folder should be stops even root from writing.
    const QString folder = AppFolders::settingsFolder();
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompts->warnings.clear();

    main().close();

    ASSERT_EQ(prompts->warnings.size(), 1) << prompts->warnings.join('|').toStdString();
    EXPECT_TRUE(prompts->warnings.front().contains(QStringLiteral("settings cannot be saved")));
    QFile::remove(folder);
}
