#include "childprocess.h"
#include "ecrivain.h"
#include "fic_gestionfichiers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <thread>

using namespace Fic_GestionFichiers;

namespace {

// The one form a temporary copy may take.
const QRegularExpression formeCopie(QStringLiteral("^conte\\.rtf\\.fablotin-[0-9A-Za-z]{6}\\.tmp$"));

QByteArray contenu(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// The writer program, saving chemin fois times (0: until killed) with the
// texts of lettres in turn; sansTmpfile: on a file system that refuses
// O_TMPFILE.
void lance(QProcess &ecrivain, const QString &chemin, const QString &lettres, int fois, bool sansTmpfile,
           const QString &journal = {})
{
    QProcessEnvironment env = sansTmpfile ? environmentWithFsShim(QStringLiteral(FSSHIM))
                                          : QProcessEnvironment::systemEnvironment();
    if (!journal.isEmpty())
        env.insert(QStringLiteral("FABLOTIN_JOURNAL"), journal);
    ecrivain.setProcessEnvironment(env);
    ecrivain.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ecrivain.start(QStringLiteral(ECRIVAIN), {chemin, lettres, QString::number(fois)});
}

// What the writer said, read until it has done `saves` saves in all, failed,
// or ended. Nothing after a failure.
QByteArray attends(QProcess &ecrivain, QByteArray &dit, int saves)
{
    QDeadlineTimer limite(std::chrono::seconds(20));
    while (dit.count('.') < saves && !dit.contains('!') && !limite.hasExpired()) {
        if (!ecrivain.waitForReadyRead(100) && ecrivain.state() == QProcess::NotRunning)
            break;
        dit += ecrivain.readAll();
    }
    return dit;
}

void arrete(qint64 pid, int signal)
{
    QCOMPARE(::kill(pid_t(pid), signal), 0);
    if (signal != SIGSTOP)
        return;
    // Stopped once /proc shows it so.
    QDeadlineTimer limite(std::chrono::seconds(5));
    while (!limite.hasExpired()) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        QVERIFY(stat.open(QIODevice::ReadOnly));
        const QByteArray ligne = stat.readAll();
        if (ligne.mid(ligne.lastIndexOf(')') + 2, 1) == "T")
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    QFAIL("the writer did not stop");
}

void pause(std::chrono::microseconds plusLongue)
{
    std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::global()->bounded(qint64(plusLongue.count()))));
}

} // namespace

class TestEcritures : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> dir;
    QString dossier;
    QString conte;

    // Everything in the class folder but the story itself.
    QStringList restes() const
    {
        QStringList noms = QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        noms.removeAll(QStringLiteral("conte.rtf"));
        return noms;
    }

