#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Where a word lies in a text.
struct WordSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype end() const { return start + length; }
};

// The words of a text: runs of letters and digits, joined by apostrophes
// (' ’ ʼ) and hyphens (- and the Unicode hyphen, non-breaking and soft ones)
// that stand between two of them, as in l'école, aujourd’hui, peut-être.
// Costs one pass over the text.
QList<WordSpan> wordsOf(QStringView text);

// The word that holds position (or ends there), or a span of length 0.
WordSpan wordAt(QStringView text, qsizetype position);

// The word as the dictionary wants it: ’ and ʼ written ', the Unicode and
// non-breaking hyphens written -, soft hyphens left out.
QString dictionaryForm(QStringView word);

// A suggestion written as the pupil wrote the word: the first letter's case
// and the kinds of apostrophe and hyphen taken from word. lowerIsRight says whether a
// suggestion is still a word once its first letter is lowered (a name is not).
QString shapedLike(const QString &suggestion, QStringView word, bool lowerIsRight);

// The length of the elided article or pronoun at the start of a word ("l'",
// "qu'", "jusqu'", apostrophe included), or 0 when it has none or is nothing else.
qsizetype elisionLength(const QString &word);
