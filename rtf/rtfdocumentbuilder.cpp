#include "rtfdocumentbuilder.h"

#include "rtfformat.h"

#include <QTextDocument>
#include <QTextList>

namespace {

// Characters that would make blocks, frames or objects of their own if
// inserted as text; the reader gives paragraphs and line breaks otherwise.
bool isUnwanted(char16_t c)
{
    return (c < 0x20 && c != u'\t') || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC;
}

} // namespace

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument &doc) : m_doc(doc), m_cursor(&doc)
{
}

void RtfDocumentBuilder::setCharFormat(const QTextCharFormat &format)
{
    flush();
    m_format = format;
}

void RtfDocumentBuilder::addText(QStringView text)
{
    if (text.isEmpty())
        return;
    openPendingBlock();
    m_paragraphHasText = true;
    bool clean = true;
    for (QChar c : text) {
        if (isUnwanted(c.unicode())) {
            clean = false;
            break;
        }
    }
    if (clean) {
        m_pending += text;
        return;
    }
    for (QChar c : text) {
        if (!isUnwanted(c.unicode()))
            m_pending += c;
    }
}

void RtfDocumentBuilder::flush()
{
    if (m_pending.isEmpty())
        return;
    m_cursor.insertText(m_pending, m_format);
    m_pending.clear();
}

void RtfDocumentBuilder::openPendingBlock()
{
    if (!m_blockPending)
        return;
    m_cursor.insertBlock();
    m_blockPending = false;
}

void RtfDocumentBuilder::endParagraph(const RtfParagraph &paragraph)
{
    openPendingBlock();
    flush();
    applyParagraph(paragraph);
    m_blockPending = true;
    m_paragraphHasText = false;
}

void RtfDocumentBuilder::finish(const RtfParagraph &paragraph)
{
    flush();
    if (!m_blockPending)
        applyParagraph(paragraph);
}

void RtfDocumentBuilder::applyParagraph(const RtfParagraph &paragraph)
{
    if (!m_paragraphHasText)
        m_cursor.setBlockCharFormat(m_format); // what an empty line types with

    int left = paragraph.leftTwips;
    int first = paragraph.firstLineTwips;
    if (paragraph.bullet) {
        if (m_bulletIndentTwips < 0) {
            m_bulletIndentTwips = paragraph.bulletIndentTwips;
            m_doc.setIndentWidth(m_bulletIndentTwips / TwipsPerPixel);
        }
        left = qMax(0, left - m_bulletIndentTwips);
        first += m_bulletIndentTwips;
    }

    QTextBlockFormat format;
    format.setAlignment(paragraph.alignment);
    format.setLeftMargin(left / TwipsPerPixel);
    format.setRightMargin(paragraph.rightTwips / TwipsPerPixel);
    format.setTextIndent(first / TwipsPerPixel);
    m_cursor.setBlockFormat(format);

    if (!paragraph.bullet) {
        m_list = nullptr;
    } else if (m_list) {
        m_list->add(m_cursor.block());
    } else {
        QTextListFormat listFormat;
        listFormat.setStyle(QTextListFormat::ListDisc);
        listFormat.setIndent(1);
        m_list = m_cursor.createList(listFormat);
    }
}
