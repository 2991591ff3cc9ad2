// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tw {

// The log of the last DVD run: the version stamp, the encoder's command line
// and every console line it reported, stored with each byte raised by 100
// (modulo 256) and nothing added between the texts.
class ConversionLog {
public:
    explicit ConversionLog(QString path) : m_path(std::move(path)) { }

    const QString &path() const { return m_path; }
    bool enabled() const;

    // Empties the file for a new run; when that fails logging stops for good.
    void start();
    void append(const QString &text);

    static QByteArray scramble(QByteArray bytes);
    static QByteArray unscramble(QByteArray bytes);

private:
    QString m_path;
};

}  // namespace tw
