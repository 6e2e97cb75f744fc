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
    // Best first, quick enough for a menu to wait for.
    virtual QStringList suggestions(const QString &word) const = 0;
    // Best first, maybe better, maybe far slower: worked out ahead, on a
    // worker thread. The quick ones unless the speller knows better.
    virtual QStringList thoroughSuggestions(const QString &word) const { return suggestions(word); }
    // Whether the dictionary holds the word as one entry, as it holds
    // "grand-père" (and not "chat-au", right only as two words).
    virtual bool holdsEntry(const QString &word) const { return isCorrect(word); }
};

// A lookup's cost grows with the word's length, very fast with some
// dictionaries; French words are far shorter (anticonstitutionnellement: 25).
// Longer "words" are never looked up: they are wrong, with no suggestion.
constexpr qsizetype maxWordLength = 64;
