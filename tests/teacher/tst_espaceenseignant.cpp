#include "classsettings.h"
#include "cp1252.h"
#include "editeurtrame.h"
#include "espaceenseignant.h"
#include "fakesavefile.h"
#include "fakeservices.h"
#include "fenetre.h"
#include "folderchooser.h"
#include "modalwait.h"
#include "testdrafts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

// Stands in for the folder dialog: answers from a queue, records the titles.
class FakeFolderChooser final : public FolderChooser
{
public:
    FakeFolderChooser() { setFolderChooser(this); }
    ~FakeFolderChooser() override { setFolderChooser(nullptr); }
    FakeFolderChooser(const FakeFolderChooser &) = delete;
    FakeFolderChooser &operator=(const FakeFolderChooser &) = delete;

    QString chooseFolder(QWidget *, const QString &title, const QString &) override
    {
        titles.append(title);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
    QStringList titles;
};

void ecrit(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size())
        qFatal("cannot write the fixture %s", qPrintable(chemin));
}

// The teacher's window on a program folder of its own.
class Espace : public Fenetre<EspaceEnseignant>
{
public:
    explicit Espace(const QString &dossier)
        : Fenetre(dossier)
    {
    }

    QTreeWidget *trames() const { return w<QTreeWidget>("Liste_Trames"); }

    // Each template as "name: what the checks say".
    QStringList lignes() const
    {
        QStringList l;
        for (int i = 0; i < trames()->topLevelItemCount(); ++i)
            l.append(trames()->topLevelItem(i)->text(0) + u": "_qs + trames()->topLevelItem(i)->text(1));
        return l;
    }
    void choisit(int ligne) const { trames()->setCurrentItem(trames()->topLevelItem(ligne)); }
    QString verification() const { return w<QPlainTextEdit>("Texte_Verification")->toPlainText(); }
};

const QByteArray bonneTrame = "Qui est le h\xE9ros ?\r\nUn chat.\r\n----\r\nO\xF9 vit-il ?\r\nDans la for\xEAt.\r\n";

} // namespace

class TestEspaceEnseignant : public QObject
{
    Q_OBJECT

private slots:
    void init() { brouillonsDeTest(); }

    // The folders picked with the folder dialog or typed, the library box:
    // saved in fablotin.ini, which the pupils' windows read.
    void savesTheClassSettings()
    {
        FakeServices services;
        FakeFolderChooser dossiers;
        QTemporaryDir programme, trames, bibliotheque;
        dossiers.answers = {trames.path(), bibliotheque.path()};
        Espace espace(programme.path());
        espace.clique("Btn_ChoisirTrames");
        espace.clique("Btn_ChoisirBibliotheque");
        QTest::keyClicks(espace.w<QLineEdit>("Saisie_DossierRecits"), u"/srv/recits"_qs);
        espace.w<QCheckBox>("Coche_CopieBibliotheque")->click();
        espace.clique("Btn_EnregistrerReglages");

        QCOMPARE(dossiers.titles, (QStringList{u"Dossier des trames"_qs, u"Bibliothèque de la classe"_qs}));
        QVERIFY2(services.messages.isEmpty(), qPrintable(services.messages.value(0).text));
        ClassSettings attendus;
        attendus.dossierTrames = trames.path() + u'/';
        attendus.dossierBibliotheque = bibliotheque.path() + u'/';
        attendus.dossierRecits = u"/srv/recits/"_qs;
        attendus.copieBibliotheque = true;
        QCOMPARE(readClassSettings(programme.path() + u'/'), attendus);
        QVERIFY(espace.w<QLabel>("Etiq_Reglages")->text().startsWith(u"Réglages enregistrés dans "_qs));

        // And shown again at the next opening.
        Espace ensuite(programme.path());
        QCOMPARE(ensuite.w<QLineEdit>("Saisie_DossierTrames")->text(), QDir::toNativeSeparators(attendus.dossierTrames));
        QCOMPARE(ensuite.w<QLineEdit>("Saisie_DossierRecits")->text(), QDir::toNativeSeparators(u"/srv/recits/"_qs));
        QVERIFY(ensuite.w<QCheckBox>("Coche_CopieBibliotheque")->isChecked());
    }

