// Word prediction against its goals: keystrokes saved while typing the pupil
// sentences of fixtures/phrases_eleves.txt (at least 45 % without a template),
// against the children's list alone by frequency; and the time of one list
// (median under 5 ms, slowest under 20 ms). Each sentence is typed letter by
// letter; whenever the word meant is among the 5 offered it is taken with
// one key, and the space the list puts after it is not typed. Savings =
// 1 − keys pressed ÷ characters of the sentence. The story's earlier
// sentences are the pupil's own words for the next ones.
// Run: build/bench/bench_prediction (QT_QPA_PLATFORM=offscreen).

#include "storytemplate.h"
#include "wordprediction.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

struct Story {
    bool aventure = false;
    QStringList sentences;
};

std::vector<Story> stories()
{
    QFile file(QStringLiteral(FABLOTIN_PHRASES_ELEVES));
    std::vector<Story> found;
    if (!file.open(QIODevice::ReadOnly))
        return found;
    Story story;
    const auto close = [&] {
        if (!story.sentences.isEmpty())
            found.push_back(story);
        story = Story();
    };
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'#'))
            continue;
        if (line.isEmpty())
            close();
        else if (line == u"[aventure]")
            story.aventure = true;
        else
            story.sentences.append(line);
    }
    close();
    return found;
}

QStringList aventure()
{
    const TemplateFile file = readTemplateFile(QStringLiteral(FABLOTIN_TRAME_AVENTURE));
    return templateText(file.bytes).split(u'\n');
}

bool isWordLetter(const QString &s, qsizetype i)
{
    return s[i].isLetter() || (s[i] == u'-' && i > 0 && s[i - 1].isLetter() && i + 1 < s.size() && s[i + 1].isLetter());
}

struct Typing {
    qsizetype keys = 0;
    qsizetype characters = 0;
    std::vector<double> listTimes; // ms, on the clock
    std::vector<double> listCpu;   // ms of this thread's processor time
};

// This thread's processor time: what a list costs, the machine's other work
// (a shared, loaded machine) left out.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Types sentence after the story so far, taking offered words.
void typeSentence(const WordPrediction &prediction, const QString &storySoFar, const QString &sentence, Typing &typing)
{
    typing.characters += sentence.size();
    qsizetype i = 0;
    while (i < sentence.size()) {
        if (!isWordLetter(sentence, i)) {
            ++typing.keys;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < sentence.size() && isWordLetter(sentence, end))
            ++end;
        const QString word = sentence.mid(i, end - i);
        const QString before = storySoFar + sentence.left(i);
        bool taken = false;
        for (qsizetype typed = 0; typed < word.size(); ++typed) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadCpuMs();
            const QStringList offered = prediction.predict(before, QStringView(word).left(typed));
            typing.listCpu.push_back(threadCpuMs() - cpuStart);
            typing.listTimes.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (offered.contains(word)) {
                ++typing.keys;
                taken = true;
                break;
            }
            ++typing.keys;
        }
        i = end;
        // The list put the space after the word.
        if (taken && i < sentence.size() && sentence[i] == u' ')
            ++i;
    }
}

void savings(benchmark::State &state, WordPrediction::Mode mode, bool aventureOnly, bool withTemplate)
{
    const std::vector<Story> all = stories();
    if (all.empty()) {
        state.SkipWithError("fixtures/phrases_eleves.txt introuvable");
        return;
    }
    Typing typing;
    for (auto _ : state) {
        typing = Typing();
        for (const Story &story : all) {
            if (story.aventure != aventureOnly)
                continue;
            WordPrediction prediction(mode);
            if (withTemplate)
                prediction.setTemplate(aventure());
            QString soFar;
            for (const QString &sentence : story.sentences) {
                typeSentence(prediction, soFar, sentence, typing);
                soFar += sentence + u' ';
                prediction.learn(sentence);
            }
        }
    }
    std::sort(typing.listTimes.begin(), typing.listTimes.end());
    state.counters["savings_pct"] = 100.0 * (1.0 - double(typing.keys) / double(typing.characters));
    state.counters["lists"] = double(typing.listTimes.size());
    state.counters["median_ms"] = typing.listTimes[typing.listTimes.size() / 2];
    state.counters["slowest_ms"] = typing.listTimes.back();
    std::sort(typing.listCpu.begin(), typing.listCpu.end());
    state.counters["median_cpu_ms"] = typing.listCpu[typing.listCpu.size() / 2];
    state.counters["slowest_cpu_ms"] = typing.listCpu.back();
}

void BM_SavingsFrequencyOnly(benchmark::State &state)
{
    savings(state, WordPrediction::Mode::FrequencyOnly, false, false);
}
void BM_SavingsPrediction(benchmark::State &state)
{
    savings(state, WordPrediction::Mode::Full, false, false);
}
void BM_SavingsAventureFrequencyOnly(benchmark::State &state)
{
    savings(state, WordPrediction::Mode::FrequencyOnly, true, false);
}
void BM_SavingsAventureWithoutTemplate(benchmark::State &state)
{
    savings(state, WordPrediction::Mode::Full, true, false);
}
void BM_SavingsAventureWithTemplate(benchmark::State &state)
{
    savings(state, WordPrediction::Mode::Full, true, true);
}

// One list in a long story: the pupil's words of 4 MB learnt, then a prefix.
void BM_ListInLongStory(benchmark::State &state)
{
    WordPrediction prediction;
    prediction.setTemplate(aventure());
    QString story;
    for (const Story &s : stories())
        story += s.sentences.join(u' ') + u' ';
    const QString text = story.repeated(std::max<qsizetype>(1, 4 * 1024 * 1024 / std::max<qsizetype>(1, story.size())));
    prediction.setStoryText(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(prediction.predict(text.right(500), u"ch"));
}

// What the windows' list does when typing pauses: learn the pupil's words
// from the 30,000 characters before the caret (state.range(0)).
void BM_LearnPupilWords(benchmark::State &state)
{
    WordPrediction prediction;
    QString story;
    for (const Story &s : stories())
        story += s.sentences.join(u' ') + u' ';
    const qsizetype size = state.range(0);
    const QString text = story.repeated(size / std::max<qsizetype>(1, story.size()) + 1).left(size);
    for (auto _ : state)
        prediction.setStoryText(text);
}

} // namespace

BENCHMARK(BM_SavingsFrequencyOnly)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SavingsPrediction)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SavingsAventureFrequencyOnly)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SavingsAventureWithoutTemplate)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SavingsAventureWithTemplate)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListInLongStory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LearnPupilWords)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
