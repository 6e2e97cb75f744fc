/*
 * Turns a QTextDocument into RTF in two passes. write() first walks every block, writing paragraph
 * formats, list markers and character runs into m_body while registering each font, colour and
 * list they use. Only after that does header() build the font, colour and list tables from what
 * was registered, so the header must be built after the body. Character attributes are written
 * only where they differ from m_written. m_needDelimiter decides whether a space must separate the
 * last control word from the text that follows.
 */
#include "rtfwriter.h"

#include "cp1252.h"
#include "rtfformat.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// At 15 twips a pixel, 20 px gives 300, and 1.5 px gives 22.5, rounded to 23.
int twips(double pixels)
{
    return qRound(pixels * TwipsPerPixel);
}

// \levelnfc of a list style, and \pn's word for its numbers.
int numberFormat(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListUpperRoman: return 1;
    case QTextListFormat::ListLowerRoman: return 2;
    case QTextListFormat::ListUpperAlpha: return 3;
    case QTextListFormat::ListLowerAlpha: return 4;
    case QTextListFormat::ListDecimal:    return 0;
    // Bullet styles, and any other style not named above, get 23.
    default:                              return 23;
    }
}

const char *oldStyleNumbers(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListUpperRoman: return "\\pnucrm";
    case QTextListFormat::ListLowerRoman: return "\\pnlcrm";
    case QTextListFormat::ListUpperAlpha: return "\\pnucltr";
    case QTextListFormat::ListLowerAlpha: return "\\pnlcltr";
    // Bullet styles fall here too, but this is only called for numbered lists.
    default:                              return "\\pndec";
    }
}