    void cancellingTheFolderDialogChangesNothing()
    {
        FakeServices services;
        FakeFolderChooser dossiers;
        QTemporaryDir programme;
        Espace espace(programme.path());
        espace.clique("Btn_ChoisirRecits");
        QCOMPARE(dossiers.titles, QStringList{u"Dossier des récits"_qs});
        QVERIFY(espace.w<QLineEdit>("Saisie_DossierRecits")->text().isEmpty());
        espace.fenetre.close();
        QVERIFY(services.messages.isEmpty());
    }

    void saysWhenTheProgramFolderCannotBeWritten()
    {
        FakeServices services;
        QTemporaryDir racine;
        const QString programme = racine.path() + u"/absent/"_qs;
        Espace espace(programme);
        espace.w<QCheckBox>("Coche_CopieBibliotheque")->click();
        espace.clique("Btn_EnregistrerReglages");
        QCOMPARE(services.messages.size(), 1);
        const QString &texte = services.messages.first().text;
        QVERIFY2(texte.startsWith(u"Les réglages n'ont pas pu être enregistrés dans le fichier « "_qs
                                  + QDir::toNativeSeparators(programme + u"fablotin.ini"_qs) + u" » : "_qs),
                 qPrintable(texte));
        QVERIFY(texte.contains(u"Le dossier du programme n'accepte sans doute pas l'écriture"_qs));

        // Closing then asks about the settings not saved.
        services.answers = {MsgAnswer::Annuler};
        espace.fenetre.close();
        QVERIFY(espace.fenetre.isVisible());
        QCOMPARE(services.messages.value(1).text, u"Les réglages ont été modifiés. Les enregistrer ?"_qs);
        services.answers = {MsgAnswer::Non};
        espace.fenetre.close();
        QVERIFY(!espace.fenetre.isVisible());
    }

    // The teacher's own file, written with Notepad in Windows-1252: ticking
    // the library box and saving changes that one line, nothing else.
    void savingKeepsTheTeachersFile()
    {
        FakeServices services;
        QTemporaryDir programme;
        const QByteArray avant = "; Classe de CM1 \xe0 l'\xe9" "cole des Tilleuls\r\n\r\n[Classe]\r\n"
                                 "DossierRecits = recits\r\nDossierTrames=\"C:\\Ecole\\Trames\"\r\n"
                                 "DossierBibliotheque=/srv/Biblioth\xe8que\r\nCopieBibliotheque=non\r\n\r\n"
                                 "[Poste]\r\nNom=CM1-03\r\n";
        const QString chemin = programme.path() + u"/fablotin.ini"_qs;
        {
            QFile fichier(chemin);
            QVERIFY(fichier.open(QIODevice::WriteOnly));
            QCOMPARE(fichier.write(avant), avant.size());
        }
        Espace espace(programme.path());
        QCOMPARE(espace.w<QLineEdit>("Saisie_DossierBibliotheque")->text(),
                 QDir::toNativeSeparators(u"/srv/Bibliothèque/"_qs));
        espace.w<QCheckBox>("Coche_CopieBibliotheque")->click();
        espace.clique("Btn_EnregistrerReglages");
        QVERIFY2(services.messages.isEmpty(), qPrintable(services.messages.value(0).text));

        QByteArray apres = avant;
        apres.replace("CopieBibliotheque=non", "CopieBibliotheque=true");
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QCOMPARE(fichier.readAll(), apres);
    }

    // A fablotin.ini far too big to be anyone's settings is left whole, and
    // the teacher is told which file and why, never "saved".
    void aHugeSettingsFileIsLeftWhole()
    {
        FakeServices services;
        QTemporaryDir programme;
        const QString chemin = programme.path() + u"/fablotin.ini"_qs;
        QByteArray gros = "[Classe]\r\nDossierRecits=/srv/recits\r\n" + QByteArray(2 << 20, ';');
        {
            QFile fichier(chemin);
            QVERIFY(fichier.open(QIODevice::WriteOnly));
            QCOMPARE(fichier.write(gros), gros.size());
        }
        Espace espace(programme.path());
        espace.w<QCheckBox>("Coche_CopieBibliotheque")->click();
        espace.clique("Btn_EnregistrerReglages");
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(services.messages.first().text,
                 u"Les réglages n'ont pas été enregistrés : le fichier « "_qs + QDir::toNativeSeparators(chemin)
                     + u" » est laissé tel quel, car il fait plus de 1 Mo, ce qui n'est pas la taille d'un fichier "
                       "de réglages.\n\nRegardez ce qu'il contient, puis déplacez-le ou remplacez-le par un fichier "
                       "de réglages, et enregistrez les réglages à nouveau."_qs);
        QVERIFY(!espace.w<QLabel>("Etiq_Reglages")->text().contains(u"enregistrés"_qs));
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QVERIFY(fichier.readAll() == gros);
        services.answers = {MsgAnswer::Non};
        espace.fenetre.close();
    }

