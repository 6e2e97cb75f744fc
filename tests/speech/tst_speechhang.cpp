/*
 * Stands a QLocalServer in for speech-dispatcher by pointing SPEECHD_ADDRESS at its socket. One
 * server accepts connections and never replies. The other answers every line and lists only
 * English voices. Each test opens an Ecran on a drafted story, expects the question speaker to end
 * disabled with a tooltip giving the reason, and expects FakeServices to record no message.
 * Accepted clients are aborted before the engine is deleted.
 */
#include "ecran.h"
#include "fakeservices.h"
#include "globals.h"
#include "speechengine.h"
#include "testdrafts.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// A speech-dispatcher that takes the connection and never answers: the
// window must stay responsive, and once the wait is over the speakers go
// disabled, saying why. And one that answers, but has no French voice.
class TstSpeechHang : public QObject
{
    Q_OBJECT
private slots:
    void init() { brouillonsDeTest(); }
    void silentServerDisablesTheSpeakers();
    void serverWithoutFrenchVoiceDisablesTheSpeakers();

private:
    // Private folders, so that nothing reaches (or spawns) a real server.
    static void privateFolders(const QTemporaryDir &dir, const QLocalServer &server)
    {
        // All four folders point at the same temporary directory.
        for (const char *name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qputenv(name, dir.path().toUtf8());
        // The "unix_socket:" prefix plus the server's full socket path is the form of address the
        // engine reads.
        qputenv("SPEECHD_ADDRESS", "unix_socket:" + server.fullServerName().toUtf8());
    }
};

void TstSpeechHang::silentServerDisablesTheSpeakers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QLocalServer silent;
    QVERIFY(silent.listen(dir.path() + u"/speechd.sock"_qs));
    privateFolders(dir, silent);
    QList<QLocalSocket *> clients;
    // Sockets are accepted and kept but never read, so the engine's requests stay unanswered while
    // the connection stays open.
    connect(&silent, &QLocalServer::newConnection, this, [&] {
        while (QLocalSocket *client = silent.nextPendingConnection())
            clients.append(client);
    });

    FakeServices services;
    Dossier dossier;
    dossier.trame(u"conte.txt"_qs, {u"Qui est le héros ?"_qs, u"Un petit chat."_qs});
    TitreAppli = u"Conteval"_qs;
    FinDeLigne = u"\r\n"_qs;
    {
        Ecran ecran(dossier);
        auto *speaker = ecran.w<QToolButton>("Btn_ÉcouterQuestion");
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(speaker, Qt::LeftButton);
        // The click must return within a second, so the connection and the wait for a reply cannot
        // block the GUI thread.
        QVERIFY2(clock.elapsed() < 1000, "the click waited for speech-dispatcher");
        QVERIFY(QTest::qWaitFor([&] { return !clients.isEmpty(); }, 10000));
        // The window goes on meanwhile.
        ecran.tape(u"Il"_qs);
        QCOMPARE(ecran.texte(), u"Il"_qs);
        // The long limit leaves room for the engine's own wait before it gives up and disables the
        // speakers.
        QVERIFY(QTest::qWaitFor([&] { return !speaker->isEnabled(); }, 40000));
        QCOMPARE(speaker->toolTip(),
                 u"Écouter la question : impossible, le service de synthèse vocale (speech-dispatcher) ne "
                 "répond pas."_qs);
        QVERIFY(services.messages.isEmpty());
    }
    // The server goes: the engine's thread, waiting for it, can end.
    for (QLocalSocket *client : std::as_const(clients))
        client->abort();
    delete &speechEngine();
}

// The server says yes to everything and lists English voices only.
void TstSpeechHang::serverWithoutFrenchVoiceDisablesTheSpeakers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QLocalServer anglais;
    QVERIFY(anglais.listen(dir.path() + u"/speechd.sock"_qs));
    privateFolders(dir, anglais);
    QList<QLocalSocket *> clients;
    connect(&anglais, &QLocalServer::newConnection, this, [&] {
        while (QLocalSocket *client = anglais.nextPendingConnection()) {
            clients.append(client);
            connect(client, &QLocalSocket::readyRead, client, [client] {
                while (client->canReadLine()) {
                    const QByteArray line = client->readLine();
                    // Every complete line gets exactly one reply. LIST SYNTHESIS_VOICES gets a
                    // voice list whose languages are only "en" and "en-GB"; any other line gets
                    // "200 OK".
                    client->write(line.startsWith("LIST SYNTHESIS_VOICES")
                                      ? "249-English\ten\tnone\r\n249-English+Anna\ten-GB\tAnna\r\n"
                                        "249 OK VOICE LIST SENT\r\n"
                                      : "200 OK\r\n");
                }
            });
        }
    });

    FakeServices services;
    Dossier dossier;
    dossier.trame(u"conte.txt"_qs, {u"Qui est le héros ?"_qs, u"Un petit chat."_qs});
    {
        Ecran ecran(dossier);
        auto *speaker = ecran.w<QToolButton>("Btn_ÉcouterQuestion");
        // Started directly, with no click. The wait ends on any status other than Starting, and
        // the assertions that follow require the speaker to be disabled.
        speechEngine().start();
        QVERIFY(QTest::qWaitFor([&] { return speechEngine().status() != SpeechEngine::Status::Starting; }, 20000));
        QVERIFY(!speaker->isEnabled());
        QCOMPARE(speaker->toolTip(), u"Écouter la question : impossible, aucune voix française n'est installée."_qs);
        QVERIFY(services.messages.isEmpty());
    }
    for (QLocalSocket *client : std::as_const(clients))
        client->abort();
    delete &speechEngine();
}

QTEST_MAIN(TstSpeechHang)
#include "tst_speechhang.moc"