// Greedy subtraction from the largest numeral: 1994 is m, cm, xc, iv, giving "mcmxciv"; always
// lower case, and numberText upper-cases it.
QString romanNumber(int n)
{
    static const std::pair<int, const char *> numerals[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
        {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
    QString text;
    for (const auto &[value, numeral] : numerals) {
        for (; n >= value; n -= value)
            text += QLatin1String(numeral);
    }
    return text;
}

QString letterNumber(int n)
{
    QString text;
    // Base 26 with no zero digit: 1 is "a", 26 is "z", 28 is "ab" ((28 - 1) % 26 gives "b", then n
    // becomes 1, giving "a").
    for (; n > 0; n = (n - 1) / 26)
        text.prepend(QChar(u'a' + (n - 1) % 26));
    return text;
}

// The number an item shows, as the old-style \pntext gives it to readers
// that number nothing themselves.
QString numberText(QTextListFormat::Style style, int n)
{
    // Outside 1 to 3999 the number is decimal whatever the style, since the roman and letter forms
    // give an empty string for 0 or less.
    if (n <= 0 || n >= 4000)
        return QString::number(n) + u'.';
    switch (style) {
    case QTextListFormat::ListUpperRoman: return romanNumber(n).toUpper() + u'.';
    case QTextListFormat::ListLowerRoman: return romanNumber(n) + u'.';
    case QTextListFormat::ListUpperAlpha: return letterNumber(n).toUpper() + u'.';
    case QTextListFormat::ListLowerAlpha: return letterNumber(n) + u'.';
    default:                              return QString::number(n) + u'.';
    }
}

int listStart(const QTextListFormat &format)
{
    return format.hasProperty(ListStartProperty) ? format.intProperty(ListStartProperty) : 1;
}

// A writer serves one write() call: the body, tables and counters only grow.
class RtfWriter
{
public:
    explicit RtfWriter(const QTextDocument &doc);

    QByteArray write();

private:
    void writeBlock(const QTextBlock &block);
    void writeParagraphFormat(const QTextBlock &block);
    void writeListItem(const QTextList &list, int bulletIndent);
    int listNumber(const QTextList &list);
    void writeCharAttributes(int formatIndex, const QTextCharFormat &format);
    void writeText(QStringView text, QByteArray &out);

    RtfCharState attributesOf(const QTextCharFormat &format);
    int fontIndex(const QString &family);
    int colourIndex(QRgb rgb);

    void word(const char *name);
    void word(const char *name, int value);

    QByteArray header();
    QByteArray listTables() const;

    const QTextDocument &m_doc;
    const QFont m_defaultFont;
    QString m_defaultFamily;
    double m_defaultPointSize;

    QByteArray m_body;
    bool m_needDelimiter = false;  // a control word was written and text may follow
    RtfCharState m_written;      // the state of the reader at this point of the body

    std::vector<QString> m_fonts;
    QHash<QString, int> m_fontIndexes;
    // Set when the first bullet is written; header() gives this font \ftech\fcharset2.
    int m_symbolFont = -1;
    std::vector<QRgb> m_colours;
    QHash<QRgb, int> m_colourIndexes;
    // Keyed by the document's char format index, so attributesOf runs, and registers fonts and
    // colours, once for each distinct format.
    std::unordered_map<int, RtfCharState> m_attributesByFormat;

    // The Word lists (\lsN is m_lists[N - 1]): one for each numbered
    // QTextList, and one for all the bullets of one style.
    struct List {
        QTextListFormat::Style style;
        int start;
        int levels = 1;  // the levels its items use, from the first
    };
    std::vector<List> m_lists;
    // Several bullet QTextLists of one style map to the same \ls number.
    QHash<const QTextList *, int> m_listNumbers;
    QHash<int, int> m_bulletListNumbers;          // by style
    // Counts the numbered items already written for each QTextList, so the nth item shows start +
    // n - 1.
    QHash<const QTextList *, int> m_itemsWritten;
};

RtfWriter::RtfWriter(const QTextDocument &doc)
    : m_doc(doc), m_defaultFont(doc.defaultFont())
{
    // A font set in pixels has no point size, hence the 12 pt fallback. Registering the default
    // family first gives it index 0, matching \deff0.
    const QStringList families = m_defaultFont.families();
    m_defaultFamily = families.isEmpty() ? m_defaultFont.family() : families.first();
    m_defaultPointSize = m_defaultFont.pointSizeF() > 0 ? m_defaultFont.pointSizeF() : 12.0;
    fontIndex(m_defaultFamily); // \deff0
}

QByteArray RtfWriter::write()
{
    // Room for the text plus a quarter more for control words, plus 1024.
    m_body.reserve(m_doc.characterCount() + m_doc.characterCount() / 4 + 1024);
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next())
        writeBlock(block);
    QByteArray rtf = header();
    rtf += m_body;
    rtf += "}\r\n";
    return rtf;
}

void RtfWriter::writeBlock(const QTextBlock &block)
{
    writeParagraphFormat(block);
    bool empty = true;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Invalid fragments are skipped.
        if (!fragment.isValid())
            continue;
        writeCharAttributes(fragment.charFormatIndex(), fragment.charFormat());
        writeText(fragment.text(), m_body);
        empty = false;
    }
    if (empty) // the paragraph mark keeps the size an empty line is typed in
        writeCharAttributes(block.charFormatIndex(), block.charFormat());
    m_body += "\\par\r\n";
    // The line end after \par already ends that word, so the next text needs no space.
    m_needDelimiter = false;
}

