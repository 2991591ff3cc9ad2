#pragma once

#include "platform/ConsoleProcess.h"

#include <QObject>
#include <QString>
#include <memory>

namespace tw {

// What the file encoder's report says of a source, as the texts it prints.
struct ProbeResult {
    QString duration;     // HH:MM:SS
    QString overallKbps;
    QString videoKbps;
    QString audioKbps;
    QString resolution;   // WxH
    QString videoFormat;
    QString frame;        // the rest of the video line (frame rate)
    QString audioFormat;
    QString sample;
    QString channels;
};

// Takes one line of the report into the result; the first audio line and the
// last video line win, as the report lists streams in order.
void ProbeLine(ProbeResult &result, const QString &line);

// Runs the file encoder on one source ("-i <path>") and collects its report.
class MediaProbe : public QObject {
    Q_OBJECT
public:
    explicit MediaProbe(QString encoderPath, QString workFolder, QObject *parent = nullptr);

    void ProbeMedia(const QString &path);
    // Ends the running probe at once; finished() still follows, with the
    // result left incomplete.
    void stop();
    bool bProbing() const { return m_probing; }
    // The source of the current or last probe.
    const QString &path() const { return m_path; }
    // The encoder program could not be started at all.
    bool encoderMissing() const { return m_missing; }
    const ProbeResult &result() const { return m_result; }

signals:
    void finished();

private:
    QString m_encoder;
    QString m_workFolder;
    std::unique_ptr<ConsoleProcess> m_process;
    QString m_path;
    ProbeResult m_result;
    bool m_probing = false;
    bool m_missing = false;
};

}  // namespace tw
