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
#include <vector>

namespace {

int twips(double pixels)
{
    return qRound(pixels * TwipsPerPixel);
}

class RtfWriter
{
public:
    explicit RtfWriter(const QTextDocument &doc);

    QByteArray write();

private:
    void writeBlock(const QTextBlock &block);
    void writeParagraphFormat(const QTextBlock &block);
    void writeCharAttributes(int formatIndex, const QTextCharFormat &format);
    void writeText(QStringView text, QByteArray &out);

    RtfCharState attributesOf(const QTextCharFormat &format);
    int fontIndex(const QString &family);
    int colourIndex(QRgb rgb);

    void word(const char *name);
    void word(const char *name, int value);

    QByteArray header();

    const QTextDocument &m_doc;
    const QFont m_defaultFont;
    QString m_defaultFamily;
    double m_defaultPointSize;

    QByteArray m_body;
    bool m_needDelimiter = false;  // a control word was written and text may follow
    RtfCharState m_written;      // the state of the reader at this point of the body

    std::vector<QString> m_fonts;
    QHash<QString, int> m_fontIndexes;
    int m_symbolFont = -1;
    std::vector<QRgb> m_colours;
    QHash<QRgb, int> m_colourIndexes;
    std::unordered_map<int, RtfCharState> m_attributesByFormat;
};

RtfWriter::RtfWriter(const QTextDocument &doc)
    : m_doc(doc), m_defaultFont(doc.defaultFont())
{
    const QStringList families = m_defaultFont.families();
    m_defaultFamily = families.isEmpty() ? m_defaultFont.family() : families.first();
    m_defaultPointSize = m_defaultFont.pointSizeF() > 0 ? m_defaultFont.pointSizeF() : 12.0;
    fontIndex(m_defaultFamily); // \deff0
}

QByteArray RtfWriter::write()
{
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
        if (!fragment.isValid())
            continue;
        writeCharAttributes(fragment.charFormatIndex(), fragment.charFormat());
        writeText(fragment.text(), m_body);
        empty = false;
    }
    if (empty) // the paragraph mark keeps the size an empty line is typed in
        writeCharAttributes(block.charFormatIndex(), block.charFormat());
    m_body += "\\par\r\n";
    m_needDelimiter = false;
}

void RtfWriter::writeParagraphFormat(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    m_body += "\\pard";
    m_needDelimiter = true;

    int left = twips(format.leftMargin());
    int first = twips(format.textIndent());
    if (block.textList()) {
        const int bulletIndent = twips(m_doc.indentWidth());
        if (m_symbolFont < 0)
            m_symbolFont = fontIndex(QStringLiteral("Symbol"));
        m_body += "{\\pntext\\f" + QByteArray::number(m_symbolFont) + "\\'B7\\tab}"
                  "{\\*\\pn\\pnlvlblt\\pnf" + QByteArray::number(m_symbolFont)
                  + "\\pnindent" + QByteArray::number(bulletIndent) + "{\\pntxtb\\'B7}}";
        left += bulletIndent;
        first -= bulletIndent;
    }

    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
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

void RtfWriter::writeCharAttributes(int formatIndex, const QTextCharFormat &format)
{
    auto found = m_attributesByFormat.find(formatIndex);
    if (found == m_attributesByFormat.end())
        found = m_attributesByFormat.emplace(formatIndex, attributesOf(format)).first;
    const RtfCharState &a = found->second;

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
    if (family.isEmpty())
        family = m_defaultFamily;
    a.font = fontIndex(family);

    const double points = format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0
        ? format.fontPointSize()
        : m_defaultPointSize;
    a.halfPoints = qMax(1, qRound(points * 2));
    a.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::Bold
                                                         : m_defaultFont.weight() >= QFont::Bold;
    a.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : m_defaultFont.italic();
    a.underline = format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline)
        ? format.fontUnderline()
        : m_defaultFont.underline();
    a.strikeOut = format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut()
                                                                 : m_defaultFont.strikeOut();
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        a.colour = colourIndex(format.foreground().color().rgb());
    return a;
}

int RtfWriter::fontIndex(const QString &family)
{
    const auto found = m_fontIndexes.constFind(family);
    if (found != m_fontIndexes.constEnd())
        return *found;
    const int index = int(m_fonts.size());
    m_fonts.push_back(family);
    m_fontIndexes.insert(family, index);
    return index;
}

int RtfWriter::colourIndex(QRgb rgb)
{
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
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl";
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(qsizetype(i));
        out += int(i) == m_symbolFont ? "\\ftech\\fcharset2 " : "\\fnil\\fcharset0 ";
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
    out += "}\r\n{\\colortbl ;";
    for (const QRgb rgb : m_colours) {
        out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb))
               + "\\blue" + QByteArray::number(qBlue(rgb)) + ';';
    }
    out += "}\r\n\\viewkind4\\uc1\r\n";
    return out;
}

} // namespace

QByteArray writeRtf(const QTextDocument &doc)
{
    return RtfWriter(doc).write();
}
