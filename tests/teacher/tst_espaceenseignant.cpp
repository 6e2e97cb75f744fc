/*
 * Drives the teacher's window, EspaceEnseignant, through its Fenetre wrapper and checks what it
 * saves to fablotin.ini, how it lists and reports templates, and how its keyboard, help and
 * accessibility behave. Most tests build a FakeServices and a QTemporaryDir program folder, then
 * an Espace on it. Message boxes are recorded in FakeServices and answered from its answers list,
 * and folder dialogs are answered from FakeFolderChooser's queue. Fixture files are written with
 * ecrit before the Espace is built, because the tests check the window's content right after
 * construction. Modal dialogs are handled by arming onceModalShows before the click that opens
 * them, or by FermeDialogues when the test only presses a key.
 */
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
#include "texterrtf_edit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <memory>

namespace {

// Stands in for the folder dialog: answers from a queue, records the titles.
class FakeFolderChooser final : public FolderChooser
{
public:
    // Registers itself with setFolderChooser so the window's « Choisir… » buttons reach it, and
    // the destructor clears the registration so it does not outlive the object.
    FakeFolderChooser() { setFolderChooser(this); }
    ~FakeFolderChooser() override { setFolderChooser(nullptr); }
    // Copying is barred: a copy would not register itself, yet its destructor would still clear
    // the registration.
    FakeFolderChooser(const FakeFolderChooser &) = delete;
    FakeFolderChooser &operator=(const FakeFolderChooser &) = delete;

    // Records each title, then hands out the queued answers in click order; an empty queue gives a
    // null QString, which the cancel test treats as the dialog being cancelled.
    QString chooseFolder(QWidget *, const QString &title, const QString &) override
    {
        titles.append(title);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
    QStringList titles;
};

// Writes the bytes as they are, with no text conversion, so CRLF endings and single-byte
// characters reach the disk unchanged. A short write stops the whole run, since every later check
// would rest on a broken fixture.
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
    // The folder is passed through as given: most tests pass a QTemporaryDir path without a
    // trailing slash, and one passes a missing folder that ends with '/'.
    explicit Espace(const QString &dossier)
        : Fenetre(dossier)
    {
    }

    QTreeWidget *trames() const { return w<QTreeWidget>("Liste_Trames"); }

    // Each template as "name: what the checks say".
    QStringList lignes() const
    {
        QStringList l;
        // Column 0 holds the file name and column 1 the summary of its checks, giving lines such
        // as "conte.txt: Prête".
        for (int i = 0; i < trames()->topLevelItemCount(); ++i)
            l.append(trames()->topLevelItem(i)->text(0) + u": "_qs + trames()->topLevelItem(i)->text(1));
        return l;
    }
    // Changing the current item is what the tests expect to refill Texte_Verification with that
    // template's report.
    void choisit(int ligne) const { trames()->setCurrentItem(trames()->topLevelItem(ligne)); }
    QString verification() const { return w<QPlainTextEdit>("Texte_Verification")->toPlainText(); }
};

// The Alt+letter of each control of a window of its own (buttons, group
// boxes, labels with a buddy), as "Alt+R: &Recueil…".
QStringList mnemoniques(const QWidget *fenetre)
{
    QStringList trouvees;
    // findChildren is recursive and also returns controls of child dialogs, so the window() test
    // keeps only controls whose own top-level window is the one given.
    for (const QWidget *w : fenetre->findChildren<QWidget *>()) {
        if (w->window() != fenetre)
            continue;
        QString texte;
        // A label counts only when it has a buddy, since only then does its Alt-letter lead
        // anywhere.
        if (const auto *etiquette = qobject_cast<const QLabel *>(w); etiquette && etiquette->buddy())
            texte = etiquette->text();
        else if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            texte = b->text();
        else if (const auto *groupe = qobject_cast<const QGroupBox *>(w))
            texte = groupe->title();
        // mnemonic() takes the letter after a single '&' and gives, for example, "Alt+R" for
        // "&Recueil…"; text with no mnemonic gives an empty sequence and is skipped.
        const QKeySequence touche = QKeySequence::mnemonic(texte);
        if (!touche.isEmpty())
            trouvees.append(touche.toString() + u": "_qs + texte);
    }
    // Sorting puts entries with the same key next to each other, which enDouble relies on.
    trouvees.sort();
    return trouvees;
}

// The mnemonics that more than one control of the window holds.
QStringList enDouble(const QWidget *fenetre)
{
    const QStringList toutes = mnemoniques(fenetre);
    QStringList doubles;
    // Compares each entry's key, the text before the first ':', with the one before it. Three
    // controls on Alt+R give the pairs (0,1) and (1,2), so the middle control is listed twice.
    for (qsizetype i = 1; i < toutes.size(); ++i) {
        if (toutes.at(i).section(u':', 0, 0) == toutes.at(i - 1).section(u':', 0, 0))
            doubles << toutes.at(i - 1) << toutes.at(i);
    }
    return doubles;
}

// Closes the dialogs that a control opens over the window, modal ones too,
// as soon as they show.
class FermeDialogues
{
public:
    // Every 20 ms, closes each visible top-level QDialog. Because it runs from the event loop, it
    // also reaches modal dialogs whose exec() holds up the test. The timer stops when the object
    // is destroyed.
    FermeDialogues()
    {
        minuterie.setInterval(20);
        QObject::connect(&minuterie, &QTimer::timeout, [] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && qobject_cast<QDialog *>(w))
                    w->close();
            }
        });
        minuterie.start();
    }

