/*
 * Puts a DictionarySpeller together with work that is put off until first needed. load keeps only
 * the .dic's hyphenated lines, and compounds() turns them into a set and a hash on first use, then
 * frees them. aspell() tries once to read aspell's French. Checking asks the dictionary alone, and
 * suggestions go through childSuggestions. The cached members are mutable and unlocked, so each
 * object serves one thread.
 */
#include "frenchspeller.h"

#include "childsuggestions.h"
#include "frenchsounds.h"

#include <algorithm>
#include <utility>

namespace {

// Calls f with each line of the .dic that holds a hyphen.
template <typename F>
void forEachHyphenatedLine(QByteArrayView dic, F f)
{
    // A last line with no newline ends at the data's size; start then passes the size and the loop
    // stops.
    for (qsizetype start = 0; start < dic.size();) {
        qsizetype end = dic.indexOf('\n', start);
        if (end < 0)
            end = dic.size();
        const QByteArrayView line = dic.sliced(start, end - start);
        start = end + 1;
        if (line.contains('-'))
            f(line);
    }
}

QByteArray hyphenatedLines(QByteArrayView dic)
{
    QByteArray lines;
    forEachHyphenatedLine(dic, [&](QByteArrayView line) { lines.append(line).append('\n'); });
    return lines;
}

// The .dic's hyphenated entries: lines "grand-père/L'D'Q' po:nom", the word
// before the flags.
std::unique_ptr<const FrenchSpeller::Compounds> compoundsOf(QByteArrayView dic)
{
    auto compounds = std::make_unique<FrenchSpeller::Compounds>();
    forEachHyphenatedLine(dic, [&](QByteArrayView line) {
        // The word ends at the first '/', space or tab: "grand-père/L'D'Q' po:nom" gives
        // "grand-père". trimmed() then drops a trailing '\r'.
        qsizetype wordEnd = line.size();
        for (const char stop : {'/', ' ', '\t'}) {
            if (const qsizetype at = line.indexOf(stop); at >= 0)
                wordEnd = std::min(wordEnd, at);
        }
        const QString word = QString::fromUtf8(line.first(wordEnd)).trimmed();
        // Words under three characters, or with a hyphen at either end, are left out.
        if (word.size() < 3 || word.startsWith(u'-') || word.endsWith(u'-'))
            return;
        compounds->entries.insert(word);
        // "grand-père" is filed under "grandpere".
        compounds->byLetters[withoutAccents(word).remove(u'-')].append(word);
    });
    return compounds;
}

} // namespace

std::unique_ptr<FrenchSpeller> FrenchSpeller::load(const DictionaryFiles &files)
{
    std::unique_ptr<DictionarySpeller> dictionary = DictionarySpeller::load(files);
    if (!dictionary)
        return nullptr;
    std::unique_ptr<FrenchSpeller> speller(new FrenchSpeller);
    speller->m_dictionary = std::move(dictionary);
    speller->m_compoundLines = hyphenatedLines(files.dic);
    return speller;
}

const FrenchSpeller::Compounds &FrenchSpeller::compounds() const
{
    if (!m_compounds) {
        m_compounds = compoundsOf(m_compoundLines);
        // The lines are freed once parsed, so this runs only once.
        m_compoundLines = {};
    }
    return *m_compounds;
}

std::unique_ptr<FrenchSpeller> FrenchSpeller::load(const QString &affPath)
{
    if (affPath.isEmpty())
        return nullptr;
    const std::optional<DictionaryFiles> files = readDictionaryFiles(affPath);
    return files ? load(*files) : nullptr;
}

const AspellFrench *FrenchSpeller::aspell() const
{
    // exchange returns the old flag, so loading is tried only on the first call, even when it
    // gives nothing.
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
    // With no engine passed, this skips the engine's slow suggestions; thoroughSuggestions passes
    // it.
    return childSuggestions({*this, aspell(), nullptr, &compounds().byLetters}, word);
}

QStringList FrenchSpeller::thoroughSuggestions(const QString &word) const
{
    return childSuggestions({*this, aspell(), m_dictionary.get(), &compounds().byLetters}, word);
}

bool FrenchSpeller::holdsEntry(const QString &word) const
{
    // A hyphenated word is looked up as written or in lower case, among the .dic's entries only.
    if (!word.contains(u'-'))
        return isCorrect(word);
    const QSet<QString> &entries = compounds().entries;
    return entries.contains(word) || entries.contains(word.toLower());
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
