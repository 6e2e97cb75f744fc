#include "dictionaryspeller.h"

#include "detachedwork.h"
#include "frenchspeller.h"

#include <exception>

namespace {

// Very common words, spread over the alphabet and over the affix rules (a
// plural, a feminine, two verb endings): a truncated dictionary lacks some.
const char16_t *const commonWords[] = {u"avec", u"dans", u"école", u"elle", u"enfant", u"est",   u"était",
                                       u"fois", u"il",   u"jour",  u"la",   u"le",     u"maison", u"maisons",
                                       u"mangeait", u"petites", u"pour", u"que", u"sur", u"une", u"vie", u"yeux"};

// Long words a pupil might type, and a long run of one letter (that
// compound rules take exponential time over): a dictionary whose lookups
// grow too fast with the length takes far longer than allowed on them.
const char16_t *const longWords[] = {u"anticonstitutionnellement", u"qu'anticonstitutionnellementes",
                                     u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab",
                                     u"ab-ab-ab-ab-ab-ab-ab-ab-ab-ab-ab-ab-ab-ab-ab-ab-ab-ab-ab-ab-abc"};

// Each long word takes well under a millisecond with the French dictionary.
constexpr std::chrono::milliseconds longWordTime{200};

} // namespace

std::unique_ptr<DictionarySpeller> DictionarySpeller::load(const QString &affPath)
{
    if (affPath.isEmpty())
        return nullptr;
    const std::optional<DictionaryFiles> files = readDictionaryFiles(affPath);
    return files ? load(*files) : nullptr;
}

QString findFrenchDictionary(const QStringList &folders)
{
    return frenchDictionaries(folders).value(0);
}

bool isUsableFrench(const Speller &speller)
{
    for (const char16_t *word : commonWords) {
        if (!speller.isCorrect(QString::fromUtf16(word)))
            return false;
    }
    for (const char16_t *word : longWords) {
        const auto start = std::chrono::steady_clock::now();
        speller.isCorrect(QString::fromUtf16(word));
        if (std::chrono::steady_clock::now() - start > longWordTime)
            return false;
    }
    return true;
}

FrenchDictionary loadFrenchDictionary(const QStringList &folders, std::chrono::milliseconds timeout)
{
    for (const QString &aff : frenchDictionaries(folders)) {
        const std::optional<FrenchDictionary> loaded = runWithin<FrenchDictionary>(timeout, [aff] {
            // On a thread of its own: anything thrown would end the program.
            try {
                const std::optional<DictionaryFiles> files = readDictionaryFiles(aff);
                if (!files)
                    return FrenchDictionary{};
                std::shared_ptr<const FrenchSpeller> checking = FrenchSpeller::load(*files);
                if (!checking || !isUsableFrench(*checking))
                    return FrenchDictionary{};
                // The same files, read again by the thread that will use them.
                const auto second = [aff]() -> std::shared_ptr<const Speller> {
                    const std::optional<DictionaryFiles> again = readDictionaryFiles(aff);
                    return again ? FrenchSpeller::load(*again) : nullptr;
                };
                return FrenchDictionary{checking, second};
            } catch (const std::exception &) {
                return FrenchDictionary{};
            }
        });
        // The next folder's, when this one is refused, damaged or too slow.
        if (loaded && loaded->checking)
            return *loaded;
    }
    return {};
}
