// SPDX-License-Identifier: GPL-2.0-or-later
#include "JobListStore.h"

#include "JobList.h"
#include "platform/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace tw {

namespace {

// A file whose "format" value is not this number, or is missing, is put aside by load rather than
// read.
constexpr int kFormat = 1;

// These are the JSON keys of the source object. Their order must match the pointer table in
// sourceField, since the same index names the same field in both when saving and loading.
const QStringList kSourceFields = {
    QStringLiteral("filename"),    QStringLiteral("resolution"),  QStringLiteral("duration"),
    QStringLiteral("reserved"),    QStringLiteral("videobit"),    QStringLiteral("audiobit"),
    QStringLiteral("videoformat"), QStringLiteral("audioformat"), QStringLiteral("sample"),
    QStringLiteral("channels"),    QStringLiteral("frame")};

// The returned pointer points into info, so saving and loading share one field order. i must be 0
// to 10.
QString *sourceField(SourceInfo &info, int i)
{
    QString *fields[] = {&info.filename, &info.resolution, &info.duration,    &info.reserved,
                         &info.videobit, &info.audiobit,   &info.videoformat, &info.audioformat,
                         &info.sample,   &info.channels,   &info.frame};
    return fields[i];
}

QJsonObject rowObject(const JobList &jobs, int i)
{
    const JobList::Row &row = jobs.row(i);
    QJsonObject source;
    // A copy, because sourceField needs a non-const SourceInfo.
    SourceInfo info = jobs.origInfos().at(i);
    for (int f = 0; f < kSourceFields.size(); ++f)
        source.insert(kSourceFields[f], *sourceField(info, f));
    const JobSpan &span = jobs.jobSpans().at(i);
    const DiscJob &disc = jobs.convertInfos().at(i);
    // The span is a seven-value array (beginlba, endlba, begintime, endtime, istitle, beginms,
    // endms) that load reads by position. seconds is written as a double because a JSON number
    // holds no 64-bit integer. DiscJob's chain and cell are not written, so loaded rows keep -1.
    return QJsonObject{
        {QStringLiteral("title"), row.title},
        {QStringLiteral("originalTime"), row.originalTime},
        {QStringLiteral("conversionTime"), row.conversionTime},
        {QStringLiteral("outputSize"), row.outputSize},
        {QStringLiteral("status"), row.status},
        {QStringLiteral("checked"), row.checked},
        {QStringLiteral("source"), source},
        {QStringLiteral("span"),
         QJsonArray{span.beginlba, span.endlba, span.begintime, span.endtime, int(span.istitle), int(span.beginms),
                    int(span.endms)}},
        {QStringLiteral("disc"),
         QJsonObject{{QStringLiteral("audioid"), disc.audioid},
                     {QStringLiteral("subid"), disc.subid},
                     {QStringLiteral("allaudio"), disc.allaudio},
                     {QStringLiteral("subtrack"), disc.subtrack},
                     {QStringLiteral("beginlba"), disc.beginlba},
                     {QStringLiteral("endlba"), disc.endlba},
                     {QStringLiteral("ifopath"), disc.ifopath},
                     {QStringLiteral("seconds"), double(disc.seconds)},
                     {QStringLiteral("begintime"), disc.begintime},
                     {QStringLiteral("endtime"), disc.endtime}}},
        {QStringLiteral("audio"), jobs.audioChoice[i]},
        {QStringLiteral("subtitle"), jobs.subtitleChoice[i]},
    };
}

// A status that says a run or a preview was going on when the list was saved.
QString settledStatus(const QString &status, const QString &waitingStatus)
{
    // This matches progress text of one to three digits, a point, two digits and a percent sign,
    // such as "42.50%" or "100.00%". Such a row was mid-run and becomes waitingStatus. The preview
    // states become "Stop", and any other status stays as it is.
    static const QRegularExpression percent(QStringLiteral("^\\d{1,3}\\.\\d{2}%$"));
    if (percent.match(status).hasMatch())
        return waitingStatus;
    if (status == QLatin1String("Play") || status == QLatin1String("play") || status == QLatin1String("Pause"))
        return QStringLiteral("Stop");
    return status;
}

std::int16_t millisecondsAt(const QJsonArray &array, int i)
{
    // A value outside 0 to 999 is clamped, so 1500 gives 999 and -3 gives 0. An index past the end
    // of the array reads as undefined, hence 0, which is how five-value spans get zero
    // milliseconds.
    return static_cast<std::int16_t>(std::clamp(array.at(i).toInt(), 0, 999));
}

std::int32_t intAt(const QJsonArray &array, int i)
{
    // A missing or non-numeric value reads as 0.
    return static_cast<std::int32_t>(array.at(i).toInt());
}

}  // namespace

// The lock file lies beside the list, with ".lock" added to its name. It is only created here;
// locked() takes it.
JobListStore::JobListStore(QString path)
    : m_path(std::move(path)),
      m_lock(std::make_unique<FileLock>(m_path + QLatin1String(".lock")))
{
}

bool JobListStore::locked(QString *error) const
{
    // The folder is made first so that the lock file, and later the list, can be created in it.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (m_lock->tryLock())
        return true;
    // The message names the lock file, not the list.
    if (error)
        *error = QStringLiteral("%1 is in use by another copy of the program.").arg(m_lock->path());
    return false;
}