private slots:
    void init()
    {
        dir.emplace();
        QVERIFY(dir->isValid());
        dossier = dir->path() + u'/';
        conte = dossier + u"conte.rtf"_qs;
    }

    // A pupil's save killed at any instant, hundreds of times: the story is
    // always one whole text, and the copies a kill leaves never pile up.
    void killedSavesLeaveTheStoryWhole_data()
    {
        QTest::addColumn<bool>("sansTmpfile");
        QTest::newRow("local disk") << false;
        QTest::newRow("network disk, no O_TMPFILE") << true;
    }

    void killedSavesLeaveTheStoryWhole()
    {
        QFETCH(bool, sansTmpfile);
        const QByteArray a = texteEcrivain('a');
        const QByteArray b = texteEcrivain('b');
        constexpr int tuees = 100;

        // How long one save takes here, to kill within saves rather than after them.
        QProcess ecrivain;
        lance(ecrivain, conte, u"ab"_qs, 0, sansTmpfile);
        QByteArray dit;
        attends(ecrivain, dit, 1);
        QVERIFY(dit.startsWith(sansTmpfile ? "O_TMPFILE refusé\n" : "O_TMPFILE accepté\n"));
        QElapsedTimer chrono;
        chrono.start();
        QCOMPARE(attends(ecrivain, dit, 4).count('.'), 4);
        const auto sauvegarde = std::chrono::microseconds(std::max<qint64>(chrono.nsecsElapsed() / 3000, 200));

        int laissees = 0;
        // How many copies may be left: one by the save killed, and those of
        // former kills that no save has met since.
        int permises = 0;
        for (int n = 0; n < tuees; ++n) {
            if (n > 0) {
                lance(ecrivain, conte, u"ab"_qs, 0, sansTmpfile);
                dit.clear();
                QVERIFY(ecrivain.waitForReadyRead(10000)); // started: it has said what the system allows
                pause(2 * sauvegarde);
            }
            ecrivain.kill();
            QVERIFY(ecrivain.waitForFinished(5000));
            dit += ecrivain.readAll();
            QVERIFY2(!dit.contains('!'), dit.constData());
            permises = dit.contains('.') ? 1 : permises + 1;

            const QByteArray lu = contenu(conte);
            QVERIFY2(lu == a || lu == b, qPrintable(QStringLiteral("kill %1: %2 bytes").arg(n).arg(lu.size())));
            const QStringList copies = restes();
            QVERIFY2(copies.size() <= permises, qPrintable(copies.join(u' ')));
            for (const QString &copie : copies)
                QVERIFY2(formeCopie.match(copie).hasMatch(), qPrintable(copie));
            laissees += int(copies.size());
            if (n % 2 == 0) {
                QCOMPARE(Fn_NettoieTemporaires(dossier), int(copies.size()));
                QVERIFY(restes().isEmpty());
                permises = 0;
            }
        }
        qInfo("%d kills, %d copies left behind, one save %lld µs", tuees, laissees, qlonglong(sauvegarde.count()));
        // Kills that never met a copy would prove nothing.
        QVERIFY(laissees > 0);

        // One good save after the kills: nothing left but the story.
        QVERIFY(Fn_EcritFichier(conte, a).ok);
        QCOMPARE(restes(), QStringList());
        QCOMPARE(contenu(conte), a);
    }

    // Two pupils on a shared folder saving stories of the same name at the
    // same moment: each save is whole, neither spoils the other's.
    void twoPupilsSaveTheSameStoryAtOnce()
    {
        constexpr int fois = 40;
        QProcess premier;
        QProcess second;
        lance(premier, conte, u"c"_qs, fois, false);
        lance(second, conte, u"d"_qs, fois, false);
        QByteArray ditPremier;
        QByteArray ditSecond;
        attends(premier, ditPremier, fois);
        attends(second, ditSecond, fois);
        QVERIFY(premier.waitForFinished(20000) && second.waitForFinished(20000));
        ditPremier += premier.readAll();
        ditSecond += second.readAll();
        QCOMPARE(ditPremier.count('.'), fois);
        QCOMPARE(ditSecond.count('.'), fois);
        QCOMPARE(premier.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);

        const QByteArray lu = contenu(conte);
        QVERIFY(lu == texteEcrivain('c') || lu == texteEcrivain('d'));
        QCOMPARE(restes(), QStringList());
    }

    // What the cleaning removes from the stories folder, and what it leaves.
    void cleaningRemovesOnlyLeftCopies_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("sorte");
        QTest::addColumn<bool>("enleve");
        QTest::newRow("copy of a story") << u"conte.rtf.fablotin-a8F3kQ.tmp"_qs << u"fichier"_qs << true;
        QTest::newRow("copy of a hidden file") << u".cache.rtf.fablotin-000000.tmp"_qs << u"fichier"_qs << true;
        QTest::newRow("copy of a shortened name") << u"x.fablotin-Zz9Zz9.tmp"_qs << u"fichier"_qs << true;
        QTest::newRow("story") << u"conte.rtf"_qs << u"fichier"_qs << false;
        QTest::newRow("template") << u"trame.txt"_qs << u"fichier"_qs << false;
        QTest::newRow("another program's temporary") << u"conte.rtf.a8F3kQ"_qs << u"fichier"_qs << false;
        QTest::newRow("five letters") << u"conte.rtf.fablotin-a8F3k.tmp"_qs << u"fichier"_qs << false;
        QTest::newRow("mark in the middle") << u"conte.fablotin-a8F3kQ.tmp.rtf"_qs << u"fichier"_qs << false;
        QTest::newRow("folder") << u"classe.fablotin-a8F3kQ.tmp"_qs << u"dossier"_qs << false;
        QTest::newRow("link") << u"lien.fablotin-a8F3kQ.tmp"_qs << u"lien"_qs << false;
    }

    void cleaningRemovesOnlyLeftCopies()
    {
        QFETCH(QString, nom);
        QFETCH(QString, sorte);
        QFETCH(bool, enleve);
        touch(dossier + u"dehors.rtf"_qs);
        if (sorte == u"dossier")
            QVERIFY(QDir(dossier).mkdir(nom));
        else if (sorte == u"lien")
            QVERIFY(QFile::link(dossier + u"dehors.rtf"_qs, dossier + nom));
        else
            touch(dossier + nom);

        QCOMPARE(Fn_NettoieTemporaires(dossier), enleve ? 1 : 0);
        QCOMPARE(QFileInfo(dossier + nom).exists() || QFileInfo(dossier + nom).isSymLink(), !enleve);
        QVERIFY(QFileInfo::exists(dossier + u"dehors.rtf"_qs));
    }

    // The cleaning at start-up while another pupil is saving into the same
    // folder: the writer, stopped at random instants, keeps its copy; a
    // killed save's copy beside it goes.
    void cleaningKeepsALiveWritersCopy()
    {
        const QString laissee = dossier + u"conte.rtf.fablotin-Laisse.tmp"_qs;
        QProcess ecrivain;
        lance(ecrivain, conte, u"ab"_qs, 0, false);
        QByteArray dit;
        QVERIFY(attends(ecrivain, dit, 1).count('.') >= 1);

        int vivantes = 0;
        int nettoyages = 0;
        for (int n = 0; n < 60; ++n) {
            pause(std::chrono::milliseconds(5));
            arrete(ecrivain.processId(), SIGSTOP);
            QStringList avant = restes();
            touch(laissee);
            // None goes when the writer was stopped in the instant it creates
            // its copy: the cleaning waits for it a moment, then leaves all.
            const int enlevees = Fn_NettoieTemporaires(dossier);
            QVERIFY(enlevees <= 1);
            if (enlevees == 0)
                avant.append(u"conte.rtf.fablotin-Laisse.tmp"_qs);
            QStringList apres = restes();
            arrete(ecrivain.processId(), SIGCONT);
            avant.sort();
            apres.sort();
            QCOMPARE(apres, avant);
            vivantes += int(avant.size()) - (enlevees == 0 ? 1 : 0);
            nettoyages += enlevees;
            QFile::remove(laissee);
        }
        // Both kinds met: copies of a living writer, and left ones removed.
        QVERIFY(vivantes > 0);
        QVERIFY(nettoyages > 40);
        ecrivain.kill();
        QVERIFY(ecrivain.waitForFinished(5000));
        dit += ecrivain.readAll();
        QVERIFY2(!dit.contains('!'), dit.constData());
    }

    // A copy removed by someone else while its save runs: the save starts
    // again or fails cleanly, the story is never torn.
    void copyRemovedWhileSaving()
    {
        QProcess ecrivain;
        lance(ecrivain, conte, u"ab"_qs, 0, false);
        QByteArray dit;
        QVERIFY(attends(ecrivain, dit, 1).count('.') >= 1);

        // Twenty stops at least, then more until one has caught a copy: the
        // writer spends little of its time with one, less still under a
        // sanitizer, where twenty stops missed it one run in three.
        int enlevees = 0;
        for (int n = 0; n < 20 || (enlevees == 0 && n < 1000); ++n) {
            pause(std::chrono::milliseconds(5));
            arrete(ecrivain.processId(), SIGSTOP);
            for (const QString &copie : restes())
                enlevees += QFile::remove(dossier + copie) ? 1 : 0;
            const QByteArray lu = contenu(conte);
            QVERIFY(lu == texteEcrivain('a') || lu == texteEcrivain('b'));
            arrete(ecrivain.processId(), SIGCONT);
            // Two more saves: the one that lost its copy, and a fresh one.
            dit += ecrivain.readAll();
            const qsizetype faites = dit.count('.');
            QVERIFY2(attends(ecrivain, dit, int(faites) + 2).count('.') >= faites + 2, dit.constData());
        }
        QVERIFY(enlevees > 0);
        ecrivain.kill();
        QVERIFY(ecrivain.waitForFinished(5000));
        QVERIFY(restes().size() <= 1);
    }

    // The rename reaches the disk with the folder: the folder is synced after it.
    void folderSyncedAfterTheRename()
    {
        QTemporaryDir ailleurs;
        const QString journal = ailleurs.path() + u"/journal"_qs;
        QProcess ecrivain;
        lance(ecrivain, conte, u"a"_qs, 1, true, journal);
        QVERIFY(ecrivain.waitForFinished(10000));
        QCOMPARE(ecrivain.exitCode(), 0);
        QCOMPARE(contenu(journal), QByteArray("rename\nfsync dossier\n"));
    }
};

QTEST_GUILESS_MAIN(TestEcritures)
#include "tst_ecritures.moc"
