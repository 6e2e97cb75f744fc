/*
 * Turns a QTextDocument into text lines that tests compare, and builds the documents and files
 * those tests feed in. describe walks the blocks: describeParagraph gives each block its line, and
 * adjacent fragments whose describeChars strings match are merged into one run line. formatAt
 * reads back the format of a single character. charFormat and blockFormat build formats.
 * DocumentMaker chains paragraph, item and text calls on one cursor, and listsDocument uses it to
 * build a fixed document of lists. writeFile and storyFile give the bytes for files handed to word
 * processors or readers.
 */
#pragma once

// Describes a document as lines a person can compare: one line per paragraph
// (alignment, indents in pixels, bullet) followed by one line per run of
// characters that share every attribute the editor sets.

#include <QBrush>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <map>
#include <utility>

namespace RtfTest {

// The first listed family, or an empty string when none is set, so a format without a family
// describes as "font=" followed by nothing.
inline QString family(const QTextCharFormat &f)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

inline QString describeChars(const QTextCharFormat &f)
{
    // fontPointSize reads 0 when no size is set, so an unsized run shows "size=0" rather than the
    // document default.
    QString d = QStringLiteral("font=%1 size=%2").arg(family(f)).arg(f.fontPointSize());
    // A ">=" test, so weights heavier than Bold also count as bold.
    if (f.fontWeight() >= QFont::Bold)
        d += QStringLiteral(" bold");
    if (f.fontItalic())
        d += QStringLiteral(" italic");
    if (f.fontUnderline())
        d += QStringLiteral(" underline");
    if (f.fontStrikeOut())
        d += QStringLiteral(" strike");
    // Colour is written only when the format itself carries a foreground brush. An unset colour
    // therefore reads differently from an explicit black; name() gives "#rrggbb".
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        d += QStringLiteral(" colour=") + f.foreground().color().name();
    return d;
}

inline QString alignmentName(Qt::Alignment a)
{
    // Vertical flags are masked off first. Centre is tested before justify and right, and anything
    // else, including no alignment at all, reads as left.
    a &= Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        return QStringLiteral("centre");
    if (a & Qt::AlignJustify)
        return QStringLiteral("justify");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

inline QString listStyleName(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDisc:       return QStringLiteral("disc");
    case QTextListFormat::ListCircle:     return QStringLiteral("circle");
    case QTextListFormat::ListSquare:     return QStringLiteral("square");
    case QTextListFormat::ListDecimal:    return QStringLiteral("decimal");
    case QTextListFormat::ListLowerAlpha: return QStringLiteral("lower-alpha");
    case QTextListFormat::ListUpperAlpha: return QStringLiteral("upper-alpha");
    case QTextListFormat::ListLowerRoman: return QStringLiteral("lower-roman");
    case QTextListFormat::ListUpperRoman: return QStringLiteral("upper-roman");
    // Any style not named above, such as an undefined one, reads as "other".
    default:                              return QStringLiteral("other");
    }
}

inline QString describeParagraph(const QTextBlock &block)
{
    const QTextBlockFormat f = block.blockFormat();
    QString d = QStringLiteral("¶ %1 left=%2 right=%3 first=%4")
                    .arg(alignmentName(f.alignment()))
                    .arg(f.leftMargin())
                    .arg(f.rightMargin())
                    .arg(f.textIndent());
    // Only blocks that belong to a QTextList get the list part; plain paragraphs end after the
    // first-line indent.
    if (const QTextList *list = block.textList()) {
        const QTextListFormat lf = list->format();
        d += QStringLiteral(" list=") + listStyleName(lf.style());
        // Bullet styles carry no number, so only the numbered styles get "n=".
        if (lf.style() != QTextListFormat::ListDisc && lf.style() != QTextListFormat::ListCircle
            && lf.style() != QTextListFormat::ListSquare) {
            // The number the item shows; a list's first number is 0x3004
            // (QTextFormat::ListStart from Qt 6.6 on).
            const int start = lf.hasProperty(0x3004) ? lf.intProperty(0x3004) : 1;
            // itemNumber is zero-based. For an upper-roman list that starts at 4, the second item
            // gives 4 + 1 = 5.
            d += QStringLiteral(" n=%1").arg(start + list->itemNumber(block));
        }
        // indent is the list level and width is the document's indent width in pixels; together
        // they set how far the list is shifted.
        d += QStringLiteral(" indent=%1 width=%2").arg(lf.indent()).arg(block.document()->indentWidth());
    }
    return d;
}

// Paragraph lines, each followed by its runs: "  «text» attributes".
inline QStringList describe(const QTextDocument &doc)
{
    // Each block gives one "¶" line, then its runs. An empty paragraph yields only its "¶" line.
    QStringList lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        lines << describeParagraph(block);
        QString runText;
        QString runFormat;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString format = describeChars(fragment.charFormat());
            // A run is flushed only when the format changes and some text is pending. Fragments
            // "Il" and " était" in the same format become one run, «Il était».
            if (format != runFormat && !runText.isEmpty()) {
                lines << QStringLiteral("  «%1» %2").arg(runText, runFormat);
                runText.clear();
            }
            runFormat = format;
            runText += fragment.text();
        }
        if (!runText.isEmpty())
            lines << QStringLiteral("  «%1» %2").arg(runText, runFormat);
    }
    return lines;
}