private:
    QTimer minuterie;
};

// A well-formed template in single-byte text with CRLF endings: two questions, each with one
// answer, separated by a "----" line. The checks rate it "Prête".
const QByteArray bonneTrame = "Qui est le h\xE9ros ?\r\nUn chat.\r\n----\r\nO\xF9 vit-il ?\r\nDans la for\xEAt.\r\n";

} // namespace

class TestEspaceEnseignant : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so each one starts from what brouillonsDeTest sets up.
    void init() { brouillonsDeTest(); }

    // The folders picked with the folder dialog or typed, the library box:
    // saved in fablotin.ini, which the pupils' windows read.
    void savesTheClassSettings()
    {
        FakeServices services;
        FakeFolderChooser dossiers;
        QTemporaryDir programme, trames, bibliotheque;
        // The answers are taken in click order: the templates folder first, then the library.
        dossiers.answers = {trames.path(), bibliotheque.path()};
        Espace espace(programme.path());
        espace.clique("Btn_ChoisirTrames");
        espace.clique("Btn_ChoisirBibliotheque");
        // The récits folder is typed without a trailing slash, and is expected back with one.
        QTest::keyClicks(espace.w<QLineEdit>("Saisie_DossierRecits"), u"/srv/recits"_qs);
        espace.w<QCheckBox>("Coche_CopieBibliotheque")->click();
        espace.clique("Btn_EnregistrerReglages");

        // Only two titles appear, because typing into the récits box opens no dialog.
        QCOMPARE(dossiers.titles, (QStringList{u"Dossier des trames"_qs, u"Bibliothèque de la classe"_qs}));
        QVERIFY2(services.messages.isEmpty(), qPrintable(services.messages.value(0).text));
        ClassSettings attendus;
        attendus.dossierTrames = trames.path() + u'/';
        attendus.dossierBibliotheque = bibliotheque.path() + u'/';
        attendus.dossierRecits = u"/srv/recits/"_qs;
        attendus.copieBibliotheque = true;
        // readClassSettings is given the program folder with its trailing slash.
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
        // The empty answer queue stands for a cancelled dialog, so the box stays empty, and
        // closing asks nothing because nothing changed.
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
        // The folder does not exist, so writing fablotin.ini fails. The path keeps its trailing
        // '/', and the expected file name is appended directly.
        const QString programme = racine.path() + u"/absent/"_qs;
        Espace espace(programme);
        // Ticking the box makes the settings differ from the saved ones, which is also why closing
        // later asks about them.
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
        // A hand-written file in single-byte text with CRLF endings: a comment line, spaces around
        // '=', a quoted value, a second section and blank lines. All of it must survive byte for
        // byte.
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
        // The library folder read back gains a trailing slash and native separators.
        QCOMPARE(espace.w<QLineEdit>("Saisie_DossierBibliotheque")->text(),
                 QDir::toNativeSeparators(u"/srv/Bibliothèque/"_qs));
        espace.w<QCheckBox>("Coche_CopieBibliotheque")->click();
        espace.clique("Btn_EnregistrerReglages");
        QVERIFY2(services.messages.isEmpty(), qPrintable(services.messages.value(0).text));

        QByteArray apres = avant;
        // Only that one value changes, and it is written as "true" while the rest of the file
        // stays in place.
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
        // 2 << 20 is 2097152 bytes of ';', over the 1 Mo limit named in the expected message.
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
        // The label must not claim the settings were saved.
        QVERIFY(!espace.w<QLabel>("Etiq_Reglages")->text().contains(u"enregistrés"_qs));
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QVERIFY(fichier.readAll() == gros);
        // The changes are still unsaved, so closing asks, and Non lets the window close.
        services.answers = {MsgAnswer::Non};
        espace.fenetre.close();
    }

    // Each template of the templates folder with what its checks say.
    void listsTheTemplatesWithTheirChecks()
    {
        FakeServices services;
        FakeFolderChooser dossiers;
        QTemporaryDir programme, autre;
        // Three templates, expected back in name order rather than write order: a good one, an
        // empty one, and one with a three-dash line and a trailing empty line.
        ecrit(programme.path() + u"/conte.txt"_qs, bonneTrame);
        ecrit(programme.path() + u"/vide.txt"_qs, {});
        ecrit(programme.path() + u"/tirets.txt"_qs, "Qui ?\r\nUn chat.\r\n---\r\nO\xF9 ?\r\n\r\n");
        // Written to the other folder only, so it appears only after that folder is chosen.
        ecrit(autre.path() + u"/enquete.txt"_qs, bonneTrame);
        Espace espace(programme.path());
        QCOMPARE(espace.lignes(), (QStringList{u"conte.txt: Prête"_qs, u"tirets.txt: 2 points à vérifier"_qs,
                                               u"vide.txt: Refusée par la fenêtre des élèves"_qs}));
        // At opening, the report shown is the one for the first row.
        QCOMPARE(espace.verification(), u"conte.txt : prête\n\nRien à signaler : les élèves peuvent s'en servir."_qs);
        espace.choisit(1);
        // The report is split at blank lines into a heading followed by one paragraph per point,
        // so two points give three parts.
        const QStringList details = espace.verification().split(u"\n\n"_qs);
        QCOMPARE(details.size(), 3);
        QCOMPARE(details.at(0), u"tirets.txt : 2 points à vérifier"_qs);
        QVERIFY2(details.at(1).startsWith(u"Ligne 3 : « --- » ressemble à un séparateur mal tapé."_qs),
                 qPrintable(details.at(1)));
        QCOMPARE(details.at(2), u"Ligne 5 : proposition vide dans la question 1 (une ligne vide en trop ?)."_qs);

        // Another templates folder lists its own.
        dossiers.answers = {autre.path()};
        // Choosing another templates folder relists from that folder alone.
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
        // One question followed by an empty line: the checks find one point.
        ecrit(programme.path() + u"/conte.txt"_qs, "Qui ?\r\n\r\n");
        Espace espace(programme.path());
        QCOMPARE(espace.lignes(), QStringList{u"conte.txt: 1 point à vérifier"_qs});

        // Modifier opens the editor on the current template, here the only one.
        espace.clique("Btn_ModifierTrame");
        auto *editeur = espace.fenetre.findChild<EditeurTrame *>();
        QVERIFY(editeur && editeur->isVisible());
        QCOMPARE(editeur->findChild<QLineEdit *>(u"Saisie_NomTrame"_qs)->text(), u"conte.txt"_qs);
        editeur->findChild<QListWidget *>(u"Liste_Propositions"_qs)->setCurrentRow(0);
        QTest::keyClicks(editeur->findChild<QLineEdit *>(u"Saisie_Proposition"_qs), u"Un chat."_qs);
        QTest::mouseClick(editeur->findChild<QPushButton *>(u"Btn_Enregistrer"_qs), Qt::LeftButton);
        // Saving from the editor refreshes the list at once, before the editor closes.
        QCOMPARE(espace.lignes(), QStringList{u"conte.txt: Prête"_qs});
        QTest::mouseClick(editeur->findChild<QPushButton *>(u"Btn_Fermer"_qs), Qt::LeftButton);
        // QTRY waits, because the editor goes away only once events have run.
        QTRY_VERIFY(!espace.fenetre.findChild<EditeurTrame *>());

        espace.clique("Btn_NouvelleTrame");
        editeur = espace.fenetre.findChild<EditeurTrame *>();
        QVERIFY(editeur && editeur->isVisible());
        // The name is typed without an extension and is listed as aventure.txt. A question with no
        // answer draws a warning, and Oui still saves; the new template then becomes current.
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
        // The help must mention each of these topics.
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
        // The library folder is typed but never saved; the class book must still read from it.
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
        // The expected message names this path.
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
        // The message's lines are separated by CRLF: a heading, the file path, then the counts.
        QCOMPARE(services.messages[0].text.split(u"\r\n"_qs),
                 (QStringList{u"Le recueil est enregistré dans le fichier :"_qs, QDir::toNativeSeparators(pdf),
                              u"1 récit, 3 pages."_qs}));
    }

    // Tab goes along each row: the folder's box, then its « Choisir… ».
    void tabFollowsEachRow()
    {
        FakeServices services;
        QTemporaryDir programme;
        ecrit(programme.filePath(u"conte.txt"_qs), bonneTrame);
        Espace espace(programme.path());
        // Tab only moves focus in the active window, so the test waits for activation first.
        espace.fenetre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&espace.fenetre));
        espace.w<QLineEdit>("Saisie_DossierTrames")->setFocus();
        const QStringList attendu{u"Saisie_DossierTrames"_qs,   u"Btn_ChoisirTrames"_qs,
                                  u"Saisie_DossierRecits"_qs,   u"Btn_ChoisirRecits"_qs,
                                  u"Saisie_DossierBibliotheque"_qs, u"Btn_ChoisirBibliotheque"_qs,
                                  u"Coche_CopieBibliotheque"_qs, u"Btn_EnregistrerReglages"_qs,
                                  u"Liste_Trames"_qs,           u"Texte_Verification"_qs,
                                  u"Btn_NouvelleTrame"_qs,      u"Btn_ModifierTrame"_qs,
                                  u"Btn_Actualiser"_qs,         u"Btn_Aide"_qs,
                                  u"Btn_Recueil"_qs,            u"Btn_Fermer"_qs,
                                  u"Saisie_DossierTrames"_qs};
        QStringList parcours{QApplication::focusWidget()->objectName()};
        // Presses Tab until the route is as long as the expected one. The last entry repeats the
        // first control, which shows the chain loops back after 16 controls.
        while (parcours.size() < attendu.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            parcours << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(parcours, attendu);
    }

    // Alt and a letter of its own reaches each control: a box, a list, or a
    // button that is pressed.
    void eachLetterReachesItsControl_data()
    {
        // The key is stored as an int column and cast back to Qt::Key when it is pressed.
        QTest::addColumn<int>("touche");
        QTest::addColumn<QString>("controle");
        QTest::newRow("Alt+T") << int(Qt::Key_T) << u"Saisie_DossierTrames"_qs;
        QTest::newRow("Alt+C") << int(Qt::Key_C) << u"Saisie_DossierRecits"_qs;
        QTest::newRow("Alt+B") << int(Qt::Key_B) << u"Saisie_DossierBibliotheque"_qs;
        QTest::newRow("Alt+L") << int(Qt::Key_L) << u"Coche_CopieBibliotheque"_qs;
        QTest::newRow("Alt+E") << int(Qt::Key_E) << u"Btn_EnregistrerReglages"_qs;
        QTest::newRow("Alt+S") << int(Qt::Key_S) << u"Liste_Trames"_qs;
        QTest::newRow("Alt+N") << int(Qt::Key_N) << u"Btn_NouvelleTrame"_qs;
        QTest::newRow("Alt+M") << int(Qt::Key_M) << u"Btn_ModifierTrame"_qs;
        QTest::newRow("Alt+U") << int(Qt::Key_U) << u"Btn_Actualiser"_qs;
        QTest::newRow("Alt+A") << int(Qt::Key_A) << u"Btn_Aide"_qs;
        QTest::newRow("Alt+R") << int(Qt::Key_R) << u"Btn_Recueil"_qs;
        QTest::newRow("Alt+F") << int(Qt::Key_F) << u"Btn_Fermer"_qs;
    }

    void eachLetterReachesItsControl()
    {
        QFETCH(int, touche);
        QFETCH(QString, controle);
        FakeServices services;
        QTemporaryDir programme;
        ecrit(programme.filePath(u"conte.txt"_qs), bonneTrame);
        Espace espace(programme.path());
        espace.fenetre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&espace.fenetre));
        // Every press starts from Btn_Fermer. Alt+F targets that same button, but it is checked by
        // its clicked signal, not by focus.
        espace.w<QPushButton>("Btn_Fermer")->setFocus();
        auto *cible = espace.w(controle.toUtf8().constData());
        auto *bouton = qobject_cast<QAbstractButton *>(cible);
        // A button is checked by counting its clicked signals; any other control is checked by
        // whether it has the focus.
        std::unique_ptr<QSignalSpy> clics;
        if (bouton)
            clics = std::make_unique<QSignalSpy>(bouton, &QAbstractButton::clicked);
        // Several buttons open dialogs, some of them modal, and the closer keeps the key press
        // from blocking the test.
        const FermeDialogues ferme;

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(touche), Qt::AltModifier);
        // QTRY waits, because a click made through a mnemonic may only be emitted after events
        // have run.
        if (clics)
            QTRY_COMPARE(clics->size(), 1);
        else
            QCOMPARE(QApplication::focusWidget(), cible);
    }

    // No letter is on two controls of one window of the teacher's space:
    // the window, its help, the template editor and the class book.
    void oneLetterPerControlInEveryWindow()
    {
        FakeServices services;
        QTemporaryDir programme;
        ecrit(programme.filePath(u"conte.txt"_qs), bonneTrame);
        Espace espace(programme.path());
        QCOMPARE(enDouble(&espace.fenetre), QStringList());
        // At least 12 mnemonics, one for each row of the shortcut table above.
        QVERIFY(mnemoniques(&espace.fenetre).size() >= 12);

        espace.clique("Btn_Aide");
        // The help dialog is found as a child of the window, by its object name.
        auto *aide = espace.fenetre.findChild<QDialog *>(u"Aide"_qs);
        QVERIFY(aide);
        QCOMPARE(enDouble(aide), QStringList());

        espace.clique("Btn_NouvelleTrame");
        auto *editeur = espace.fenetre.findChild<EditeurTrame *>();
        QVERIFY(editeur);
        QCOMPARE(enDouble(editeur), QStringList());
        // The editor is closed before the class book opens.
        QVERIFY(mnemoniques(editeur).size() >= 9);
        editeur->close();

        // Starts as a non-empty list, so a book that never shows fails the comparison instead of
        // passing with an empty result.
        QStringList doublesRecueil{u"pas ouvert"_qs};
        onceModalShows([&](QWidget &recueil) {
            QCOMPARE(recueil.objectName(), u"RecueilClasse"_qs);
            doublesRecueil = enDouble(&recueil);
            recueil.close();
        });
        espace.clique("Btn_Recueil");
        QCOMPARE(doublesRecueil, QStringList());
    }

    // The setting names the word processor's box by the box's own label.
    void theSettingNamesTheEditorsBox()
    {
        FakeServices services;
        QTemporaryDir programme;
        Espace espace(programme.path());
        const TexteRTF_Edit traitement;
        // The word processor's box uses a different object name, with an accented letter. The
        // ampersands are stripped from the setting's text before its label is looked for between
        // guillemets.
        const auto *boite = traitement.findChild<QCheckBox *>(u"Coche_CopieBibliothèque"_qs);
        QVERIFY(boite);
        const QString reglage = espace.w<QCheckBox>("Coche_CopieBibliotheque")->text().remove(u'&');
        QVERIFY2(reglage.contains(u"« "_qs + boite->text() + u" »"_qs), qPrintable(reglage));
    }

    // A screen reader presents the window as a window, by its title.
    void aScreenReaderMeetsAWindowByItsTitle()
    {
        FakeServices services;
        QTemporaryDir programme;
        Espace espace(programme.path());
        // The top-level window must present itself with the Window role and its title as its name.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&espace.fenetre);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Window);
        QCOMPARE(iface->text(QAccessible::Name), u"Fablotin – Espace enseignant"_qs);
    }

    void namesEveryControl()
    {
        FakeServices services;
        QTemporaryDir programme;
        Espace espace(programme.path());
        for (const QWidget *w : espace.fenetre.findChildren<QWidget *>()) {
            // & binds tighter than &&. Only controls reached by Tab that have an object name must
            // also have an accessible name.
            if (w->focusPolicy() & Qt::TabFocus && !w->objectName().isEmpty())
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
    }
};

QTEST_MAIN(TestEspaceEnseignant)
#include "tst_espaceenseignant.moc"
