/*
 * Puts SpellChecker behind MarkProvider: marks and knownMarks both go through wrongWords, which
 * loads the dictionary at the first words and returns the span of each unknown word. For marks
 * only, it also has suggestions worked out ahead for wrong words away from the caret. correctionAt
 * offers the checker's suggestions for the word at a position, and ignore passes a word on to be
 * accepted.
 */
#include "spellingprovider.h"

#include "spellchecker.h"
#include "spellwords.h"

SpellingProvider::SpellingProvider(SpellChecker &checker, QObject *parent)
    : MarkProvider(parent)
    , m_checker(checker)
{
    // The checker's changed signal is passed on as the aid's own, which asks every box to mark its
    // paragraphs again.
    connect(&checker, &SpellChecker::changed, this, &MarkProvider::changed);
}

QString SpellingProvider::unavailable() const
{
    return m_checker.state() == SpellChecker::State::Missing ? QStringLiteral("Correcteur orthographique indisponible")
                                                             : QString();
}

QList<Mark> SpellingProvider::marks(const QString &paragraph, qsizetype caret, quint64)
{
    return wrongWords(paragraph, caret, true);
}

// Suggestions worked out ahead are for the words the pupil sees.
QList<Mark> SpellingProvider::knownMarks(const QString &paragraph, quint64)
{
    return wrongWords(paragraph, -1, false);
}

QList<Mark> SpellingProvider::wrongWords(const QString &paragraph, qsizetype caret, bool ahead)
{
    QList<Mark> wrong;
    const QList<WordSpan> words = wordsOf(paragraph);
    // The dictionary holds 10 MB: read with the first words, not at start.
    if (m_checker.state() == SpellChecker::State::NotLoaded && !words.isEmpty())
        m_checker.load();
    // While the dictionary is loading or missing, nothing is marked rather than every word.
    if (m_checker.state() != SpellChecker::State::Ready)
        return wrong;
    for (const WordSpan &word : words) {
        const QStringView spelt = QStringView(paragraph).mid(word.start, word.length);
        if (m_checker.isCorrect(spelt))
            continue;
        wrong.append({word.start, word.length});
        // The word being typed is not worth correcting ahead.
        if (ahead && (caret < word.start || caret > word.end()))
            m_checker.suggestAhead(spelt);
    }
    return wrong;
}

std::optional<Correction> SpellingProvider::correctionAt(const QString &paragraph, qsizetype position)
{
    const WordSpan span = wordAt(paragraph, position);
    if (span.length == 0 || m_checker.state() != SpellChecker::State::Ready)
        return std::nullopt;
    const QStringView word = QStringView(paragraph).mid(span.start, span.length);
    if (m_checker.isCorrect(word))
        return std::nullopt;
    // The correction carries no message, only suggestions, with Ignorer offered.
    return Correction{{span.start, span.length}, QString(), m_checker.suggestions(word), true};
}

void SpellingProvider::ignore(const QString &word)
{
    m_checker.acceptWords(word);
}
