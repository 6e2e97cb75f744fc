#include "draftformat.h"
#include "draftstore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Draft number n: its text is n repeated, so a draft that reads back whole
// but mixes two writes would show.
StoryDraft numero(int n)
{
    StoryDraft d;
    d.templateName = u"conte.txt"_qs;
    d.questions = 1;
    d.lines = {u"001Q Qui ?"_qs};
    d.currentQuestion = 1;
    d.author = QString::number(n);
    // From a few bytes to about 300 KB, so that a kill meets writes of every length.
    d.text = QString::number(n).repeated(1 + (n * 7919) % 50000);
    return d;
}

bool entier(const StoryDraft &d)
{
    bool ok = false;
    const int n = d.author.toInt(&ok);
    return ok && d == numero(n);
}

} // namespace

// A program killed at any moment while it writes its draft leaves a whole
// draft: the one before or the one after, never a mix or a cut.
class TestDraftKill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QDir(Drafts::folder()).removeRecursively();
    }
    void cleanupTestCase() { QDir(Drafts::folder()).removeRecursively(); }

    void killedWhileWritingLeavesAWholeDraft()
    {
        // Kills spread over a few writes' time, however fast this machine
        // and this build (a sanitizer build is slower) write.
        QElapsedTimer chrono;
        chrono.start();
        for (int n = 1; n <= 5; ++n)
            QVERIFY(Drafts::writeStory(numero(n * 1000)));
        const int ecriture = std::max(1, int(chrono.elapsed() / 5));
        QVERIFY(QFile::remove(Drafts::storyPath()));

        QRandomGenerator hasard(20261213);
        QSet<int> vus;
        int suivant = 1;
        for (int fois = 0; fois < 400; ++fois) {
            const int depart = suivant;
            const pid_t enfant = fork();
            QVERIFY(enfant >= 0);
            if (enfant == 0) {
                // Writes draft after draft until it is killed.
                for (int n = depart;; ++n)
                    Drafts::writeStory(numero(n));
            }
            // From before the first write is done to some writes later.
            QTest::qSleep(int(hasard.bounded(3 * ecriture + 2)));
            ::kill(enfant, SIGKILL);
            int etat = 0;
            QCOMPARE(waitpid(enfant, &etat, 0), enfant);
            QVERIFY(WIFSIGNALED(etat) && WTERMSIG(etat) == SIGKILL);

            QFile f(Drafts::storyPath());
            if (!f.exists())
                continue; // killed before the very first draft was done
            QVERIFY(f.open(QIODevice::ReadOnly));
            const auto d = readStoryDraft(f.readAll());
            QVERIFY2(d, qPrintable(QStringLiteral("kill %1: the draft does not read back").arg(fois)));
            QVERIFY2(entier(*d), qPrintable(QStringLiteral("kill %1: a draft mixed from two writes").arg(fois)));
            vus.insert(d->author.toInt());
            // The next child goes on after the last draft that got through.
            suivant = d->author.toInt() + 1;
        }
        // The kills met the writer at many points, not always at one.
        QVERIFY2(vus.size() > 10, qPrintable(QStringLiteral("%1 drafts seen").arg(vus.size())));
        // What a kill left half-written beside the draft goes at the next start;
        // the draft stays as it was.
        QFile f(Drafts::storyPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray dernier = f.readAll();
        Drafts::removeLeftovers();
        QStringList restent = QDir(Drafts::folder()).entryList(QDir::Files | QDir::Hidden);
        restent.removeIf([](const QString &nom) { return nom.endsWith(u".verrou"); });
        QCOMPARE(restent, QStringList{QFileInfo(Drafts::storyPath()).fileName()});
        QFile apres(Drafts::storyPath());
        QVERIFY(apres.open(QIODevice::ReadOnly));
        QCOMPARE(apres.readAll(), dernier);
    }
};

QTEST_GUILESS_MAIN(TestDraftKill)
#include "tst_draftkill.moc"
