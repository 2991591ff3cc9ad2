// SPDX-License-Identifier: GPL-2.0-or-later
#include "IniFile.h"

#include "SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <sys/stat.h>

namespace tw {

namespace {

// Trims, then drops one pair of matching outer quotes: "a b" in double quotes gives a b, while a
// lone quote, or a double quote closed by a single one, is kept.
QString unquote(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QString decode(const QByteArray &bytes)
{
    // The data files are UTF-8; a file saved in a legacy 8-bit code page is
    // still read, as Latin-1, rather than turned into replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// Turns each line break into a space, and a CR LF pair into a single space. A written section, key
// or value then cannot spill onto a line of its own and be read as another key or header.
QString oneLine(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : value) {
        if (c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029))
            c = u' ';
    }
    return value;
}

}  // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
}

// The stamp changes when the file is edited or another file is put in its place. A path that
// cannot be stat'ed gives the empty Stamp.
IniFile::Stamp IniFile::stampOf(const QString &path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {static_cast<qint64>(st.st_dev), static_cast<qint64>(st.st_ino), static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// A read costs a stat, and the file is parsed again only when its stamp changes. A missing file
// leaves no lines and is not opened again while it stays missing.
void IniFile::refresh() const
{
    // While a batch holds writes, the lines in memory are newer than the file.
    if (m_pending)
        return;
    const Stamp now = stampOf(m_path);
    if (m_loaded && now == m_stamp)
        return;
    m_loaded = true;
    m_stamp = now;
    m_lines.clear();

    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = decode(bytes);

    // Every line keeps its raw text, comments and blank lines too, so a rewrite returns the file
    // unchanged apart from the written keys. Lines above the first header belong to the empty
    // section.
    QString section;
    const auto rawLines = text.split(u'\n');
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        QString raw = rawLines[i];
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        if (i == rawLines.size() - 1 && raw.isEmpty())
            break;  // the final line feed does not start another line
        Line line;
        line.text = raw;
        const QString trimmed = raw.trimmed();
        // The name is what lies between "[" and the first "]", trimmed: "[ Main ] ; x" gives Main.
        // With no "]", the rest of the line is taken.
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            section = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
            line.isHeader = true;
        } else if (!trimmed.startsWith(u';')) {
            // eq > 0 skips a line that starts with "=". The value keeps any later "=", so "a=b=c"
            // gives key a and value b=c.
            const qsizetype eq = trimmed.indexOf(u'=');
            if (eq > 0) {
                line.key = trimmed.left(eq).trimmed();
                line.value = unquote(trimmed.mid(eq + 1));
            }
        }
        line.section = section;
        m_lines.append(line);
    }
}

// Matches section and key without regard to case. When a key appears twice in a section, the first
// one wins.
const IniFile::Line *IniFile::find(const QString &section, const QString &key) const
{
    refresh();
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    for (const Line &line : m_lines) {
        if (!line.isHeader && !line.key.isEmpty() && line.section.compare(s, Qt::CaseInsensitive) == 0
            && line.key.compare(k, Qt::CaseInsensitive) == 0)
            return &line;
    }
    return nullptr;
}

// A key in the overlay wins even when its value is empty.
QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    if (m_overlay && m_overlay->hasKey(section, key))
        return m_overlay->readString(section, key, defaultValue);
    const Line *line = find(section, key);
    return line ? line->value : defaultValue;
}

