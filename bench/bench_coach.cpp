// The homophone coach against its goal: under 1 ms a sentence, on the
// pupil sentences and the correct ones of tests/coach; and the lexicon's
// reading from the French dictionary, done once in the background.
// Run: build/bench/bench_coach (QT_QPA_PLATFORM=offscreen).

#include "coachsentences.h"
#include "homophonecoach.h"
#include "lexicon.h"

#include <benchmark/benchmark.h>

namespace {

const QString sentencesFolder = QStringLiteral(FABLOTIN_COACH_SENTENCES);

std::shared_ptr<const Lexicon> frenchLexicon()
{
    static const std::shared_ptr<const Lexicon> lexicon =
            loadFrenchLexicon({QStringLiteral(FABLOTIN_TEST_DICTIONARIES)});
    return lexicon;
}

void checkSentences(benchmark::State &state, const QStringList &sentences)
{
    const std::shared_ptr<const Lexicon> lexicon = frenchLexicon();
    if (!lexicon || sentences.isEmpty()) {
        state.SkipWithError("no French dictionary or no sentences");
        return;
    }
    const HomophoneCoach coach(lexicon);
    qsizetype marks = 0;
    for (auto _ : state) {
        for (const QString &sentence : sentences)
            marks += coach.check(sentence).size();
    }
    benchmark::DoNotOptimize(marks);
    // Per sentence: the goal is under 1 ms.
    state.counters["phrase"] = benchmark::Counter(double(qsizetype(state.iterations()) * sentences.size()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CoachPupilSentence(benchmark::State &state)
{
    QStringList sentences;
    for (const PupilSentence &sentence : pupilSentences(sentencesFolder))
        sentences << sentence.written;
    checkSentences(state, sentences);
}

void BM_CoachCorrectSentence(benchmark::State &state)
{
    checkSentences(state, correctSentences(sentencesFolder));
}

void BM_CoachLexiconRead(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(loadFrenchLexicon({QStringLiteral(FABLOTIN_TEST_DICTIONARIES)}));
}

} // namespace

BENCHMARK(BM_CoachPupilSentence)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoachCorrectSentence)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoachLexiconRead)->Unit(benchmark::kMillisecond)->Iterations(3);
