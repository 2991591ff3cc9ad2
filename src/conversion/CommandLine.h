// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "EncoderRecord.h"
#include "jobs/JobList.h"
#include "jobs/JobRecords.h"

#include <QSet>
#include <QStringList>

namespace tw {

// The profile and settings choices that shape an encoder run.
struct EncoderChoices {
    int profile = -1;
    QString extension;  // ".mp4"
    QStringList videoRates;  // the profile's five rates in kbit/s; entry 0 "*" without video
    int profileBitRate = 0;  // total kbit/s of the job under these choices
    QString formatOptions;  // the profile's option fragment
    QString sizeText;  // "640x480", "720x480(NTSC)", "PAL"
    bool sizeEnabled = true;
    int videoQuality = 2;  // 0 highest .. 4 lowest
    int audioQuality = 2;
    int channel = 1;  // 0 mono, 1 stereo, 2 six channels
};

enum class EncoderMode { File, Disc };

bool isDiscTargetProfile(int profile);  // the VCD, SVCD and DVD profiles
bool isAmrExtension(const QString &extension);
// Whether DVD rows may take every audio stream and the subtitle as a stream
// (a Matroska profile).
bool offersDiscTracks(const EncoderChoices &choices);

// Fills the option pieces of a record from the choices. sourceChannels is the
// source's channel text ("5.1", "stereo"); the spans give the range to convert,
// and a file job whose span reaches the source's length (rec.srcseconds, set
// before; 0 when unknown) runs to the source's end, as does one of no length.
void fillOptionPieces(EncoderRecord &rec, const EncoderChoices &choices, EncoderMode mode,
                      const QString &sourceChannels, const JobSpan &span, const DiscJob &convert);

// The record of a still picture taken at the given position of a file.
EncoderRecord snapshotRecord(const QString &source, const QString &output, const EncoderChoices &choices,
                             const QString &positionText);

// "vts://NN*begin*end*audio*sub*/root" for a DVD job.
QString discInputText(const DiscJob &convert, const JobSpan &span);

// The command line as text (paths with a blank in double quotes), as it is
// logged; and the same as the argument vector that is started.
QString commandText(const EncoderRecord &rec, EncoderMode mode);
QStringList commandArguments(const EncoderRecord &rec, EncoderMode mode);

// The frame size that goes on the command line must read WxH with numbers.
bool isValidFrameSize(const QString &sizeText);

// Picks the output file: the title (blanks around it dropped) with the
// profile's extension in the output folder, or title_1, title_2 ... while a
// file of that name exists or the name is already taken by an earlier job of
// the batch (reserved).
QString chooseOutputName(const QString &outputDir, const QString &title, const QString &extension,
                         const QSet<QString> &reserved = {});
// The name chooseOutputName gives when nothing is in the way.
QString firstOutputName(const QString &outputDir, const QString &title, const QString &extension);

// The name a disc row's output is given: a title's own ("Title_01"), a
// chapter's with its title's before it ("Title_01_Chapter_02").
QString discOutputTitle(const JobList &jobs, int row);

}  // namespace tw
