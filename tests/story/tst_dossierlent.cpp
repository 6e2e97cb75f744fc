// The program folder, the stories and the class library on a struggling school
// server: every file call there is slowed and counted by the file-system shim
// (fsshim.cpp), preloaded into a child run of this test. Each action must keep
// the window painting, show what it does, take no second click, and make no
// more file calls than its work needs.

#include "childprocess.h"
#include "ecran.h"
#include "fakeservices.h"
#include "spellchecker.h"
#include "testdrafts.h"

#include <QCheckBox>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Each file call there waits this long in the child: every action outlasts
// the moment after which its busy sign shows.
constexpr int attenteParAppel = 200;

const char *const variableDossier = "TEST_DOSSIER_LENT";

QByteArray contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The calls the shim noted, by kind: "list 1, open 3, stat 2".
QString compte(const QByteArray &journal)
{
    QMap<QString, int> parGenre;
    for (const QByteArray &ligne : journal.split('\n')) {
        const QList<QByteArray> champs = ligne.split(' ');
        if (champs.size() >= 2 && champs[0] == "lent")
            ++parGenre[QString::fromLatin1(champs[1])];
    }
    QStringList texte;
    for (auto it = parGenre.cbegin(); it != parGenre.cend(); ++it)
        texte.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
    return texte.join(QStringLiteral(", "));
}

// The busy sign's text while it shows, else empty.
QString signeAffiche()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->objectName() == u"fileWorkProgress" && widget->isVisible())
            return static_cast<QLabel *>(widget)->text();
    }
    return {};
}

// Watches the windows while an action runs: the ticks of a timer that only
// an event loop at work lets fire, and the busy sign. Once the sign shows,
// the pupil clicks the action's button again.
class Observateur : public QObject
{
public:
    explicit Observateur(std::function<void()> secondClic)
    {
        connect(&timer, &QTimer::timeout, this, [this, secondClic] {
            if (!enCours)
                return;
            ++ticks;
            if (signe.isEmpty()) {
                signe = signeAffiche();
                if (!signe.isEmpty() && secondClic)
                    secondClic();
            }
        });
        timer.start(10);
    }

    QTimer timer;
    bool enCours = false;
    int ticks = 0;
    QString signe;
};

// The editor, once it shows over the main window.
QDialog *editeurOuvert()
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == u"TexteRTF_Edit" ? qobject_cast<QDialog *>(modal) : nullptr;
}

void cliqueOutil(QWidget *fenetre, const char *nom)
{
    QTest::mouseClick(fenetre->findChild<QToolButton *>(QString::fromLatin1(nom)), Qt::LeftButton);
}

} // namespace

class TestDossierLent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No dictionary, hence no spelling thread while the test forks.
        SpellChecker::shared().setSpeller(nullptr);
    }

    void init() { brouillonsDeTest(); }

    // What each action costs on the server, call by call, and why.
    void slowFolderAction_data()
    {
        QTest::addColumn<QString>("appels");
        QTest::addColumn<QString>("signe");
        // The settings: fablotin.ini looked at, found an ordinary file before
        // it is opened, opened and read (5). The
        // stories folder found writable by a trial file (folder looked at,
        // opened, trial file made and removed: 4). What killed saves left
        // there, one listing (1). The templates, one listing (1). The first
        // template, opened and read (4).
        QTest::newRow("start") << u"list 2, open 4, remove 1, stat 8"_qs << u"Ouverture de Fablotin…"_qs;
        // The stories folder found writable again (4). A free name, one look
        // (1). The write: the name looked at (1), leftovers listed (1), the
        // folder opened and locked while the copy is made and locked (4),
        // the copy's bytes written, put on the disk and counted (3), the
        // copy renamed over the name and the rename put on the disk (2).
        // The editor opening the story: looked at, its size checked before
        // it is read, opened and read (8).
        QTest::newRow("Terminer") << u"list 1, lock 2, open 6, remove 1, rename 1, stat 11, sync 2"_qs
                                  << u"Enregistrement du récit…"_qs;
        // The name looked at before the pupil may be asked to replace a
        // file (1). The write over the story: as above, the name looked at
        // and found writable (2), the copy given the story's permissions
        // (1). The library, found where the class settings put it and not
        // the bare folder of a share that is gone (2). The library copy, a
        // new file there: as the write of Terminer (11).
        QTest::newRow("save with library copy")
                << u"chmod 1, list 2, lock 4, open 4, realpath 1, rename 2, stat 9, sync 4"_qs << u"Enregistrement du récit…"_qs;
    }

    void slowFolderAction()
    {
        const QString racine = qEnvironmentVariable(variableDossier);
        if (!racine.isEmpty()) {
            actionDansEnfant(racine);
            return;
        }

        QTemporaryDir serveur;
        QTemporaryDir ailleurs;
        const QString programme = serveur.path() + u"/programme/"_qs;
        const QString bibliotheque = serveur.path() + u"/bibliotheque/"_qs;
        QVERIFY(QDir().mkpath(programme) && QDir().mkpath(bibliotheque));
        {
            QFile trame(programme + u"conte.txt"_qs);
            QVERIFY(trame.open(QIODevice::WriteOnly));
            trame.write("Qui est le h\xe9ros ?\r\nUn petit chat.\r\n");
            QFile ini(programme + u"fablotin.ini"_qs);
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[Classe]\r\nDossierBibliotheque=" + QFile::encodeName(bibliotheque)
                      + "\r\nCopieBibliotheque=true\r\n");
        }

        QProcessEnvironment env = environmentWithFsShim(QStringLiteral(FSSHIM));
        env.insert(QString::fromLatin1(variableDossier), serveur.path());
        env.insert(u"FABLOTIN_LENT_MS"_qs, QString::number(attenteParAppel));
        env.insert(u"FABLOTIN_JOURNAL"_qs, ailleurs.path() + u"/journal"_qs);
        env.insert(u"HOME"_qs, ailleurs.path());
        QProcess enfant;
        enfant.setProcessEnvironment(env);
        enfant.setProcessChannelMode(QProcess::MergedChannels);
        enfant.start(QCoreApplication::applicationFilePath(),
                     {u"slowFolderAction:"_qs + QString::fromUtf8(QTest::currentDataTag())});
        QVERIFY(enfant.waitForFinished(180000));
        const QByteArray dit = enfant.readAll();
        QVERIFY2(enfant.exitStatus() == QProcess::NormalExit && enfant.exitCode() == 0, dit.constData());
    }

