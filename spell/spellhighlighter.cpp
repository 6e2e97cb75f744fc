#include "spellhighlighter.h"

#include "spellchecker.h"
#include "spellwords.h"

#include <QSignalBlocker>
#include <QTextDocument>

SpellHighlighter::SpellHighlighter(QTextDocument *document, const SpellChecker &checker)
    : QSyntaxHighlighter(document)
    , m_checker(checker)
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
    for (const WordSpan &word : wordsOf(text)) {
        if (!m_checker.isCorrect(QStringView(text).mid(word.start, word.length)))
            setFormat(int(word.start), int(word.length), m_wrong);
    }
}
