// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProfileSelection.h"

#include "ProfileCatalog.h"
#include "ProfileSearch.h"
#include "ProfileTokens.h"
#include "ProfilesPop.h"
#include "jobs/SharedState.h"
#include "platform/IniFile.h"
#include "platform/LanguageText.h"

namespace tw {

namespace {

// Keys within a profile's numbered section of the stored choices.
const QString kSize = QStringLiteral("size");
const QString kVideo = QStringLiteral("video bitrate");
const QString kAudio = QStringLiteral("audio bitrate");
const QString kChannel = QStringLiteral("Channel");

// The frame-size entry a profile starts with before the user chose one.
int defaultSizeEntry(int k)
{
    switch (k) {
    case 7:
    case 14:
    case 69:
    case 77:
    case 83:
    case 84:
    case 85:
    case 89: return 1;
    case 4:
    case 8:
    case 9:
    case 55:
    case 68:
    case 110:
    case 111: return 2;
    case 2:
    case 3:
    case 5:
    case 6:
    case 10:
    case 11:
    case 12:
    case 13:
    case 99:
    case 100: return 4;
    default: break;
    }
    // After the listed cases, the Xbox 61..66, HD 91..97, MP4 118..123 and quality-step current
    // formats start at entry 2, the AVI and MKV sub-menus at entry 4, and every other profile at
    // entry 0.
    if ((k >= 61 && k <= 66) || (k >= 91 && k <= 97) || (k >= 118 && k <= 123) || hasQualitySteps(k))
        return 2;
    if ((k >= 102 && k <= 108) || (k >= 125 && k <= 131))
        return 4;
    return 0;
}

}  // namespace

ProfileSelection::ProfileSelection(SharedState &state, SettingsLists &lists, QObject *parent)
    : QObject(parent),
      m_state(state),
      m_lists(lists)
{
}

QString ProfileSelection::uiText(const char *section, const QString &key) const
{
    // Qualified with tw:: so that the free function is called and not this member, passing the
    // language file from the shared state.
    return tw::uiText(m_state.langIni(), QLatin1String(section), key);
}

QString ProfileSelection::extension() const
{
    return profileExtension(profileName);
}

bool ProfileSelection::applyProfile(int k)
{
    // An unnamed index keeps the previous name, so the extension and the channel choices follow
    // the earlier profile.
    if (const auto name = profileDisplayName(k))
        profileName = *name;
    // Only what is shown is translated: the extension comes from the name.
    emit profileShown(uiText("Profiles", profileName), m_state.chosenCategory());

    // Saves the previous profile's choices before the lists are refilled for k, while
    // appliedProfile still holds the old index.
    if (settingsLoaded)
        saveProfileChoices(appliedProfile);

    const QString popPath = m_popPath.isEmpty() ? profilesPopPath(m_state.appFolder()) : m_popPath;
    const auto lines = readProfileLines(popPath, k);
    // On this early return the name has already changed and the old choices are saved, but the
    // lists still hold the previous profile.
    if (!lines) {
        emit profilesUnreadable(popPath);
        return false;
    }

    // A line past the end of the file reads as an empty line.
    fillFrameSizes(lines->frameSizes.value_or(QString()), k);

    const QString rateLine = lines->videoRates.value_or(QString());
    const QString noVideo = uiText("Add", QStringLiteral("No Video"));
    ChoiceList &video = m_lists.videoQuality;
    // The "No Video" entry that an audio profile adds goes with it, and
    // the frame size is offered again, also to the disc formats, whose
    // PAL and NTSC are the frame size.
    const auto leaveAudio = [&] {
        m_lists.frameSize.enabled = true;
        // Removes the entries past the five qualities, and clears the selection when it pointed at
        // one of them.
        while (video.entries.size() > 5) {
            if (video.selected >= 5)
                video.selected = -1;
            video.entries.removeLast();
        }
    };
    if (isDiscFormat(k)) {
        leaveAudio();
        video.enabled = false;
        m_lists.audioQuality.enabled = false;
        m_lists.channel.enabled = false;
    } else {
        video.enabled = true;
        m_lists.audioQuality.enabled = true;
        m_lists.channel.enabled = true;
        // Marks an audio profile: the rate line is "*" and there is a single frame-size entry, for
        // example the "No Video" placeholder that fillFrameSizes adds for an empty line.
        if (rateLine == QLatin1String("*") && m_lists.frameSize.entries.size() == 1) {
            videoRates[0] = QStringLiteral("*");
            // One "No Video" entry however many audio profiles are applied
            // in a row: the entry is an addition to the five qualities.
            if (video.entries.size() <= 5)
                video.add(noVideo);
            // Selects the last entry, which is the "No Video" one.
            video.select(int(video.entries.size()) - 1);
            m_lists.frameSize.enabled = false;
            video.enabled = false;
        } else {
            leaveAudio();
            setVideoRates(videoRates, rateLine);
        }
    }
    formatopt = lines->formatOpt.value_or(QString());

    // Must run after the name is set, because the channel choices depend on the extension.
    fillChannels();
    restoreProfileChoices(k);
    // Set last, so the next applyProfile saves the current choices under k.
    appliedProfile = k;
    m_lists.notifyChanged();
    announceBitRate();
    emit profileApplied(k);
    return true;
}

bool ProfileSelection::choose(int k)
{
    // Records the choice first; the category changes only for a profile that has one
    // (categoryOfProfile above 0).
    m_state.setChosenProfile(k);
    if (const int category = categoryOfProfile(k); category > 0)
        m_state.setChosenCategory(category);
    return applyProfile(k);
}

void ProfileSelection::fillFrameSizes(const QString &line, int k)
{
    ChoiceList &size = m_lists.frameSize;
    size.clear();
    for (const QString &token : profileLineTokens(line))
        size.add(token);
    // For a disc format, PAL and NTSC replace the tokens read from the line.
    if (isDiscFormat(k)) {
        size.clear();
        size.add(QStringLiteral("PAL"));
        size.add(QStringLiteral("NTSC"));
    }
    if (size.entries.isEmpty()) {
        size.add(uiText("Add", QStringLiteral("No Video")));
        size.select(0);
    }
}

void ProfileSelection::fillChannels()
{
    ChoiceList &channel = m_lists.channel;
    channel.clear();
    const QString ext = extension();
    // The .avi and .mkv profiles also offer 6 channels, with translated texts; every other profile
    // gets untranslated Mono and Stereo.
    if (ext == QLatin1String(".avi") || ext == QLatin1String(".mkv")) {
        channel.add(uiText("channel", QStringLiteral(" Mono")));
        channel.add(uiText("channel", QStringLiteral("Stereo")));
        channel.add(uiText("channel", QStringLiteral("6 Channel")));
    } else {
        channel.add(QStringLiteral("Mono"));
        channel.add(QStringLiteral("Stereo"));
    }
}

void ProfileSelection::restoreProfileChoices(int k)
{
    // With no choices store, or for an unnamed index, nothing is read and only the fallback below
    // applies.
    if (profileDisplayName(k) && m_choices) {
        const QString section = QString::number(k);
        if (!isAudioOnly(k)) {
            // For an audio-only profile, the size and video selections stay as applyProfile set
            // them.
            m_lists.frameSize.select(m_choices->readInt(section, kSize, defaultSizeEntry(k)));
            m_lists.videoQuality.select(m_choices->readInt(section, kVideo, 2));
        }
        m_lists.audioQuality.select(m_choices->readInt(section, kAudio, 2));
        m_lists.channel.select(m_choices->readInt(section, kChannel, 1));
    }
    // Any list still without a selection gets entry 1.
    for (ChoiceList *list : {&m_lists.frameSize, &m_lists.videoQuality, &m_lists.audioQuality, &m_lists.channel}) {
        if (!list->hasSelection())
            list->select(1);
    }
}

void ProfileSelection::saveProfileChoices(int k)
{
    if (!m_choices || !profileDisplayName(k))
        return;
    for (const ChoiceList *list :
         {&m_lists.frameSize, &m_lists.videoQuality, &m_lists.audioQuality, &m_lists.channel}) {
        // Saving is all or nothing: if any list lacks a selection, no key is written.
        if (!list->hasSelection())
            return;
    }
    const QString section = QString::number(k);
    if (!isAudioOnly(k)) {
        m_choices->writeInt(section, kSize, m_lists.frameSize.selected);
        m_choices->writeInt(section, kVideo, m_lists.videoQuality.selected);
    }
    m_choices->writeInt(section, kAudio, m_lists.audioQuality.selected);
    m_choices->writeInt(section, kChannel, m_lists.channel.selected);
}

QString ProfileSelection::formatOptions(int videoQuality) const
{
    // Only 135..139 carry CRF values. Any other profile, an out-of-range quality or a non-numeric
    // entry returns formatopt unchanged. Example: an entry of "23" gives formatopt + " -crf 23 ".
    if (!hasQualitySteps(appliedProfile) || videoQuality < 0 || videoQuality >= int(videoRates.size()))
        return formatopt;
    bool ok = false;
    const int crf = videoRates[videoQuality].toInt(&ok);
    if (!ok)
        return formatopt;
    return formatopt + QStringLiteral(" -crf %1 ").arg(crf);
}

int ProfileSelection::profileBitRate() const
{
    BitRateInputs in;
    // Takes the chosen profile from the shared state, which choose sets before it applies the
    // profile.
    in.profile = m_state.chosenProfile();
    in.extension = extension();
    in.sizeText = m_lists.frameSize.text();
    in.videoQuality = m_lists.videoQuality.selected;
    in.audioQuality = m_lists.audioQuality.selected;
    in.rates = videoRates;
    // Qualified so that the free function computes the rate and this member does not call itself.
    return tw::profileBitRate(in);
}

}  // namespace tw
