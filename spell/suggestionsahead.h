#pragma once

#include "speller.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The dictionary's suggestions for a word, elided article or pronoun kept
// ("l'ecole": "l'école"). form is the word as the dictionary wants it.
// Thorough ones (Speller::thoroughSuggestions) only off the user-interface thread.
QStringList dictionarySuggestions(const Speller &speller, const QString &form, bool thorough = false);

// Works out the suggestions of the words the pupil has just got wrong on a
// worker thread of its own, with a dictionary of its own (no dictionary is
// shared between threads), so that they are ready when the pupil right-clicks:
// a word's suggestions can take longer than a menu may wait. The most recent
// words go first; older ones waiting are dropped beyond a few.
//
// Nobody waits for the worker to end: destroying this only tells it to stop,
// and a word it is still working out (inside the dictionary, maybe for long)
// ends on its own, the dictionary kept alive until then.
class SuggestionsAhead
{
public:
    using SpellerLoader = std::function<std::shared_ptr<const Speller>()>;

    explicit SuggestionsAhead(std::shared_ptr<const Speller> speller);
    // The worker's dictionary is made by load, on the worker, when the first
    // word is wanted: its memory is spent only once suggestions are.
    explicit SuggestionsAhead(SpellerLoader load);
    ~SuggestionsAhead();
    SuggestionsAhead(const SuggestionsAhead &) = delete;
    SuggestionsAhead &operator=(const SuggestionsAhead &) = delete;

    // The word goes before any other waiting.
    void want(const QString &form);
    // The suggestions if they are ready, or come within wait while the word
    // is worked out or waiting; nothing otherwise (never wanted, dropped, or
    // not ready in time).
    std::optional<QStringList> take(const QString &form, std::chrono::milliseconds wait = defaultWait);

    // The slowest French words take up to 0.2 s on a busy machine.
    static constexpr std::chrono::milliseconds defaultWait{500};

private:
    struct Shared;
    const std::shared_ptr<Shared> m_shared;
};
