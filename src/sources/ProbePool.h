#pragma once

#include "MediaProbe.h"

#include <QObject>
#include <QQueue>
#include <QStringList>
#include <memory>
#include <vector>

namespace tw {

// Probes files with the file encoder, several at a time, taking them in the
// order they were given; each probe that ends makes room for the next.
class ProbePool : public QObject {
    Q_OBJECT
public:
    // As many probes at once as the machine has cores: a probe is mostly the
    // encoder's start and its reading of the file's head.
    static int defaultWidth();

    ProbePool(QString encoderPath, QString workFolder, int width, QObject *parent = nullptr);
    ~ProbePool() override;

    void enqueue(const QStringList &paths);
    // Ends the running probes and forgets the waiting ones; none of them
    // reports any more.
    void cancel();

    int width() const { return m_width; }
    int running() const;
    bool isIdle() const { return running() == 0 && m_waiting.isEmpty(); }

signals:
    // One report per path, in the order the probes end.
    void probed(const QString &path, const tw::ProbeResult &result);
    // The encoder program could not be started for this path; the pool
    // has dropped every other path.
    void encoderMissing(const QString &path);

private:
    struct Slot {
        std::unique_ptr<MediaProbe> probe;
        // Stopped by cancel(): its end is not reported.
        bool dropped = false;
    };
    void startWaiting();
    void slotEnded(Slot &slot);

    QString m_encoder;
    QString m_workFolder;
    int m_width;
    std::vector<std::unique_ptr<Slot>> m_slots;
    QQueue<QString> m_waiting;
};

}  // namespace tw