// The attributes of one character, found by the text that starts at it.
inline QTextCharFormat formatAt(const QTextDocument &doc, const QString &text)
{
    // When the text is not found, a default QTextCharFormat is returned, and it describes with no
    // attributes.
    const QTextCursor found = doc.find(text);
    if (found.isNull())
        return {};
    QTextCursor c(found);
    // QTextCursor::charFormat reports the character before the cursor position, so one past the
    // match start gives the match's first character. For example, "gras" at 9 puts the cursor at
    // 10 and reads character 9.
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

inline QTextCharFormat charFormat(const QString &family, double points, bool bold = false,
                                  bool italic = false, bool underline = false,
                                  bool strike = false, const QColor &colour = {})
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(points);
    // Weight is always set, so a plain run carries Normal explicitly.
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    f.setFontUnderline(underline);
    f.setFontStrikeOut(strike);
    // A default QColor is invalid, so the foreground stays unset and describeChars omits the
    // colour, as for text the editor never coloured.
    if (colour.isValid())
        f.setForeground(QBrush(colour));
    return f;
}

inline QTextBlockFormat blockFormat(Qt::Alignment alignment, double left = 0, double right = 0,
                                    double first = 0)
{
    QTextBlockFormat f;
    // Margins and indent are in pixels, the same units describeParagraph prints.
    f.setAlignment(alignment);
    f.setLeftMargin(left);
    f.setRightMargin(right);
    f.setTextIndent(first);
    return f;
}

// Builds a document paragraph by paragraph, as the editor would leave it.
class DocumentMaker
{
public:
    // The maker keeps references to the document, so the document must outlive it; the callers use
    // it as a temporary in one chained expression.
    explicit DocumentMaker(QTextDocument &doc) : m_doc(doc), m_cursor(&doc)
    {
        m_doc.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
        // 20 pixels per list level, which describeParagraph reports as "width=20".
        m_doc.setIndentWidth(20);
    }

    DocumentMaker &paragraph(const QTextBlockFormat &format = blockFormat(Qt::AlignLeft), bool bullet = false)
    {
        // The first call fills the empty block a new document already has; every later call opens
        // a new block.
        if (m_started)
            m_cursor.insertBlock();
        m_started = true;
        m_cursor.setBlockFormat(format);
        if (bullet) {
            // Consecutive bullet paragraphs join one disc list at level 1. A non-bullet paragraph
            // in between makes the next bullet start a new list.
            if (m_list && m_previousBullet) {
                m_list->add(m_cursor.block());
            } else {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                lf.setIndent(1);
                m_list = m_cursor.createList(lf);
            }
        }
        m_previousBullet = bullet;
        // Forgetting the numbered lists here makes any item after a plain paragraph start fresh
        // lists, with numbering from their start again.
        m_lists.clear();
        return *this;
    }

