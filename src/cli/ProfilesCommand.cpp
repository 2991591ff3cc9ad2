#include "CommandParser.h"
#include "Commands.h"
#include "TerminalText.h"

#include "profiles/ProfileCatalog.h"

namespace tw::cli {

int profilesCommand(const QStringList &arguments)
{
    CommandParser command(QStringLiteral("profiles"),
                          QStringLiteral("Usage: tarnwick-cli profiles [--search TEXT]\n"
                                         "\n"
                                         "Lists the output profiles, one a line: INDEX<TAB>EXTENSION<TAB>NAME.\n"
                                         "The index is what 'tarnwick-cli convert --profile' takes.\n"
                                         "\n"
                                         "  --search TEXT   only the profiles whose name holds TEXT (any letter case)\n"
                                         "  -h, --help      this text\n"));
    command.parser().addOption({QStringLiteral("search"), QString(), QStringLiteral("TEXT")});
    if (const auto done = command.parse(arguments))
        return *done;
    if (!command.parser().positionalArguments().isEmpty())
        return command.usage(QStringLiteral("unexpected argument: ") + command.parser().positionalArguments().first());
    const QString search = command.parser().value(QStringLiteral("search"));

    QString out;
    for (int index = 1; index <= kLastProfile; ++index) {
        const auto name = profileDisplayName(index);
        if (!name || !name->contains(search, Qt::CaseInsensitive))
            continue;
        out += QString::number(index) + u'\t' + ProfileExtension(*name) + u'\t' + *name + u'\n';
    }
    writeOut(out);
    return kSuccess;
}

}  // namespace tw::cli
