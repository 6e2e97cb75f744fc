#include "ecran.h"
#include "fakeservices.h"
#include "globals.h"
#include "speechengine.h"
#include "testdrafts.h"
#include "texterrtf_edit.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <csignal>

namespace {

// Every wait for speech-dispatcher ends: a hung server fails the test.
constexpr int attente = 20000;

const QString sdGeneric = QStringLiteral("/usr/lib/speech-dispatcher-modules/sd_generic");

} // namespace

// The real voice: a private speech-dispatcher whose only output module writes
// each text it is asked to say, one per line, into a file; each speaker
// button must get its French text there. Skipped where speech-dispatcher is
// not installed.
class TstSpeechd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { brouillonsDeTest(); }
    void cleanupTestCase();
    void eachButtonReachesSpeechDispatcher();

private:
    QString heard() const;
    bool waitToHear(const QStringList &lines) const;

    QTemporaryDir m_dir;
};

void TstSpeechd::initTestCase()
{
    const QString serveur = QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher"));
    if (serveur.isEmpty() || !QFileInfo::exists(sdGeneric))
        QSKIP("speech-dispatcher or its generic module is not installed");
    QVERIFY(m_dir.isValid());
    const QString d = m_dir.path() + u'/';
    for (const char *sub : {"conf/modules", "run", "home", "xdg", "cache", "log", "story"})
        QVERIFY(QDir().mkpath(d + QString::fromLatin1(sub)));
    const auto write = [](const QString &path, const QString &text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
    };
    QVERIFY(write(d + u"conf/speechd.conf"_qs,
                  u"CommunicationMethod \"unix_socket\"\n"
                  "SocketPath \""_qs + d + u"run/speechd.sock\"\n"
                  "DefaultModule capture\n"
                  "DefaultLanguage \"fr\"\n"
                  // No sound card: libao's null output.
                  "AudioOutputMethod \"libao\"\n"
                  "AddModule \"capture\" \"sd_generic\" \"capture.conf\"\n"_qs));
    QVERIFY(write(d + u"conf/modules/capture.conf"_qs,
                  u"GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> "_qs + d + u"heard.txt\"\n"
                  // The module's own cutting would split "M. Tom" over two lines.
                  "GenericDelimiters \"~\"\n"
                  "GenericLanguage \"fr\" \"fr\" \"utf-8\"\n"
                  "AddVoice \"fr\" \"MALE1\" \"fr\"\n"_qs));
    QVERIFY(write(d + u"home/.libao"_qs, u"default_driver=null\n"_qs));

    // The server and this program see only the private folders, so that
    // nothing reaches (or spawns) the user's own speech-dispatcher.
    const std::pair<const char *, QString> prive[] = {
        {"HOME", d + u"home"_qs}, {"XDG_RUNTIME_DIR", d + u"run"_qs}, {"XDG_CONFIG_HOME", d + u"xdg"_qs},
        {"XDG_CACHE_HOME", d + u"cache"_qs}, {"SPEECHD_ADDRESS", u"unix_socket:"_qs + d + u"run/speechd.sock"_qs}};
    for (const auto &[name, value] : prive)
        qputenv(name, value.toUtf8());
    // The program starts its speech-dispatcher itself, as libspeechd does,
    // through SPEECHD_CMD: a script that notes each start. The server leaves
    // a second after its last client.
    const QString script = d + u"speech-dispatcher.sh"_qs;
    QVERIFY(write(script, u"#!/bin/sh\necho start >> "_qs + d + u"started.txt\nexec "_qs + serveur +
                              u" \"$@\" -C "_qs + d + u"conf -t 1 -L "_qs + d + u"log\n"_qs));
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("SPEECHD_CMD", script.toUtf8());
    TitreAppli = u"Conteval"_qs;
    FinDeLigne = u"\r\n"_qs;
}

void TstSpeechd::cleanupTestCase()
{
    // Its last client gone, the server leaves.
    delete &speechEngine();
}

QString TstSpeechd::heard() const
{
    QFile file(m_dir.path() + u"/heard.txt"_qs);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool TstSpeechd::waitToHear(const QStringList &lines) const
{
    const QString expected = lines.join(u'\n') + u'\n';
    const bool ok = QTest::qWaitFor([&] { return heard().endsWith(expected); }, attente);
    if (!ok) {
        QFile log(m_dir.path() + u"/log/speech-dispatcher.log"_qs);
        qWarning("speech-dispatcher heard: %s; voice status %d %s; module log: %s", qPrintable(heard()),
                 int(speechEngine().status()), qPrintable(speechEngine().reason()),
                 log.open(QIODevice::ReadOnly) ? log.readAll().right(2000).constData() : "none");
    }
    return ok;
}

void TstSpeechd::eachButtonReachesSpeechDispatcher()
{
    FakeServices services;
    Dossier dossier;
    dossier.trame(u"conte.txt"_qs, {u"Qui est le héros ?"_qs, u"Un petit chat. Il s’appelle Tom."_qs,
                                    u"Une « princesse »."_qs});
    {
        Ecran ecran(dossier);
        // Making the voice starts no speech-dispatcher; the first sentence
        // does: starting one costs most of a second.
        speechEngine().start();
        QTRY_COMPARE_WITH_TIMEOUT(speechEngine().status(), SpeechEngine::Status::Ready, attente);
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(u"started.txt"_qs)));
        // What the voice misreads arrives spelt out, and speech-dispatcher's
        // own handling of symbols spoils none of it.
        ecran.tape(u"J'ai vu M. Tom en CM1 : -5 °C, 3,5 km, à 14h30 !"_qs);
        QTest::mouseClick(ecran.w<QToolButton>("Btn_ÉcouterQuestion"), Qt::LeftButton);
        QVERIFY(waitToHear({u"Qui est le héros ?"_qs}));
        QCOMPARE(speechEngine().status(), SpeechEngine::Status::Ready);
        QTest::mouseClick(ecran.w<QToolButton>("Btn_ÉcouterPropositions"), Qt::LeftButton);
        QVERIFY(waitToHear({u"Un petit chat."_qs, u"Il s'appelle Tom."_qs, u"Une princesse."_qs}));
        QTest::keyClick(ecran.recit(), Qt::Key_F8);
        QVERIFY(waitToHear(
            {u"J'ai vu Monsieur Tom en C M 1 : moins 5 degrés, 3 virgule 5 km, à 14 heures 30 !"_qs}));
        QCOMPARE(ecran.texte(), u"J'ai vu M. Tom en CM1 : -5 °C, 3,5 km, à 14h30 !"_qs);
        QCOMPARE(QFile(m_dir.filePath(u"started.txt"_qs)).size(), 6);
    }

    dossier.ecrit(u"histoire.rtf"_qs, "{\\rtf1\\ansi\\ansicpg1252 Il \\'e9tait une fois.\\par Fin}");
    ScriptEchange = u"[CHEMIN_DESTINATION]"_qs + dossier.chemin() + u"\r\n[FICHIER_RTF]histoire.rtf\r\n"
                    "[NOM_DEFAUT]Recit_\r\n[LARGEUR]642\r\n[HAUTEUR]\r\n[CHEMIN_BIBLIOTHEQUE]\r\n"_qs;
    TexteRTF_Edit editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTest::mouseClick(editor.findChild<QToolButton *>(u"Btn_Lire"_qs), Qt::LeftButton);
    QVERIFY(waitToHear({u"Il était une fois."_qs, u"Fin"_qs}));
    QVERIFY(services.messages.isEmpty());
}

QTEST_MAIN(TstSpeechd)
#include "tst_speechd.moc"
