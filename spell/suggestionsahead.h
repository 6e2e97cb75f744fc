#pragma once

#include "speller.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

// The dictionary's suggestions for a word, elided article or pronoun kept
// ("l'ecole": "l'école"). form is the word as the dictionary wants it.
QStringList dictionarySuggestions(const Speller &speller, const QString &form);

// Works out the suggestions of the words the pupil has just got wrong on a
// worker thread of its own, with a dictionary of its own (no dictionary is
// shared between threads), so that they are ready when the pupil right-clicks:
// a word's suggestions can take longer than a menu may wait. The most recent
// words go first; older ones waiting are dropped beyond a few.
class SuggestionsAhead
{
public:
    explicit SuggestionsAhead(std::shared_ptr<const Speller> speller);
    ~SuggestionsAhead();
    SuggestionsAhead(const SuggestionsAhead &) = delete;
    SuggestionsAhead &operator=(const SuggestionsAhead &) = delete;

    void want(const QString &form);
    // The suggestions if they are ready or being worked out (then waits for
    // them); nothing if the word was never asked for or was dropped.
    std::optional<QStringList> take(const QString &form);

private:
    void work();

    const std::shared_ptr<const Speller> m_speller;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QString> m_waiting;
    QString m_working;
    std::unordered_map<QString, QStringList> m_ready;
    bool m_stop = false;
    std::thread m_thread;
};
