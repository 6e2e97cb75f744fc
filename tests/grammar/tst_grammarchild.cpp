// The checker's child process when things go wrong: no python3, no
// Grammalecte, a python that never answers or talks nonsense, a child killed
// in the middle of a check, and the program's end. Each time the checker says
// "Correcteur grammatical indisponible", reports no mistake, never blocks,
// and starts the child again once at most. The stand-in python3 programs are
// put first on the PATH.

#include "fakegrammar.h"
#include "grammartesting.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using State = GrammarProvider::State;

namespace {

// A stand-in python3 that says it is ready, then stays silent.
const QByteArray readyThenSilent = "#!/bin/sh\necho '{\"ready\": true}'\nexec sleep 1000\n";

// A stand-in python3 that answers every paragraph at once with no mistake,
// but never one with "lent" in it.
const QByteArray slowOnLent = "#!/bin/sh\necho '{\"ready\": true}'\n"
                              "while read -r line; do\n"
                              "  case \"$line\" in *lent*) exec sleep 1000;; esac\n"
                              "  id=${line#*\\\"id\\\":}; id=${id%%,*}\n"
                              "  echo \"{\\\"id\\\": $id, \\\"errors\\\": []}\"\n"
                              "done\n";

bool alive(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// A temporary PATH whose python3 is the given shell script (none when it is
// empty); the PATH as it was comes back at the end.
class FakePath
{
public:
    explicit FakePath(const QByteArray &python3)
    {
        if (!python3.isEmpty()) {
            QFile file(m_dir.filePath(QStringLiteral("python3")));
            m_ok = file.open(QIODevice::WriteOnly) && file.write(python3) == python3.size()
                   && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", m_dir.path().toUtf8() + (python3.isEmpty() ? QByteArray() : ":" + m_path));
    }
    ~FakePath() { qputenv("PATH", m_path); }
    FakePath(const FakePath &) = delete;
    FakePath &operator=(const FakePath &) = delete;

    bool ok() const { return m_ok && m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_path = qgetenv("PATH");
    bool m_ok = true;
};

GrammarChecker::Setup quickSetup()
{
    GrammarChecker::Setup setup = realSetup();
    setup.startTimeout = std::chrono::milliseconds(1000);
    setup.checkTimeout = std::chrono::milliseconds(500);
    return setup;
}

} // namespace

class TstGrammarChild : public QObject
{
    Q_OBJECT
private slots:
    void neverStarts_data();
    void neverStarts();
    void silentAfterReadyRestartsOnce();
    void slowParagraphSkipped_data();
    void slowParagraphSkipped();
    void idleChildStopsAndComesBack();
    void killedMidCheck();
    void endWaitsForNoChild();
    void standInIsInstalled();
};

// Every way the checker cannot start: it ends Unavailable, never answers,
// and starts nothing again.
void TstGrammarChild::neverStarts_data()
{
    QTest::addColumn<QByteArray>("python3");
    QTest::addColumn<bool>("noGrammalecte");
    QTest::newRow("no python3 on the PATH") << QByteArray() << false;
    QTest::newRow("python3 never answers") << QByteArray("#!/bin/sh\nexec sleep 1000\n") << false;
    QTest::newRow("python3 ends at once") << QByteArray("#!/bin/sh\nexit 1\n") << false;
    QTest::newRow("python3 talks nonsense") << QByteArray("#!/bin/sh\necho 'Bonjour'\nexec sleep 1000\n") << false;
    QTest::newRow("Grammalecte missing") << QByteArray() << true;
}

void TstGrammarChild::neverStarts()
{
    QFETCH(QByteArray, python3);
    QFETCH(bool, noGrammalecte);
    QTemporaryDir broken;
    const QByteArray pythonPath = qgetenv("PYTHONPATH");
    const auto restore = qScopeGuard([&] { qputenv("PYTHONPATH", pythonPath); });
    if (noGrammalecte) {
        // The real python3, with a Grammalecte that cannot be imported first
        // on its path.
        QVERIFY(broken.isValid() && QDir(broken.path()).mkdir(QStringLiteral("grammalecte")));
        QFile init(broken.filePath(QStringLiteral("grammalecte/__init__.py")));
        QVERIFY(init.open(QIODevice::WriteOnly) && init.write("raise ImportError('absent')\n") > 0);
        init.close();
        qputenv("PYTHONPATH", broken.path().toUtf8());
    }
    std::unique_ptr<FakePath> path;
    if (!noGrammalecte) {
        path = std::make_unique<FakePath>(python3);
        QVERIFY(path->ok());
    }
    GrammarChecker checker(quickSetup());
    Heard heard(checker);
    QElapsedTimer clock;
    clock.start();
    checker.start();
    checker.check(1, u"Les chat mange."_qs);
    QVERIFY2(clock.elapsed() < 500, "start() waited for the child");
    QTRY_COMPARE_WITH_TIMEOUT(checker.state(), State::Unavailable, 10000);
    QCOMPARE(checker.reason(), u"Correcteur grammatical indisponible"_qs);
    checker.check(2, u"ils mange"_qs);
    QTest::qWait(1500); // a restart would have begun by now
    QCOMPARE(checker.state(), State::Unavailable);
    QVERIFY(heard.states.count(State::Starting) <= 1);
    QVERIFY(heard.answers.isEmpty());
    QCOMPARE(checker.processId(), 0);
}

// A child that stops answering: the paragraph is skipped and the child
// replaced, unnoticed; when the new one answers nothing either, the checker
// is Unavailable and starts a child again once; when that one stops
// answering too, the checker stays Unavailable.
void TstGrammarChild::silentAfterReadyRestartsOnce()
{
    FakePath path(readyThenSilent);
    QVERIFY(path.ok());
    GrammarChecker checker(quickSetup());
    Heard heard(checker);
    checker.start();
    QTRY_COMPARE(checker.state(), State::Ready);
    const qint64 first = checker.processId();
    checker.check(1, u"Les chat mange."_qs);
    const auto skipped = heard.answerFor(1);
    QVERIFY(skipped && skipped->errors.isEmpty());
    QCOMPARE(heard.states, (QList<State>{State::Starting, State::Ready}));
    QTRY_VERIFY(!alive(first));
    checker.check(2, u"ils mange"_qs);
    QTRY_VERIFY(heard.states.contains(State::Unavailable));
    QTRY_COMPARE(checker.state(), State::Ready);
    const qint64 third = checker.processId();
    QVERIFY(third != first && alive(third));
    checker.check(3, u"ils mange"_qs);
    QTRY_COMPARE(checker.state(), State::Unavailable);
    QTest::qWait(1500);
    QCOMPARE(heard.states, (QList<State>{State::Starting, State::Ready, State::Unavailable, State::Starting,
                                         State::Ready, State::Unavailable}));
    QCOMPARE(heard.answers.size(), 1);
    QTRY_VERIFY(!alive(third));
}

// A paragraph the child takes too long over is answered with no mistake and
// the child replaced, the checker Ready throughout: the next paragraphs are
// answered, whether the child had answered before or not.
void TstGrammarChild::slowParagraphSkipped_data()
{
    QTest::addColumn<bool>("answeredBefore");
    QTest::newRow("after an answer") << true;
    QTest::newRow("the first paragraph") << false;
}

void TstGrammarChild::slowParagraphSkipped()
{
    QFETCH(bool, answeredBefore);
    FakePath path(slowOnLent);
    QVERIFY(path.ok());
    GrammarChecker checker(quickSetup());
    Heard heard(checker);
    checker.start();
    QTRY_COMPARE(checker.state(), State::Ready);
    const qint64 first = checker.processId();
    if (answeredBefore) {
        checker.check(1, u"vite"_qs);
        QVERIFY(heard.answerFor(1));
    }
    checker.check(2, u"un paragraphe lent"_qs);
    checker.check(3, u"vite encore"_qs);
    const auto skipped = heard.answerFor(2);
    QVERIFY(skipped && skipped->errors.isEmpty());
    QVERIFY(heard.answerFor(3));
    QTRY_VERIFY(!alive(first));
    QVERIFY(alive(checker.processId()));
    checker.check(4, u"un autre paragraphe lent"_qs);
    QVERIFY(heard.answerFor(4));
    checker.check(5, u"vite toujours"_qs);
    QVERIFY(heard.answerFor(5));
    QCOMPARE(heard.states, (QList<State>{State::Starting, State::Ready}));
}

// A child with nothing to do ends after idleStop, and the next check starts
// another, unnoticed: no change of state, so the marks shown stay.
void TstGrammarChild::idleChildStopsAndComesBack()
{
    FakePath path(slowOnLent);
    QVERIFY(path.ok());
    GrammarChecker::Setup setup = quickSetup();
    setup.idleStop = std::chrono::milliseconds(300);
    GrammarChecker checker(setup);
    Heard heard(checker);
    checker.start();
    checker.check(1, u"vite"_qs);
    QVERIFY(heard.answerFor(1));
    const qint64 first = checker.processId();
    QVERIFY(alive(first));
    QTRY_COMPARE(checker.processId(), 0);
    QTRY_VERIFY(!alive(first));
    QCOMPARE(checker.state(), State::Ready);
    checker.check(2, u"vite encore"_qs);
    QVERIFY(heard.answerFor(2));
    QVERIFY(alive(checker.processId()));
    QCOMPARE(heard.states, (QList<State>{State::Starting, State::Ready}));
    // Busy, it stays.
    checker.check(3, u"encore"_qs);
    QVERIFY(heard.answerFor(3));
    const qint64 second = checker.processId();
    for (int i = 4; i < 10; ++i) {
        QTest::qWait(100);
        checker.check(quint64(i), u"toujours"_qs);
    }
    QCOMPARE(checker.processId(), second);
}

// Grammalecte for real, its process killed while it checks: that answer
// never comes, the child is started again and answers; killed again, the
// checker gives up.
void TstGrammarChild::killedMidCheck()
{
    if (!grammalecteInstalled())
        QSKIP("Grammalecte is not installed (Debian: python3-grammalecte)");
    GrammarChecker checker(realSetup());
    Heard heard(checker);
    checker.start();
    QTRY_COMPARE_WITH_TIMEOUT(checker.state(), State::Ready, 20000);
    QString paragraph; // about a third of a second of Grammalecte's work
    while (paragraph.size() < 9'000)
        paragraph += u"Les chat mange des souris. "_qs;
    checker.check(1, paragraph);
    QTest::qWait(100);
    QVERIFY(::kill(pid_t(checker.processId()), SIGKILL) == 0);
    QTRY_VERIFY(heard.states.contains(State::Unavailable));
    QTRY_COMPARE_WITH_TIMEOUT(checker.state(), State::Ready, 20000);
    checker.check(2, u"ils mange"_qs);
    const auto answer = heard.answerFor(2);
    QVERIFY(answer);
    QCOMPARE(answer->errors.size(), 2);

    checker.check(3, paragraph);
    QTest::qWait(100);
    QVERIFY(::kill(pid_t(checker.processId()), SIGKILL) == 0);
    QTRY_COMPARE(checker.state(), State::Unavailable);
    checker.check(4, u"ils mange"_qs);
    QTest::qWait(1000);
    QCOMPARE(checker.state(), State::Unavailable);
    QCOMPARE(checker.reason(), u"Correcteur grammatical indisponible"_qs);
    QCOMPARE(heard.answers.size(), 1);
    QCOMPARE(heard.states, (QList<State>{State::Starting, State::Ready, State::Unavailable, State::Starting,
                                         State::Ready, State::Unavailable}));
}

// The checker's end kills its child at once, whatever the child is doing,
// and waits for nothing.
void TstGrammarChild::endWaitsForNoChild()
{
    FakePath path("#!/bin/sh\ntrap '' TERM\necho '{\"ready\": true}'\nexec sleep 1000\n");
    QVERIFY(path.ok());
    auto checker = std::make_unique<GrammarChecker>(quickSetup());
    checker->start();
    QTRY_COMPARE(checker->state(), State::Ready);
    const qint64 pid = checker->processId();
    checker->check(1, u"Les chat mange."_qs);
    QElapsedTimer clock;
    clock.start();
    checker.reset();
    QVERIFY2(clock.elapsed() < 500, "the checker's end waited for its child");
    QTRY_VERIFY(!alive(pid));
}

void TstGrammarChild::standInIsInstalled()
{
    {
        FakeGrammar fake;
        QCOMPARE(&grammarProvider(), &fake);
    }
    GrammarProvider &real = grammarProvider();
    QVERIFY(qobject_cast<GrammarChecker *>(&real));
    QCOMPARE(real.parent(), QCoreApplication::instance());
    QCOMPARE(real.state(), State::NotStarted);
    QCOMPARE(&grammarProvider(), &real);
}

QTEST_GUILESS_MAIN(TstGrammarChild)
#include "tst_grammarchild.moc"
