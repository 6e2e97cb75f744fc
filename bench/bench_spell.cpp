// Spell checking against the goals: 10,000 words of French checked, one
// keystroke re-checked in a 10,000-word story (through the highlighter, on a
// real QTextDocument), and one word's suggestions, as the right-click menu
// asks for them: worked out there and then (each word alone, and the median
// and slowest of every pupil's mistake of the quality fixture), or ahead in
// the background; and
// what the dictionary's checks cost, a huge one refused included. Needs the
// French dictionary (Debian: hunspell-fr); without it every benchmark but the
// last says so and skips.
// Run: build/bench/bench_spell (QT_QPA_PLATFORM=offscreen).

#include "dictionaryfiles.h"
#include "frenchspeller.h"
#include "dictionaryspeller.h"
#include "spellchecker.h"
#include "aidshighlighter.h"
#include "spellingprovider.h"
#include "spellwords.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

namespace {

std::shared_ptr<const Speller> dictionary()
{
    static const std::shared_ptr<const Speller> speller =
            FrenchSpeller::load(findFrenchDictionary(SpellChecker::defaultFolders()));
    return speller;
}

bool ready(benchmark::State &state)
{
    if (dictionary())
        return true;
    state.SkipWithError("no French dictionary (Debian: hunspell-fr)");
    return false;
}

// A pupil's story: ordinary French with elisions, hyphens, names, numbers
// and a few mistakes, repeated to the length asked.
QString story(int words)
{
    const QStringList text = QStringLiteral(
            "Il était une fois une petite fée qui vivait au fond d'une forêt enchantée. "
            "Chaque matin, elle se levait avant le soleil et partait cueillir des fleurs "
            "pour les animaux du bois. Un jour, un dragon timide s'approcha de sa maison : "
            "« Peut-être pourrais-tu m'aider ? » dit-il. La fée regarda le dragon, qui "
            "tremblait comme une feuille, et lui répondit qu'elle l'aiderait volontiers. "
            "Ils marchèrent ensemble pendant vingt-deux jours jusqu'au château du roi. "
            "Aujourd'hui encore, les enfants de l'école racontent leur histoire en CM1 : "
            "le dragon n'a plus peur, et la fée a trouvé un ami pour la vie. Le chatau "
            "était grand et les ecoles du pays fêtèrent leur arrivée le 3 mai.")
                                     .split(u' ');
    QStringList out;
    out.reserve(words);
    for (int i = 0; i < words; ++i)
        out << text[i % text.size()];
    return out.join(u' ');
}

// Every word of 10,000 looked up, as the first showing of a story does:
// each iteration starts with no word known.
void BM_CheckTenThousandWords(benchmark::State &state)
{
    if (!ready(state))
        return;
    SpellChecker &checker = SpellChecker::shared();
    const QString text = story(10'000);
    const QList<WordSpan> words = wordsOf(text);
    for (auto _ : state) {
        checker.setSpeller(dictionary()); // forgets the words known
        int wrong = 0;
        for (const WordSpan &w : words)
            wrong += checker.isCorrect(QStringView(text).mid(w.start, w.length)) ? 0 : 1;
        benchmark::DoNotOptimize(wrong);
    }
    state.counters["words"] = double(words.size());
}
BENCHMARK(BM_CheckTenThousandWords)->Unit(benchmark::kMillisecond);

// The same words, each one sent to nuspell: the cost without the checker's
// memory of words already seen.
void BM_NuspellTenThousandWords(benchmark::State &state)
{
    if (!ready(state))
        return;
    const QString text = story(10'000);
    QStringList words;
    for (const WordSpan &w : wordsOf(text))
        words << dictionaryForm(QStringView(text).mid(w.start, w.length));
    for (auto _ : state) {
        int wrong = 0;
        for (const QString &w : words)
            wrong += dictionary()->isCorrect(w) ? 0 : 1;
        benchmark::DoNotOptimize(wrong);
    }
}
BENCHMARK(BM_NuspellTenThousandWords)->Unit(benchmark::kMillisecond);

// One letter typed in the middle of a 10,000-word story of 200 paragraphs,
// then rubbed out: the highlighter re-checks the one paragraph each time.
// The figure is per keystroke.
void BM_KeystrokeInTenThousandWords(benchmark::State &state)
{
    if (!ready(state))
        return;
    SpellChecker &checker = SpellChecker::shared();
    checker.setSpeller(dictionary());
    QTextDocument document;
    {
        QTextCursor cursor(&document);
        for (int p = 0; p < 200; ++p) {
            if (p > 0)
                cursor.insertBlock();
            cursor.insertText(story(50));
        }
    }
    SpellingProvider spelling(checker);
    AidsHighlighter highlighter(&document, {&spelling});
    highlighter.rehighlight();
    QTextCursor cursor(document.findBlockByNumber(100));
    cursor.movePosition(QTextCursor::NextWord, QTextCursor::MoveAnchor, 20);
    for (auto _ : state) {
        cursor.insertText(QStringLiteral("x"));
        cursor.deletePreviousChar();
    }
    state.SetItemsProcessed(2 * state.iterations());
    state.counters["per keystroke"] = benchmark::Counter(double(2 * state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KeystrokeInTenThousandWords)->Unit(benchmark::kMillisecond);

// A pupil's mistakes, from the quickest to correct to the slowest found.
const char16_t *const mistakes[] = {u"ecole", u"petitt", u"bocoup", u"l'ecole", u"J'aimme", u"gateau",
                                    u"chatau", u"prinsesse", u"ilétait", u"beaucou", u"quelquechose",
                                    u"sorcierre", u"aujourdhui"};

void BM_Suggestions(benchmark::State &state)
{
    if (!ready(state))
        return;
    SpellChecker &checker = SpellChecker::shared();
    checker.setSpeller(dictionary());
    const QString word = QString::fromUtf16(mistakes[state.range(0)]);
    state.SetLabel(word.toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(checker.suggestions(word));
}
BENCHMARK(BM_Suggestions)->DenseRange(0, int(std::size(mistakes)) - 1)->Unit(benchmark::kMillisecond);

// The pupils' mistakes of the quality fixture (bench/fixtures/fautes_eleves.tsv).
QStringList fixtureMistakes()
{
    QFile file(QStringLiteral(FABLOTIN_FAUTES_ELEVES));
    QStringList words;
    if (!file.open(QIODevice::ReadOnly))
        return words;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            words << line.section(u'\t', 0, 0);
    }
    return words;
}

// Every mistake of the fixture's suggestions worked out on the spot, as the
// menu would without the background worker: the median and the slowest
// word's time (in ms), the slowest word as the label.
void BM_SuggestionsOnTheSpotForEveryMistake(benchmark::State &state)
{
    if (!ready(state))
        return;
    const QStringList words = fixtureMistakes();
    if (words.isEmpty()) {
        state.SkipWithError("no fixture of mistakes");
        return;
    }
    SpellChecker &checker = SpellChecker::shared();
    checker.setSpeller(dictionary());
    (void)checker.suggestions(words.front()); // the word list's keys, worked out once
    // Wall time, and processor time (std::clock: this thread alone works
    // here), which a machine busy with other work does not stretch.
    std::vector<std::pair<double, QString>> times;
    std::vector<double> processor;
    for (auto _ : state) {
        times.clear();
        processor.clear();
        for (const QString &word : words) {
            const auto start = std::chrono::steady_clock::now();
            const std::clock_t startClock = std::clock();
            benchmark::DoNotOptimize(checker.suggestions(word));
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            times.emplace_back(took.count(), word);
            processor.push_back(1000.0 * double(std::clock() - startClock) / CLOCKS_PER_SEC);
        }
    }
    std::sort(times.begin(), times.end());
    std::sort(processor.begin(), processor.end());
    state.counters["median_ms"] = times[times.size() / 2].first;
    state.counters["worst_ms"] = times.back().first;
    state.counters["cpu_median_ms"] = processor[processor.size() / 2];
    state.counters["cpu_worst_ms"] = processor.back();
    state.counters["words"] = double(times.size());
    state.SetLabel(QStringLiteral("slowest: %1").arg(times.back().second).toStdString());
}
BENCHMARK(BM_SuggestionsOnTheSpotForEveryMistake)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same words, nuspell's own suggestions alone: what the menu used to
// wait for, now worked out only ahead.
void BM_NuspellSuggestionsForEveryMistake(benchmark::State &state)
{
    const std::unique_ptr<FrenchSpeller> speller =
            FrenchSpeller::load(findFrenchDictionary(SpellChecker::defaultFolders()));
    const QStringList words = fixtureMistakes();
    if (!speller || words.isEmpty()) {
        state.SkipWithError("no French dictionary or no fixture");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (const QString &word : words) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(speller->dictionarySuggestions(dictionaryForm(word)));
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            times.push_back(took.count());
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
}
BENCHMARK(BM_NuspellSuggestionsForEveryMistake)->Unit(benchmark::kMillisecond)->Iterations(1);

// The menu on a word the pupil has just typed: its suggestions were worked
// out in the background meanwhile (given a second to do it here).
void BM_SuggestionsWorkedOutAhead(benchmark::State &state)
{
    if (!ready(state))
        return;
    SpellChecker &checker = SpellChecker::shared();
    checker.setSpeller(dictionary(), FrenchSpeller::load(findFrenchDictionary(SpellChecker::defaultFolders())));
    const QString word = QString::fromUtf16(mistakes[state.range(0)]);
    state.SetLabel(word.toStdString());
    checker.suggestAhead(word);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(checker.suggestions(word));
    checker.setSpeller(dictionary());
}
BENCHMARK(BM_SuggestionsWorkedOutAhead)->Arg(int(std::size(mistakes)) - 1)->Unit(benchmark::kMicrosecond);

// Off the user-interface thread, after the window shows; given for scale.
void BM_LoadDictionary(benchmark::State &state)
{
    if (!ready(state))
        return;
    const QString aff = findFrenchDictionary(SpellChecker::defaultFolders());
    for (auto _ : state)
        benchmark::DoNotOptimize(DictionarySpeller::load(aff));
}
BENCHMARK(BM_LoadDictionary)->Unit(benchmark::kMillisecond);

// Reading the dictionary's files and checking what they declare, before
// nuspell sees them; part of the reading above.
void BM_CheckDictionaryFiles(benchmark::State &state)
{
    if (!ready(state))
        return;
    const QString aff = findFrenchDictionary(SpellChecker::defaultFolders());
    for (auto _ : state)
        benchmark::DoNotOptimize(readDictionaryFiles(aff));
}
BENCHMARK(BM_CheckDictionaryFiles)->Unit(benchmark::kMillisecond);

// A sparse 2 GB fr.dic beside the program is refused by its size, before
// any of it is read: no time, no memory.
void BM_RefuseSparseDictionary(benchmark::State &state)
{
    QTemporaryDir folder;
    QFile aff(folder.filePath(QStringLiteral("fr.aff")));
    QFile dic(folder.filePath(QStringLiteral("fr.dic")));
    if (!aff.open(QIODevice::WriteOnly) || aff.write("SET UTF-8\n") < 0 || !dic.open(QIODevice::WriteOnly)
        || !dic.resize(qint64(2048) * 1024 * 1024)) {
        state.SkipWithError("cannot make the sparse file");
        return;
    }
    aff.close();
    dic.close();
    for (auto _ : state) {
        if (readDictionaryFiles(aff.fileName()))
            state.SkipWithError("the sparse dictionary was accepted");
    }
}
BENCHMARK(BM_RefuseSparseDictionary)->Unit(benchmark::kMicrosecond);

} // namespace
