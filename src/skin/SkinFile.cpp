// SPDX-License-Identifier: GPL-2.0-or-later
#include "SkinFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>

namespace tw {

const SkinObjectDef *SkinFormDef::object(const QString &objectName) const
{
    // Linear search that returns the first object with the exact name. The parser rejects a second
    // object of the same name within a form, so in a parsed form the match is unique.
    for (const SkinObjectDef &o : objects) {
        if (o.name == objectName)
            return &o;
    }
    return nullptr;
}

bool SkinFormDef::isResizable() const
{
    // True as soon as one object's anchor is not fixed; a form with no objects, or with only fixed
    // ones, is not resizable.
    return std::any_of(objects.cbegin(), objects.cend(), [](const SkinObjectDef &o) { return !o.anchor.isFixed(); });
}

const SkinFormDef *SkinDocument::form(const QString &formName) const
{
    // Same linear, exact-name search as SkinFormDef::object; the parser never lets two forms share
    // a name.
    for (const SkinFormDef &f : forms) {
        if (f.name == formName)
            return &f;
    }
    return nullptr;
}

QString SkinDocument::picturePath(const QString &picture) const
{
    // Checked first, so an empty name never turns into a path inside the folder.
    if (picture.isEmpty())
        return {};
    // A relative name is joined to the skin's folder; QDir::filePath returns an absolute name as
    // it is.
    return QDir(folder).filePath(picture);
}

QString SkinError::text() const
{
    if (line > 0)
        return QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(message);
    return QStringLiteral("%1: %2").arg(path, message);
}

namespace {

// The only exception the parser throws; parseSkinText catches it and turns its message into a
// SkinError with a line number.
struct Fault {
    QString message;
};

// The keyword of each kind, used both to recognise object lines and in messages. The empty string
// is reached only by a value outside the enum.
const char *kindWord(SkinObjectKind kind)
{
    switch (kind) {
    case SkinObjectKind::Text: return "text";
    case SkinObjectKind::Button: return "button";
    case SkinObjectKind::Fill: return "fill";
    case SkinObjectKind::ScrollBar: return "scrollbar";
    case SkinObjectKind::Picture: return "picture";
    }
    return "";
}

std::optional<SkinObjectKind> kindOf(const QString &word)
{
    // Exact, case-sensitive match against the five keywords, so "Button" opens no object and is
    // handled as an attribute instead.
    for (SkinObjectKind kind : {SkinObjectKind::Text, SkinObjectKind::Button, SkinObjectKind::Fill,
                                SkinObjectKind::ScrollBar, SkinObjectKind::Picture}) {
        if (word == QLatin1String(kindWord(kind)))
            return kind;
    }
    return std::nullopt;
}

int toInt(const QString &word, const char *what)
{
    bool ok = false;
    // QString::toInt reads base 10 and fails on empty text, trailing letters or values outside
    // int; each of these becomes a Fault that names the field.
    const int value = word.toInt(&ok);
    if (!ok)
        throw Fault{QStringLiteral("%1 must be a whole number, not \"%2\"").arg(QLatin1String(what), word)};
    return value;
}

QColor toColor(const QString &word)
{
    // Any word that QColor accepts as a colour name passes, such as #RRGGBB or a named colour;
    // anything else stops the parse.
    if (!QColor::isValidColorName(word))
        throw Fault{QStringLiteral("\"%1\" is not a colour (use #RRGGBB or a colour name)").arg(word)};
    return QColor::fromString(word);
}

void expectCount(const QStringList &words, qsizetype count, const QString &usage)
{
    // Counts include the keyword, so "size 640 480" is three words; the usage text is the whole
    // message.
    if (words.size() != count)
        throw Fault{QStringLiteral("expected \"%1\"").arg(usage)};
}

// The rest of a line after its keyword, blanks inside kept.
QString restOf(const QString &line, const QString &keyword)
{
    // The line is trimmed before cutting because the keyword's length is counted from its first
    // letter: "  image  my pic.png" gives "my pic.png".
    return line.trimmed().mid(keyword.size()).trimmed();
}

Qt::Alignment toAlignment(const QStringList &words)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    Qt::Alignment vertical = Qt::AlignVCenter;
    // words holds the keyword too, so one or two alignment words are allowed. A missing vertical
    // word leaves the text centred, so "align right" gives right and vertical centre.
    if (words.size() < 2 || words.size() > 3)
        throw Fault{QStringLiteral("expected \"align left|center|right [top|middle|bottom]\"")};
    const QString &h = words.at(1);
    if (h == QLatin1String("left"))
        horizontal = Qt::AlignLeft;
    else if (h == QLatin1String("center"))
        horizontal = Qt::AlignHCenter;
    else if (h == QLatin1String("right"))
        horizontal = Qt::AlignRight;
    else
        throw Fault{QStringLiteral("unknown alignment \"%1\"").arg(h)};
    if (words.size() == 3) {
        const QString &v = words.at(2);
        if (v == QLatin1String("top"))
            vertical = Qt::AlignTop;
        else if (v == QLatin1String("middle"))
            vertical = Qt::AlignVCenter;
        else if (v == QLatin1String("bottom"))
            vertical = Qt::AlignBottom;
        else
            throw Fault{QStringLiteral("unknown alignment \"%1\"").arg(v)};
    }
    return horizontal | vertical;
}

// Reads a skin line by line as a small state machine: m_form is the form being filled and m_object
// the last object opened in it, and each line goes to the newest of them. Both point into lists of
// m_doc, and each is reset right after the append that could move its target.
class Parser {
public:
    explicit Parser(const QString &path) { m_doc.path = path; }

