#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <functional>

class SpellChecker;

// Underlines the wrong words of a document, one paragraph at a time: Qt calls
// highlightBlock for each paragraph that changed, so a keystroke costs one
// paragraph, whatever the length of the story. The underline is a layout
// format, never part of the document.
class SpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    // caret gives where the pupil types in the document, if anywhere: the
    // word being typed is not worth correcting ahead.
    SpellHighlighter(QTextDocument *document, SpellChecker &checker, std::function<int()> caret = {});

protected:
    void highlightBlock(const QString &text) override;

private:
    SpellChecker &m_checker;
    std::function<int()> m_caret;
    QTextCharFormat m_wrong;
};
