#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class SpellChecker;

// Underlines the wrong words of a document, one paragraph at a time: Qt calls
// highlightBlock for each paragraph that changed, so a keystroke costs one
// paragraph, whatever the length of the story. The underline is a layout
// format, never part of the document.
class SpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    SpellHighlighter(QTextDocument *document, const SpellChecker &checker);

protected:
    void highlightBlock(const QString &text) override;

private:
    const SpellChecker &m_checker;
    QTextCharFormat m_wrong;
};
