// How making the class book grows with the number of stories: reading each
// story file, laying it out on A4 pages and painting every page, behind the
// cover and the contents. The goal is a cost in proportion to the pages.
// Also listing a folder of long stories, as the story list does.
#include "classbook.h"
#include "storyfiles.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

// A pupil's story as the main window writes it: about 180 words on one
// paragraph, then the author's line; the size of most stories of a class.
QString pupilText(int number)
{
    QStringList phrases;
    for (int phrase = 0; phrase < 12; ++phrase)
        phrases.append(QStringLiteral("Il était une fois, dans le récit %1, un petit dragon vert qui voulait apprendre "
                                      "à lire avec ses amis de la forêt.")
                               .arg(number));
    return phrases.join(u' ');
}

ClassBook bookOf(const QTemporaryDir &folder, int stories, const QString &text)
{
    ClassBook book{QStringLiteral("Recueil de la classe"), QStringLiteral("CM1"), QDate(2026, 12, 13), {}};
    for (int story = 0; story < stories; ++story) {
        const QString author = QStringLiteral("Élève %1").arg(story);
        const QString path = StoryFiles::write(folder.path(), QStringLiteral("recit%1.rtf").arg(story),
                                               StoryFiles::story(text.isEmpty() ? pupilText(story) : text, author));
        book.stories.append({path, author, {}, {}});
    }
    return book;
}

void measure(benchmark::State &state, const ClassBook &book)
{
    ClassBookPdf made;
    for (auto _ : state)
        made = classBookPdf(book);
    state.counters["pages"] = made.pages;
    state.counters["PDF KB"] = static_cast<double>(made.pdf.size()) / 1024;
}

void classBookBench(benchmark::State &state)
{
    const QTemporaryDir folder;
    const ClassBook book = bookOf(folder, static_cast<int>(state.range(0)), {});
    measure(state, book);
    state.SetComplexityN(state.range(0));
}

// One story of 1,000 short paragraphs (about 25 pages).
void longStoryBookBench(benchmark::State &state)
{
    const QTemporaryDir folder;
    measure(state, bookOf(folder, 1, StoryFiles::lines(QStringLiteral("Le dragon vola encore"), 1000)));
}

// One story of size MB on one paragraph, as the main window writes a story
// however long: 1, 5 and 20 MB show how the cost grows with the size.
void bigStoryBookBench(benchmark::State &state)
{
    const QString phrase = QStringLiteral("Le petit dragon vert apprend à lire avec ses amis de la forêt. ");
    QString text;
    const qsizetype size = qsizetype(state.range(0)) * 1024 * 1024;
    text.reserve(size + phrase.size());
    while (text.size() < size)
        text += phrase;
    const QTemporaryDir folder;
    measure(state, bookOf(folder, 1, text));
    state.SetComplexityN(state.range(0));
}

// The story list of a folder of 50 stories of 2 MB each: only the start and
// the end of each file are read, so the list opens at once whatever their size.
void listStoriesBench(benchmark::State &state)
{
    const QString phrase = QStringLiteral("Le petit dragon vert apprend à lire avec ses amis de la forêt. ");
    QString text;
    while (text.size() < 2 * 1024 * 1024)
        text += phrase;
    const QTemporaryDir folder;
    for (int story = 0; story < 50; ++story)
        StoryFiles::write(folder.path(), QStringLiteral("recit%1.rtf").arg(story),
                          StoryFiles::story(text, QStringLiteral("Élève %1").arg(story)));
    qsizetype listed = 0;
    for (auto _ : state)
        listed = listStories(folder.path()).size();
    state.counters["stories"] = double(listed);
}

} // namespace

BENCHMARK(classBookBench)->Arg(1)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(longStoryBookBench)->Unit(benchmark::kMillisecond);
BENCHMARK(bigStoryBookBench)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity(benchmark::oN);
BENCHMARK(listStoriesBench)->Unit(benchmark::kMillisecond);
