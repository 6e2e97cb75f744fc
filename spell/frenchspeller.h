#pragma once

#include "aspellfrench.h"
#include "dictionaryfiles.h"
#include "dictionaryspeller.h"
#include "speller.h"

#include <QHash>
#include <QSet>

#include <memory>

// The program's French speller: the hunspell dictionary (read by nuspell, or
// hunspell on Windows: DictionarySpeller) says which words are right;
// suggestions come from aspell, from spellings that sound like the word, and
// ahead of the menu from the dictionary's engine too, ranked
// for a child (childSuggestions). One object per thread.
class FrenchSpeller final : public Speller
{
public:
    // The dictionary of files as readDictionaryFiles gives them, with aspell's
    // French when there is one; nullptr when the dictionary's engine cannot read them.
    static std::unique_ptr<FrenchSpeller> load(const DictionaryFiles &files);
    // The dictionary whose .aff is given, or nullptr.
    static std::unique_ptr<FrenchSpeller> load(const QString &affPath);

    bool isCorrect(const QString &word) const override;
    // Without the engine's own suggestions, which take up to half a second.
    QStringList suggestions(const QString &word) const override;
    QStringList thoroughSuggestions(const QString &word) const override;
    bool holdsEntry(const QString &word) const override;

    // The dictionary engine's and aspell's own suggestions, as they give them
    // (to compare).
    QStringList dictionarySuggestions(const QString &word) const;
    QStringList aspellSuggestions(const QString &word) const;

    // The .dic's hyphenated entries.
    struct Compounds {
        QSet<QString> entries;
        // By their letters alone, without accents ("grandpere").
        QHash<QString, QStringList> byLetters;
    };

private:
    FrenchSpeller() = default;

    std::unique_ptr<DictionarySpeller> m_dictionary;
    // aspell's French, read when a suggestion is first asked of this copy:
    // the copy that only checks never pays for it. One thread uses a copy.
    const AspellFrench *aspell() const;
    mutable std::unique_ptr<AspellFrench> m_aspell;
    mutable bool m_aspellTried = false;
    // The hyphenated entries, worked out when a suggestion first needs them
    // (1.8 MB): the copy that only checks keeps just their lines.
    const Compounds &compounds() const;
    mutable QByteArray m_compoundLines;
    mutable std::unique_ptr<const Compounds> m_compounds;
};