    void line(const QString &raw)
    {
        const QString trimmed = raw.trimmed();
        // Only whole-line comments exist: a # after other words is part of the line and usually
        // breaks its word count.
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            return;
        // Splitting on runs of blanks gives no empty words, since the line is trimmed and known to
        // be non-empty.
        const QStringList words = trimmed.split(QRegularExpression(QStringLiteral("\\s+")));
        const QString &keyword = words.front();
        if (keyword == QLatin1String("form"))
            return openForm(words);
        // Object keywords are tried before the form check so that openObject can report its own
        // message.
        if (const auto kind = kindOf(keyword))
            return openObject(*kind, words);
        if (!m_form)
            throw Fault{QStringLiteral("\"%1\" before the first form").arg(keyword)};
        // Until the first object line, every attribute belongs to the form; after it, every line
        // goes to the latest object. So "size" placed after an object fails as an unknown
        // attribute, and "color" colours that object instead of the form.
        if (!m_object)
            return formAttribute(trimmed, words);
        objectAttribute(trimmed, words);
    }

    SkinDocument finish()
    {
        // The last form is checked here, since no later form line closes it.
        closeForm();
        if (m_doc.forms.isEmpty()) {
            m_faultLine = -1;
            throw Fault{QStringLiteral("the file defines no form")};
        }
        // The document is moved out, so the parser must not be used after finish.
        return std::move(m_doc);
    }

    // The number of the line being read, advanced by parseSkinText before each call to line().
    int m_line = 0;
    // Where a fault belongs: 0 means the line being read, a value above 0 means a line saved
    // earlier (a form or object definition), and a value below 0 means the whole file.
    int m_faultLine = 0;

private:
    void openForm(const QStringList &words)
    {
        expectCount(words, 2, QStringLiteral("form NAME"));
        // The previous form is checked before the duplicate test and the append, so its faults are
        // reported first.
        closeForm();
        if (m_doc.form(words.at(1)))
            throw Fault{QStringLiteral("a second form named \"%1\"").arg(words.at(1))};
        // Appending may move the list's forms, which is why m_form is taken from back() afterwards
        // and m_object is cleared.
        m_doc.forms.append(SkinFormDef{});
        m_form = &m_doc.forms.back();
        m_form->name = words.at(1);
        m_form->line = m_line;
        m_object = nullptr;
    }

    void closeForm()
    {
        if (!m_form)
            return;
        // A default QSize is invalid and counts as empty, so a form with no size line fails here;
        // faults of a closing form point at its form line.
        if (m_form->size.isEmpty()) {
            m_faultLine = m_form->line;
            throw Fault{QStringLiteral("form \"%1\" has no size").arg(m_form->name)};
        }
        if (!m_form->titleBar.isEmpty() && !m_form->object(m_form->titleBar)) {
            m_faultLine = m_form->line;
            throw Fault{
                QStringLiteral("title bar \"%1\" is not an object of form \"%2\"").arg(m_form->titleBar, m_form->name)};
        }
        // Parents are checked only when the form closes, so an object may name a parent defined
        // later in the same form; names in other forms never match.
        for (const SkinObjectDef &o : m_form->objects) {
            if (!o.parent.isEmpty() && !m_form->object(o.parent)) {
                m_faultLine = o.line;
                throw Fault{
                    QStringLiteral("parent \"%1\" is not an object of form \"%2\"").arg(o.parent, m_form->name)};
            }
        }
    }

