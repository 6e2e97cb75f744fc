#pragma once

#include "speller.h"

#include <nuspell/dictionary.hxx>

#include <memory>

// The French hunspell dictionary, read by nuspell.
class NuspellSpeller final : public Speller
{
public:
    // The dictionary whose .aff file is given (its .dic beside it), or nullptr
    // when it is missing or cannot be read.
    static std::unique_ptr<NuspellSpeller> load(const QString &affPath);

    bool isCorrect(const QString &word) const override;
    QStringList suggestions(const QString &word) const override;

private:
    NuspellSpeller() = default;
    nuspell::Dictionary m_dictionary;
};

// The first French dictionary (an .aff with its .dic) in the folders given,
// searched in order; empty when there is none.
QString findFrenchDictionary(const QStringList &folders);
