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

// Qt marks every item of a list for layout each time one joins it, so a
// list of n items costs n²: a longer sequence is cut into lists of at most
// this many items, each starting where the previous one ended. Bullets look
// the same in any list; Qt 6.4 numbers every list from 1, so numbered lists
// are cut only far beyond any real document.
constexpr int MaxBulletListItems = 64;
constexpr int MaxNumberedListItems = 1024;

} // namespace

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument &doc) : m_doc(doc), m_cursor(&doc)
{
    // Outside an edit block every insertion lays out the whole paragraph
    // again: reading would cost the square of a paragraph's runs.
    m_cursor.beginEditBlock();
}

RtfDocumentBuilder::~RtfDocumentBuilder()
{
    if (m_editing)
        m_cursor.endEditBlock();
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
    openBlock();
    m_cursor.insertText(m_pending, m_format);
    m_lastFormat = m_format;
    m_pending.clear();
}

// A paragraph in several formats gets its block with its first text, and
// its format and list when it ends: made outside any list, it joins its own
// list once rather than the previous paragraph's list first.
void RtfDocumentBuilder::openBlock()
{
    if (m_blockOpen)
        return;
    m_cursor.insertBlock(QTextBlockFormat(), m_lastFormat);
    m_blockOpen = true;
}

void RtfDocumentBuilder::endParagraph(const RtfParagraph &paragraph)
{
    QTextList *list = listToJoin(paragraph);
    const QTextBlockFormat format = blockFormat(paragraph, list ? list->objectIndex() : -1);
    // An empty line keeps the format it would be typed in.
    const QTextCharFormat blockChars = m_paragraphHasText ? m_lastFormat : m_format;
    if (m_blockOpen) {
        m_cursor.setBlockFormat(format);
        if (!m_paragraphHasText)
            m_cursor.setBlockCharFormat(blockChars);
    } else {
        m_cursor.insertBlock(format, blockChars); // most paragraphs: one format, one step
        m_blockOpen = true;
    }
    if (!m_paragraphHasText)
        m_lastFormat = blockChars;
    flush();
    if (paragraph.inList && !list)
        joinNewList(paragraph);
    if (paragraph.inList) {
        ListPart &part = m_sequences[paragraph.list.sequence];
        ++part.items;
        ++part.partItems;
    }
    m_blockOpen = false;
    m_paragraphHasText = false;
}

void RtfDocumentBuilder::finish(const RtfParagraph &paragraph)
{
    if (m_blockOpen || m_paragraphHasText)
        endParagraph(paragraph);
    m_cursor.endEditBlock();
    m_editing = false;
}

void RtfDocumentBuilder::joinNewList(const RtfParagraph &paragraph)
{
    QTextListFormat listFormat;
    listFormat.setStyle(paragraph.list.style);
    listFormat.setIndent(paragraph.list.level + 1);
    ListPart &part = m_sequences[paragraph.list.sequence];
    const int start = paragraph.list.start + part.items;
    if (start != 1 && !isBulletStyle(paragraph.list.style))
        listFormat.setProperty(ListStartProperty, start);
    part.list = m_cursor.createList(listFormat);
    part.partItems = 0;
}

QTextList *RtfDocumentBuilder::listToJoin(const RtfParagraph &paragraph)
{
    if (!paragraph.inList)
        return nullptr;
    const auto found = m_sequences.constFind(paragraph.list.sequence);
    if (found == m_sequences.constEnd() || !found->list)
        return nullptr;
    const int most = isBulletStyle(paragraph.list.style) ? MaxBulletListItems : MaxNumberedListItems;
    if (found->partItems >= most)
        return nullptr;
    return found->list;
}

// Paragraphs mostly follow others of the same format: giving them the same
// QTextBlockFormat spares the document comparing a new one with those it has.
QTextBlockFormat RtfDocumentBuilder::blockFormat(const RtfParagraph &paragraph, int listIndex)
{
    int left = paragraph.leftTwips;
    int first = paragraph.firstLineTwips;
    if (paragraph.inList) {
        if (m_bulletIndentTwips < 0) {
            m_bulletIndentTwips = paragraph.bulletIndentTwips;
            m_doc.setIndentWidth(m_bulletIndentTwips / TwipsPerPixel);
        }
        left = qMax(0, left - (paragraph.list.level + 1) * m_bulletIndentTwips);
        first += m_bulletIndentTwips;
    }

    const BlockKey key{paragraph.alignment, left, paragraph.rightTwips, first, listIndex};
    if (key == m_lastBlockKey)
        return m_lastBlockFormat;
    QTextBlockFormat format;
    format.setAlignment(paragraph.alignment);
    format.setLeftMargin(left / TwipsPerPixel);
    format.setRightMargin(paragraph.rightTwips / TwipsPerPixel);
    format.setTextIndent(first / TwipsPerPixel);
    if (listIndex >= 0)
        format.setObjectIndex(listIndex);
    m_lastBlockKey = key;
    m_lastBlockFormat = format;
    return format;
}
