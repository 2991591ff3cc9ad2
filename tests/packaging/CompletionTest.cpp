// SPDX-License-Identifier: GPL-2.0-or-later
// The bash completion of tarnwick-cli, run in bash against the staged program
// as bash runs it for a press of Tab.
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The words offered for the command line `words`, whose last word is the
// one being completed, in `folder`.
QStringList offered(const QStringList &words, const QString &folder = QDir::currentPath())
{
    QString line = QStringLiteral("COMP_WORDS=(");
    for (const QString &word : words)
        line += u'\'' + word + QLatin1String("' ");
    line += QStringLiteral(") COMP_CWORD=%1; _tarnwick_cli '%2'; printf '%s\\n' \"${COMPREPLY[@]}\"")
                .arg(words.size() - 1)
                .arg(tw::test::appFolder() + QLatin1String("/tarnwick-cli"));
    QProcess bash;
    bash.setWorkingDirectory(folder);
    bash.start(QStringLiteral("bash"), {"-c", QStringLiteral("source '" TW_COMPLETION "' && ") + line});
    bash.waitForFinished(60000);
    EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
    QStringList reply = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    reply.sort();
    return reply;
}

QStringList profileNumbers(const QString &prefix)
{
    QProcess cli;
    cli.start(tw::test::appFolder() + QLatin1String("/tarnwick-cli"), {"profiles"});
    cli.waitForFinished(30000);
    QStringList numbers;
    for (const QString &line : QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(prefix))
            numbers.append(line.section(u'\t', 0, 0));
    }
    numbers.sort();
    return numbers;
}

}  // namespace

TEST(Completion, CommandsOptionsAndProfileNumbers)
{
    const struct {
        QStringList words;
        QStringList expected;
    } cases[] = {
        {{"tarnwick-cli", "co"}, {"convert"}},
        {{"tarnwick-cli", "-"}, {"--help", "--version"}},
        {{"tarnwick-cli", "convert", "--pro"}, {"--profile"}},
        {{"tarnwick-cli", "profiles", "--s"}, {"--search"}},
        // An option's value that is no number or folder is left to the user.
        {{"tarnwick-cli", "convert", "--size", ""}, {}},
        {{"tarnwick-cli", "convert", "--profile", ""}, profileNumbers("")},
        {{"tarnwick-cli", "convert", "--profile", "1"}, profileNumbers("1")},
    };
    ASSERT_FALSE(profileNumbers("").isEmpty());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.words.join(u' ').toStdString());
        EXPECT_EQ(offered(c.words), c.expected);
    }
}

TEST(Completion, TheOutputFolderIsCompletedWithFoldersAndPathsWithFiles)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("movies");
    tw::test::writeFile(dir, "movie.mp4", "x");
    EXPECT_EQ(offered({"tarnwick-cli", "convert", "--output", "mov"}, dir.path()), QStringList{"movies"});
    EXPECT_EQ(offered({"tarnwick-cli", "convert", "--profile", "4", "mov"}, dir.path()),
              (QStringList{"movie.mp4", "movies"}));
}
