// How making a story's PDF grows with its length: laying it out on A4 pages
// and painting every page. The goal is a cost in proportion to the pages.
#include "storyprint.h"

#include <benchmark/benchmark.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextListFormat>

#include <memory>

namespace {

// paragraphs of about three lines each, one in four bold, one in eight a
// bullet, as a long class story might be.
std::unique_ptr<QTextDocument> longStory(int paragraphs)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    QTextCursor cursor(document.get());
    cursor.beginEditBlock();
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
        if (paragraph > 0)
            cursor.insertBlock(QTextBlockFormat());
        if (paragraph % 8 == 7)
            cursor.createList(bullets);
        cursor.insertText(QStringLiteral("Il était une fois, au paragraphe %1, un ogre qui n’aimait que les "
                                         "légumes « bien cuits » et qui comptait ses sous : 5 €, puis 10 €, "
                                         "puis plus rien du tout. ")
                                  .arg(paragraph),
                          paragraph % 4 == 0 ? bold : plain);
    }
    cursor.endEditBlock();
    return document;
}

void storyPdfBench(benchmark::State &state)
{
    const auto story = longStory(static_cast<int>(state.range(0)));
    QByteArray pdf;
    for (auto _ : state)
        pdf = storyPdf(*story, QStringLiteral("recit"));
    state.counters["PDF KB"] = static_cast<double>(pdf.size()) / 1024;
    // Each page object is marked "/Type /Page", their list "/Type /Pages".
    state.counters["pages"] = static_cast<double>(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(storyPdfBench)->Arg(10)->Arg(100)->Arg(1000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Complexity();