void RtfWriter::writeParagraphFormat(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    // \pard resets every paragraph property, so only values other than zero and left alignment
    // need writing below.
    m_body += "\\pard";
    m_needDelimiter = true;

    int left = twips(format.leftMargin());
    int first = twips(format.textIndent());
    // For a list item the left margin gains (level + 1) bullet indents and the first line is
    // pulled back by one: indent 2, indentWidth 40 px, leftMargin 0 give \li1800 \fi-600.
    if (const QTextList *list = block.textList()) {
        const int bulletIndent = twips(m_doc.indentWidth());
        writeListItem(*list, bulletIndent);
        left += qBound(1, list->format().indent(), 9) * bulletIndent;
        first -= bulletIndent;
    }

    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    // Should several alignment bits be set, centring wins over justify, and justify over right.
    if (alignment & Qt::AlignHCenter)
        word("\\qc");
    else if (alignment & Qt::AlignJustify)
        word("\\qj");
    else if (alignment & Qt::AlignRight)
        word("\\qr");
    if (first != 0)
        word("\\fi", first);
    if (left != 0)
        word("\\li", left);
    const int right = twips(format.rightMargin());
    if (right != 0)
        word("\\ri", right);
}

// Each list item is written twice over: an old-style group for WordPad,
// which knows no other, and a Word list (\ls, \ilvl) for Word, LibreOffice
// and AbiWord, which ignores old-style groups.
void RtfWriter::writeListItem(const QTextList &list, int bulletIndent)
{
    const QTextListFormat format = list.format();
    const QByteArray indent = QByteArray::number(bulletIndent);
    if (isBulletStyle(format.style())) {
        if (m_symbolFont < 0)
            m_symbolFont = fontIndex(QStringLiteral("Symbol"));
        m_body += "{\\pntext\\f" + QByteArray::number(m_symbolFont) + "\\'B7\\tab}"
                  "{\\*\\pn\\pnlvlblt\\pnf" + QByteArray::number(m_symbolFont)
                  + "\\pnindent" + indent + "{\\pntxtb\\'B7}}";
    } else {
        const int start = listStart(format);
        // Numbers follow document order within each QTextList: with start 3, its third item shows
        // 5.
        const int number = start + m_itemsWritten[&list]++;
        m_body += "{\\pntext ";
        // The space after \pntext already delimits it.
        m_needDelimiter = false;
        writeText(numberText(format.style(), number), m_body);
        m_body += "\\tab}{\\*\\pn\\pnlvlbody";
        m_body += oldStyleNumbers(format.style());
        m_body += "\\pnstart" + QByteArray::number(start) + "\\pnindent" + indent + "{\\pntxta .}}";
    }
    const int number = listNumber(list);
    const int level = qBound(1, format.indent(), 9) - 1;
    List &written = m_lists[size_t(number - 1)];
    // The Word list grows to cover the deepest level any of its items use, so listTables writes
    // that many levels.
    written.levels = qMax(written.levels, level + 1);
    m_body += "\\ls" + QByteArray::number(number) + "\\ilvl" + QByteArray::number(level);
    m_needDelimiter = true;
}

int RtfWriter::listNumber(const QTextList &list)
{
    // A numbered QTextList gets its own Word list; bullet QTextLists share one per style. value()
    // returns 0 for an unknown style, and list numbers start at 1, so 0 means none yet.
    const auto found = m_listNumbers.constFind(&list);
    if (found != m_listNumbers.constEnd())
        return *found;
    const QTextListFormat format = list.format();
    int number = 0;
    if (isBulletStyle(format.style()))
        number = m_bulletListNumbers.value(format.style());
    if (number == 0) {
        // The first QTextList that creates a Word list sets its style and start.
        m_lists.push_back({format.style(), listStart(format)});
        number = int(m_lists.size());
        if (isBulletStyle(format.style()))
            m_bulletListNumbers.insert(format.style(), number);
    }
    m_listNumbers.insert(&list, number);
    return number;
}