    // An item of a list of this style at this level (indent 1 outermost):
    // it continues the list of that style and level since the last
    // paragraph outside lists.
    DocumentMaker &item(QTextListFormat::Style style, int indent = 1, int start = 1,
                        const QTextBlockFormat &format = blockFormat(Qt::AlignLeft))
    {
        // paragraph() clears m_lists, so the map is saved across that call and restored to keep a
        // run of items in their lists.
        auto lists = std::move(m_lists);
        paragraph(format);
        m_lists = std::move(lists);
        // operator[] inserts a null entry for a new style and level. Assigning through the
        // reference then stores the list that createList makes.
        QTextList *&list = m_lists[{int(style), indent}];
        if (list) {
            list->add(m_cursor.block());
        } else {
            QTextListFormat lf;
            lf.setStyle(style);
            lf.setIndent(indent);
            if (start != 1)
                lf.setProperty(0x3004, start); // QTextFormat::ListStart from Qt 6.6 on
            list = m_cursor.createList(lf);
        }
        return *this;
    }

    DocumentMaker &text(const QString &text, const QTextCharFormat &format = charFormat(QStringLiteral("Arial"), 12))
    {
        // Each piece of text is inserted with its own explicit format; the default matches the
        // document's Arial 12.
        m_cursor.insertText(text, format);
        return *this;
    }

private:
    QTextDocument &m_doc;
    QTextCursor m_cursor;
    // The disc list that paragraph(..., true) continues.
    QTextList *m_list = nullptr;
    // Lists keyed by (style, indent). Different styles at one level are separate lists.
    std::map<std::pair<int, int>, QTextList *> m_lists;
    bool m_started = false;
    bool m_previousBullet = false;
};

// A document with every kind of list the reader makes, for the peers.
inline void listsDocument(QTextDocument &doc)
{
    // Traced through item(): decimal "un" and "deux" share one list (n=1, n=2) around the
    // lower-alpha level-2 list. "quatre" and "cinq" share an upper-roman list from 4 (n=4, n=5).
    // "milieu" cuts the decimal list off from what follows.
    DocumentMaker(doc)
        .paragraph().text(QStringLiteral("avant"))
        .item(QTextListFormat::ListDecimal).text(QStringLiteral("un"))
        .item(QTextListFormat::ListLowerAlpha, 2).text(QStringLiteral("sous un"))
        .item(QTextListFormat::ListLowerAlpha, 2).text(QStringLiteral("sous deux"))
        .item(QTextListFormat::ListDecimal).text(QStringLiteral("deux"))
        .item(QTextListFormat::ListDisc, 2).text(QStringLiteral("puce dedans"))
        .paragraph().text(QStringLiteral("milieu"))
        .item(QTextListFormat::ListUpperRoman, 1, 4).text(QStringLiteral("quatre"))
        .item(QTextListFormat::ListUpperRoman, 1, 4).text(QStringLiteral("cinq"))
        .item(QTextListFormat::ListUpperAlpha).text(QStringLiteral("lettre"))
        .item(QTextListFormat::ListLowerRoman, 1, 2).text(QStringLiteral("deux"))
        .paragraph(blockFormat(Qt::AlignLeft), true).text(QStringLiteral("puce"));
}

// Writes bytes to a file, for a word processor to convert.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Fails when the file cannot be opened or when fewer bytes are written than given.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The story file the main window writes, around the given body.
inline QByteArray storyFile(const QByteArray &texts, const QByteArray &author)
{
    // The font table makes Arial font 0, the colour table gives red index 1 and green index 2, and
    // \fs24 is 12 points in RTF's half-points. The texts must already be RTF bytes, followed by a
    // \par and the author line.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
           "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\\viewkind4\\uc1\\pard\\f0\\fs24 \r\n"
           + texts + "\\par \r\nTexte r\xe9" "alis\xe9 par " + author + "}";
}

} // namespace RtfTest
