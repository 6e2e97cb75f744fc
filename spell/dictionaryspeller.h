#pragma once

#include "dictionaryfiles.h"
#include "speller.h"

#include <chrono>
#include <functional>
#include <memory>

// The French hunspell dictionary, read by the engine chosen at build time:
// nuspell on Linux, hunspell on Windows (see CMakeLists.txt). Only this class
// knows which; everything above it is the same on both.
class DictionarySpeller final : public Speller
{
public:
    ~DictionarySpeller() override;
    // The dictionary whose .aff file is given (its .dic beside it), or nullptr
    // when it is missing, refused by readDictionaryFiles, or cannot be read.
    static std::unique_ptr<DictionarySpeller> load(const QString &affPath);
    // The dictionary of files as readDictionaryFiles gives them, or nullptr.
    static std::unique_ptr<DictionarySpeller> load(const DictionaryFiles &files);

    bool isCorrect(const QString &word) const override;
    QStringList suggestions(const QString &word) const override;

private:
    struct Engine;
    explicit DictionarySpeller(std::unique_ptr<Engine> engine);
    std::unique_ptr<Engine> m_engine;
};

// The first French dictionary (an .aff with its .dic) in the folders given,
// searched in order; empty when there is none.
QString findFrenchDictionary(const QStringList &folders);

// Whether a dictionary is plainly French and quick: it knows very common
// words (a truncated or damaged one does not), and answers long words at once.
bool isUsableFrench(const Speller &speller);

// The dictionary read twice: one copy checks words on the user-interface
// thread, the other works out suggestions on a worker thread.
struct FrenchDictionary {
    std::shared_ptr<const Speller> checking;
    // Makes a second copy, for suggestions worked out on another thread;
    // called there, when first needed (about 10 MB).
    std::function<std::shared_ptr<const Speller>()> loadSuggesting;
};

// Reading one dictionary twice and trying it takes about 0.1 s; beyond this,
// it is given up (and left to finish on its own).
constexpr std::chrono::milliseconds dictionaryTimeout{20'000};

// The first dictionary of frenchDictionaries(folders) that can be read and
// isUsableFrench, each given timeout; none when there is none. Takes long:
// never on the user-interface thread.
FrenchDictionary loadFrenchDictionary(const QStringList &folders,
                                      std::chrono::milliseconds timeout = dictionaryTimeout);