    // Each template of the templates folder with what its checks say.
    void listsTheTemplatesWithTheirChecks()
    {
        FakeServices services;
        FakeFolderChooser dossiers;
        QTemporaryDir programme, autre;
        ecrit(programme.path() + u"/conte.txt"_qs, bonneTrame);
        ecrit(programme.path() + u"/vide.txt"_qs, {});
        ecrit(programme.path() + u"/tirets.txt"_qs, "Qui ?\r\nUn chat.\r\n---\r\nO\xF9 ?\r\n\r\n");
        ecrit(autre.path() + u"/enquete.txt"_qs, bonneTrame);
        Espace espace(programme.path());
        QCOMPARE(espace.lignes(), (QStringList{u"conte.txt: Prête"_qs, u"tirets.txt: 2 points à vérifier"_qs,
                                               u"vide.txt: Refusée par la fenêtre des élèves"_qs}));
        QCOMPARE(espace.verification(), u"conte.txt : prête\n\nRien à signaler : les élèves peuvent s'en servir."_qs);
        espace.choisit(1);
        const QStringList details = espace.verification().split(u"\n\n"_qs);
        QCOMPARE(details.size(), 3);
        QCOMPARE(details.at(0), u"tirets.txt : 2 points à vérifier"_qs);
        QVERIFY2(details.at(1).startsWith(u"Ligne 3 : « --- » ressemble à un séparateur mal tapé."_qs),
                 qPrintable(details.at(1)));
        QCOMPARE(details.at(2), u"Ligne 5 : proposition vide dans la question 1 (une ligne vide en trop ?)."_qs);

        // Another templates folder lists its own.
        dossiers.answers = {autre.path()};
        espace.clique("Btn_ChoisirTrames");
        QCOMPARE(espace.lignes(), QStringList{u"enquete.txt: Prête"_qs});
        QVERIFY(services.messages.isEmpty());
    }

    // A new template made in the editor shows in the list once saved; the
    // template chosen opens in the editor.
    void theEditorMakesAndMendsTemplates()
    {
        FakeServices services;
        QTemporaryDir programme;
        ecrit(programme.path() + u"/conte.txt"_qs, "Qui ?\r\n\r\n");
        Espace espace(programme.path());
        QCOMPARE(espace.lignes(), QStringList{u"conte.txt: 1 point à vérifier"_qs});

        espace.clique("Btn_ModifierTrame");
        auto *editeur = espace.fenetre.findChild<EditeurTrame *>();
        QVERIFY(editeur && editeur->isVisible());
        QCOMPARE(editeur->findChild<QLineEdit *>(u"Saisie_NomTrame"_qs)->text(), u"conte.txt"_qs);
        editeur->findChild<QListWidget *>(u"Liste_Propositions"_qs)->setCurrentRow(0);
        QTest::keyClicks(editeur->findChild<QLineEdit *>(u"Saisie_Proposition"_qs), u"Un chat."_qs);
        QTest::mouseClick(editeur->findChild<QPushButton *>(u"Btn_Enregistrer"_qs), Qt::LeftButton);
        QCOMPARE(espace.lignes(), QStringList{u"conte.txt: Prête"_qs});
        QTest::mouseClick(editeur->findChild<QPushButton *>(u"Btn_Fermer"_qs), Qt::LeftButton);
        QTRY_VERIFY(!espace.fenetre.findChild<EditeurTrame *>());

        espace.clique("Btn_NouvelleTrame");
        editeur = espace.fenetre.findChild<EditeurTrame *>();
        QVERIFY(editeur && editeur->isVisible());
        QTest::keyClicks(editeur->findChild<QLineEdit *>(u"Saisie_NomTrame"_qs), u"aventure"_qs);
        QTest::keyClicks(editeur->findChild<QLineEdit *>(u"Saisie_Question"_qs), u"Ou ?"_qs);
        services.answers = {MsgAnswer::Oui};
        QTest::mouseClick(editeur->findChild<QPushButton *>(u"Btn_Enregistrer"_qs), Qt::LeftButton);
        QCOMPARE(services.messages.size(), 1);
        QVERIFY2(services.messages.first().text.contains(u"Une seule ligne"_qs), qPrintable(services.messages.first().text));
        QCOMPARE(espace.lignes(), (QStringList{u"aventure.txt: 1 point à vérifier"_qs, u"conte.txt: Prête"_qs}));
        QCOMPARE(espace.trames()->currentItem()->text(0), u"aventure.txt"_qs);
    }

