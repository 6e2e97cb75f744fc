// Reading and writing a story of about 1 MB: RTF against Qt's HTML on the
// same document; and how reading scales with the runs of one paragraph and
// with bullets, against inserting the same content with QTextCursor, which
// any reader that fills a QTextDocument must pay.
// Run: build/bench/bench_rtf (QT_QPA_PLATFORM=offscreen).

#include "rtfreader.h"
#include "rtfwriter.h"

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

const QByteArray fileHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
                             "{\\f1\\ftech\\fcharset2 Symbol;}}\\viewkind4\\uc1\\pard\\f0\\fs24 ";

// One paragraph of n words, every other one bold: what a pupil's formatting
// does to the one paragraph of a story.
QByteArray runsFile(int n)
{
    QByteArray rtf = fileHead;
    for (int i = 0; i < n; ++i)
        rtf += i % 2 ? "\\b mot\\b0  " : "mot ";
    return rtf + "\\par}";
}

// n bulleted paragraphs, as the writer makes them.
QByteArray bulletsFile(int n)
{
    QByteArray rtf = fileHead;
    for (int i = 0; i < n; ++i)
        rtf += "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent300{\\pntxtb\\'B7}}"
               "\\fi-300\\li300 mot\\par\r\n";
    return rtf + "}";
}

QByteArray emptyParagraphsFile(int n)
{
    return fileHead + QByteArray("\\par\r\n").repeated(n) + "}";
}

// The paragraph format the reader gives a paragraph without indents.
QTextBlockFormat paragraphFormat()
{
    QTextBlockFormat f;
    f.setAlignment(Qt::AlignLeft);
    f.setLeftMargin(0);
    f.setRightMargin(0);
    f.setTextIndent(0);
    return f;
}

QTextCharFormat wordFormat(bool bold)
{
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(12);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(false);
    f.setFontUnderline(false);
    f.setFontStrikeOut(false);
    return f;
}

void readScaling(benchmark::State &state, const QByteArray &rtf)
{
    for (auto _ : state) {
        QTextDocument doc;
        readRtf(rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void readRunsBench(benchmark::State &state)
{
    readScaling(state, runsFile(int(state.range(0))));
}

void readBulletsBench(benchmark::State &state)
{
    readScaling(state, bulletsFile(int(state.range(0))));
}

void readEmptyParagraphsBench(benchmark::State &state)
{
    readScaling(state, emptyParagraphsFile(int(state.range(0))));
}

// Fills a new document through one cursor in one edit block, as the reader
// does, for n items.
template<typename Fill>
void insertScaling(benchmark::State &state, Fill fill)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        QTextCursor cursor(&doc);
        cursor.beginEditBlock();
        fill(cursor, n);
        cursor.endEditBlock();
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The same runs, inserted with the formats the reader gives them.
void insertRunsBench(benchmark::State &state)
{
    const QTextCharFormat bold = wordFormat(true);
    const QTextCharFormat plain = wordFormat(false);
    insertScaling(state, [&](QTextCursor &cursor, int n) {
        for (int i = 0; i < n; ++i) {
            if (i % 2)
                cursor.insertText(QStringLiteral("mot"), bold);
            cursor.insertText(i % 2 ? QStringLiteral(" ") : QStringLiteral("mot "), plain);
        }
    });
}

// The same bullets, in lists of 64 as the reader makes them: one QTextList
// of n items costs n² in Qt, whoever builds it.
void insertBulletsBench(benchmark::State &state)
{
    const QTextCharFormat plain = wordFormat(false);
    insertScaling(state, [&](QTextCursor &cursor, int n) {
        QTextList *list = nullptr;
        for (int i = 0; i < n; ++i) {
            QTextBlockFormat block = paragraphFormat();
            if (i % 64 != 0)
                block.setObjectIndex(list->objectIndex());
            if (i == 0)
                cursor.setBlockFormat(block);
            else
                cursor.insertBlock(block, plain);
            if (i % 64 == 0) {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                lf.setIndent(1);
                list = cursor.createList(lf);
            }
            cursor.insertText(QStringLiteral("mot"), plain);
        }
    });
}

void insertEmptyParagraphsBench(benchmark::State &state)
{
    const QTextCharFormat plain = wordFormat(false);
    insertScaling(state, [&](QTextCursor &cursor, int n) {
        const QTextBlockFormat paragraph = paragraphFormat();
        cursor.setBlockFormat(paragraph);
        cursor.setBlockCharFormat(plain);
        for (int i = 1; i < n; ++i)
            cursor.insertBlock(paragraph, plain);
    });
}

} // namespace

BENCHMARK(readRunsBench)->Arg(1000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(insertRunsBench)->Arg(1000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(readBulletsBench)->Arg(1000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(insertBulletsBench)->Arg(1000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(readEmptyParagraphsBench)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(insertEmptyParagraphsBench)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(readRtfBench)->Unit(benchmark::kMillisecond);
BENCHMARK(setHtmlBench)->Unit(benchmark::kMillisecond);
BENCHMARK(writeRtfBench)->Unit(benchmark::kMillisecond);
BENCHMARK(toHtmlBench)->Unit(benchmark::kMillisecond);
