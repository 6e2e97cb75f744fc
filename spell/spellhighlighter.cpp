#include "spellhighlighter.h"

#include "spellchecker.h"
#include "spellwords.h"

#include <QSignalBlocker>
#include <QTextDocument>

SpellHighlighter::SpellHighlighter(QTextDocument *document, SpellChecker &checker, std::function<int()> caret)
    : QSyntaxHighlighter(document)
    , m_checker(checker)
    , m_caret(std::move(caret))
{
    m_wrong.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    m_wrong.setUnderlineColor(Qt::red);
    connect(&checker, &SpellChecker::changed, this, [this] {
        // New underlines are not a change of the text: the document keeps
        // quiet, so that its box does not report one (the editor would count
        // it as the pupil's). Its layout still repaints.
        const QSignalBlocker quiet(this->document());
        rehighlight();
    });
}

void SpellHighlighter::highlightBlock(const QString &text)
{
    if (m_checker.state() != SpellChecker::State::Ready)
        return;
    const int caret = m_caret ? m_caret() - currentBlock().position() : -1;
    for (const WordSpan &word : wordsOf(text)) {
        const QStringView spelt = QStringView(text).mid(word.start, word.length);
        if (m_checker.isCorrect(spelt))
            continue;
        setFormat(int(word.start), int(word.length), m_wrong);
        if (caret < word.start || caret > word.end())
            m_checker.suggestAhead(spelt);
    }
}