// Takes one optional sign, then "$" or "0x" for hexadecimal. A second sign, as in "--5" or "$-5",
// is refused.
std::optional<int> IniFile::parseInt(const QString &text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty() || t.front() == u'+' || t.front() == u'-')
        return std::nullopt;
    bool ok = false;
    // Hexadecimal values such as $00F7E1D0 use all 32 bits, as colours do.
    const qlonglong value = t.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    // Up to 32 bits are read as a bit pattern: "$FFFFFFFF" gives -1, "$00F7E1D0" gives 16245200,
    // and "-$80000000" ends at 2147483647.
    if (base == 16 && value <= 0xFFFFFFFFLL) {
        // "-$80000000" negates INT_MIN: the result is taken in 64 bits and
        // held to the int range.
        const qint64 bits = static_cast<int>(static_cast<quint32>(value));
        return static_cast<int>(std::clamp<qint64>(negative ? -bits : bits, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
    }
    // Decimal values must fit an int, and so must hexadecimal ones wider than 32 bits:
    // "-2147483648" is accepted, "2147483648" is refused.
    if (value > std::numeric_limits<int>::max() + (negative ? 1LL : 0LL))
        return std::nullopt;
    return static_cast<int>(negative ? -value : value);
}

int IniFile::readInt(const QString &section, const QString &key, int defaultValue) const
{
    if (m_overlay && m_overlay->hasKey(section, key))
        return m_overlay->readInt(section, key, defaultValue);
    const Line *line = find(section, key);
    if (!line)
        return defaultValue;
    return parseInt(line->value).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any nonzero number is true. A word such as "true" is not a number, so it gives the default.
    return readInt(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return (m_overlay && m_overlay->hasKey(section, key)) || find(section, key) != nullptr;
}

// The file's keys come first, in file order. Keys that only the overlay has follow them.
QStringList IniFile::sectionKeys(const QString &section) const
{
    refresh();
    QStringList keys;
    for (const Line &line : m_lines) {
        if (!line.isHeader && !line.key.isEmpty() && line.section.compare(section.trimmed(), Qt::CaseInsensitive) == 0)
            keys.append(line.key);
    }
    if (m_overlay) {
        for (const QString &key : m_overlay->sectionKeys(section)) {
            if (!keys.contains(key, Qt::CaseInsensitive))
                keys.append(key);
        }
    }
    return keys;
}

// With an overlay, every write goes there and this file is never written. The stored text keeps
// the value as given, while the parsed value loses its quotes.
bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    if (m_overlay)
        return m_overlay->writeString(section, key, value);
    refresh();
    const QString s = oneLine(section).trimmed();
    const QString k = oneLine(key).trimmed();
    Line newLine;
    newLine.text = k + u'=' + oneLine(value);
    newLine.section = s;
    newLine.key = k;
    newLine.value = unquote(oneLine(value));

    // lastOfSection is the section's last header or non-blank line. A new key goes right after the
    // section's content, so the blank lines before the next header stay in place.
    qsizetype keyAt = -1, lastOfSection = -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (line.section.compare(s, Qt::CaseInsensitive) != 0)
            continue;
        if (line.isHeader || !line.text.trimmed().isEmpty())
            lastOfSection = i;
        if (!line.isHeader && keyAt < 0 && line.key.compare(k, Qt::CaseInsensitive) == 0)
            keyAt = i;
    }
    // An unchanged value writes nothing new, but outside a batch it still saves earlier writes
    // that are pending.
    if (keyAt >= 0) {
        // The same value again changes nothing, so nothing is written.
        if (m_lines[keyAt].text == newLine.text)
            return m_batchDepth > 0 || !m_pending || flush();
        // Keeps the file's own spelling of the section, whatever case the caller used.
        newLine.section = m_lines[keyAt].section;
        m_lines[keyAt] = newLine;
    } else if (lastOfSection >= 0) {
        newLine.section = m_lines[lastOfSection].section;
        m_lines.insert(lastOfSection + 1, newLine);
    } else {
        Line header;
        header.text = u'[' + s + u']';
        header.section = s;
        header.isHeader = true;
        m_lines.append(header);
        m_lines.append(newLine);
    }
    // Inside a batch the write waits for the outermost commit, and true is returned.
    m_pending = true;
    return m_batchDepth > 0 || flush();
}

// Lines are joined with line feeds, the last line included, and saved as UTF-8. Carriage returns
// and a byte order mark that were read are not written back, and a Latin-1 file comes back as
// UTF-8.
bool IniFile::flush()
{
    m_pending = false;
    // Whatever happens, the next read goes to the file again.
    m_loaded = false;
    QStringList out;
    out.reserve(m_lines.size());
    for (const Line &line : std::as_const(m_lines))
        out.append(line.text);
    return SafeSave::replace(m_path, (out.join(u'\n') + u'\n').toUtf8());
}

// Works on the file that writeString writes to, the overlay when there is one. Batches nest, and
// only the outermost one saves.
IniFile::Batch::Batch(IniFile &ini) : m_ini(ini.m_overlay ? ini.m_overlay.get() : &ini)
{
    ++m_ini->m_batchDepth;
}

IniFile::Batch::~Batch()
{
    commit();
}

// Later calls, the destructor's included, return the first result and leave the depth alone.
bool IniFile::Batch::commit()
{
    if (m_done)
        return m_written;
    m_done = true;
    // Gives true while still nested, and true without saving when every write matched what was
    // already there.
    m_written = --m_ini->m_batchDepth > 0 || !m_ini->m_pending || m_ini->flush();
    return m_written;
}

bool IniFile::writeInt(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

// An empty path removes the overlay. An overlay whose file does not exist reads as empty.
void IniFile::setOverlay(const QString &path)
{
    m_overlay = path.isEmpty() ? nullptr : std::make_shared<IniFile>(path);
}

// The overlay is the file of the same name in the user's folder: app/Skin.ini with folder cfg
// reads over cfg/Skin.ini. With no folder, writes go to the shipped file itself.
std::unique_ptr<IniFile> IniFile::openShipped(const QString &path, const QString &userFolder)
{
    auto ini = std::make_unique<IniFile>(path);
    if (!userFolder.isEmpty())
        ini->setOverlay(QDir(userFolder).filePath(QFileInfo(path).fileName()));
    return ini;
}

}  // namespace tw
