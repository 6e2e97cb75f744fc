// A long story opened in the real editor with every aid on (the French
// dictionary, Grammalecte when installed): how long the window's thread is
// held at most, the processor time until all is quiet (the program and the
// grammar child), a key's processor time against a bare Qt text box holding
// the same text, and the memory. The story is a long page with text, lists,
// colours and tables, saved as RTF by LibreOffice at run time (`soffice`).

#include "aidshighlighter.h"
#include "coachedgrammar.h"
#include "dictionaryspeller.h"
#include "fakeservices.h"
#include "globals.h"
#include "grammarchecker.h"
#include "grammarmarks.h"
#include "markprovider.h"
#include "rtfreader.h"
#include "spellchecker.h"
#include "spellingprovider.h"
#include "storyexport.h"
#include "texterrtf_edit.h"
#include "writingaids.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr qsizetype megabyte = qsizetype(1024) * 1024;

// A long illustrated page without its pictures: chapters of prose with a
// coloured passage, a bulleted list and a small table each; one word in
// seven is misspelt, and "les chats" often meets a verb in the singular.
QByteArray longPage(int chapters)
{
    static const QStringList words = QStringLiteral(
            "le chat la souris mange une pomme rouge dans jardin grand petit maison enfant école livre "
            "histoire était fois loup forêt mer bateau soleil pluie vent les chats chatt pome jardain "
            "enfents").split(u' ');
    QRandomGenerator random(1);
    const auto sentence = [&](int count) {
        QStringList picked;
        for (int i = 0; i < count; ++i)
            picked << words.at(int(random.bounded(qsizetype(words.size()))));
        QString said = picked.join(u' ') + u'.';
        said[0] = said[0].toUpper();
        return said;
    };
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>");
    for (int chapter = 0; chapter < chapters; ++chapter) {
        html += QStringLiteral("<h2>Chapitre %1</h2><p>").arg(chapter);
        for (int i = 0; i < 5; ++i)
            html += sentence(12) + u' ';
        html += QStringLiteral("<span style=\"color:#c00000\">%1</span> %2</p><ul>").arg(sentence(6), sentence(10));
        for (int i = 0; i < 4; ++i)
            html += QStringLiteral("<li>%1</li>").arg(sentence(5));
        html += QStringLiteral("</ul><table border=\"1\">");
        for (int row = 0; row < 2; ++row)
            html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>").arg(sentence(3), sentence(3), sentence(3));
        html += QStringLiteral("</table>");
    }
    return (html + QStringLiteral("</body></html>")).toUtf8();
}

// The page of about megabytes MB of RTF, as LibreOffice saves it; empty
// without LibreOffice.
QByteArray libreOfficeStory(double megabytes, QTemporaryDir &dir)
{
    // About 5.3 kB of LibreOffice's RTF a chapter.
    const int chapters = int(megabytes * double(megabyte) / 5300.0);
    const QString html = dir.filePath(QStringLiteral("recit.html"));
    QFile page(html);
    if (!page.open(QIODevice::WriteOnly) || page.write(longPage(chapters)) < 0)
        return {};
    page.close();
    QProcess soffice;
    soffice.start(QStringLiteral("soffice"), {QStringLiteral("--headless"), QStringLiteral("--infilter=HTML (StarWriter)"),
                                             QStringLiteral("--convert-to"), QStringLiteral("rtf:Rich Text Format"),
                                             QStringLiteral("--outdir"), dir.path(), html});
    if (!soffice.waitForFinished(600000))
        return {};
    QFile rtf(dir.filePath(QStringLiteral("recit.rtf")));
    return rtf.open(QIODevice::ReadOnly) ? rtf.readAll() : QByteArray();
}

double secondsOf(const timeval &time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// Processor time of this process (all its threads), in seconds.
double ownSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
}

// Processor time of a running child, in seconds; 0 when there is none.
double childSeconds(qint64 pid)
{
    if (pid <= 0)
        return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // utime and stime are the 14th and 15th fields, the 12th and 13th after the name.
    return fields.size() > 12 ? double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK))
                              : 0;
}

// Resident memory of a process, in MB.
double residentMB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return double(line.mid(6).trimmed().split(' ').value(0).toLongLong()) / 1024.0;
    }
    return 0;
}

// The window thread's longest hold while the loop runs: a 10 ms timer that
// comes late by that much.
class HoldProbe
{
public:
    HoldProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            longest = std::max(longest, double(m_step.nsecsElapsed()) / 1e6 - 10.0);
            m_step.restart();
        });
        m_step.start();
        m_timer.start();
    }
    double longest = 0;

private:
    QElapsedTimer m_step;
    QTimer m_timer;
};

// Runs the event loop for ms, sleeping when there is nothing to do.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the loop until done() and the processor time (the program and the
// child) stays under 2 % for a second; returns that processor time.
double untilQuiet(const std::function<bool()> &done, const std::function<qint64()> &child, int timeoutMs = 300000)
{
    const auto spent = [&] { return ownSeconds() + childSeconds(child()); };
    const double start = spent();
    QElapsedTimer clock;
    clock.start();
    double windowStart = spent();
    while (clock.elapsed() < timeoutMs) {
        runFor(1000);
        const double now = spent();
        if (done() && now - windowStart < 0.02)
            return now - start;
        windowStart = now;
    }
    return spent() - start;
}

