#pragma once

#include "speller.h"

#include <QHash>
#include <QSet>

// Stands in for the dictionary: knows the words it is given, and proposes
// what it is told to.
class FakeSpeller final : public Speller
{
public:
    bool isCorrect(const QString &word) const override { return words.contains(word); }
    QStringList suggestions(const QString &word) const override { return proposals.value(word); }

    QSet<QString> words;
    QHash<QString, QStringList> proposals;
};
