#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextList>

class QTextDocument;

// The list a paragraph belongs to, as the reader found it.
struct RtfListItem {
    int sequence = 0;  // paragraphs of one sequence are numbered one after the other
    int level = 0;     // 0 for the outermost list
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    int start = 1;     // the number of the sequence's first paragraph
};

// The paragraph properties in effect when a paragraph ends, in twips.
struct RtfParagraph {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstLineTwips = 0;
    bool inList = false;  // the paragraph is an item of list
    RtfListItem list;
    int bulletIndentTwips = 0;
};

// Fills a document, at its end, with the text and formats the reader finds.
class RtfDocumentBuilder
{
public:
    explicit RtfDocumentBuilder(QTextDocument &doc);
    ~RtfDocumentBuilder();
    RtfDocumentBuilder(const RtfDocumentBuilder &) = delete;
    RtfDocumentBuilder &operator=(const RtfDocumentBuilder &) = delete;

    void setCharFormat(const QTextCharFormat &format);
    void addText(QStringView text);
    void endParagraph(const RtfParagraph &paragraph);
    bool paragraphHasText() const { return m_paragraphHasText; }
    // Formats the last paragraph, unless it is the empty one after a final \par.
    void finish(const RtfParagraph &paragraph);

private:
    // The part of a sequence that is one QTextList.
    struct ListPart {
        QPointer<QTextList> list;
        int items = 0;      // in the whole sequence
        int partItems = 0;  // in this QTextList
    };

    void flush();
    void openBlock();
    QTextBlockFormat blockFormat(const RtfParagraph &paragraph, int listIndex);
    QTextList *listToJoin(const RtfParagraph &paragraph);
    void joinNewList(const RtfParagraph &paragraph);

    QTextDocument &m_doc;
    QTextCursor m_cursor;
    bool m_editing = true;          // the edit block of the whole reading is open
    QTextCharFormat m_format;
    QString m_pending;              // text of m_format not inserted yet
    bool m_blockOpen = true;        // the paragraph being read has its block
    bool m_paragraphHasText = false;
    QTextCharFormat m_lastFormat;   // of the last character inserted
    struct BlockKey {
        Qt::Alignment alignment;
        int left, right, first, listIndex;
        bool operator==(const BlockKey &) const = default;
    };
    BlockKey m_lastBlockKey{{}, 0, 0, 0, -2};  // matches no paragraph at first
    QTextBlockFormat m_lastBlockFormat;
    QHash<int, ListPart> m_sequences;
    int m_bulletIndentTwips = -1;  // fixed by the first bulleted paragraph
};
