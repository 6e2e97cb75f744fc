// Syllables against their goals: the share of our word list cut exactly as
// the convention says (counter "justesse", goal 97 %), and the time to cut
// one word (goal under 20 µs), exceptions and plurals included.
// Colouring a whole 4 MB story, turned on, holds the window at most 50 ms
// at a time (counter "longest hold (ms)"), and a keystroke in it stays quick.
// Run: build/bench/bench_syllables (QT_QPA_PLATFORM=offscreen).

#include "aidshighlighter.h"
#include "syllablecolours.h"
#include "syllables.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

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

// A story of about megabytes MB in paragraphs of 60 words.
QString story(int megabytes)
{
    const QString paragraph = QStringLiteral("Il était une fois un petit chat qui vivait dans une grande maison "
                                             "au bord de la mer avec sa famille et ses amis les oiseaux ")
                                  .repeated(4)
                                  .trimmed();
    const qsizetype count = qsizetype(megabytes) * 1024 * 1024 / (paragraph.size() + 1);
    QStringList paragraphs;
    for (qsizetype i = 0; i < count; ++i)
        paragraphs << paragraph;
    return paragraphs.join(u'\n');
}

// Runs the event loop until the highlighter's slices are over; returns the
// longest time the loop was held at once, in milliseconds.
double longestHold(const AidsHighlighter &highlighter)
{
    double longest = 0;
    QElapsedTimer step;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = std::max(longest, double(step.nsecsElapsed()) / 1e6);
        step.restart();
    });
    QEventLoop loop;
    QTimer done;
    done.setInterval(1);
    QObject::connect(&done, &QTimer::timeout, &loop, [&] {
        if (!highlighter.checking())
            loop.quit();
    });
    step.start();
    probe.start();
    done.start();
    loop.exec();
    return longest;
}

// F7 on a long story in the editor's box: colours on, then off.
void BM_ColourLongStory(benchmark::State &state)
{
    QTextEdit box;
    box.resize(332, 400);
    box.show();
    AidsHighlighter highlighter(box.document(), {});
    QTextCursor(box.document()).insertText(story(int(state.range(0))));
    longestHold(highlighter);
    double longest = 0;
    double keystroke = 0;
    for (auto _ : state) {
        SyllableColours::instance().setShown(true);
        longest = std::max(longest, longestHold(highlighter));
        if (box.document()->lastBlock().layout()->formats().isEmpty())
            state.SkipWithError("the story's end was never coloured");
        // A key in the middle of the story, coloured at once.
        QTextCursor middle(box.document()->findBlockByNumber(box.document()->blockCount() / 2));
        QElapsedTimer key;
        key.start();
        middle.insertText(QStringLiteral("a"));
        keystroke = std::max(keystroke, double(key.nsecsElapsed()) / 1e6);
        SyllableColours::instance().setShown(false);
        longest = std::max(longest, longestHold(highlighter));
    }
    state.counters["longest hold (ms)"] = longest;
    state.counters["keystroke (ms)"] = keystroke;
}
BENCHMARK(BM_ColourLongStory)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