void RtfWriter::writeCharAttributes(int formatIndex, const QTextCharFormat &format)
{
    auto found = m_attributesByFormat.find(formatIndex);
    if (found == m_attributesByFormat.end())
        found = m_attributesByFormat.emplace(formatIndex, attributesOf(format)).first;
    const RtfCharState &a = found->second;

    // Only attributes that differ from the previous run are written. \pard and \par leave
    // character properties as they are, so m_written stays true across paragraphs.
    if (a.font != m_written.font)
        word("\\f", a.font);
    if (a.halfPoints != m_written.halfPoints)
        word("\\fs", a.halfPoints);
    if (a.bold != m_written.bold)
        word(a.bold ? "\\b" : "\\b0");
    if (a.italic != m_written.italic)
        word(a.italic ? "\\i" : "\\i0");
    if (a.underline != m_written.underline)
        word(a.underline ? "\\ul" : "\\ulnone");
    if (a.strikeOut != m_written.strikeOut)
        word(a.strikeOut ? "\\strike" : "\\strike0");
    if (a.colour != m_written.colour)
        word("\\cf", a.colour);
    m_written = a;
}

void RtfWriter::writeText(QStringView text, QByteArray &out)
{
    static const char hex[] = "0123456789abcdef";
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // A printable character after a control word gets one separating space first: after \b,
        // "x" is written as "\b x". A space itself becomes two spaces, since the reader takes the
        // first as the delimiter.
        if (c >= 0x20 && c < 0x7F) {
            if (c == u'\\' || c == u'{' || c == u'}') {
                out += '\\';
            } else if (m_needDelimiter) {
                out += ' ';
            }
            out += char(c);
            m_needDelimiter = false;
        } else if (c == u'\t') {
            out += "\\tab";
            m_needDelimiter = true;
        } else if (c == QChar::LineSeparator) {
            out += "\\line";
            m_needDelimiter = true;
        } else if (c < 0x20 || c == QChar::ObjectReplacementCharacter || c == QChar::ParagraphSeparator) {
            continue; // nothing a word processor could show
        } else if (Cp1252::canEncode(ch)) {
            const auto byte = static_cast<unsigned char>(Cp1252::encode(ch));
            out += "\\'";
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
            m_needDelimiter = false;
        } else {
            // A signed 16-bit number, then the one fallback character \uc1 skips.
            out += "\\u";
            out += QByteArray::number(int(static_cast<qint16>(c)));
            out += '?';
            m_needDelimiter = false;
        }
    }
}

RtfCharState RtfWriter::attributesOf(const QTextCharFormat &format)
{
    RtfCharState a;
    QString family;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        family = families.first();
    // With no family set, or an empty first entry, the default family is used.
    if (family.isEmpty())
        family = m_defaultFamily;
    a.font = fontIndex(family);

    const double points = format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0
        ? format.fontPointSize()
        : m_defaultPointSize;
    // Each attribute the format leaves unset takes the default font's value. Sizes are rounded to
    // half-points, at least 1: 10.5 pt gives \fs21.
    a.halfPoints = qMax(1, qRound(points * 2));
    a.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::Bold
                                                         : m_defaultFont.weight() >= QFont::Bold;
    a.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : m_defaultFont.italic();
    a.underline = format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline)
        ? format.fontUnderline()
        : m_defaultFont.underline();
    a.strikeOut = format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut()
                                                                 : m_defaultFont.strikeOut();
    // No foreground brush, or one with no style, keeps the attribute's default colour, the
    // automatic one.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        a.colour = colourIndex(format.foreground().color().rgb());
    return a;
}

int RtfWriter::fontIndex(const QString &family)
{
    const auto found = m_fontIndexes.constFind(family);
    if (found != m_fontIndexes.constEnd())
        return *found;
    // Indexes follow the order of first use; 0 is the default family.
    const int index = int(m_fonts.size());
    m_fonts.push_back(family);
    m_fontIndexes.insert(family, index);
    return index;
}

int RtfWriter::colourIndex(QRgb rgb)
{
    // Forcing full opacity makes one colour with different alphas share an entry.
    rgb |= 0xFF000000u; // the table holds no transparency
    const auto found = m_colourIndexes.constFind(rgb);
    if (found != m_colourIndexes.constEnd())
        return *found;
    m_colours.push_back(rgb);
    const int index = int(m_colours.size()); // 0 is the automatic colour
    m_colourIndexes.insert(rgb, index);
    return index;
}

