// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace tw {

// An INI file read and written with the rules of the classic Windows profile
// functions, which every data and settings file of the program follows:
// sections and keys match without regard to letter case, the first match wins,
// every read names its default, a write rewrites only the line it changes (or
// appends the key to its section, or the section to the file) and creates the
// file when it is missing. Reads go to the file on disk, so an edit made by a
// person or another program is seen by the next read; the parsed text is
// cached only while the file's identity, size and modification time stay the same.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    // The value of a key, with blanks around it and one pair of enclosing
    // quotes removed, or the default when the section or key is missing.
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;

    // Decimal, or hexadecimal with a leading "$" or "0x"; a value that is not
    // an integer yields the default.
    int readInt(const QString &section, const QString &key, int defaultValue) const;
    // Booleans are integers, 0 meaning false.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    bool hasKey(const QString &section, const QString &key) const;
    QStringList sectionKeys(const QString &section) const;

    // Line breaks in a value are turned into blanks: a value must never be able
    // to add a line (and with it a key or a section) to the file.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInt(const QString &section, const QString &key, int value);

    // Holds back the writes made while it lives and writes the file once when
    // it ends (or at commit()): a save of many keys into a large file then
    // costs one rewrite rather than one per key. Reads see the held writes.
    class Batch {
    public:
        explicit Batch(IniFile &ini);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
        // False when the file could not be written.
        bool commit();

    private:
        IniFile *m_ini;
        bool m_done = false;
        bool m_written = false;
    };

    // The integer forms that readInt accepts; hexadecimal ones are held to the int range.
    static std::optional<int> parseInt(const QString &text);

    // A file of the user's own over this one: it takes every write, and its
    // keys win on reads. For files of the app folder: what the user changes
    // is kept beside the user's settings and the shipped file stays as it is.
    void setOverlay(const QString &path);
    QString overlayPath() const { return m_overlay ? m_overlay->path() : QString(); }

    // The file at path, with an overlay of the same name in userFolder. The
    // overlay is there even when the file could be written (a build folder,
    // a program run by root): a choice written into the program folder would
    // change the program for every user and every later install check.
    static std::unique_ptr<IniFile> openShipped(const QString &path, const QString &userFolder);

private:
    struct Line {
        QString text;
        QString section;  // the section the line belongs to (or names)
        QString key;  // empty unless the line is "key=value"
        QString value;
        bool isHeader = false;
    };
    struct Stamp {
        qint64 device = -1, inode = -1, size = -1, mtimeNs = -1;
        bool operator==(const Stamp &) const = default;
    };
    void refresh() const;
    bool flush();
    static Stamp stampOf(const QString &path);
    const Line *find(const QString &section, const QString &key) const;

    QString m_path;
    std::shared_ptr<IniFile> m_overlay;
    mutable QList<Line> m_lines;
    mutable Stamp m_stamp;
    mutable bool m_loaded = false;
    bool m_pending = false;
    int m_batchDepth = 0;
};

}  // namespace tw
