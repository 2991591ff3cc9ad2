// SPDX-License-Identifier: GPL-2.0-or-later
#include "SettingsLists.h"

namespace tw {

void ChoiceList::select(int index)
{
    // Example with the five quality captions: select(4) picks "Lower Quality". select(5) or
    // select(-1) leaves nothing selected and keeps editText as it was.
    selected = index >= 0 && index < entries.size() ? index : -1;
    if (selected >= 0)
        editText = entries.at(selected);
}

void ChoiceList::clear()
{
    entries.clear();
    selected = -1;
    editText.clear();
}

SettingsLists::SettingsLists(QObject *parent) : QObject(parent)
{
    videoQuality.entries = qualityCaptions();
    audioQuality.entries = qualityCaptions();
    channel.entries = {QStringLiteral("Mono"), QStringLiteral("Stereo")};
    // Channel starts on Stereo, the second entry. Both quality lists start with nothing selected.
    channel.select(1);
}

QStringList SettingsLists::qualityCaptions()
{
    return {QStringLiteral("Higher Quality"), QStringLiteral("High Quality"), QStringLiteral("Normal"),
            QStringLiteral("Low Quality"), QStringLiteral("Lower Quality")};
}

}  // namespace tw
