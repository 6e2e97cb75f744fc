// The program folder, the stories and the class library on a struggling school
// server: every file call there is slowed and counted by the file-system shim
// (fsshim.cpp), preloaded into a child run of this test. Each action must keep
// the window painting, show what it does, take no second click, and make no
// more file calls than its work needs.

#include "childprocess.h"
#include "ecran.h"
#include "espaceenseignant.h"
#include "fakesavefile.h"
#include "fakeservices.h"
#include "spellchecker.h"
#include "testdrafts.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QMap>
#include <QProcess>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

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

void clique(QWidget *fenetre, const QString &nom)
{
    QTest::mouseClick(fenetre->findChild<QPushButton *>(nom), Qt::LeftButton);
}

// The lines of the list of stories shown, in the pupil's or the teacher's window.
QStringList lignesMontrees(const QWidget &fenetre)
{
    QStringList lignes;
    if (const auto *liste = fenetre.findChild<QListWidget *>(u"Liste_Récits"_qs)) {
        for (int i = 0; i < liste->count(); ++i)
            lignes.append(liste->item(i)->text());
    }
    if (const auto *liste = fenetre.findChild<QTreeWidget *>(u"listeRecits"_qs)) {
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            lignes.append(liste->topLevelItem(i)->text(0));
    }
    return lignes;
}

