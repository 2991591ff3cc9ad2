// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

namespace tw {

// One list of the settings dialog: its entries, the selected entry (-1 none),
// whether it is enabled and, for the editable frame-size list, the typed text.
struct ChoiceList {
    QStringList entries;
    int selected = -1;
    bool enabled = true;
    QString editText;

    // What the box shows: the selected entry, else the typed text.
    QString text() const { return hasSelection() ? entries.at(selected) : editText; }
    bool hasSelection() const { return selected >= 0 && selected < entries.size(); }
    // An index the list does not hold leaves it without a selection.
    void select(int index);
    void clear();
    void add(const QString &entry) { entries.append(entry); }
};

// The four settings lists. They are the live state of the applied profile:
// what they hold and select is what the next encoder command line uses. The
// settings dialog's combo boxes mirror them and write the user's choices back.
class SettingsLists : public QObject {
    Q_OBJECT
public:
    explicit SettingsLists(QObject *parent = nullptr);

    static QStringList qualityCaptions();

    ChoiceList frameSize;
    ChoiceList videoQuality;
    ChoiceList audioQuality;
    ChoiceList channel;

    // Tells the mirrors to show the lists again after a change made here.
    void notifyChanged() { emit changed(); }

signals:
    void changed();
};

}  // namespace tw
