#pragma once

#include <QString>
#include <QStringList>

// What the windows need of a dictionary: is this word right, what else could
// it be. Words come one at a time, apostrophes as ' (U+0027).
class Speller
{
public:
    virtual ~Speller() = default;
    virtual bool isCorrect(const QString &word) const = 0;
    // Best first.
    virtual QStringList suggestions(const QString &word) const = 0;
};

// A lookup's cost grows with the word's length, very fast with some
// dictionaries; French words are far shorter (anticonstitutionnellement: 25).
// Longer "words" are never looked up: they are wrong, with no suggestion.
constexpr qsizetype maxWordLength = 64;
