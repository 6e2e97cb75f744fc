#include "aidshighlighter.h"
#include "markprovider.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace {

// A spelling-like aid that marks every fifth word, at about the cost of a
// dictionary look-up already answered.
class EveryFifthWord final : public MarkProvider
{
public:
    MarkKind kind() const override { return MarkKind::Spelling; }
    QString unavailable() const override { return {}; }
    QList<Mark> marks(const QString &paragraph, qsizetype, quint64) override
    {
        QList<Mark> marks;
        qsizetype word = 0;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= paragraph.size(); ++i) {
            if (i < paragraph.size() && paragraph[i] != u' ')
                continue;
            if (++word % 5 == 0)
                marks.append({start, i - start});
            start = i + 1;
        }
        return marks;
    }
    std::optional<Correction> correctionAt(const QString &, qsizetype) override { return std::nullopt; }
    void markAllAgain() { emit changed(); }
};

// A grammar-like aid that answers later, as the child process does: each
// paragraph asked about is answered on a later turn of the event loop, one
// answer per turn, with a mark on its first word.
class LateGrammar final : public MarkProvider
{
public:
    MarkKind kind() const override { return MarkKind::Grammar; }
    QString unavailable() const override { return {}; }
    QList<Mark> marks(const QString &paragraph, qsizetype, quint64) override
    {
        if (m_answered.contains(paragraph))
            return {{0, 2}};
        if (!paragraph.isEmpty()) {
            m_asked.append(paragraph);
            m_answer.start();
        }
        return {};
    }
    std::optional<Correction> correctionAt(const QString &, qsizetype) override { return std::nullopt; }
    bool quiet() const { return m_asked.isEmpty(); }
    qsizetype answers = 0;

    LateGrammar()
    {
        m_answer.setInterval(0);
        QObject::connect(&m_answer, &QTimer::timeout, this, [this] {
            if (m_asked.isEmpty()) {
                m_answer.stop();
                return;
            }
            const QString paragraph = m_asked.takeFirst();
            m_answered.insert(paragraph);
            ++answers;
            emit paragraphChecked(paragraph);
        });
    }

private:
    QStringList m_asked;
    QSet<QString> m_answered;
    QTimer m_answer;
};

// A story of about megabytes MB in paragraphs of 60 words.
QString story(int megabytes)
{
    const QString paragraph = QStringLiteral("Il était une fois un petit chat qui vivait dans une grande maison "
                                             "au bord de la mer avec sa famille et ses amis les oiseaux ")
                                  .repeated(4)
                                  .trimmed();
    QStringList paragraphs;
    const qsizetype count = qsizetype(megabytes) * 1024 * 1024 / (paragraph.size() + 1);
    for (qsizetype i = 0; i < count; ++i)
        paragraphs << paragraph;
    return paragraphs.join(u'\n');
}

// Runs the event loop until the highlighter's slices are over; returns the
// longest time the loop was held by one of them, in milliseconds.
double longestHold(AidsHighlighter &highlighter, const std::function<bool()> &quiet = {})
{
    double longest = 0;
    QElapsedTimer step;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = std::max(longest, double(step.nsecsElapsed()) / 1e6);
        step.restart();
    });
    step.start();
    probe.start();
    QEventLoop loop;
    QTimer done;
    done.setInterval(1);
    QObject::connect(&done, &QTimer::timeout, &loop, [&] {
        if (!highlighter.checking() && (!quiet || quiet()))
            loop.quit();
    });
    done.start();
    loop.exec();
    return longest;
}

// "Ignorer" or a dictionary that came: every paragraph marked again.
void BM_MarkAllAgain(benchmark::State &state)
{
    EveryFifthWord aid;
    // A box the editor's size, shown: each paragraph marked is laid out again.
    QTextEdit box;
    box.resize(332, 400);
    box.show();
    AidsHighlighter highlighter(box.document(), {&aid});
    QTextCursor(box.document()).insertText(story(int(state.range(0))));
    longestHold(highlighter);
    double longest = 0;
    for (auto _ : state) {
        aid.markAllAgain();
        longest = std::max(longest, longestHold(highlighter));
    }
    state.counters["longest hold (ms)"] = longest;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MarkAllAgain)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(2)->Complexity(benchmark::oN);

// A story just opened: the text goes in without its marks, which follow
// in slices.
void BM_OpenLongStory(benchmark::State &state)
{
    EveryFifthWord aid;
    const QString text = story(int(state.range(0)));
    double longest = 0;
    double textIn = 0;
    for (auto _ : state) {
        QTextEdit box;
        box.resize(332, 400);
        box.show();
        AidsHighlighter highlighter(box.document(), {&aid});
        QElapsedTimer insert;
        insert.start();
        QTextCursor(box.document()).insertText(text);
        textIn = std::max(textIn, double(insert.nsecsElapsed()) / 1e6);
        longest = std::max(longest, longestHold(highlighter));
        if (box.document()->lastBlock().layout()->formats().isEmpty())
            state.SkipWithError("the story's end was never marked");
    }
    // The text going in is Qt's own cost, with or without the aids.
    state.counters["text in (ms)"] = textIn;
    state.counters["longest hold after (ms)"] = longest;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenLongStory)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(2)->Complexity(benchmark::oN);

// A story opened with grammar on: its paragraphs' answers come one by one
// while the window is in use, each marking the paragraphs of its text.
void BM_GrammarAnswers(benchmark::State &state)
{
    const QString paragraph = QStringLiteral("Il était une fois un petit chat numéro %1 qui vivait dans une grande "
                                             "maison au bord de la mer avec sa famille et ses amis les oiseaux.");
    QStringList paragraphs;
    const qsizetype count = qsizetype(state.range(0)) * 1024 * 1024 / (paragraph.size() + 6);
    for (qsizetype i = 0; i < count; ++i)
        paragraphs << paragraph.arg(i);
    const QString text = paragraphs.join(u'\n');
    double longest = 0;
    for (auto _ : state) {
        LateGrammar aid;
        QTextEdit box;
        box.resize(332, 400);
        box.show();
        AidsHighlighter highlighter(box.document(), {&aid});
        QTextCursor(box.document()).insertText(text);
        longest = std::max(longest, longestHold(highlighter, [&aid] { return aid.quiet(); }));
        state.counters["answers"] = double(aid.answers);
    }
    state.counters["longest hold (ms)"] = longest;
}
BENCHMARK(BM_GrammarAnswers)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