// A story saved earlier, by Tom.
const QByteArray recitDeTom = "{\\rtf1\\ansi Il \\'e9tait une fois un chat.\\par Texte r\\'e9alis\\'e9 par Tom\\par}";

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
        // Tom's story, saved earlier in the program folder and the library.
        QTest::addColumn<bool>("recitEnregistre");
        // The first line of the one message shown, if any.
        QTest::addColumn<QString>("message");
        // The settings: fablotin.ini looked at, found an ordinary file before
        // it is opened, opened and read (5). The
        // stories folder found writable by a trial file (folder looked at,
        // opened, trial file made and removed: 4). What killed saves left
        // there, one listing (1). The templates, one listing (1). The first
        // template, opened and read (4).
        QTest::newRow("start") << u"list 2, open 4, remove 1, stat 8"_qs << u"Ouverture de Fablotin…"_qs << false << QString();
        // The stories folder found writable again (4). A free name, one look
        // (1). The write: the name looked at (1), leftovers listed (1), the
        // folder opened and locked while the copy is made and locked (4),
        // the copy's bytes written, put on the disk and counted (3), the
        // copy renamed over the name and the rename put on the disk (2).
        // The editor opening the story: looked at, its size checked before
        // it is read, opened and read (8).
        QTest::newRow("Terminer") << u"list 1, lock 2, open 6, remove 1, rename 1, stat 11, sync 2"_qs
                                  << u"Enregistrement du récit…"_qs << false << QString();
        // The name looked at before the pupil may be asked to replace a
        // file (1). The write over the story: as above, the name looked at
        // and found writable (2), the copy given the story's permissions
        // (1). The library, found where the class settings put it and not
        // the bare folder of a share that is gone (2). The library copy, a
        // new file there: as the write of Terminer (11).
        QTest::newRow("save with library copy")
                << u"chmod 1, list 2, lock 4, open 4, realpath 1, rename 2, stat 9, sync 4"_qs << u"Enregistrement du récit…"_qs
                << false << QString();
        // The stories folder found writable (4). Its stories, one listing
        // (1). Tom's story: looked at for its date (1), opened, which looks
        // at what it opened (2), and read, which asks its size (2).
        QTest::newRow("open a story") << u"list 1, open 3, remove 1, stat 5"_qs << u"Lecture des récits…"_qs << true
                                      << QString();
        // The story chosen found and opened, as it may have gone since the
        // list (3). Then as in "Terminer": looked at, its size checked before
        // it is read, opened and read (5).
        QTest::newRow("editor on a story") << u"open 2, stat 6"_qs << u"Ouverture du récit…"_qs << true << QString();
        // The stories folder found writable (4). The library looked at (1),
        // and found not to be the stories folder under another name (2).
        // Its stories, one listing (1), and Tom's story read for its line,
        // as in "Ouvrir un récit" (5).
        QTest::newRow("class book window") << u"list 1, open 3, realpath 2, remove 1, stat 6"_qs
                                           << u"Lecture des récits…"_qs << true << QString();
        // Tom's story read again for the book, as by the editor (5). The
        // book's file written as a story is by "Terminer": the name looked
        // at (1), leftovers listed (1), the folder opened and locked (2),
        // the copy made, locked, written, put on the disk and counted (5),
        // renamed over the name and the rename put on the disk (2).
        QTest::newRow("class book") << u"list 1, lock 2, open 3, rename 1, stat 7, sync 2"_qs
                                    << u"Création du recueil…"_qs << true
                                    << u"Le recueil est enregistré dans le fichier :"_qs;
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
        QFETCH(bool, recitEnregistre);
        for (const QString &dossier : {programme, bibliotheque}) {
            QFile recit(dossier + u"Tom.rtf"_qs);
            QVERIFY(!recitEnregistre || (recit.open(QIODevice::WriteOnly) && recit.write(recitDeTom) == recitDeTom.size()));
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
        QFETCH(QString, message);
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

        const bool recueil = action.startsWith(u"class book");
        const bool ouvrir = action == u"open a story" || action == u"editor on a story";
        const FakeSaveFile enregistreSous(programme + u"Recueil.pdf"_qs);
        std::unique_ptr<Fablotin> fenetre;
        std::unique_ptr<EspaceEnseignant> espace;
        std::function<void()> secondClic;
        if (action == u"Terminer")
            secondClic = [&fenetre] { clique(fenetre.get(), u"Btn_VersTTexte"_qs); };
        else if (action == u"save with library copy")
            secondClic = [] { cliqueOutil(editeurOuvert(), "Btn_Valider"); };
        else if (ouvrir)
            secondClic = [&fenetre] { clique(fenetre.get(), u"Btn_OuvrirRécit"_qs); };
        else if (action == u"class book window")
            secondClic = [&espace] { clique(espace.get(), u"Btn_Recueil"_qs); };
        else if (action == u"class book")
            secondClic = [] { clique(QApplication::activeModalWidget(), u"creerPdf"_qs); };
        Observateur observateur(secondClic);
        const auto surveille = [&](bool oui) {
            observateur.enCours = oui;
            lent(oui);
        };

        // A list of stories: noted, then closed, or its story opened, or its
        // book made. The editor: noted, and closed at once, or saved with a
        // word more.
        int listes = 0;
        QStringList lignes;
        QString texte;
        QTimer pupitre;
        connect(&pupitre, &QTimer::timeout, this, [&] {
            auto *liste = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (liste && liste->isVisible()
                && (liste->objectName() == u"ListeRecits" || liste->objectName() == u"RecueilClasse")) {
                ++listes;
                lignes = lignesMontrees(*liste);
                if (action == u"editor on a story") {
                    surveille(true);
                    QTest::keyClick(liste->findChild<QListWidget *>(u"Liste_Récits"_qs), Qt::Key_Return);
                    return;
                }
                surveille(false);
                if (action == u"class book") {
                    surveille(true);
                    clique(liste, u"creerPdf"_qs);
                    surveille(false);
                }
                liste->reject();
                return;
            }
            QDialog *editeur = editeurOuvert();
            if (!editeur || !editeur->isVisible())
                return;
            ++ouvertures;
            texte = editeur->findChild<QTextEdit *>(u"Saisie_texte"_qs)->toPlainText();
            if (action == u"Terminer" || action == u"editor on a story")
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

        if (recueil) {
            // The teacher's window, at full speed; the class book from it.
            espace = std::make_unique<EspaceEnseignant>(programme);
            espace->show();
            QVERIFY(QTest::qWaitForWindowExposed(espace.get()));
            // Reached by Tab: leaving the templates' folder box lists them
            // again, a cost of its own.
            espace->findChild<QPushButton *>(u"Btn_Recueil"_qs)->setFocus();
            if (action == u"class book window")
                surveille(true);
            clique(espace.get(), u"Btn_Recueil"_qs);
            surveille(false);
            QCOMPARE(listes, 1);
            QCOMPARE(lignes, QStringList{u"Tom"_qs});
            if (action == u"class book")
                QVERIFY(contenu(programme + u"Recueil.pdf"_qs).startsWith("%PDF"));
        } else {
            if (action == u"start")
                surveille(true);
            fenetre = std::make_unique<Fablotin>(programme);
            fenetre->show();
            surveille(false);
            QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
        }

        if (ouvrir) {
            if (action == u"open a story")
                surveille(true);
            clique(fenetre.get(), u"Btn_OuvrirRécit"_qs);
            surveille(false);
            QCOMPARE(listes, 1);
            QCOMPARE(lignes.size(), 1);
            QVERIFY2(lignes[0].contains(u"Tom"_qs), qPrintable(lignes[0]));
            QCOMPARE(ouvertures, action == u"editor on a story" ? 1 : 0);
            if (action == u"editor on a story")
                QVERIFY2(texte.startsWith(u"Il était une fois un chat."_qs), qPrintable(texte));
        }

        if (action == u"Terminer" || action == u"save with library copy") {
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

        QCOMPARE(services.messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(services.messages[0].text.startsWith(message), qPrintable(services.messages[0].text));
        const QByteArray note = contenu(journal);
        QVERIFY2(compte(note) == appels, qPrintable(compte(note) + u'\n' + QString::fromLocal8Bit(note)));
        QVERIFY2(observateur.ticks > 0, "the window froze during the work");
        QCOMPARE(observateur.signe, signe);
    }
};

QTEST_MAIN(TestDossierLent)
#include "tst_dossierlent.moc"
