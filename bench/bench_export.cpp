// Big input: how exporting a story and opening it grow with the pupil's text
// (1, 5 and 20 MB pasted into one answer), and how long showing a question
// takes when a template line is 1 MB long. The goal is a cost in proportion
// to the text.
// Run: build/bench/bench_export (QT_QPA_PLATFORM=offscreen).

#include "cp1252.h"
#include "fablotin.h"
#include "fakeservices.h"
#include "fic_gestionfichiers.h"
#include "globals.h"
#include "dictionaryspeller.h"
#include "rtfreader.h"
#include "spellchecker.h"
#include "storyexport.h"
#include "texterrtf_edit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qsizetype megabyte = qsizetype(1024) * 1024;

// What a pupil might paste: French prose with accents, typographic quotes,
// "€" and "œ" (Windows-1252 bytes above 0x7F), a character Windows-1252
// cannot hold, a few double spaces and a line break every few lines.
QString pastedText(qsizetype size)
{
    const QString phrase = QStringLiteral(
            "Il était une fois, dans un château perché, une élève très curieuse qui écrivait "
            "des récits à la lueur d’une bougie : « Œuvre n° 5, prix 5 € ».  Le cœur léger, "
            "elle partit vers l’est → ");
    QString text;
    text.reserve(size + phrase.size() + 1);
    for (int i = 0; text.size() < size; ++i) {
        text += phrase;
        if (i % 4 == 3)
            text += u'\n';
    }
    text.truncate(size);
    return text;
}

QStringList answers(qsizetype size)
{
    return {QStringLiteral("Il était une fois un ogre."), pastedText(size),
            QStringLiteral("Et ils vécurent heureux.")};
}

const QString author = QStringLiteral("Classe A");

// The export button's work: the document, its bytes, the file.
void exportBench(benchmark::State &state)
{
    const QStringList texts = answers(state.range(0) * megabyte);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Classe_A00.rtf"));
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray document = Cp1252::encode(storyDocument(texts, author));
        if (!Fic_GestionFichiers::Fn_EcritFichier(path, document).ok)
            state.SkipWithError("the story file could not be written");
        bytes = document.size();
    }
    state.counters["MB/s"] = benchmark::Counter(double(bytes) * double(state.iterations()) / megabyte,
                                                benchmark::Counter::kIsRate);
    state.SetComplexityN(state.range(0));
}

QByteArray storyBytes(qsizetype size)
{
    return Cp1252::encode(storyDocument(answers(size), author));
}