    void openObject(SkinObjectKind kind, const QStringList &words)
    {
        // The message names the kind's own keyword, e.g. "button NAME LEFT TOP WIDTH HEIGHT".
        const QString usage = QStringLiteral("%1 NAME LEFT TOP WIDTH HEIGHT").arg(QLatin1String(kindWord(kind)));
        if (!m_form)
            throw Fault{QStringLiteral("object before the first form")};
        expectCount(words, 6, usage);
        // A duplicate name is rejected only within this form; two forms may each hold an object of
        // the same name.
        if (m_form->object(words.at(1)))
            throw Fault{QStringLiteral("a second object named \"%1\" in form \"%2\"").arg(words.at(1), m_form->name)};
        SkinObjectDef o;
        o.kind = kind;
        o.name = words.at(1);
        o.line = m_line;
        o.rect = QRect(toInt(words.at(2), "LEFT"), toInt(words.at(3), "TOP"), toInt(words.at(4), "WIDTH"),
                       toInt(words.at(5), "HEIGHT"));
        // A width or height of zero is allowed; only negative sizes are rejected.
        if (o.rect.width() < 0 || o.rect.height() < 0)
            throw Fault{QStringLiteral("width and height must not be negative")};
        // Default colours by kind; fill and picture objects keep an invalid colour until a color
        // line sets one.
        if (kind == SkinObjectKind::Text || kind == SkinObjectKind::Button)
            o.color = Qt::black;
        if (kind == SkinObjectKind::ScrollBar) {
            o.color = QColor(0xd0, 0xd5, 0xdd);
            o.thumbColor = QColor(0x3b, 0x82, 0xf6);
        }
        // m_object points at the copy in the list, so later attribute lines change the stored
        // object, not o.
        m_form->objects.append(o);
        m_object = &m_form->objects.back();
    }

    void formAttribute(const QString &line, const QStringList &words)
    {
        const QString &key = words.front();
        if (key == QLatin1String("size")) {
            expectCount(words, 3, QStringLiteral("size WIDTH HEIGHT"));
            m_form->size = QSize(toInt(words.at(1), "WIDTH"), toInt(words.at(2), "HEIGHT"));
            // isEmpty holds when either side is 0 or less, so "size 640 0" fails here.
            if (m_form->size.isEmpty())
                throw Fault{QStringLiteral("a form needs a width and height above 0")};
        } else if (key == QLatin1String("color")) {
            expectCount(words, 2, QStringLiteral("color COLOUR"));
            m_form->color = toColor(words.at(1));
        } else if (key == QLatin1String("image")) {
            // Everything after the keyword is the picture name, blanks included; it stays relative
            // until picturePath joins it to the folder.
            m_form->background = restOf(line, key);
        } else if (key == QLatin1String("titlebar")) {
            expectCount(words, 2, QStringLiteral("titlebar NAME"));
            // Only stored here; closeForm checks that it names an object, so the title bar object
            // may be defined after this line.
            m_form->titleBar = words.at(1);
        } else if (key == QLatin1String("image-fit")) {
            expectCount(words, 2, QStringLiteral("image-fit keep|stretch"));
            if (words.at(1) != QLatin1String("keep") && words.at(1) != QLatin1String("stretch"))
                throw Fault{QStringLiteral("expected \"image-fit keep|stretch\"")};
            // Any word other than keep or stretch has already been rejected, so only stretch sets
            // the flag.
            m_form->stretchBackground = words.at(1) == QLatin1String("stretch");
        } else {
            throw Fault{QStringLiteral("unknown form attribute \"%1\"").arg(key)};
        }
    }

