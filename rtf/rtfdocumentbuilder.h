#pragma once

#include <QString>
#include <QTextCharFormat>
#include <QPointer>
#include <QTextCursor>
#include <QTextList>

class QTextDocument;

// The paragraph properties in effect when a paragraph ends, in twips.
struct RtfParagraph {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstLineTwips = 0;
    bool bullet = false;
    int bulletIndentTwips = 0;
};

// Fills a document, at its end, with the text and formats the reader finds.
class RtfDocumentBuilder
{
public:
    explicit RtfDocumentBuilder(QTextDocument &doc);

    void setCharFormat(const QTextCharFormat &format);
    void addText(QStringView text);
    void endParagraph(const RtfParagraph &paragraph);
    // Formats the last paragraph, unless it is the empty one after a final \par.
    void finish(const RtfParagraph &paragraph);

private:
    void flush();
    void openPendingBlock();
    void applyParagraph(const RtfParagraph &paragraph);

    QTextDocument &m_doc;
    QTextCursor m_cursor;
    QTextCharFormat m_format;
    QString m_pending;
    bool m_blockPending = false;   // a \par was read; its next block is not made yet
    bool m_paragraphHasText = false;
    QPointer<QTextList> m_list;     // the list of the previous paragraph, if bulleted
    int m_bulletIndentTwips = -1;  // fixed by the first bulleted paragraph
};