void RtfWriter::word(const char *name)
{
    m_body += name;
    m_needDelimiter = true;
}

void RtfWriter::word(const char *name, int value)
{
    m_body += name;
    m_body += QByteArray::number(value);
    m_needDelimiter = true;
}

QByteArray RtfWriter::header()
{
    // \ansicpg1252 matches the bytes Cp1252::encode gives for \' escapes.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl";
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(qsizetype(i));
        out += int(i) == m_symbolFont ? "\\ftech\\fcharset2 " : "\\fnil\\fcharset0 ";
        // The space just written already delimits the font words.
        m_needDelimiter = false;
        // A semicolon would end the name.
        const QStringList pieces = m_fonts[i].split(u';');
        for (qsizetype p = 0; p < pieces.size(); ++p) {
            if (p > 0)
                out += "\\'3b";
            writeText(pieces[p], out);
        }
        out += ";}";
    }
    // The lone semicolon is colour 0, the automatic colour, so colourIndex counts from 1.
    out += "}\r\n{\\colortbl ;";
    for (const QRgb rgb : m_colours) {
        out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb))
               + "\\blue" + QByteArray::number(qBlue(rgb)) + ';';
    }
    out += "}\r\n";
    out += listTables();
    out += "\\viewkind4\\uc1\r\n";
    return out;
}

// One list for each \ls, with the levels its items use (Word has nine): a
// level numbers only itself ("1.", "a."), or shows one bullet.
QByteArray RtfWriter::listTables() const
{
    // A document without lists gets no list tables.
    if (m_lists.empty())
        return {};
    const int bulletIndent = twips(m_doc.indentWidth());
    QByteArray out = "{\\*\\listtable";
    // Template id, list id and \ls number all equal the 1-based index, so \lsN in the body names
    // m_lists[N - 1].
    for (size_t i = 0; i < m_lists.size(); ++i) {
        const List &list = m_lists[i];
        const QByteArray id = QByteArray::number(qsizetype(i) + 1);
        const QByteArray nfc = QByteArray::number(numberFormat(list.style));
        out += "\r\n{\\list\\listtemplateid" + id;
        // Every level shares the list's style and start, with \fi and \li as writeParagraphFormat
        // computes for an item with no margin of its own: with 600 twips a bullet, level 2 gets
        // \li1800.
        for (int level = 0; level < list.levels; ++level) {
            out += "{\\listlevel\\levelnfc" + nfc + "\\levelnfcn" + nfc + "\\leveljc0\\leveljcn0\\levelfollow0"
                   "\\levelstartat" + QByteArray::number(list.start);
            if (isBulletStyle(list.style)) {
                const int bullet = list.style == QTextListFormat::ListCircle ? 0x25E6
                    : list.style == QTextListFormat::ListSquare              ? 0x25AA
                                                                             : 0x2022;
                out += "{\\leveltext\\'01\\u" + QByteArray::number(bullet) + " ?;}{\\levelnumbers;}";
            } else {
                out += "{\\leveltext\\'02\\'0" + QByteArray::number(level) + ".;}{\\levelnumbers\\'01;}";
            }
            out += "\\fi-" + QByteArray::number(bulletIndent) + "\\li" + QByteArray::number((level + 1) * bulletIndent)
                   + '}';
        }
        out += "\\listid" + id + '}';
    }
    out += "}\r\n{\\*\\listoverridetable";
    for (size_t i = 0; i < m_lists.size(); ++i) {
        const QByteArray id = QByteArray::number(qsizetype(i) + 1);
        out += "{\\listoverride\\listid" + id + "\\listoverridecount0\\ls" + id + '}';
    }
    out += "}\r\n";
    return out;
}

} // namespace

QByteArray writeRtf(const QTextDocument &doc)
{
    // Each call uses a fresh writer, since a writer's state only grows.
    return RtfWriter(doc).write();
}
