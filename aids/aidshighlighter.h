#pragma once

#include <QSyntaxHighlighter>
#include <QElapsedTimer>
#include <QSet>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTimer>

#include <functional>

class MarkProvider;

// The one highlighter of a text box: the marks of every writing aid merged
// into one paragraph's formats, spelling's red wave over grammar's blue one
// where they meet. Qt asks for the paragraphs a keystroke changed; a whole
// new check (a dictionary that came, a word ignored, a story just opened)
// runs in slices of at most sliceMs on the user-interface thread, so that
// the window answers and paints meanwhile, however long the story: the
// paragraphs in view first and at once, the rest at most a quarter of the
// time. Only the paragraphs in view or typed into ask the aids for more
// (MarkProvider::marks); the others take what is known (knownMarks). Late
// answers are gathered and marked together, a few times a second at most.
// Marks are layout formats, never part of the document.
class AidsHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    static constexpr int sliceMs = 20;
    // Text put in at once beyond this many characters (a story opened, a
    // book pasted) is marked by the slices, not within the change.
    static constexpr int bulkChars = 20000;
    // Late answers that come within this time are marked together.
    static constexpr int answersMs = 100;
    // Out of view, a slice is followed by this many times its length of rest.
    static constexpr int restPerSlice = 3;

    // caret gives where the pupil types in the document, if anywhere.
    AidsHighlighter(QTextDocument *document, QList<MarkProvider *> providers, std::function<int()> caret = {});
    ~AidsHighlighter() override;
    AidsHighlighter(const AidsHighlighter &) = delete;
    AidsHighlighter &operator=(const AidsHighlighter &) = delete;

    // Marks every paragraph again, slice after slice, from the first.
    void recheckAll();
    // True while slices are still to run, or late answers to mark.
    bool checking() const { return m_next >= 0 || m_answerScan >= 0 || !m_answered.isEmpty(); }
    // The paragraphs the pupil sees, by block number: marked before the
    // rest, and asked of every aid.
    void setInView(int first, int last);

protected:
    void highlightBlock(const QString &text) override;

private:
    void contentsChanged(int from, int removed, int added);
    void recheckFrom(int block);
    void nextSlice();
    void recheckText(const QString &paragraph);
    bool viewDue() const;
    struct DirtyRuns;
    void markAnswers(DirtyRuns &dirty, const QElapsedTimer &clock);
    void markSlice(QTextBlock &block, bool ask, DirtyRuns &dirty);
    QList<QTextLayout::FormatRange> wavesOf(const QTextBlock &block, const QString &text, quint64 name, bool ask);
    QList<QTextLayout::FormatRange> newWaves(QTextBlock &block, bool ask);

    QList<MarkProvider *> m_providers;
    std::function<int()> m_caret;
    QTextCharFormat m_spelling;
    QTextCharFormat m_grammar;
    QTimer m_slices;
    int m_next = -1;     // the next paragraph the slices mark, -1 for none
    quint64 m_round = 1; // a whole new check; each paragraph keeps its last
    int m_viewFirst = 0;
    int m_viewLast = -1;
    QSet<QString> m_answered;  // texts with late answers not yet marked
    QSet<QString> m_answering; // those the scan from m_answerScan marks
    QSet<qsizetype> m_answeringSizes;
    int m_answerScan = -1;
    QTimer m_answers;
    bool m_bulk = false; // Qt is going over a change too big to mark now
    // Learnt from each layout; at first, what a story with tables costs.
    double m_layoutMsPerChar = 0.05;
};