// Reading the story file into the document the editor shows.
void readStoryBench(benchmark::State &state)
{
    const QByteArray rtf = storyBytes(state.range(0) * megabyte);
    for (auto _ : state) {
        QTextDocument document;
        if (!readRtf(rtf, document).ok)
            state.SkipWithError("the story file could not be read");
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetComplexityN(state.range(0));
}

// The French dictionary when the second argument is 1, none when it is 0.
void useDictionary(benchmark::State &state)
{
    static const std::shared_ptr<const Speller> french =
            DictionarySpeller::load(findFrenchDictionary(SpellChecker::defaultFolders()));
    if (state.range(1) != 0 && !french)
        state.SkipWithError("no French dictionary (Debian: hunspell-fr)");
    SpellChecker::shared().setSpeller(state.range(1) != 0 ? french : nullptr);
}

// The editor opening on the story file, shown and painted once; with the
// French dictionary ready, as it is once the program has started, when the
// second argument is 1.
void openEditorBench(benchmark::State &state)
{
    useDictionary(state);
    TitreAppli = QStringLiteral("Conteval");
    FinDeLigne = QStringLiteral("\r\n");
    const FakeServices services;
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QString name = QStringLiteral("Classe_A00.rtf");
    {
        QFile file(folder + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(storyBytes(state.range(0) * megabyte)) < 0)
            state.SkipWithError("the story file could not be written");
    }
    for (auto _ : state) {
        ScriptEchange = editorScript(folder, name, QSize(648, 520));
        TexteRTF_Edit editor;
        editor.show();
        QApplication::processEvents();
        editor.repaint();
        benchmark::DoNotOptimize(editor.isVisible());
    }
    state.SetComplexityN(state.range(0));
}

// One character typed at the start of the opened story, and the text area
// painted again: Qt lays the whole paragraph out again, and the spell
// checker checks it again, when the dictionary is ready (second argument 1).
void typeInEditorBench(benchmark::State &state)
{
    TitreAppli = QStringLiteral("Conteval");
    FinDeLigne = QStringLiteral("\r\n");
    const FakeServices services;
    useDictionary(state);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QString name = QStringLiteral("Classe_A00.rtf");
    {
        QFile file(folder + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(storyBytes(state.range(0) * megabyte)) < 0)
            state.SkipWithError("the story file could not be written");
    }
    ScriptEchange = editorScript(folder, name, QSize(648, 520));
    TexteRTF_Edit editor;
    editor.show();
    QApplication::processEvents();
    auto *area = editor.findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
    for (auto _ : state) {
        QTextCursor cursor(area->document());
        cursor.insertText(QStringLiteral("a"));
        QApplication::processEvents();
        area->viewport()->repaint();
    }
    state.SetComplexityN(state.range(0));
}

// A template whose question and proposal lines are each this long: loading
// it shows question 1 with its label and list.
void longTemplateLineBench(benchmark::State &state)
{
    TitreAppli = QStringLiteral("Conteval");
    FinDeLigne = QStringLiteral("\r\n");
    const FakeServices services;
    QTemporaryDir dir;
    const QString line = pastedText(state.range(0) * 1024).replace(u'\n', u' ');
    {
        // The prompt, a long proposal and a short one.
        QFile file(dir.filePath(QStringLiteral("longue.txt")));
        const QByteArray bytes = Cp1252::encode(line + QStringLiteral("\r\n") + line
                                                + QStringLiteral("\r\nCourt.\r\n"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0)
            state.SkipWithError("the template could not be written");
    }
    for (auto _ : state) {
        Fablotin window(dir.path());
        window.show();
        QApplication::processEvents();
        window.repaint();
        const auto *proposals = window.findChild<QListWidget *>(QStringLiteral("Liste_Réponses"));
        if (!proposals || proposals->count() != 2)
            state.SkipWithError("the template's question was not shown");
    }
    state.SetComplexityN(state.range(0));
}

// Taking that long proposal: its whole text goes into Saisie_Récit, which
// lays it out and paints it.
void takeLongProposalBench(benchmark::State &state)
{
    TitreAppli = QStringLiteral("Conteval");
    FinDeLigne = QStringLiteral("\r\n");
    const FakeServices services;
    QTemporaryDir dir;
    const QString line = pastedText(state.range(0) * 1024).replace(u'\n', u' ');
    {
        QFile file(dir.filePath(QStringLiteral("longue.txt")));
        const QByteArray bytes = Cp1252::encode(QStringLiteral("Que se passe-t-il ?\r\n") + line
                                                + QStringLiteral("\r\nCourt.\r\n"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0)
            state.SkipWithError("the template could not be written");
    }
    Fablotin window(dir.path());
    window.show();
    QApplication::processEvents();
    auto *proposals = window.findChild<QListWidget *>(QStringLiteral("Liste_Réponses"));
    for (auto _ : state) {
        proposals->setCurrentRow(1);
        proposals->setCurrentRow(0);
        QApplication::processEvents();
        window.repaint();
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(exportBench)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(readStoryBench)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(openEditorBench)->ArgsProduct({{1, 5, 20}, {0, 1}})->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(longTemplateLineBench)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(takeLongProposalBench)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(typeInEditorBench)->ArgsProduct({{1, 5, 20}, {0, 1}})->Unit(benchmark::kMillisecond)->Complexity();
