#pragma once

#include <QSyntaxHighlighter>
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
// the window answers and paints meanwhile, however long the story. Marks are
// layout formats, never part of the document.
class AidsHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    static constexpr int sliceMs = 20;
    // Text put in at once beyond this many characters (a story opened, a
    // book pasted) is marked by the slices, not within the change.
    static constexpr int bulkChars = 20000;

    // caret gives where the pupil types in the document, if anywhere.
    AidsHighlighter(QTextDocument *document, QList<MarkProvider *> providers, std::function<int()> caret = {});
    ~AidsHighlighter() override;
    AidsHighlighter(const AidsHighlighter &) = delete;
    AidsHighlighter &operator=(const AidsHighlighter &) = delete;

    // Marks every paragraph again, slice after slice, from the first.
    void recheckAll();
    // True while slices are still to run.
    bool checking() const { return m_next >= 0; }

protected:
    void highlightBlock(const QString &text) override;

private:
    void contentsChanged(int from, int removed, int added);
    void recheckFrom(int block);
    void nextSlice();
    void recheckText(const QString &paragraph);
    QList<QTextLayout::FormatRange> wavesOf(const QTextBlock &block, const QString &text, quint64 name);
    QList<QTextLayout::FormatRange> newWaves(QTextBlock &block);

    QList<MarkProvider *> m_providers;
    std::function<int()> m_caret;
    QTextCharFormat m_spelling;
    QTextCharFormat m_grammar;
    QTimer m_slices;
    int m_next = -1;     // the next paragraph the slices mark, -1 for none
    bool m_bulk = false; // Qt is going over a change too big to mark now
    double m_layoutMsPerChar = 0.001; // learnt from each slice
};