private:
    // The pupil's part, in the child: the steps before the action at full
    // speed, the action on the slow folder, watched and counted.
    void actionDansEnfant(const QString &racine)
    {
        QFETCH(QString, appels);
        QFETCH(QString, signe);
        const QString action = QString::fromUtf8(QTest::currentDataTag());
        const QString programme = racine + u"/programme/"_qs;
        const QString journal = qEnvironmentVariable("FABLOTIN_JOURNAL");
        FakeServices services;

        int ouvertures = 0;
        const auto lent = [&racine, &journal](bool oui) {
            if (oui) {
                QFile::resize(journal, 0);
                qputenv("FABLOTIN_LENT", QFile::encodeName(racine));
            } else {
                qunsetenv("FABLOTIN_LENT");
            }
        };

        std::unique_ptr<Fablotin> fenetre;
        std::function<void()> secondClic;
        if (action == u"Terminer")
            secondClic = [&fenetre] { QTest::mouseClick(fenetre->findChild<QPushButton *>(u"Btn_VersTTexte"_qs), Qt::LeftButton); };
        else if (action != u"start")
            secondClic = [] { cliqueOutil(editeurOuvert(), "Btn_Valider"); };
        Observateur observateur(secondClic);
        const auto surveille = [&](bool oui) {
            observateur.enCours = oui;
            lent(oui);
        };

        // The editor: noted, and closed at once, or saved with a word more.
        QTimer pupitre;
        connect(&pupitre, &QTimer::timeout, this, [&] {
            QDialog *editeur = editeurOuvert();
            if (!editeur || !editeur->isVisible())
                return;
            ++ouvertures;
            if (action == u"Terminer")
                surveille(false);
            if (action == u"save with library copy") {
                QVERIFY(editeur->findChild<QCheckBox *>(u"Coche_CopieBibliothèque"_qs)->isChecked());
                auto *zone = editeur->findChild<QTextEdit *>(u"Saisie_texte"_qs);
                zone->moveCursor(QTextCursor::End);
                QTest::keyClicks(zone, u" Fin"_qs);
                surveille(true);
                cliqueOutil(editeur, "Btn_Valider");
                surveille(false);
            }
            if (editeur->isVisible())
                editeur->done(QDialog::Rejected);
        });
        pupitre.start(5);

        if (action == u"start")
            surveille(true);
        fenetre = std::make_unique<Fablotin>(programme);
        fenetre->show();
        surveille(false);
        QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));

        if (action != u"start") {
            auto *recit = fenetre->findChild<QPlainTextEdit *>(u"Saisie_Récit"_qs);
            Ecran::tapeDans(recit, u"Il était une fois."_qs);
            Ecran::tapeDans(fenetre->findChild<QLineEdit *>(u"Saisie_nomfic"_qs), u"Léa"_qs);
            if (action == u"Terminer")
                surveille(true);
            QTest::mouseClick(fenetre->findChild<QPushButton *>(u"Btn_VersTTexte"_qs), Qt::LeftButton);
            surveille(false);
            QCOMPARE(ouvertures, 1);
            // One story, in the program folder; its library copy once saved.
            const QStringList recits = QDir(programme).entryList({u"*.rtf"_qs}, QDir::Files);
            QCOMPARE(recits.size(), 1);
            const QStringList copies = QDir(racine + u"/bibliotheque/"_qs).entryList({u"*.rtf"_qs}, QDir::Files);
            QCOMPARE(copies, action == u"Terminer" ? QStringList() : recits);
        }

        QCOMPARE(services.messages.size(), 0);
        const QByteArray note = contenu(journal);
        QVERIFY2(compte(note) == appels, qPrintable(compte(note) + u'\n' + QString::fromLocal8Bit(note)));
        QVERIFY2(observateur.ticks > 0, "the window froze during the work");
        QCOMPARE(observateur.signe, signe);
    }
};

QTEST_MAIN(TestDossierLent)
#include "tst_dossierlent.moc"
