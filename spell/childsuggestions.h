#pragma once

#include "speller.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Where the candidates for a wrong word come from. Every candidate must be
// known to dictionary (or be common words side by side).
struct SuggestionSources {
    const Speller &dictionary;
    // A quick second opinion (aspell), or none.
    const Speller *quick = nullptr;
    // A slow one (nuspell's own suggestions), asked only ahead of the menu.
    const Speller *slow = nullptr;
    // The dictionary's hyphenated words by their letters alone, without
    // accents ("grandpere": "grand-père"), or none.
    const QHash<QString, QStringList> *compounds = nullptr;
};

// Suggestions for a wrong word, best first, as a child would want them: the
// candidates of every source, and spellings that sound like it that the
// dictionary knows, ranked by sound first (phoneticKey), then letters
// (letterDistance), then how common the word is in children's writing.
// Only those that mayBeShown. form is the word as the dictionary wants it.
QStringList childSuggestions(const SuggestionSources &sources, const QString &form);

// Whether a suggestion may be offered for the word the pupil typed: never a
// rude word; never two words side by side unless both are common ones;
// never an elision ("l'", "qu'") before a consonant; never the pupil's word
// cut by a hyphen ("chat-au") unless the dictionary holds the whole
// (grand-père, arc-en-ciel).
bool mayBeShown(const QString &suggestion, const QString &form, const Speller &dictionary);
