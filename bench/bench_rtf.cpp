// Reading and writing a story of about 1 MB: RTF against Qt's HTML on the
// same document. Run: build/bench/bench_rtf (QT_QPA_PLATFORM=offscreen).

#include "rtfreader.h"
#include "rtfwriter.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <benchmark/benchmark.h>

namespace {

// Paragraphs of French text with bold, italic, underlined, coloured words,
// several fonts and sizes, alignments, margins and runs of bullets.
const QTextDocument &story()
{
    static QTextDocument doc;
    if (!doc.isEmpty())
        return doc;
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    doc.setIndentWidth(20);
    const QStringList words = QStringLiteral(
        "Il était une fois un petit château perché sur la colline où vivait une élève "
        "très curieuse qui écrivait des récits à la lueur d’une bougie : « Œuvre 5 € »")
                                  .split(u' ');
    const QStringList fonts = {QStringLiteral("Arial"), QStringLiteral("Times New Roman"),
                               QStringLiteral("Courier New")};
    const QList<QColor> colours = {Qt::red, QColor(0, 128, 0), Qt::blue};
    QTextCursor cursor(&doc);
    QTextList *list = nullptr;
    int paragraph = 0;
    int word = 0;
    while (doc.characterCount() < 1'000'000) {
        QTextBlockFormat block;
        block.setAlignment(paragraph % 5 == 1 ? Qt::AlignHCenter : paragraph % 5 == 3 ? Qt::AlignJustify : Qt::AlignLeft);
        block.setLeftMargin((paragraph % 4) * 5);
        block.setRightMargin((paragraph % 3) * 5);
        if (paragraph > 0)
            cursor.insertBlock(block);
        else
            cursor.setBlockFormat(block);
        if (paragraph % 10 >= 6) {
            if (list) {
                list->add(cursor.block());
            } else {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                lf.setIndent(1);
                list = cursor.createList(lf);
            }
        } else {
            list = nullptr;
        }
        for (int i = 0; i < 60; ++i, ++word) {
            QTextCharFormat f;
            f.setFontFamilies({fonts[(word / 17) % fonts.size()]});
            f.setFontPointSize(word % 23 == 0 ? 16 : 12);
            f.setFontWeight(word % 7 == 0 ? QFont::Bold : QFont::Normal);
            f.setFontItalic(word % 11 == 0);
            f.setFontUnderline(word % 13 == 0);
            f.setFontStrikeOut(word % 29 == 0);
            if (word % 5 == 0)
                f.setForeground(colours[(word / 5) % colours.size()]);
            cursor.insertText(words[word % words.size()] + u' ', f);
        }
        ++paragraph;
    }
    return doc;
}

void readRtfBench(benchmark::State &state)
{
    const QByteArray rtf = writeRtf(story());
    for (auto _ : state) {
        QTextDocument doc;
        readRtf(rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

void setHtmlBench(benchmark::State &state)
{
    const QString html = story().toHtml();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(html);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * html.toUtf8().size());
}

void writeRtfBench(benchmark::State &state)
{
    const QTextDocument &doc = story();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray rtf = writeRtf(doc);
        bytes += rtf.size();
        benchmark::DoNotOptimize(rtf.data());
    }
    state.SetBytesProcessed(bytes);
}

void toHtmlBench(benchmark::State &state)
{
    const QTextDocument &doc = story();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QString html = doc.toHtml();
        bytes += html.size(); // UTF-16 units: about one byte each in UTF-8 for this text
        benchmark::DoNotOptimize(html.data());
    }
    state.SetBytesProcessed(bytes);
}

} // namespace

BENCHMARK(readRtfBench)->Unit(benchmark::kMillisecond);
BENCHMARK(setHtmlBench)->Unit(benchmark::kMillisecond);
BENCHMARK(writeRtfBench)->Unit(benchmark::kMillisecond);
BENCHMARK(toHtmlBench)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
