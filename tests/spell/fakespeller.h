#pragma once

#include "speller.h"

#include <QHash>
#include <QSet>

#include <mutex>

// Stands in for the dictionary: knows the words it is given, proposes what it
// is told to, and records the words it was asked to correct (from any thread).
class FakeSpeller final : public Speller
{
public:
    bool isCorrect(const QString &word) const override { return words.contains(word); }
    QStringList suggestions(const QString &word) const override
    {
        const std::lock_guard lock(m_mutex);
        m_asked << word;
        return proposals.value(word);
    }
    QStringList asked() const
    {
        const std::lock_guard lock(m_mutex);
        return m_asked;
    }

    QSet<QString> words;
    QHash<QString, QStringList> proposals;

private:
    mutable std::mutex m_mutex;
    mutable QStringList m_asked;
};