    void objectAttribute(const QString &line, const QStringList &words)
    {
        SkinObjectDef &o = *m_object;
        const QString &key = words.front();
        const bool isText = o.kind == SkinObjectKind::Text || o.kind == SkinObjectKind::Button;
        // Throws when the key is not allowed for the object's kind. colour below also requires
        // exactly one value word.
        auto only = [&](bool allowed) {
            if (!allowed)
                throw Fault{QStringLiteral("\"%1\" is not an attribute of a %2 object")
                                .arg(key, QLatin1String(kindWord(o.kind)))};
        };
        auto colour = [&] {
            expectCount(words, 2, key + QStringLiteral(" COLOUR"));
            return toColor(words.at(1));
        };
        if (key == QLatin1String("hidden")) {
            // hidden takes no value, so "hidden yes" fails the word count.
            expectCount(words, 1, key);
            o.visible = false;
        } else if (key == QLatin1String("anchor")) {
            // The rest of the line goes whole to parseSkinAnchor, whose own error text becomes the
            // fault.
            const SkinAnchorParse parsed = parseSkinAnchor(restOf(line, key));
            if (!parsed.anchor)
                throw Fault{parsed.error};
            o.anchor = *parsed.anchor;
        } else if (key == QLatin1String("parent")) {
            expectCount(words, 2, QStringLiteral("parent NAME"));
            o.parent = words.at(1);
        } else if (key == QLatin1String("caption")) {
            only(isText);
            o.text = restOf(line, key);
        } else if (key == QLatin1String("font")) {
            only(isText);
            if (words.size() < 2)
                throw Fault{QStringLiteral("expected \"font SIZE [bold] [FAMILY]\"")};
            // "font 12 bold Sans Serif" gives size 12, bold, and family "Sans Serif"; "font 12"
            // leaves the family empty. bold is recognised only as the third word.
            o.font.pointSize = toInt(words.at(1), "SIZE");
            if (o.font.pointSize <= 0)
                throw Fault{QStringLiteral("a font size must be above 0")};
            qsizetype next = 2;
            o.font.bold = words.size() > 2 && words.at(2) == QLatin1String("bold");
            if (o.font.bold)
                ++next;
            // Family words are rejoined with single spaces, so runs of blanks inside a family name
            // collapse to one.
            o.font.family = words.mid(next).join(u' ');
        } else if (key == QLatin1String("align")) {
            only(isText);
            o.align = toAlignment(words);
        } else if (key == QLatin1String("color")) {
            o.color = colour();
        } else if (key == QLatin1String("background")) {
            o.background = colour();
        } else if (key == QLatin1String("border")) {
            o.border = colour();
        } else if (key == QLatin1String("radius")) {
            expectCount(words, 2, QStringLiteral("radius PIXELS"));
            o.radius = toInt(words.at(1), "PIXELS");
        } else if (key == QLatin1String("image")) {
            // Pictures are allowed on buttons, fills and picture objects only.
            only(o.kind != SkinObjectKind::ScrollBar && o.kind != SkinObjectKind::Text);
            o.picture = restOf(line, key);
        } else if (key == QLatin1String("hover-color")) {
            only(o.kind == SkinObjectKind::Button);
            o.hoverColor = colour();
        } else if (key == QLatin1String("hover-background")) {
            only(o.kind == SkinObjectKind::Button);
            o.hoverBackground = colour();
        } else if (key == QLatin1String("pressed-background")) {
            only(o.kind == SkinObjectKind::Button);
            o.pressedBackground = colour();
        } else if (key == QLatin1String("hover-image")) {
            only(o.kind == SkinObjectKind::Button);
            o.hoverPicture = restOf(line, key);
        } else if (key == QLatin1String("pressed-image")) {
            only(o.kind == SkinObjectKind::Button);
            o.pressedPicture = restOf(line, key);
        } else if (key == QLatin1String("thumb")) {
            only(o.kind == SkinObjectKind::ScrollBar);
            o.thumbColor = colour();
        } else if (key == QLatin1String("range")) {
            only(o.kind == SkinObjectKind::ScrollBar);
            expectCount(words, 3, QStringLiteral("range MIN MAX"));
            o.minimum = toInt(words.at(1), "MIN");
            o.maximum = toInt(words.at(2), "MAX");
            // MAX must be strictly above MIN, so a one-value range such as "range 5 5" fails.
            if (o.maximum <= o.minimum)
                throw Fault{QStringLiteral("the range's MAX must be above its MIN")};
        } else {
            throw Fault{QStringLiteral("unknown attribute \"%1\"").arg(key)};
        }
    }

    SkinDocument m_doc;
    SkinFormDef *m_form = nullptr;
    SkinObjectDef *m_object = nullptr;
};

}  // namespace

SkinParseResult parseSkinText(const QString &text, const QString &path)
{
    Parser parser(path);
    // Lines are split on \n only; a \r left by CRLF line ends is removed by the trim in line().
    const QStringList lines = text.split(u'\n');
    try {
        for (const QString &line : lines) {
            ++parser.m_line;
            parser.line(line);
        }
        parser.m_faultLine = 0;
        SkinDocument doc = parser.finish();
        // The folder is set only on success, from the absolute directory of path, so pictures
        // resolve against the skin file's folder.
        doc.folder = QFileInfo(path).absolutePath();
        return doc;
    } catch (const Fault &fault) {
        const int line = parser.m_faultLine < 0 ? 0 : parser.m_faultLine > 0 ? parser.m_faultLine : parser.m_line;
        return SkinError{path, line, fault.message};
    }
}

SkinParseResult loadSkinFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SkinError{path, 0, QStringLiteral("cannot be read (%1)").arg(file.errorString())};
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(file.readAll());
    // Any invalid UTF-8 sequence rejects the whole file rather than letting it be parsed with
    // replacement characters.
    if (utf8.hasError())
        return SkinError{path, 0, QStringLiteral("is not UTF-8 text")};
    return parseSkinText(text, path);
}

}  // namespace tw