bool JobListStore::save(const JobList &jobs, const QueueContext &context, QString *error) const
{
    // The whole document is built before the lock is tried, but nothing is written when the lock
    // cannot be had. SafeSave::replace writes the compact JSON readable by its owner only.
    QJsonArray rows;
    for (int i = 0; i < jobs.count(); ++i)
        rows.append(rowObject(jobs, i));
    const QJsonObject root{
        {QStringLiteral("format"), kFormat},
        {QStringLiteral("fileMode"), context.fileMode},
        {QStringLiteral("ifoPaths"), QJsonArray::fromStringList(context.ifoPaths)},
        {QStringLiteral("titlesOnly"), context.titlesOnly},
        {QStringLiteral("profile"), context.profile},
        {QStringLiteral("outputFolder"), context.outputFolder},
        {QStringLiteral("rows"), rows},
    };

    if (!locked(error))
        return false;
    return SafeSave::replace(m_path, QJsonDocument(root).toJson(QJsonDocument::Compact), error,
                             SafeSave::Access::OwnerOnly);
}

std::optional<QueueContext> JobListStore::load(JobList &jobs, const QString &waitingStatus, QString *setAside) const
{
    // Only an empty list is filled. Otherwise nothing is read and nullopt is returned.
    if (jobs.count() > 0)
        return std::nullopt;
    // A file that is not a list this program wrote (cut short, garbage, or far
    // larger than a few hundred rows of short texts) is kept for the user to
    // look at, and the next save starts afresh beside it.
    const auto putAside = [&] {
        const QString aside = SafeSave::setAside(m_path);
        if (setAside)
            *setAside = aside.isEmpty() ? m_path : aside;
        return std::nullopt;
    };
    // The size is checked before anything is read, so an oversized file is never parsed.
    if (SafeSave::tooLarge(m_path))
        return putAside();
    QFile file(m_path);
    // A file that cannot be opened, such as a missing one, is left where it is, and *setAside is
    // not set.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parsed);
    file.close();
    // A failed parse, or a root that is not an object, gives an empty object. Its format reads as
    // 0, so the file is put aside.
    const QJsonObject root = document.object();
    if (parsed.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toInt() != kFormat)
        return putAside();

    QueueContext context;
    // Missing values fall back to the QueueContext defaults: file mode, titles only, profile -1.
    context.fileMode = root.value(QStringLiteral("fileMode")).toBool(true);
    for (const QJsonValue &path : root.value(QStringLiteral("ifoPaths")).toArray())
        context.ifoPaths.append(path.toString());
    context.titlesOnly = root.value(QStringLiteral("titlesOnly")).toBool(true);
    context.profile = root.value(QStringLiteral("profile")).toInt(-1);
    context.outputFolder = root.value(QStringLiteral("outputFolder")).toString();

    // An entry that is not an object reads as an empty one: a ticked row of empty texts with
    // default records.
    for (const QJsonValue &value : root.value(QStringLiteral("rows")).toArray()) {
        const QJsonObject object = value.toObject();
        JobList::Row row;
        row.title = object.value(QStringLiteral("title")).toString();
        row.originalTime = object.value(QStringLiteral("originalTime")).toString();
        row.conversionTime = object.value(QStringLiteral("conversionTime")).toString();
        row.outputSize = object.value(QStringLiteral("outputSize")).toString();
        row.status = settledStatus(object.value(QStringLiteral("status")).toString(), waitingStatus);
        row.checked = object.value(QStringLiteral("checked")).toBool(true);

        SourceInfo info;
        const QJsonObject source = object.value(QStringLiteral("source")).toObject();
        for (int f = 0; f < kSourceFields.size(); ++f)
            *sourceField(info, f) = source.value(kSourceFields[f]).toString();

        JobSpan span;
        const QJsonArray spanValues = object.value(QStringLiteral("span")).toArray();
        // Lists saved before marks were kept to the frame have no
        // milliseconds.
        if (spanValues.size() == 5 || spanValues.size() == 7)
            span = {intAt(spanValues, 0),
                    intAt(spanValues, 1),
                    intAt(spanValues, 2),
                    intAt(spanValues, 3),
                    static_cast<std::uint8_t>(spanValues.at(4).toInt() != 0),
                    millisecondsAt(spanValues, 5),
                    millisecondsAt(spanValues, 6)};

        DiscJob disc;
        const QJsonObject discValues = object.value(QStringLiteral("disc")).toObject();
        // A missing id keeps DiscJob's default "0", meaning no stream.
        disc.audioid = discValues.value(QStringLiteral("audioid")).toString(disc.audioid);
        disc.subid = discValues.value(QStringLiteral("subid")).toString(disc.subid);
        disc.allaudio = discValues.value(QStringLiteral("allaudio")).toBool();
        disc.subtrack = discValues.value(QStringLiteral("subtrack")).toBool();
        disc.beginlba = discValues.value(QStringLiteral("beginlba")).toInt();
        disc.endlba = discValues.value(QStringLiteral("endlba")).toInt();
        disc.ifopath = discValues.value(QStringLiteral("ifopath")).toString();
        // seconds was saved as a double, so it is truncated back to an integer.
        disc.seconds = static_cast<std::int64_t>(discValues.value(QStringLiteral("seconds")).toDouble());
        disc.begintime = discValues.value(QStringLiteral("begintime")).toInt();
        disc.endtime = discValues.value(QStringLiteral("endtime")).toInt();

        // Loading stops at kMaxJobs rows and later rows of the file are dropped, but the context
        // is still returned.
        if (!jobs.append(row, info, span, disc))
            break;
        const int i = jobs.count() - 1;
        // append always ticks the row, so the saved tick is put back afterwards.
        jobs.setChecked(i, row.checked);
        // The choices go into the slot of the row just appended.
        jobs.audioChoice[i] = object.value(QStringLiteral("audio")).toInt();
        jobs.subtitleChoice[i] = object.value(QStringLiteral("subtitle")).toInt();
    }
    return context;
}

void JobListStore::remove() const
{
    // The file is deleted only while this store holds the lock; otherwise it stays.
    if (locked(nullptr))
        QFile::remove(m_path);
}

}  // namespace tw
