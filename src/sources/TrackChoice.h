// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "TitleReader.h"
#include "dvd/StreamDescription.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tw {

// The audio and subtitle choice of DVD rows (the lists cb_audio and
// cb_subtitle) and the list-click handling, without the widgets: the window
// shows what these return and forwards the user's choices.
class TrackChoice {
public:
    TrackChoice(JobList &jobs, SharedState &state, TitleReader &reader);

    // Slot j < 100: audio item j; slot 100 + k: subtitle item k (k >= 1).
    std::array<QString, 202> trackTexts;
    QString noSubtitleText = QStringLiteral("No Subtitle");
    QString allAudioText = QStringLiteral("All audio tracks");
    // A subtitle stream's item when it goes in as a stream: %1 its label.
    QString subtitleTrackText = QStringLiteral("%1(as a track)");

    // Whether the applied profile keeps every audio stream and a subtitle
    // stream (a Matroska profile): the lists then offer them. A row that
    // took them under such a profile keeps them, and its lists show them,
    // whatever the profile; the disc encoder refuses what its container
    // cannot hold.
    bool tracksOffered = false;

    struct Lists {
        // The row's audio streams, then allAudioText where offered.
        QStringList audioItems;
        int audioIndex = 0;
        // "No Subtitle", each subtitle stream burned in, then where offered
        // each as a stream (subtitleTrackText).
        QStringList subtitleItems;
        int subtitleIndex = 0;
    };
    // The two lists for a DVD row, with the streams of the row's own title
    // set and the items of the streams it converts; empty when the row
    // belongs to no IFO file read (the lists stay as they are).
    std::optional<Lists> showRowTracks(int row);

    // Flips the title and chapter view. Every title and chapter keeps the
    // streams chosen for it, whatever position it takes in the other view;
    // a chapter not chosen by itself takes its title's. Returns the row to
    // select, -1 when the list is empty.
    int toggleTitleView();

    // A choice in a list while `row` is selected, an item of the list that
    // showRowTracks gives for it; ignored in file mode. Choosing all audio
    // tracks keeps the stream chosen before as the first.
    void chooseAudio(int row, int item);
    void chooseSubtitle(int row, int item);

    // The list-click handling. `handled` false: previewing or converting,
    // nothing changes. Otherwise previewRow is the selected row (-1: none,
    // then only the command availability is refreshed) with the texts for
    // alltime, begin_time and End_time, and, for a DVD row, the two lists.
    struct Click {
        bool handled = false;
        int previewRow = -1;
        QString alltime;
        QString beginTime;
        QString endTime;
        std::optional<Lists> tracks;
    };
    Click rowClicked(int selectedRow);

private:
    // Whether the row's lists offer all audio tracks and subtitle streams.
    bool offersAllAudio(int row) const;
    bool offersSubtitleTracks(int row) const;
    // audioChoice and subtitleChoice of a row from the streams it converts.
    void syncChoiceItems(int row);
    // Keeps every row's choice with its title set, by title and chapter.
    void rememberChoices();

    JobList &m_jobs;
    SharedState &m_state;
    TitleReader &m_reader;
};

}  // namespace tw
