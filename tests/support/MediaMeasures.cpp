// SPDX-License-Identifier: GPL-2.0-or-later
#include "MediaMeasures.h"

#include <QProcess>
#include <QtEndian>

#include <cstdlib>

namespace tw::test {

QByteArray ffmpegOut(const QStringList &args)
{
    QProcess p;
    // "-v error" is put first so ffmpeg's log stays out of the way; only standard output is
    // returned.
    p.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-v"), QStringLiteral("error")} + args);
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

double toneOf(const QString &file, int stream)
{
    QStringList args{"-i", file};
    // A negative stream adds no -map, so ffmpeg picks the audio stream itself.
    if (stream >= 0)
        args << "-map" << QStringLiteral("0:a:%1").arg(stream);
    // The audio is decoded to mono 16-bit little-endian at 48000 Hz, so each sample is 2 bytes and
    // one second is 48000 samples.
    const QByteArray pcm = ffmpegOut(args + QStringList{"-ac", "1", "-ar", "48000", "-f", "s16le", "-"});
    const qsizetype n = pcm.size() / 2;
    // With less than a second of audio the result is 0, as the header says.
    if (n < 48000)
        return 0;
    int crossings = 0;
    qint16 previous = qFromLittleEndian<qint16>(pcm.constData());
    for (qsizetype i = 1; i < n; ++i) {
        const qint16 s = qFromLittleEndian<qint16>(pcm.constData() + 2 * i);
        // A tone crosses zero twice per period. For example, 2 s of 440 Hz gives 96000 samples and
        // about 1760 crossings, and 1760 / 2 / 2 = 440.
        crossings += (s < 0) != (previous < 0);
        previous = s;
    }
    return crossings / 2.0 / (n / 48000.0);
}

QByteArray lowerPicture(const QString &file, double at)
{
    // With -ss before -i, the input is seeked. The crop keeps the bottom quarter, and the scale
    // gives 80x15, which is 1200 gray bytes.
    return ffmpegOut({"-ss", QString::number(at), "-i", file, "-frames:v", "1", "-vf",
                      "crop=iw:ih/4:0:ih*3/4,scale=80:15", "-pix_fmt", "gray", "-f", "rawvideo", "-"});
}

QByteArray lowerPictureWithSubtitle(const QString &file, double at, const QString &canvas)
{
    // The scale filter needs "720:576", so the x in "720x576" is replaced with a colon.
    const QString size = QString(canvas).replace(u'x', u':');
    // Seeking the output, not the input, keeps the subtitle shown at `at`.
    return ffmpegOut({"-i", file, "-ss", QString::number(at), "-frames:v", "1", "-filter_complex",
                      "[0:v]scale=" + size + "[v];[v][0:s:0]overlay,crop=iw:ih/4:0:ih*3/4,scale=80:15", "-pix_fmt",
                      "gray", "-f", "rawvideo", "-"});
}

double meanDifference(const QByteArray &a, const QByteArray &b)
{
    // Pictures of different sizes, or empty ones, give -1; otherwise the result is the mean
    // absolute byte difference, from 0 to 255.
    if (a.size() != b.size() || a.isEmpty())
        return -1;
    double sum = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        sum += std::abs(int(quint8(a[i])) - int(quint8(b[i])));
    return sum / a.size();
}

}  // namespace tw::test