    void helpSaysHowTemplatesAndSettingsWork()
    {
        FakeServices services;
        QTemporaryDir programme;
        Espace espace(programme.path());
        espace.clique("Btn_Aide");
        auto *aide = espace.fenetre.findChild<QTextBrowser *>(u"Texte_Aide"_qs);
        QVERIFY(aide && aide->isVisible());
        const QString texte = aide->toPlainText();
        for (const QString &sujet : {u"----"_qs, u"Les vérifications"_qs, u"fablotin.ini"_qs,
                                     u"Bibliothèque de la classe"_qs, u"Où vont les récits"_qs})
            QVERIFY2(texte.contains(sujet), qPrintable(sujet));
    }

    // The class book gathers the stories of the library typed in the box,
    // saved or not.
    void classBookFromTheLibraryInTheBox()
    {
        FakeServices services;
        QTemporaryDir programme, bibliotheque;
        QFile recit(bibliotheque.filePath(u"Tom_3A.rtf"_qs));
        QVERIFY(recit.open(QIODevice::WriteOnly));
        recit.write("{\\rtf1\\ansi Un chat.\\par Texte r\\'e9alis\\'e9 par Tom}");
        recit.close();
        Espace espace(programme.path());
        QTest::keyClicks(espace.w<QLineEdit>("Saisie_DossierBibliotheque"), bibliotheque.path());
        QStringList listes;
        // Its stories are read before it shows, while the windows' events run.
        onceModalShows([&](QWidget &recueil) {
            QVERIFY(recueil.objectName() == u"RecueilClasse");
            auto *liste = recueil.findChild<QTreeWidget *>(u"listeRecits"_qs);
            QVERIFY(liste);
            for (int i = 0; i < liste->topLevelItemCount(); ++i)
                listes << liste->topLevelItem(i)->text(0);
            recueil.close();
        });
        espace.clique("Btn_Recueil");
        QCOMPARE(listes, QStringList{u"Tom"_qs});
    }

    // Opened from the teacher's window alone, the class book's message still
    // puts the file, then the counts, each on a line of its own.
    void classBookMessageKeepsItsLines()
    {
        FakeServices services;
        QTemporaryDir programme, bibliotheque;
        ecrit(bibliotheque.filePath(u"Tom_3A.rtf"_qs), "{\\rtf1\\ansi Un chat.\\par Texte r\\'e9alis\\'e9 par Tom}");
        const QString pdf = programme.filePath(u"Recueil.pdf"_qs);
        FakeSaveFile enregistre(pdf);
        Espace espace(programme.path());
        QTest::keyClicks(espace.w<QLineEdit>("Saisie_DossierBibliotheque"), bibliotheque.path());
        onceModalShows([&](QWidget &recueil) {
            recueil.findChild<QPushButton *>(u"toutCocher"_qs)->click();
            QTest::keyClicks(recueil.findChild<QLineEdit *>(u"titre"_qs), u"Nos contes"_qs);
            recueil.findChild<QPushButton *>(u"creerPdf"_qs)->click();
            recueil.close();
        });
        espace.clique("Btn_Recueil");
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(services.messages[0].text.split(u"\r\n"_qs),
                 (QStringList{u"Le recueil est enregistré dans le fichier :"_qs, QDir::toNativeSeparators(pdf),
                              u"1 récit, 3 pages."_qs}));
    }

    void namesEveryControl()
    {
        FakeServices services;
        QTemporaryDir programme;
        Espace espace(programme.path());
        for (const QWidget *w : espace.fenetre.findChildren<QWidget *>()) {
            if (w->focusPolicy() & Qt::TabFocus && !w->objectName().isEmpty())
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
    }
};

QTEST_MAIN(TestEspaceEnseignant)
#include "tst_espaceenseignant.moc"
