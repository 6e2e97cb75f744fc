#include "frenchspeller.h"

#include "childsuggestions.h"
#include "frenchsounds.h"

#include <algorithm>
#include <utility>

namespace {

// The .dic's hyphenated entries: lines "grand-père/L'D'Q' po:nom", the word
// before the flags.
std::shared_ptr<const FrenchSpeller::Compounds> compoundsOf(QByteArrayView dic)
{
    auto compounds = std::make_shared<FrenchSpeller::Compounds>();
    for (qsizetype start = 0; start < dic.size();) {
        qsizetype end = dic.indexOf('\n', start);
        if (end < 0)
            end = dic.size();
        const QByteArrayView line = dic.sliced(start, end - start);
        start = end + 1;
        if (!line.contains('-'))
            continue;
        qsizetype wordEnd = line.size();
        for (const char stop : {'/', ' ', '\t'}) {
            if (const qsizetype at = line.indexOf(stop); at >= 0)
                wordEnd = std::min(wordEnd, at);
        }
        const QString word = QString::fromUtf8(line.first(wordEnd)).trimmed();
        if (word.size() < 3 || word.startsWith(u'-') || word.endsWith(u'-'))
            continue;
        compounds->entries.insert(word);
        compounds->byLetters[withoutAccents(word).remove(u'-')].append(word);
    }
    return compounds;
}

} // namespace

std::unique_ptr<FrenchSpeller> FrenchSpeller::make(const DictionaryFiles &files,
                                                   std::shared_ptr<const Compounds> compounds)
{
    std::unique_ptr<DictionarySpeller> dictionary = DictionarySpeller::load(files);
    if (!dictionary)
        return nullptr;
    std::unique_ptr<FrenchSpeller> speller(new FrenchSpeller);
    speller->m_files = files;
    speller->m_dictionary = std::move(dictionary);
    speller->m_compounds = compounds ? std::move(compounds) : compoundsOf(files.dic);
    return speller;
}

std::unique_ptr<FrenchSpeller> FrenchSpeller::load(const DictionaryFiles &files)
{
    return make(files, nullptr);
}

std::unique_ptr<FrenchSpeller> FrenchSpeller::load(const QString &affPath)
{
    if (affPath.isEmpty())
        return nullptr;
    const std::optional<DictionaryFiles> files = readDictionaryFiles(affPath);
    return files ? load(*files) : nullptr;
}

std::unique_ptr<FrenchSpeller> FrenchSpeller::copy() const
{
    return make(m_files, m_compounds);
}

const AspellFrench *FrenchSpeller::aspell() const
{
    if (!std::exchange(m_aspellTried, true))
        m_aspell = AspellFrench::load();
    return m_aspell.get();
}

bool FrenchSpeller::isCorrect(const QString &word) const
{
    return m_dictionary->isCorrect(word);
}

QStringList FrenchSpeller::suggestions(const QString &word) const
{
    return childSuggestions({*this, aspell(), nullptr, &m_compounds->byLetters}, word);
}

QStringList FrenchSpeller::thoroughSuggestions(const QString &word) const
{
    return childSuggestions({*this, aspell(), m_dictionary.get(), &m_compounds->byLetters}, word);
}

bool FrenchSpeller::holdsEntry(const QString &word) const
{
    if (!word.contains(u'-'))
        return isCorrect(word);
    return m_compounds->entries.contains(word) || m_compounds->entries.contains(word.toLower());
}

QStringList FrenchSpeller::dictionarySuggestions(const QString &word) const
{
    return m_dictionary->suggestions(word);
}

QStringList FrenchSpeller::aspellSuggestions(const QString &word) const
{
    const AspellFrench *french = aspell();
    return french ? french->suggestions(word) : QStringList();
}
