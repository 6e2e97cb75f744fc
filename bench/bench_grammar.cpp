// Grammar checking against the goals: the checker's start (python3 and
// Grammalecte loaded, 0.3 s), one pupil's sentence (1 to 2 ms) and a
// paragraph of 50 words, each measured from the request to the answer's
// signal, child process and pipes included; and the child's memory (its RSS,
// read from /proc). Needs Grammalecte (Debian: python3-grammalecte); without
// it every benchmark says so and skips.
// Run: build/bench/bench_grammar (QT_QPA_PLATFORM=offscreen).

#include "grammarchecker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// Sleeps between events, as the program's event loop does: a loop that
// polls would take a core from the child.
bool waitUntil(const std::function<bool()> &done, int timeout = 20000)
{
    QTimer wake;
    wake.start(50);
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeout)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

std::unique_ptr<GrammarChecker> readyChecker(benchmark::State &state)
{
    GrammarChecker::Setup setup;
    setup.script = QStringLiteral(FABLOTIN_GRAMMAR_SCRIPT);
    auto checker = std::make_unique<GrammarChecker>(setup);
    checker->start();
    if (!waitUntil([&] { return checker->state() != GrammarProvider::State::Starting; })
        || checker->state() != GrammarProvider::State::Ready) {
        state.SkipWithError("no grammar checker (Debian: python3-grammalecte)");
        return nullptr;
    }
    return checker;
}

// The child's resident memory, in MB.
double childMemory(const GrammarChecker &checker)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(checker.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// Each text checked in turn, as one paragraph typed into; the figure is
// per check.
void checkEach(benchmark::State &state, const QStringList &texts)
{
    const auto checker = readyChecker(state);
    if (!checker)
        return;
    int answered = 0;
    int errors = 0;
    QObject::connect(checker.get(), &GrammarProvider::checked,
                     [&](quint64, const QString &, const QList<GrammarError> &found) {
                         ++answered;
                         errors += int(found.size());
                     });
    int asked = 0;
    for (auto _ : state) {
        checker->check(1, texts[asked % texts.size()]);
        ++asked;
        if (!waitUntil([&] { return answered == asked; }, 5000)) {
            state.SkipWithError("a check was not answered");
            return;
        }
    }
    state.counters["marks per check"] = double(errors) / asked;
    state.counters["child RSS (MB)"] = childMemory(*checker);
}

const QStringList sentences = {
        QStringLiteral("Les chat mange des souris."),
        QStringLiteral("Il était une fois une petite fée qui vivait dans la forêt."),
        QStringLiteral("Je suis aller à l'école avec mon frère."),
        QStringLiteral("Hier on à joué au ballon dans la cour."),
        QStringLiteral("Les pirates cherchaient un trésor caché sur l'île."),
        QStringLiteral("Ils mange une glace à la fraise."),
        QStringLiteral("Quand le soleil s'est levé, le chevalier est reparti."),
        QStringLiteral("Elle cherche sont chat dans le jardin."),
};

// From start() to Ready: python3 starts, Grammalecte loads.
void BM_GrammarStart(benchmark::State &state)
{
    for (auto _ : state) {
        const auto checker = readyChecker(state);
        if (!checker)
            return;
        state.PauseTiming();
        state.counters["child RSS (MB)"] = childMemory(*checker);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GrammarStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_GrammarSentence(benchmark::State &state)
{
    checkEach(state, sentences);
}
BENCHMARK(BM_GrammarSentence)->Unit(benchmark::kMillisecond)->UseRealTime();

// A paragraph of 50 words (four sentences, two mistakes), then another.
void BM_GrammarParagraph50Words(benchmark::State &state)
{
    const QString paragraph = QStringLiteral(
            "Il était une fois une fée qui vivait au fond d'une forêt enchantée. "
            "Chaque matin, elle partait cueillir des fleurs pour les animaux du bois. "
            "Un jour, les lapin du bois sont venus la voir avec un dragon timide. "
            "Ils avait peur du loup qui rôdait près de la rivière.");
    checkEach(state, {paragraph, paragraph + QStringLiteral(" ")});
}
BENCHMARK(BM_GrammarParagraph50Words)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
