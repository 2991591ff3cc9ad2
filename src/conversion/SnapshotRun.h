// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "EncoderRecord.h"
#include "platform/ConsoleProcess.h"

#include <QObject>
#include <QString>
#include <memory>

namespace tw {

// A still picture taken by the file encoder, apart from any batch: one at a
// time, at idle priority.
class SnapshotRun : public QObject {
    Q_OBJECT
public:
    explicit SnapshotRun(QObject *parent = nullptr);

    // Ignored while a picture is being taken.
    void start(const EncoderRecord &rec, const QString &appFolder);
    void stop();

signals:
    void ended(const QString &output, bool ok);

private:
    std::unique_ptr<ConsoleProcess> m_process;
};

}  // namespace tw
