// Syllables against their goals: the share of our word list cut exactly as
// the convention says (counter "justesse", goal 97 %), and the time to cut
// one word (goal under 20 µs), exceptions and plurals included.
// Run: build/bench/bench_syllables (QT_QPA_PLATFORM=offscreen).

#include "syllables.h"

#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// The list's lines: each word cut as it should be.
QStringList expectedCuts()
{
    QFile list(QStringLiteral(FABLOTIN_MOTS_SYLLABES));
    QStringList cuts;
    if (!list.open(QIODevice::ReadOnly))
        return cuts;
    for (const QByteArray &bytes : list.readAll().split('\n')) {
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            cuts << line;
    }
    return cuts;
}

void BM_CutWord(benchmark::State &state)
{
    const QStringList cuts = expectedCuts();
    if (cuts.isEmpty()) {
        state.SkipWithError("word list not found");
        return;
    }
    QStringList words;
    for (const QString &cut : cuts)
        words << QString(cut).remove(u'-');
    qsizetype right = 0;
    for (qsizetype k = 0; k < words.size(); ++k)
        right += hyphenated(words[k]) == cuts[k] ? 1 : 0;
    qsizetype next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cutWord(words[next]));
        next = (next + 1) % words.size();
    }
    state.counters["justesse"] = double(right) / double(words.size());
    state.counters["mots"] = double(words.size());
}
BENCHMARK(BM_CutWord)->Unit(benchmark::kMicrosecond);

} // namespace