// Keys typed at the end of the second paragraph, 10 a second; the processor
// time they cost, the text box's and the aids' (grammar included), a key.
double perKey(QWidget *box, const std::function<qint64()> &child, double &paintMs)
{
    constexpr int keys = 30;
    const auto spent = [&] { return ownSeconds() + childSeconds(child()); };
    const double start = spent();
    paintMs = 0;
    for (int i = 0; i < keys; ++i) {
        const QChar letter = i % 6 == 5 ? QChar(u' ') : QChar(u'a' + i % 26);
        QElapsedTimer key;
        key.start();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(box, &release);
        qobject_cast<QAbstractScrollArea *>(box)->viewport()->repaint();
        paintMs = std::max(paintMs, double(key.nsecsElapsed()) / 1e6);
        runFor(100);
    }
    // The grammar check after the pause.
    runFor(1500);
    return (spent() - start) / keys;
}

void placeCaret(QTextEdit *box)
{
    QTextCursor caret(box->document()->findBlockByNumber(1));
    caret.movePosition(QTextCursor::EndOfBlock);
    box->setTextCursor(caret);
    box->setFocus();
}

// A story of state.range(0) tenths of a MB opened in the editor with every
// aid on.
void openLongStory(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray rtf = libreOfficeStory(double(state.range(0)) / 10.0, dir);
    if (rtf.isEmpty()) {
        state.SkipWithError("no LibreOffice (soffice) to save the story");
        return;
    }
    const std::shared_ptr<const Speller> french =
            DictionarySpeller::load(findFrenchDictionary(SpellChecker::defaultFolders()));
    if (!french) {
        state.SkipWithError("no French dictionary (Debian: hunspell-fr)");
        return;
    }
    SpellChecker::shared().setSpeller(french);
    GrammarChecker::Setup setup;
    setup.script = QStringLiteral(FABLOTIN_GRAMMAR_SCRIPT);
    GrammarChecker grammar(setup);
    setGrammarProvider(&grammar);
    // The aids the program installs.
    SpellingProvider spellingMarks(SpellChecker::shared());
    CoachedGrammar grammarMarks(new GrammarMarks);
    setMarkProviders({&spellingMarks, &grammarMarks});
    const auto child = [&grammar] { return grammar.processId(); };

    TitreAppli = QStringLiteral("Conteval");
    FinDeLigne = QStringLiteral("\r\n");
    const FakeServices services;
    const QString folder = dir.path() + u'/';
    const QString name = QStringLiteral("Classe_A00.rtf");
    {
        QFile file(folder + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(rtf) < 0)
            state.SkipWithError("the story file could not be written");
    }
    const double memoryBefore = residentMB(QCoreApplication::applicationPid());
    for (auto _ : state) {
        ScriptEchange = editorScript(folder, name, QSize(648, 520));
        HoldProbe probe;
        QElapsedTimer shown;
        shown.start();
        const double before = ownSeconds();
        auto editor = std::make_unique<TexteRTF_Edit>();
        editor->show();
        QApplication::processEvents();
        state.counters["text shown (ms)"] = double(shown.nsecsElapsed()) / 1e6;
        // Holds after the story shows: its opening is Qt's own reading and
        // laying out.
        probe.longest = 0;
        auto *area = editor->findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
        auto *aids = area->findChild<WritingAids *>();
        const double opening = ownSeconds() - before;
        const double toQuiet = untilQuiet([aids] { return !aids->highlighter().checking(); }, child);
        state.counters["longest hold (ms)"] = probe.longest;
        state.counters["paragraphs"] = area->document()->blockCount();
        state.counters["CPU to quiet (s)"] = opening + toQuiet;
        state.counters["memory (MB)"] = residentMB(QCoreApplication::applicationPid()) - memoryBefore;
        state.counters["grammar child (MB)"] = residentMB(grammar.processId());

        placeCaret(area);
        probe.longest = 0;
        double paint = 0;
        const double key = perKey(area, child, paint);
        state.counters["key CPU (ms)"] = key * 1000;
        state.counters["key painted (ms)"] = paint;
        state.counters["longest hold typing (ms)"] = probe.longest;

        // The same text in a bare Qt text box.
        QTextEdit bare;
        bare.resize(area->size());
        bare.setDocument(area->document()->clone(&bare));
        runFor(0);
        probe.longest = 0;
        bare.show();
        untilQuiet([] { return true; }, [] { return qint64(0); });
        // Qt's own laying out of the story, shown with no aid.
        state.counters["bare longest hold (ms)"] = probe.longest;
        placeCaret(&bare);
        probe.longest = 0;
        double barePaint = 0;
        const double bareKey = perKey(&bare, [] { return qint64(0); }, barePaint);
        state.counters["bare key CPU (ms)"] = bareKey * 1000;
        state.counters["bare key painted (ms)"] = barePaint;
        state.counters["bare longest hold typing (ms)"] = probe.longest;
        state.counters["key / bare key"] = key / bareKey;
    }
    setMarkProviders({});
    setGrammarProvider(nullptr);
    SpellChecker::shared().setSpeller(nullptr);
    state.counters["story (MB)"] = double(rtf.size()) / double(megabyte);
}
BENCHMARK(openLongStory)->Arg(10)->Arg(39)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
