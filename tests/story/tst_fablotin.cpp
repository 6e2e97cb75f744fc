/*
 * Drives the main window through Ecran and FakeServices and checks start-up with and without
 * templates or class settings, moving between questions, refusing templates the window cannot
 * take, writing stories as RTF and handing them to the modal editor, reopening saved stories, and
 * the window's layout, looks and accessibility. Each test builds its own Dossier folders and its
 * own FakeServices, whose recorded messages, queued answers and count of ends stand in for the
 * dialogs and the program's exit. The Editeur helper polls for the modal editor while the click
 * that opened it is still waiting, and records the exchange script it was given. Some tests run
 * part of their work in a child process: either through runInChild, which hands its results back
 * as bytes, or by starting this same program again on one test with FABLOTIN_LECTURE_SEULE set.
 * initTestCase and init treat that variable as the sign that they are running in such a child.
 */
#include "childprocess.h"
#include "ecran.h"
#include "fakeservices.h"
#include "frmsplash.h"
#include "globals.h"
#include "longlines.h"
#include "spellchecker.h"
#include "storylistdialog.h"
#include "testdrafts.h"
#include "tube.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDataStream>
#include <QDialog>
#include <QDir>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using Message = FakeServices::Message;

// Only text, style and title are compared, so QCOMPARE can take whole lists of recorded messages
// and report the first one that differs.
static bool operator==(const Message &a, const Message &b)
{
    return a.text == b.text && a.style == b.style && a.title == b.title;
}

namespace QTest {
// QTest calls this specialisation to print a Message when a comparison of messages fails, as
// "[style] title: text"; the char array comes from QTest::toString, which QTest frees after use.
template<>
char *toString(const Message &m)
{
    return QTest::toString(QStringLiteral("[%1] %2: %3").arg(m.style).arg(m.title, m.text));
}
} // namespace QTest

// Stands in for the pupil at the editor: as soon as the modal editor shows,
// notes the parameters it was given and what its library box shows, types
// what it is given at the end of the text, and closes it, or saves it.
class Editeur : public QObject
{
public:
    // Ferme: closes the editor at once; Valide: saves through Valider.
    enum Geste { Ferme, Valide };

    // The timer starts at once and fires every 5 ms, so it runs inside the modal editor's own
    // event loop while the click that opened the editor is still waiting for it. Each pass that
    // finds the editor counts one opening, because the same pass also closes or saves it. geste
    // and ajout are copied into the lambda, so the Editeur can be built before the click.
    explicit Editeur(Geste geste = Ferme, const QString &ajout = {})
    {
        connect(&timer, &QTimer::timeout, this, [this, geste, ajout] {
            // The active modal widget is matched by its object name, so any other modal window
            // that shows first is passed over until the editor itself is active.
            QWidget *editeur = QApplication::activeModalWidget();
            if (editeur && editeur->objectName() == u"TexteRTF_Edit") {
                // The global exchange script is copied as the editor shows, so tests compare
                // exactly what the main window wrote for this opening; a later opening overwrites
                // the copy.
                script = ScriptEchange;
                ++ouvertures;
                // The library box is read on every opening. The tests expect it hidden when the
                // settings give no library folder, and expect it ticked or not as
                // CopieBibliotheque says.
                const auto *bibliotheque = editeur->findChild<QCheckBox *>(u"Coche_CopieBibliothèque"_qs);
                bibliothequeVisible = bibliotheque->isVisible();
                bibliothequeCochee = bibliotheque->isChecked();
                // The cursor is moved to the end first, so the typed words come after the story's
                // text; the tests then look for those words in the file the editor saved.
                if (!ajout.isEmpty()) {
                    auto *zone = editeur->findChild<QTextEdit *>(u"Saisie_texte"_qs);
                    zone->moveCursor(QTextCursor::End);
                    QTest::keyClicks(zone, ajout);
                }
                // Valide presses Btn_Valider so the editor writes the file back; Ferme closes it
                // without saving, which leaves the exported file exactly as the main window wrote
                // it.
                if (geste == Valide)
                    QTest::mouseClick(editeur->findChild<QToolButton *>(u"Btn_Valider"_qs), Qt::LeftButton);
                else
                    editeur->close();
                // A save that failed leaves the editor open: the test goes on without it.
                if (auto *dialogue = qobject_cast<QDialog *>(editeur); dialogue && dialogue->isVisible())
                    dialogue->done(QDialog::Rejected);
            }
        });
        // 5 ms is short enough that the editor is handled almost as soon as it shows, and the
        // timer keeps running for the whole life of the Editeur, across several exports.
        timer.start(5);
    }

    QTimer timer;
    // Exchange script of the last opening; it stays empty when the editor never shows.
    QString script;
    // Openings seen. Tests expect 0 where no editor may open and 1 where exactly one must, so a
    // second editor opened by the same action would show up here.
    int ouvertures = 0;
    // Both flags stay false when the editor never shows; after an opening they hold what the
    // library box showed at that moment.
    bool bibliothequeVisible = false;
    bool bibliothequeCochee = false;
};

namespace {

// The stories of a folder, by name.
QStringList recits(const QString &dossier)
{
    // Only plain files ending in .rtf, sorted by name, so a list of stories compares equal
    // whatever order the directory returns; the .tmp copies a save leaves behind do not match.
    return QDir(dossier).entryList({u"*.rtf"_qs}, QDir::Files, QDir::Name);
}

// The same listing for a test folder, taken through its path.
QStringList recits(const Dossier &dossier)
{
    return recits(dossier.chemin());
}

// Everything in a folder.
QStringList tout(const QString &dossier)
{
    // Hidden and system entries are included and "." and ".." left out, so a leftover temporary
    // file or any stray entry shows up; the sort makes the result comparable with a fixed expected
    // list.
    QStringList noms = QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    noms.sort();
    return noms;
}

// Where stories go when the program folder cannot be written: the pupil's
// documents, in this test program's own home.
QString documents()
{
    // On Unix QDir::homePath follows HOME, which initTestCase points at the test's own temporary
    // home, so this folder lies inside it. The trailing separator lets a file name be appended
    // directly.
    return QDir::homePath() + u"/Documents/Fablotin/"_qs;
}

// Reads the whole file. A file that cannot be opened gives an empty array, so a comparison with
// expected content fails instead of the test stopping on an error.
QByteArray contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The exact header the program's own export writes before the answers. A saved file that begins
// differently has been written again by the editor, which several tests check.
const QByteArray entete = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                          "Arial;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                          "\\viewkind4\\uc1\\pard\\f0\\fs24 \r\n";

} // namespace

// QTEST_MAIN runs the private slots in order, feeding each test the rows of the _data slot of the
// same name, and calls init before every test.
class TestFablotin : public QObject
{
    Q_OBJECT

    // A home of the test's own, whose documents receive the stories that the
    // program folder cannot take. A child run by readOnlyProgramFolder keeps
    // the one its parent gave it.
    QTemporaryDir maison;

private slots:
    void initTestCase()
    {
        // No dictionary, hence no spelling thread: some tests fork, and a
        // thread at work then could hold a lock the child waits for forever.
        // Spelling has tests of its own.
        SpellChecker::shared().setSpeller(nullptr);
        // HOME is replaced only in the parent run. A child started by readOnlyProgramFolder
        // receives HOME in its environment from the parent, so both processes agree on
        // documents().
        if (!qEnvironmentVariableIsSet("FABLOTIN_LECTURE_SEULE"))
            qputenv("HOME", QFile::encodeName(maison.path()));
    }

    // Clears documents before each test, so a test that counts the stories there sees only its
    // own. A child skips this and leaves alone the folder its parent already prepared.
    void init()
    {
        brouillonsDeTest();
        if (!qEnvironmentVariableIsSet("FABLOTIN_LECTURE_SEULE"))
            QDir(documents()).removeRecursively();
    }

    // ---- Start-up ----------------------------------------------------------

    void startupWithoutTemplateTellsAndEnds()
    {
        // A folder holding only a file that is not a template counts as having no template. The
        // window is built directly rather than through Ecran, and start-up must show one message
        // in style 16 and end the program once through services.
        FakeServices services;
        Dossier dossier;
        dossier.ecrit(u"notes.doc"_qs, "pas une trame");
        Fablotin window(dossier.chemin());
        QCOMPARE(services.messages,
                 (QList<Message>{{u"Désolé, il n'y a pas de trame de récit disponible dans le dossier "
                                  "du programme."_qs,
                                  16, u"Fablotin"_qs}}));
        QCOMPARE(services.ends, 1);
        // The two globals are checked on this path as well, where start-up ends before any
        // template is read.
        QCOMPARE(TitreAppli, u"Conteval"_qs);
        QCOMPARE(FinDeLigne, u"\r\n"_qs);
    }

    void startupWithOneTemplateOpensQuestionOne()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        // A single template is chosen at once: row 0, question 1 of 3 with its two proposals, and
        // Previous off because there is nothing before the first question.
        QCOMPARE(ecran.trameChoisie(), 0);
        QCOMPARE(ecran.compteur(), u"1/3"_qs);
        QCOMPARE(ecran.question(), u"Qui est le héros ?"_qs);
        QCOMPARE(ecran.textesProposes(), (QStringList{u"Un petit chat."_qs, u"Une princesse."_qs}));
        QVERIFY(!ecran.bouton("Btn_Précédent")->isEnabled());
        QVERIFY(ecran.bouton("Btn_Suivant")->isEnabled());
        QVERIFY(services.messages.isEmpty());
    }

    // A save killed midway leaves a temporary copy beside the stories; the
    // next start clears it, and nothing else, in the stories folder the
    // teacher chose, if any.
    void startupClearsWhatAKilledSaveLeft_data()
    {
        QTest::addColumn<bool>("dossierChoisi");
        QTest::newRow("program folder") << false;
        QTest::newRow("teacher's stories folder") << true;
    }

    void startupClearsWhatAKilledSaveLeft()
    {
        QFETCH(bool, dossierChoisi);
        FakeServices services;
        Dossier dossier;
        Dossier classe;
        // stories is the folder the story files live in: the teacher's folder when the settings
        // name one, else the program folder, which also holds the template.
        const Dossier &stories = dossierChoisi ? classe : dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        // The settings file always sits in the program folder; only in the second row does it
        // point DossierRecits at the teacher's folder.
        if (dossierChoisi)
            dossier.ecrit(u"fablotin.ini"_qs, "[Classe]\r\nDossierRecits=" + QFile::encodeName(classe.chemin()));
        stories.ecrit(u"Léa_3F.rtf"_qs, "{\\rtf1 Léa}");
        // A temporary copy named after the story with the save's suffix and holding half a file,
        // as a save stopped partway would leave it.
        stories.ecrit(u"Léa_3F.rtf.fablotin-a8F3kQ.tmp"_qs, "{\\rtf1 Lé");
        Ecran ecran(dossier);
        // Only the .tmp copy may go. In the program folder the story and the template stay; in the
        // teacher's folder the story is the only thing left, because the settings file and the
        // template are in the program folder.
        const QStringList attendus = dossierChoisi ? QStringList{u"Léa_3F.rtf"_qs}
                                                   : QStringList{u"Léa_3F.rtf"_qs, u"conte.txt"_qs};
        QCOMPARE(tout(stories.chemin()), attendus);
    }

    // The teacher's fablotin.ini names the folders: the templates come from
    // one, the stories go to another, and the editor shows the library's box,
    // ticked or not as set; the pupil's save puts the copy there when ticked.
    void classSettingsNameTheFolders_data()
    {
        QTest::addColumn<bool>("cochee");
        QTest::newRow("library box ticked") << true;
        QTest::newRow("library box not ticked") << false;
    }

    void classSettingsNameTheFolders()
    {
        QFETCH(bool, cochee);
        FakeServices services;
        Dossier programme;
        Dossier trames;
        Dossier classe;
        Dossier bibliotheque;
        // The program folder has a template of its own that must not be listed: once DossierTrames
        // is set, only that folder's templates count.
        programme.trame(u"pas_celle-ci.txt"_qs, troisQuestions);
        trames.trame(u"court.txt"_qs, {u"Une seule question"_qs});
        // Typed by hand, without the separators at the end.
        const auto sans = [](const Dossier &d) { return QFile::encodeName(d.chemin().chopped(1)); };
        // The settings start with a comment line and put each key on its own CRLF line under
        // [Classe]. Each folder is given without its final separator, which chemin ends with, and
        // CopieBibliotheque is spelled true or false.
        programme.ecrit(u"fablotin.ini"_qs, "; Classe de CM1\r\n[Classe]\r\nDossierTrames=" + sans(trames)
                                                 + "\r\nDossierRecits=" + sans(classe)
                                                 + "\r\nDossierBibliotheque=" + sans(bibliotheque)
                                                 + "\r\nCopieBibliotheque=" + (cochee ? "true" : "false") + "\r\n");
        Ecran ecran(programme);
        QCOMPARE(ecran.trames()->count(), 1);
        QCOMPARE(ecran.trames()->item(0)->text(), u"court.txt"_qs);
        QCOMPARE(ecran.question(), u"Une seule question"_qs);

        ecran.tape(u"Il était une fois."_qs);
        ecran.tapeAuteur(u"Léa"_qs);
        // Valide makes the editor save, and it is that save which puts a copy in the library when
        // the box is ticked.
        Editeur editeur(Editeur::Valide);
        ecran.clique("Btn_VersTTexte");
        QCOMPARE(editeur.ouvertures, 1);
        QCOMPARE(services.messages, QList<Message>());
        QVERIFY(editeur.bibliothequeVisible);
        QCOMPARE(editeur.bibliothequeCochee, cochee);
        // The script starts with the stories folder from the settings, written with its separator
        // even though the settings left it out, and ends with the library folder and the box's
        // state as 1 or 0.
        QVERIFY2(editeur.script.startsWith(u"[CHEMIN_DESTINATION]"_qs + classe.chemin() + u"\r\n"_qs),
                 qPrintable(editeur.script));
        QVERIFY2(editeur.script.endsWith(u"[CHEMIN_BIBLIOTHEQUE]"_qs + bibliotheque.chemin() + u"\r\n"_qs
                                         + u"[COPIE_BIBLIOTHEQUE]"_qs + (cochee ? u'1' : u'0') + u"\r\n"_qs),
                 qPrintable(editeur.script));

        // Nothing is written in the program folder; the one story sits in the teacher's folder,
        // saved again by the editor.
        QCOMPARE(recits(programme), QStringList());
        const QStringList fichiers = recits(classe);
        QCOMPARE(fichiers.size(), 1);
        const QByteArray enregistre = contenu(classe.chemin() + fichiers[0]);
        QVERIFY(enregistre.contains("Il \\'e9tait une fois."));
        QVERIFY(!enregistre.startsWith(entete)); // saved again by the editor
        // The library gets a copy under the same name only when the box is ticked, byte for byte
        // the file the editor saved.
        QCOMPARE(recits(bibliotheque), cochee ? fichiers : QStringList());
        if (cochee)
            QCOMPARE(contenu(bibliotheque.chemin() + fichiers[0]), enregistre);
    }

    // A damaged settings file is no settings file: the program folder for
    // everything, no library, and not a word about it.
    void damagedClassSettingsMeanTheDefaults()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"court.txt"_qs, {u"Une seule question"_qs});
        // The explicit length keeps every byte, those after the embedded NUL included, which the
        // char-pointer constructor alone would stop at; the content is no readable settings file.
        dossier.ecrit(u"fablotin.ini"_qs, QByteArray("\xff\xfe\x00[Classe\nDossierRecits\n===\n", 29));
        Ecran ecran(dossier);
        ecran.tapeAuteur(u"Léa"_qs);
        Editeur editeur;
        ecran.clique("Btn_VersTTexte");
        QCOMPARE(editeur.ouvertures, 1);
        QCOMPARE(services.messages, QList<Message>());
        QCOMPARE(recits(dossier).size(), 1);
        // Unreadable settings mean no library: the box stays hidden and the script's library line
        // is empty.
        QVERIFY(!editeur.bibliothequeVisible);
        QVERIFY(editeur.script.endsWith(u"[CHEMIN_BIBLIOTHEQUE]\r\n"_qs));
    }

    // A folder of the settings that is gone (a share not there today) or
    // empty: the teacher is told which, and the pupils go on with the
    // program folder's templates and stories; with no template anywhere, the
    // program ends on a message that says where it looked.
    void startupWithAFolderOfTheSettingsMissing_data()
    {
        QTest::addColumn<QString>("dossierTrames"); // the templates folder set: "", "absent", "vide"
        QTest::addColumn<QString>("dossierRecits"); // the stories folder set: "", "absent"
        QTest::addColumn<bool>("tramesDuProgramme");
        QTest::addColumn<QString>("message"); // %1 the program folder; "" for none
        QTest::addColumn<int>("style");

        // %1 stands for the program folder in native form. recitsAbsent uses it twice: once inside
        // the missing folder's path and once as the folder the stories go to instead.
        const QString tramesAbsent = u"Le dossier des trames « %1absent/ » est introuvable ou ne peut pas être "
                                     "ouvert"_qs;
        const QString tramesVide = u"Le dossier des trames « %1vide/ » ne contient aucune trame de récit"_qs;
        const QString duProgramme = u" : les trames du dossier du programme sont utilisées."_qs;
        const QString recitsAbsent = u"Le dossier des récits « %1absent/ » est introuvable ou n'accepte pas "
                                     "l'écriture : les récits seront enregistrés dans « %1 »."_qs;
        const QString aucune = u"Désolé, il n'y a pas de trame de récit disponible.\n\n"_qs;
        // Rows that keep templates in the program folder go on after one message in style 48; rows
        // without any template end on style 16.
        QTest::newRow("templates folder gone") << u"absent"_qs << QString() << true << tramesAbsent + duProgramme << 48;
        QTest::newRow("templates folder empty") << u"vide"_qs << QString() << true << tramesVide + duProgramme << 48;
        QTest::newRow("stories folder gone") << QString() << u"absent"_qs << true << recitsAbsent << 48;
        // When both folders fail, the two reports are joined by a blank line into a single message
        // rather than shown one after the other.
        QTest::newRow("both gone: one message")
            << u"absent"_qs << u"absent"_qs << true << tramesAbsent + duProgramme + u"\n\n"_qs + recitsAbsent << 48;
        // With no template in the program folder either, the message starts with aucune and ends
        // by naming the program folder as empty too, and the program ends.
        QTest::newRow("templates folder gone, none in the program folder")
            << u"absent"_qs << QString() << false
            << aucune + tramesAbsent + u", et le dossier du programme « %1 » n'en contient pas non plus."_qs << 16;
        QTest::newRow("templates folder empty, none in the program folder")
            << u"vide"_qs << QString() << false
            << aucune + tramesVide + u", et le dossier du programme « %1 » n'en contient pas non plus."_qs << 16;
        // "classe" is typed as a relative name for both keys. The program folder has such a
        // subfolder holding a template, so no message is expected and the list must show
        // de_la_classe.txt.
        QTest::newRow("relative folders, taken from the program folder")
            << u"classe"_qs << u"classe"_qs << false << QString() << 0;
    }

    void startupWithAFolderOfTheSettingsMissing()
    {
        QFETCH(QString, dossierTrames);
        QFETCH(QString, dossierRecits);
        QFETCH(bool, tramesDuProgramme);
        QFETCH(QString, message);
        QFETCH(int, style);
        FakeServices services;
        Dossier programme;
        // "vide" exists but holds no template and "classe" holds one; "absent" is never created,
        // so both absent rows point at a path that does not exist.
        QVERIFY(QDir(programme.chemin()).mkdir(u"vide"_qs) && QDir(programme.chemin()).mkdir(u"classe"_qs));
        programme.trame(u"classe/de_la_classe.txt"_qs, {u"Une question de la classe"_qs});
        // tramesDuProgramme is false only in the rows where the program folder itself must hold no
        // template.
        if (tramesDuProgramme)
            programme.trame(u"conte.txt"_qs, troisQuestions);
        // Relative folders are typed as such; the others in full.
        const auto dossier = [&](const QString &nom) {
            // A relative "classe" is written as typed, in UTF-8; every other name is written as a
            // full path in the file system's encoding.
            return nom == u"classe"_qs ? nom.toUtf8() : QFile::encodeName(programme.chemin() + nom);
        };
        QByteArray ini = "[Classe]\r\n";
        if (!dossierTrames.isEmpty())
            ini += "DossierTrames=" + dossier(dossierTrames) + "\r\n";
        if (!dossierRecits.isEmpty())
            ini += "DossierRecits=" + dossier(dossierRecits) + "\r\n";
        programme.ecrit(u"fablotin.ini"_qs, ini);

        // Started from another folder: "classe" is not looked for there.
        Dossier ailleurs;
        // ailleurs has its own empty "classe" folder and becomes the current folder, so a relative
        // name resolved against the current folder rather than the program folder would find the
        // wrong folder and fail the checks below.
        QVERIFY(QDir(ailleurs.chemin()).mkdir(u"classe"_qs));
        const QString avant = QDir::currentPath();
        QVERIFY(QDir::setCurrent(ailleurs.chemin()));
        // The guard puts the current folder back when the test returns, whether after a failed
        // check or after the early return for style 16.
        const auto retour = qScopeGuard([&] { QDir::setCurrent(avant); });
        Ecran ecran(programme);

        // Messages show the program folder with native separators, so the expected text is filled
        // in the same way.
        const QString chemin = QDir::toNativeSeparators(programme.chemin());
        QList<Message> attendus;
        if (!message.isEmpty())
            attendus.append({message.arg(chemin), style, u"Fablotin"_qs});
        QCOMPARE(services.messages, attendus);
        // Only style 16 ends the program, and after it there is no story to go on with.
        QCOMPARE(services.ends, style == 16 ? 1 : 0);
        if (style == 16)
            return;
        // With no template setting, or one that failed, the program folder's conte.txt is listed;
        // the relative row lists the class template instead.
        QCOMPARE(ecran.trames()->item(0)->text(), dossierTrames == u"classe"_qs ? u"de_la_classe.txt"_qs : u"conte.txt"_qs);
        ecran.tape(u"Il était une fois."_qs);
        ecran.tapeAuteur(u"Léa"_qs);
        Editeur editeur;
        ecran.clique("Btn_VersTTexte");
        QCOMPARE(editeur.ouvertures, 1);
        // Stories go to programme/classe/ in the relative row and to the program folder otherwise,
        // including when the stories folder is missing.
        const QString destination = dossierRecits == u"classe"_qs ? programme.chemin() + u"classe/"_qs : programme.chemin();
        QVERIFY2(editeur.script.startsWith(u"[CHEMIN_DESTINATION]"_qs + destination + u"\r\n"_qs),
                 qPrintable(editeur.script));
        // Nothing was written under the current folder's "classe", which confirms the relative
        // path was resolved against the program folder.
        QCOMPARE(recits(ailleurs.chemin() + u"classe/"_qs), QStringList());
    }

    void startupWithTwoTemplatesWaitsForAChoice()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"enquete.txt"_qs, troisQuestions);
        dossier.trame(u"Aventure.TXT"_qs, {u"Où pars-tu ?"_qs});
        Ecran ecran(dossier);
        QCOMPARE(ecran.trames()->count(), 2);
        // Aventure.TXT comes first in the list, and an upper-case .TXT extension counts as a
        // template.
        QCOMPARE(ecran.trames()->item(0)->text(), u"Aventure.TXT"_qs);
        // With two templates none is chosen: no question, no proposals, no counter, and both
        // arrows off until the pupil picks one.
        QCOMPARE(ecran.trameChoisie(), -1);
        QCOMPARE(ecran.question(), QString());
        QCOMPARE(ecran.propositions()->count(), 0);
        // No count of questions before there are any, and no arrows.
        QCOMPARE(ecran.compteur(), QString());
        QVERIFY(!ecran.bouton("Btn_Suivant")->isEnabled());
        QVERIFY(!ecran.bouton("Btn_Précédent")->isEnabled());

        // Picking row 1, enquete.txt, starts it at question 1 of 3.
        ecran.choisitTrame(1);
        QCOMPARE(ecran.compteur(), u"1/3"_qs);
        QCOMPARE(ecran.question(), u"Qui est le héros ?"_qs);
    }

    // ---- Navigation --------------------------------------------------------

    void navigation_data()
    {
        QTest::addColumn<QString>("clics"); // S = next, P = previous
        QTest::addColumn<QString>("compteur");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("precedentActif");
        QTest::addColumn<bool>("suivantActif");
        // auteurVisible also stands for the author's label Etiq(1), which is checked against the
        // same column.
        QTest::addColumn<bool>("auteurVisible");

        QTest::newRow("question 1") << u""_qs << u"1/3"_qs << u"Qui est le héros ?"_qs << false << true << false;
        QTest::newRow("question 2") << u"S"_qs << u"2/3"_qs << u"Où vit-il ?"_qs << true << true << false;
        // The author box appears at the last question and, once shown, stays when the pupil goes
        // back.
        QTest::newRow("question 3: author box")
            << u"SS"_qs << u"3/3"_qs << u"Que lui arrive-t-il ?"_qs << true << false << true;
        QTest::newRow("back to 2: author box stays")
            << u"SSP"_qs << u"2/3"_qs << u"Où vit-il ?"_qs << true << true << true;
        QTest::newRow("back to 1") << u"SP"_qs << u"1/3"_qs << u"Qui est le héros ?"_qs << false << true << false;
    }

    void navigation()
    {
        QFETCH(QString, clics);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        // Each S clicks Next and each P clicks Previous, in the order the row gives them.
        for (QChar c : clics)
            c == u'S' ? ecran.suivant() : ecran.precedent();

        QTEST(ecran.compteur(), "compteur");
        QTEST(ecran.question(), "question");
        QTEST(ecran.bouton("Btn_Précédent")->isEnabled(), "precedentActif");
        QTEST(ecran.bouton("Btn_Suivant")->isEnabled(), "suivantActif");
        QTEST(ecran.auteur()->isVisible(), "auteurVisible");
        QTEST(ecran.w("Etiq(1)")->isVisible(), "auteurVisible");
        // The template list is expected usable only while no Next was clicked, so the row "SP"
        // expects it off even though the pupil is back on question 1.
        QCOMPARE(ecran.trames()->isEnabled(), !clics.contains(u'S'));
    }

    void typedTextComesBackAndProposalReplacesIt()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);

        // Each question keeps its own text: the pupil's words come back after a move away and
        // back, while the other question starts empty.
        ecran.tape(u"Un dragon timide."_qs);
        ecran.suivant();
        QCOMPARE(ecran.texte(), QString());
        ecran.precedent();
        QCOMPARE(ecran.texte(), u"Un dragon timide."_qs);

        ecran.prendProposition(1);
        QCOMPARE(ecran.texte(), u"Une princesse."_qs);
        ecran.tape(u" Elle rit."_qs);
        // Taking the proposal already in place again replaces the typed addition with it, rather
        // than doing nothing.
        ecran.prendProposition(1); // the same proposal, taken again
        QCOMPARE(ecran.texte(), u"Une princesse."_qs);
        ecran.prendProposition(0);
        QCOMPARE(ecran.texte(), u"Un petit chat."_qs);
    }

    // A proposal taken over the pupil's own sentence is one step that Ctrl+Z
    // takes back, still there after a move to another question and back.
    void takingAProposalCanBeUndone()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        ecran.tape(u"Mon dragon à moi"_qs);
        ecran.prendProposition(1);
        QCOMPARE(ecran.texte(), u"Une princesse."_qs);
        ecran.recit()->setFocus();
        QTest::keyClick(ecran.recit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ecran.texte(), u"Mon dragon à moi"_qs);
        // Ctrl+Y redoes the proposal that Ctrl+Z took back.
        QTest::keyClick(ecran.recit(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(ecran.texte(), u"Une princesse."_qs);

        // After Next and Previous, question 1's undo history comes back with it, so Ctrl+Z again
        // gives back the pupil's sentence.
        ecran.suivant();
        ecran.precedent();
        ecran.recit()->setFocus();
        QTest::keyClick(ecran.recit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ecran.texte(), u"Mon dragon à moi"_qs);
    }

    void proposalChosenWithTheKeyboard()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        ecran.tape(u"Mon héros"_qs);
        ecran.propositions()->setFocus();
        // Moving the current row with the keyboard takes that proposal: End lands on the last of
        // the two, Up on the first, and each move replaces the typed words.
        QTest::keyClick(ecran.propositions(), Qt::Key_End);
        QCOMPARE(ecran.texte(), u"Une princesse."_qs);
        QTest::keyClick(ecran.propositions(), Qt::Key_Up);
        QCOMPARE(ecran.texte(), u"Un petit chat."_qs);
    }

    void questionWithoutProposalOrPrompt()
    {
        FakeServices services;
        Dossier dossier;
        // A template that starts with the "----" separator has an empty first question, so it
        // counts two questions; the second has a prompt and no proposal lines.
        dossier.trame(u"conte.txt"_qs, {u"----"_qs, u"Seulement une question"_qs});
        Ecran ecran(dossier);
        QCOMPARE(ecran.compteur(), u"1/2"_qs);
        QCOMPARE(ecran.question(), QString());
        QCOMPARE(ecran.propositions()->count(), 0);
        ecran.suivant();
        QCOMPARE(ecran.question(), u"Seulement une question"_qs);
        QCOMPARE(ecran.propositions()->count(), 0);
    }

    void oneQuestionButtonsAlternate()
    {
        FakeServices services;
        Dossier dossier;
        // A single question with one proposal opens on its last question: Next off, Previous on
        // and the author box shown.
        dossier.trame(u"court.txt"_qs, {u"Une seule question"_qs, u"Une réponse"_qs});
        Ecran ecran(dossier);
        QVERIFY(!ecran.bouton("Btn_Suivant")->isEnabled());
        QVERIFY(ecran.bouton("Btn_Précédent")->isEnabled());
        QVERIFY(ecran.auteur()->isVisible());

        ecran.tape(u"Mon texte"_qs);
        // Previous stays on 1/1 but swaps which arrow is usable and gives the template list back;
        // Next swaps them again and takes the list away, and the typed text survives both moves.
        ecran.precedent();
        QCOMPARE(ecran.compteur(), u"1/1"_qs);
        QVERIFY(!ecran.bouton("Btn_Précédent")->isEnabled());
        QVERIFY(ecran.bouton("Btn_Suivant")->isEnabled());
        QVERIFY(ecran.trames()->isEnabled());

        ecran.suivant();
        QCOMPARE(ecran.compteur(), u"1/1"_qs);
        QVERIFY(!ecran.bouton("Btn_Suivant")->isEnabled());
        QVERIFY(ecran.bouton("Btn_Précédent")->isEnabled());
        QVERIFY(!ecran.trames()->isEnabled());
        QCOMPARE(ecran.texte(), u"Mon texte"_qs);
    }

    // Before a template is chosen there is nothing to walk through: the
    // arrows and the export do nothing, even when triggered by their keys.
    void arrowsDoNothingBeforeAnyTemplate_data()
    {
        QTest::addColumn<QString>("bouton");
        QTest::newRow("next") << u"Btn_Suivant"_qs;
        QTest::newRow("previous") << u"Btn_Précédent"_qs;
        QTest::newRow("export") << u"Btn_VersTTexte"_qs;
    }

    void arrowsDoNothingBeforeAnyTemplate()
    {
        QFETCH(QString, bouton);
        FakeServices services;
        Dossier dossier;
        // Two templates, so none is chosen at start-up.
        dossier.trame(u"a.txt"_qs, troisQuestions);
        dossier.trame(u"b.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        ecran.tape(u"Avant tout"_qs);
        Editeur editeur;
        // click() is used instead of a mouse click, so the export button is triggered as well even
        // though it is hidden; processEvents lets anything the click queued run before the checks.
        ecran.bouton(bouton.toUtf8().constData())->click();
        QCoreApplication::processEvents();
        QCOMPARE(editeur.ouvertures, 0);
        QCOMPARE(ecran.compteur(), QString());
        QVERIFY(ecran.trames()->isEnabled());
        QVERIFY(!ecran.auteur()->isVisible());
        // Text typed before any template stays in the box, and no story is written and no editor
        // opens.
        QCOMPARE(ecran.texte(), u"Avant tout"_qs);
        QVERIFY(recits(dossier).isEmpty());
        QVERIFY(services.messages.isEmpty());

        ecran.choisitTrame(0);
        QCOMPARE(ecran.compteur(), u"1/3"_qs);
    }

    // ---- Long template lines ------------------------------------------------

    void longLinesShowTheirStart_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");

        // mille holds exactly maxShownCharacters UTF-16 units, the most that is shown uncut.
        const QString mille = QString(maxShownCharacters, u'a');
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("short") << u"Un petit chat."_qs << u"Un petit chat."_qs;
        QTest::newRow("as long as shown") << mille << mille;
        // One unit over the limit cuts back to mille and adds the ellipsis.
        QTest::newRow("one more") << mille + u'b' << mille + u'…';
        // A character beyond Unicode's first plane is two UTF-16 units: never cut in two.
        const QString avantEmoji = QString(maxShownCharacters - 1, u'a');
        // With N = maxShownCharacters, N−1 letters, the two-unit dragon and b make N+2 units. The
        // dragon would straddle the Nth unit, so it is dropped whole, giving N−1 letters and '…'.
        QTest::newRow("emoji across the end") << avantEmoji + u"🐉b"_qs << avantEmoji + u'…';
        // N−2 letters plus the dragon fill exactly N units, so the dragon is kept and only b gives
        // way to '…'.
        QTest::newRow("emoji at the end") << mille.left(maxShownCharacters - 2) + u"🐉b"_qs
                                          << mille.left(maxShownCharacters - 2) + u"🐉…"_qs;
    }

    void longLinesShowTheirStart()
    {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        QCOMPARE(shownPart(line), shown);
    }

    // A question and a proposal of 100,000 characters (about 700,000 pixels
    // wide): the label and the list measure only their start, the pupil takes
    // the proposal whole, and the window goes on answering.
    void longLinesKeepTheirWholeText()
    {
        FakeServices services;
        Dossier dossier;
        QString longue;
        // Repeats the sentence until it reaches at least 100,000 units.
        while (longue.size() < 100'000)
            longue += u"Il était une fois un dragon qui n’aimait pas le feu. "_qs;
        // The template has a question of that length ending in '?', two proposals (the long one
        // and a short one), the separator, and a short second question.
        dossier.trame(u"longue.txt"_qs, {longue + u'?', longue, u"Court."_qs, u"----"_qs, u"Et après ?"_qs});
        Ecran ecran(dossier);

        QCOMPARE(ecran.question(), longue + u'?');
        QCOMPARE(ecran.textesProposes(), (QStringList{longue, u"Court."_qs}));
        const int largeur = ecran.window.width();
        // Both size hints stay under 20 times the window's width, so only a shortened start is
        // measured; on failure the width found is printed.
        QVERIFY2(ecran.w<QLabel>("Etiq_Question")->sizeHint().width() < 20 * largeur,
                 qPrintable(QString::number(ecran.w<QLabel>("Etiq_Question")->sizeHint().width())));
        QVERIFY2(ecran.propositions()->sizeHintForColumn(0) < 20 * largeur,
                 qPrintable(QString::number(ecran.propositions()->sizeHintForColumn(0))));
        // A grab that yields a picture shows the window still paints with these texts in place.
        QVERIFY(!ecran.window.grab().isNull());

        // Taking the long proposal puts its whole text in the box, not the shortened one, and the
        // text survives a move away and back.
        ecran.prendProposition(0);
        QCOMPARE(ecran.texte(), longue);
        ecran.suivant();
        QCOMPARE(ecran.compteur(), u"2/2"_qs);
        QCOMPARE(ecran.question(), u"Et après ?"_qs);
        ecran.precedent();
        QCOMPARE(ecran.texte(), longue);
        QVERIFY(services.messages.isEmpty());
    }

    // ---- Author and new story ---------------------------------------------

    void exportButtonFollowsTheAuthor_data()
    {
        QTest::addColumn<QString>("auteur");
        QTest::addColumn<bool>("visible");
        QTest::newRow("nothing") << QString() << false;
        // A name made only of spaces counts as none, while spaces around a real name do not hide
        // the button.
        QTest::newRow("only spaces") << u"   "_qs << false;
        QTest::newRow("a name") << u"Classe A"_qs << true;
        QTest::newRow("a name between spaces") << u"  Léa  "_qs << true;
    }

    void exportButtonFollowsTheAuthor()
    {
        QFETCH(QString, auteur);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"court.txt"_qs, {u"Une seule question"_qs});
        Ecran ecran(dossier);
        ecran.tapeAuteur(auteur);
        QTEST(ecran.bouton("Btn_VersTTexte")->isVisible(), "visible");
        // Clearing the name hides the button again.
        ecran.auteur()->clear();
        QVERIFY(!ecran.bouton("Btn_VersTTexte")->isVisible());
    }

    void newStoryClearsAnswersAndHidesTheAuthor()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"a.txt"_qs, troisQuestions);
        dossier.trame(u"b.txt"_qs, {u"Autre"_qs, u"----"_qs, u"Deux"_qs});
        Ecran ecran(dossier);
        // Template b has two questions; the author box shows on its last one, where a name makes
        // the export button visible.
        ecran.choisitTrame(1);
        ecran.tape(u"Premier"_qs);
        ecran.suivant();
        ecran.tapeAuteur(u"Classe A"_qs);
        QVERIFY(ecran.bouton("Btn_VersTTexte")->isVisible());

        services.answers = {MsgAnswer::Oui}; // wipe the answers
        ecran.clique("Btn_Nouveau");
        // After New story the author box, its label and the export button are hidden and the name
        // is empty. The list is usable again, row 0 is chosen and started at 1/3, and the answer
        // box is empty.
        QVERIFY(!ecran.bouton("Btn_VersTTexte")->isVisible());
        QVERIFY(!ecran.auteur()->isVisible());
        QVERIFY(!ecran.w("Etiq(1)")->isVisible());
        QCOMPARE(ecran.auteur()->text(), QString());
        QVERIFY(ecran.trames()->isEnabled());
        QCOMPARE(ecran.trameChoisie(), 0);
        QCOMPARE(ecran.compteur(), u"1/3"_qs);
        QCOMPARE(ecran.texte(), QString());
        // Answers are wiped for every template: b, which had an answer before, now starts empty
        // too.
        ecran.choisitTrame(1);
        QCOMPARE(ecran.texte(), QString());
    }

    void secondTemplateKeepsTheAnswers()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"a.txt"_qs, {u"Une seule question"_qs});
        dossier.trame(u"b.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        ecran.choisitTrame(0);
        ecran.tape(u"Gardé"_qs);
        ecran.precedent(); // stores the text and keeps the template list usable
        // Switching templates keeps the typed answer of question 1, shown under the new template's
        // first question.
        ecran.choisitTrame(1);
        QCOMPARE(ecran.question(), u"Qui est le héros ?"_qs);
        QCOMPARE(ecran.texte(), u"Gardé"_qs);
    }

    // The slots past the shorter template's lines still hold the longer one's.
    void shorterTemplateAfterALongerOneShowsOnlyItsOwnLines()
    {
        FakeServices services;
        Dossier dossier;
        // Template a has four proposals for question 1 and two questions; template b has one
        // question with one proposal.
        dossier.trame(u"a.txt"_qs, {u"Qui est le héros ?"_qs, u"Un chat."_qs, u"Un loup."_qs, u"Un ours."_qs,
                                    u"Une fée."_qs, u"----"_qs, u"Où vit-il ?"_qs, u"Dans un puits."_qs});
        dossier.trame(u"b.txt"_qs, {u"Qui est le héros ?"_qs, u"Une princesse."_qs});
        Ecran ecran(dossier);
        ecran.choisitTrame(0);
        QCOMPARE(ecran.propositions()->count(), 4);
        // After b is chosen only its one proposal shows, and Next on 1/1 shows the same proposal,
        // not a's leftover lines.
        ecran.choisitTrame(1);
        QCOMPARE(ecran.compteur(), u"1/1"_qs);
        QCOMPARE(ecran.question(), u"Qui est le héros ?"_qs);
        QCOMPARE(ecran.textesProposes(), QStringList{u"Une princesse."_qs});
        ecran.suivant();
        QCOMPARE(ecran.textesProposes(), QStringList{u"Une princesse."_qs});
    }

    // ---- Templates the window cannot take ----------------------------------

    // A template the teacher has not filled yet: the message as ever, then
    // the program goes on; a story under way stays as it was.
    void emptyTemplateIsRefused_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("separators only") << QByteArray("----\r\n----------\r\n");
    }

    void emptyTemplateIsRefused()
    {
        QFETCH(QByteArray, contenu);
        FakeServices services;
        Dossier dossier;
        dossier.ecrit(u"vide.txt"_qs, contenu);
        // The refusal expected in both parts: style 16, and yet the program does not end.
        const QList<Message> refus{{u"Désolé, cette trame de récit est vide !"_qs, 16, u"Fablotin"_qs}};
        {
            // The only template, at start-up: no story, the window stays.
            Ecran ecran(dossier);
            QCOMPARE(services.messages, refus);
            QCOMPARE(services.ends, 0);
            QVERIFY(ecran.window.isVisible());
            QCOMPARE(ecran.compteur(), QString());
            QVERIFY(!ecran.bouton("Btn_Suivant")->isEnabled());
            QVERIFY(ecran.trames()->isEnabled());
        }
        // The first window was destroyed at the closing brace; the recorded refusal is cleared so
        // the second part counts only its own messages.
        services.messages.clear();
        // conte.txt sorts before vide.txt, so row 0 is the good template and row 1 the empty one.
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        ecran.choisitTrame(0);
        ecran.tape(u"Mon héros"_qs);
        // Refusing row 1 keeps row 0 chosen along with its question and the typed text.
        ecran.choisitTrame(1);
        QCOMPARE(services.messages, refus);
        QCOMPARE(services.ends, 0);
        QCOMPARE(ecran.trameChoisie(), 0);
        QCOMPARE(ecran.compteur(), u"1/3"_qs);
        QCOMPARE(ecran.question(), u"Qui est le héros ?"_qs);
        QCOMPARE(ecran.texte(), u"Mon héros"_qs);
    }

    // Picked with the keyboard, a refused template is refused once: the list
    // selects it twice in one key press.
    void templateRefusedOnceWhenPickedWithTheKeyboard_data()
    {
        QTest::addColumn<int>("touche");
        QTest::newRow("Down") << int(Qt::Key_Down);
        QTest::newRow("End") << int(Qt::Key_End);
    }

    void templateRefusedOnceWhenPickedWithTheKeyboard()
    {
        QFETCH(int, touche);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        dossier.ecrit(u"vide.txt"_qs, QByteArray());
        Ecran ecran(dossier);
        ecran.choisitTrame(0);
        ecran.trames()->setFocus();
        // From row 0, both Down and End land on row 1, the empty template. Only one message may
        // follow, and row 0 stays chosen.
        QTest::keyClick(ecran.trames(), Qt::Key(touche));
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(services.messages[0].text, u"Désolé, cette trame de récit est vide !"_qs);
        QCOMPARE(ecran.trameChoisie(), 0);
        QCOMPARE(ecran.compteur(), u"1/3"_qs);
        // Events the key press queued run here; none of them may bring a second refusal.
        QCoreApplication::processEvents();
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(ecran.trameChoisie(), 0);
    }

    void templateWithoutRoomIsRefused_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QString>("limite");
        QStringList tropDeLignes;
        // 1000 lines with no separator, checked against the limit of 999 that the message must
        // name.
        for (int i = 0; i < 1000; ++i)
            tropDeLignes.append(u"Ligne %1"_qs.arg(i));
        // One question, then 300 pairs of separator and question: 601 lines, well under 999, but
        // 301 questions, one more than the 300 the message must name.
        QStringList tropDeQuestions{u"Question 1"_qs};
        for (int i = 2; i <= 301; ++i)
            tropDeQuestions << u"----"_qs << u"Question %1"_qs.arg(i);
        QTest::newRow("1000 lines") << tropDeLignes << u"999"_qs;
        QTest::newRow("301 questions") << tropDeQuestions << u"300"_qs;
    }

    void templateWithoutRoomIsRefused()
    {
        QFETCH(QStringList, lignes);
        QFETCH(QString, limite);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"a.txt"_qs, troisQuestions);
        // geante.txt sorts after a.txt, so it is row 1.
        dossier.trame(u"geante.txt"_qs, lignes);
        Ecran ecran(dossier);
        ecran.choisitTrame(0);
        ecran.tape(u"Un dragon"_qs);

        ecran.choisitTrame(1);
        QCOMPARE(services.messages.size(), 1);
        // A single style 48 message names the file and its limit, and the program does not end.
        QCOMPARE(services.messages[0].style, 48);
        QVERIFY(services.messages[0].text.contains(u"geante.txt"_qs));
        QVERIFY(services.messages[0].text.contains(limite));
        QCOMPARE(services.ends, 0);

        // The first template is still the one in use, and the list shows it.
        QCOMPARE(ecran.trameChoisie(), 0);
        QVERIFY(ecran.trames()->isEnabled());
        QCOMPARE(ecran.compteur(), u"1/3"_qs);
        // The first template still walks as before and keeps its answer.
        ecran.suivant();
        QCOMPARE(ecran.compteur(), u"2/3"_qs);
        QCOMPARE(ecran.question(), u"Où vit-il ?"_qs);
        ecran.precedent();
        QCOMPARE(ecran.texte(), u"Un dragon"_qs);
    }

    void templateReplacedAfterStartupIsRefused_data()
    {
        QTest::addColumn<QString>("remplacement");
        QTest::addColumn<QString>("message");
        // A removed file cannot be opened. A named pipe or a folder under the same name can be
        // opened but not read, and these get the other message.
        QTest::newRow("removed") << u"rien"_qs
                                 << u"La trame de récit « b.txt » ne peut pas être ouverte.\n"
                                    "Elle ne peut pas être utilisée."_qs;
        QTest::newRow("named pipe") << u"tube"_qs
                                    << u"La trame de récit « b.txt » ne peut pas être lue.\n"
                                       "Elle ne peut pas être utilisée."_qs;
        QTest::newRow("folder") << u"dossier"_qs
                                << u"La trame de récit « b.txt » ne peut pas être lue.\n"
                                   "Elle ne peut pas être utilisée."_qs;
    }

    void templateReplacedAfterStartupIsRefused()
    {
        QFETCH(QString, remplacement);
        QFETCH(QString, message);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"a.txt"_qs, troisQuestions);
        dossier.trame(u"b.txt"_qs, troisQuestions);
        // Two templates, so none is chosen at start; b is replaced after the list has been filled.
        Ecran ecran(dossier);
        const QString b = dossier.chemin() + u"b.txt"_qs;
        QVERIFY(QFile::remove(b));
        if (remplacement == u"tube"_qs)
            QVERIFY(creeTube(b));
        else if (remplacement == u"dossier"_qs)
            QVERIFY(QDir().mkdir(b));

        // garde is held until the end of the test, spanning the choice below.
        const GardeTube garde(b);
        ecran.choisitTrame(1);
        QCOMPARE(services.messages, (QList<Message>{{message, 48, u"Fablotin"_qs}}));
        QCOMPARE(services.ends, 0);
        // Nothing was chosen before and the refusal leaves it that way; a still starts normally
        // afterwards.
        QCOMPARE(ecran.trameChoisie(), -1);

        ecran.choisitTrame(0);
        QCOMPARE(ecran.compteur(), u"1/3"_qs);
    }

    // A new story whose first template is refused leaves no story under way:
    // nothing to walk through nor export until the pupil picks a template.
    void refusedNewStoryShowsNoStory_data()
    {
        QTest::addColumn<QString>("refus");
        QTest::newRow("too many lines") << u"lignes"_qs;
        QTest::newRow("too many questions") << u"questions"_qs;
        QTest::newRow("removed after start-up") << u"rien"_qs;
        QTest::newRow("named pipe after start-up") << u"tube"_qs;
    }

    void refusedNewStoryShowsNoStory()
    {
        QFETCH(QString, refus);
        FakeServices services;
        Dossier dossier;
        const QString a = dossier.chemin() + u"a.txt"_qs;
        // a.txt has 1000 lines, "Question 1" and 999 more that are either plain lines or
        // separators, enough for it to be refused; it sorts before b.txt.
        QStringList refusee{u"Question 1"_qs};
        for (int i = 2; i <= 1000; ++i)
            refusee << (refus == u"questions"_qs ? u"----"_qs : u"Ligne %1"_qs.arg(i));
        dossier.trame(u"a.txt"_qs, refusee);
        dossier.trame(u"b.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        // The story runs on b to its last question with an author, so the checks below show that
        // New story left nothing of it.
        ecran.choisitTrame(1);
        ecran.suivant();
        ecran.suivant();
        ecran.tapeAuteur(u"Classe A"_qs);
        QCOMPARE(ecran.compteur(), u"3/3"_qs);
        // In the rows set after start-up, a is removed, and in the pipe row a named pipe then
        // takes its name.
        if (refus == u"rien"_qs || refus == u"tube"_qs)
            QVERIFY(QFile::remove(a));
        if (refus == u"tube"_qs)
            QVERIFY(creeTube(a));

        const GardeTube garde(a);
        services.answers = {MsgAnswer::Oui}; // wipe the author
        ecran.clique("Btn_Nouveau");
        // The first message is New story's yes/no question with its second button as the default;
        // after it comes a single style 48 refusal naming a.txt.
        QCOMPARE(services.messages.takeFirst().style, MsgStyle::OuiNon | MsgStyle::DefautDeuxieme);
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(services.messages[0].style, 48);
        QVERIFY(services.messages[0].text.contains(u"« a.txt »"_qs));
        QCOMPARE(services.ends, 0);

        // New story goes to row 0 and row 0 is refused, so no template is chosen: the counter is
        // empty, both arrows are off, the author box, its label and export are hidden, and the
        // list stays usable.
        QCOMPARE(ecran.compteur(), QString());
        QVERIFY(!ecran.bouton("Btn_Précédent")->isEnabled());
        QVERIFY(!ecran.bouton("Btn_Suivant")->isEnabled());
        QVERIFY(!ecran.auteur()->isVisible());
        QVERIFY(!ecran.w("Etiq(1)")->isVisible());
        QVERIFY(!ecran.bouton("Btn_VersTTexte")->isVisible());
        QVERIFY(ecran.trames()->isEnabled());
        QCOMPARE(ecran.trameChoisie(), -1);
        QCOMPARE(ecran.question(), QString());
        QCOMPARE(ecran.propositions()->count(), 0);

        // Picking a template starts a story as usual.
        ecran.choisitTrame(1);
        // Picking b afterwards starts it at 1/3 with the usual arrow states and the author box at
        // its end.
        QCOMPARE(ecran.compteur(), u"1/3"_qs);
        QCOMPARE(ecran.question(), u"Qui est le héros ?"_qs);
        QVERIFY(!ecran.bouton("Btn_Précédent")->isEnabled());
        QVERIFY(ecran.bouton("Btn_Suivant")->isEnabled());
        ecran.suivant();
        ecran.suivant();
        QCOMPARE(ecran.compteur(), u"3/3"_qs);
        QVERIFY(ecran.auteur()->isVisible());
    }

    void onlyTemplateRefusedAtStartupShowsNoStory()
    {
        FakeServices services;
        Dossier dossier;
        QStringList tropLongue;
        // 1000 lines in the only template: refused at start-up with one message, no end, no story
        // and the list usable.
        for (int i = 1; i <= 1000; ++i)
            tropLongue << u"Ligne %1"_qs.arg(i);
        dossier.trame(u"longue.txt"_qs, tropLongue);
        Ecran ecran(dossier);
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(services.ends, 0);
        QCOMPARE(ecran.compteur(), QString());
        QVERIFY(!ecran.bouton("Btn_Précédent")->isEnabled());
        QVERIFY(!ecran.bouton("Btn_Suivant")->isEnabled());
        QVERIFY(ecran.trames()->isEnabled());
    }

    void counterFitsFromQuestionTen()
    {
        FakeServices services;
        Dossier dossier;
        // Question 1 and 11 pairs of separator and question make 12 questions over 23 lines. The
        // counter reads 12/12 at the last one, and that text must fit the label's fixed 45-pixel
        // width.
        QStringList douze{u"Question 1"_qs};
        for (int i = 2; i <= 12; ++i)
            douze << u"----"_qs << u"Question %1"_qs.arg(i);
        dossier.trame(u"longue.txt"_qs, douze);
        Ecran ecran(dossier);
        for (int i = 1; i < 12; ++i)
            ecran.suivant();
        QCOMPARE(ecran.compteur(), u"12/12"_qs);
        const QLabel *compteur = ecran.w<QLabel>("Etiq_Compteur");
        QVERIFY(QFontMetrics(compteur->font()).horizontalAdvance(compteur->text()) <= compteur->width());
        QCOMPARE(compteur->geometry(), QRect(292, 356, 45, 25));
    }

    // ---- A click while a question is being shown ----------------------------

    void clickWhileShowingActsOnTheNewQuestion()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        ecran.tape(u"Texte de la question 1"_qs);

        // A second click on Next arrives while question 2 is filling its list.
        QPushButton *suivant = ecran.bouton("Btn_Suivant");
        // The press and release are posted rather than sent, so they wait in the event queue.
        const QPointF centre = QRectF(suivant->rect()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QCoreApplication::postEvent(suivant, new QMouseEvent(type, centre, suivant->mapToGlobal(centre),
                                                                 Qt::LeftButton,
                                                                 type == QEvent::MouseButtonPress
                                                                     ? Qt::LeftButton
                                                                     : Qt::NoButton,
                                                                 Qt::NoModifier));
        }
        // Next is clicked at once. Right after it the counter must read 2/3, showing the posted
        // click has not yet acted, and QTRY_COMPARE runs the event loop until it moves on to 3/3.
        ecran.suivant();
        QCOMPARE(ecran.compteur(), u"2/3"_qs); // the second click has not acted yet
        QTRY_COMPARE(ecran.compteur(), u"3/3"_qs);

        // Question 2 kept its own (empty) text, not the text of question 1.
        ecran.precedent();
        // Question 2 must still hold its own empty text, so the second click saved what question 2
        // showed and not question 1's words.
        QCOMPARE(ecran.texte(), QString());
        ecran.precedent();
        QCOMPARE(ecran.texte(), u"Texte de la question 1"_qs);
    }

    // ---- Export ------------------------------------------------------------------

    void exportWritesTheStoryAndOpensTheEditor()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        ecran.tape(u"A"_qs);
        ecran.suivant();
        ecran.tape(u"B"_qs);
        ecran.suivant();
        ecran.tape(u"C"_qs); // still on screen: exported without moving away
        ecran.tapeAuteur(u"Classe A"_qs);

        Editeur editeur;
        ecran.clique("Btn_VersTTexte");
        QCOMPARE(editeur.ouvertures, 1);
        QVERIFY(services.messages.isEmpty());

        const QStringList fichiers = recits(dossier);
        QCOMPARE(fichiers.size(), 1);
        // The file name is the author with its space turned into '_', followed by two hex digits
        // and .rtf.
        QVERIFY2(QRegularExpression(u"^Classe_A[0-9A-F]{2}\\.rtf$"_qs).match(fichiers[0]).hasMatch(),
                 qPrintable(fichiers[0]));
        // The file holds the header, the three answers joined by spaces, a paragraph end and the
        // author line, compared byte for byte.
        QCOMPARE(contenu(dossier.chemin() + fichiers[0]),
                 entete + "A B C \\par \r\nTexte r\xE9" "alis\xE9 par Classe A}");

        // LARGEUR and HAUTEUR carry the window's frame size, each after a space, while NOM_DEFAUT
        // and the empty library line are fixed.
        const QSize dehors = ecran.window.frameGeometry().size();
        QCOMPARE(editeur.script, u"[CHEMIN_DESTINATION]"_qs + dossier.chemin() + u"\r\n"
                                 "[FICHIER_RTF]"_qs + fichiers[0] + u"\r\n"
                                 "[NOM_DEFAUT]Recit_\r\n"
                                 "[LARGEUR] %1\r\n"
                                 "[HAUTEUR] %2\r\n"
                                 "[CHEMIN_BIBLIOTHEQUE]\r\n"_qs.arg(dehors.width()).arg(dehors.height()));

        // The pupil may export again: asked first, and a further file under a
        // new name on Yes.
        services.answers = {MsgAnswer::Oui};
        // The second export shows one message, the question, then a second opening and a second
        // file.
        ecran.clique("Btn_VersTTexte");
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(editeur.ouvertures, 2);
        QCOMPARE(recits(dossier).size(), 2);
    }

    void exportNamesTheFileAfterTheAuthor_data()
    {
        QTest::addColumn<QString>("auteur");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("ligneAuteur");
        // The leading space becomes '_' in the file name, while the author line in the RTF shows
        // the name without it.
        QTest::newRow("leading space") << u" Léa"_qs << u"^_Léa[0-9A-F]{2}\\.rtf$"_qs
                                       << QByteArray("Texte r\xE9" "alis\xE9 par L\xE9" "a}");
        // The '?' is dropped from the file name and three hex digits follow instead of two, while
        // the author line keeps the '?'.
        QTest::newRow("question mark") << u"Qui?"_qs << u"^Qui[0-9A-F]{3}\\.rtf$"_qs
                                       << QByteArray("Texte r\xE9" "alis\xE9 par Qui?}");
        // Both slashes become '_' so no subfolder is made; in the RTF the backslash is doubled.
        QTest::newRow("slashes stay in the folder")
            << u"CM1/CM2\\B"_qs << u"^CM1_CM2_B[0-9A-F]{2}\\.rtf$"_qs
            << QByteArray("Texte r\xE9" "alis\xE9 par CM1/CM2\\\\B}");
    }

    void exportNamesTheFileAfterTheAuthor()
    {
        QFETCH(QString, auteur);
        QFETCH(QString, nom);
        QFETCH(QByteArray, ligneAuteur);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"court.txt"_qs, {u"Une seule question"_qs});
        Ecran ecran(dossier);
        ecran.tape(u"Il était une fois."_qs);
        ecran.tapeAuteur(auteur);
        Editeur editeur;
        ecran.clique("Btn_VersTTexte");
        QCOMPARE(editeur.ouvertures, 1);

        const QStringList fichiers = recits(dossier);
        QCOMPARE(fichiers.size(), 1);
        QVERIFY2(QRegularExpression(nom).match(fichiers[0]).hasMatch(), qPrintable(fichiers[0]));
        QVERIFY(contenu(dossier.chemin() + fichiers[0]).endsWith("\r\n" + ligneAuteur));
        const QStringList tout = QDir(dossier.chemin()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QCOMPARE(tout.size(), 2); // the template and the story, no sub-folder
    }

    void exportKeepsLineBreaksAndOddCharacters()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"court.txt"_qs, {u"Une seule question"_qs});
        Ecran ecran(dossier);
        ecran.tape(u"Il pleut"_qs);
        QTest::keyClick(ecran.recit(), Qt::Key_Return);
        ecran.tape(u"{très} fort \\ Ōmi"_qs);
        ecran.tapeAuteur(u"Moi"_qs);
        Editeur editeur;
        ecran.clique("Btn_VersTTexte");
        const QStringList fichiers = recits(dossier);
        QCOMPARE(fichiers.size(), 1);
        QCOMPARE(contenu(dossier.chemin() + fichiers[0]),
                 entete + "Il pleut\\line \\{tr\xE8s\\} fort \\\\ \\u332?mi \\par \r\nTexte r\xE9" "alis\xE9 par Moi}");
    }

    // Each failure is met as it would be on a school network, in a child
    // process, so that it happens as root too.
    void exportFailureIsToldAndNoEditorOpens_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<qint64>("limite"); // file-size limit, -1 for none
        QTest::addColumn<bool>("eleve");    // as an ordinary user
        QTest::addColumn<QString>("cause");
        // Neither the program folder nor the documents (in a home the pupil
        // cannot enter) can be written.
        QTest::newRow("folder read-only, no documents") << u"lecture"_qs << qint64(-1) << true
                                                        << u"le dossier n'existe pas"_qs;
        // A 40-byte file-size limit makes the write fail partway, with a cause about the size.
        QTest::newRow("disk full midway") << u"disque"_qs << qint64(40) << false
                                          << u"le fichier dépasse la taille permise"_qs;
        // With every name taken there is no cause; the message names the author and the folder
        // instead.
        QTest::newRow("every name taken") << u"plein"_qs << qint64(-1) << false << QString();
    }

    void exportFailureIsToldAndNoEditorOpens()
    {
        QFETCH(QString, cas);
        QFETCH(qint64, limite);
        QFETCH(bool, eleve);
        QFETCH(QString, cause);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"court.txt"_qs, {u"Une seule question"_qs});
        Ecran ecran(dossier);
        ecran.tapeAuteur(u"A"_qs);
        // Read and enter for everyone, write for no one; the lecture row puts these on the folder.
        const auto lecture = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                             | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        if (cas == u"lecture"_qs) {
            QVERIFY(QFile::setPermissions(dossier.chemin(), lecture));
        } else if (cas == u"plein"_qs) {
            // n = 10 gives "A0a.rtf", upper-cased to "A0A.RTF" and then "A0A.rtf". n from 0 to 255
            // takes every two-hex-digit name for the author "A".
            for (int n = 0; n < 256; ++n)
                dossier.ecrit(u"A%1.rtf"_qs.arg(n, 2, 16, QLatin1Char('0')).toUpper().replace(u"RTF"_qs, u"rtf"_qs),
                              QByteArray());
        }
        // The folder's entries, hidden ones included, taken before the export so the test can
        // check afterwards that nothing was left behind.
        const QStringList avant = QDir(dossier.chemin()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        const QString scriptAvant = ScriptEchange;
        // The export runs in the child, whose memory the parent never sees. The child writes what
        // the parent needs into a byte array through QDataStream, and the parent reads it back in
        // the same order and types.
        const std::optional<QByteArray> rendu = runInChild({limite, eleve}, [&] {
            Editeur editeur;
            ecran.clique("Btn_VersTTexte");
            QByteArray octets;
            QDataStream sortie(&octets, QIODevice::WriteOnly);
            // qint32 fixes the size of the count on both sides, and each message then follows as
            // its text and its style.
            sortie << editeur.ouvertures << services.ends << (ScriptEchange == scriptAvant)
                   << qint32(services.messages.size());
            for (const Message &m : services.messages)
                sortie << m.text << m.style;
            return octets;
        });
        // Write permission comes back before the first check that could end the test, so the
        // folder can be changed again afterwards.
        QFile::setPermissions(dossier.chemin(), lecture | QFileDevice::WriteOwner);
        // rendu is empty when the child gave no result, and the test stops there.
        QVERIFY(rendu);
        QDataStream entree(*rendu);
        int ouvertures = -1;
        int fins = -1;
        bool scriptInchange = false;
        qint32 nombre = 0;
        entree >> ouvertures >> fins >> scriptInchange >> nombre;
        // No editor opened, no end, the exchange script untouched, and exactly one message, in
        // style 48.
        QCOMPARE(ouvertures, 0);
        QCOMPARE(fins, 0);
        QVERIFY(scriptInchange);
        QCOMPARE(nombre, 1);
        QString texte;
        int style = 0;
        entree >> texte >> style;
        QCOMPARE(style, 48);

        // The message names the file it could not write and why, or the
        // author and the folder it found no name for.
        const QString ecrit = cas == u"lecture"_qs ? documents() : dossier.chemin();
        // For plein the text must end with « A » dans le dossier « folder » followed by a period,
        // the folder escaped for the pattern. Otherwise it must name the full path of an A file
        // with two hex digits, then the cause.
        const QString attendu = cas == u"plein"_qs
                                    ? u"« A » dans le dossier « %1 »\\.$"_qs.arg(QRegularExpression::escape(ecrit))
                                    : u"« %1A[0-9A-F]{2}\\.rtf » : %2\\.$"_qs.arg(QRegularExpression::escape(ecrit),
                                                                          cause);
        QVERIFY2(QRegularExpression(attendu).match(texte).hasMatch(), qPrintable(texte));
        // Nothing left behind, not even a part of the story.
        QCOMPARE(QDir(dossier.chemin()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), avant);
    }

    // A program folder gone since start-up (a network share lost): the story
    // goes to the pupil's documents, without a word, and the editor opens on it.
    void exportToTheDocumentsWhenTheFolderIsGone()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"court.txt"_qs, {u"Une seule question"_qs});
        Ecran ecran(dossier);
        ecran.tape(u"Il était une fois."_qs);
        ecran.tapeAuteur(u"Léa"_qs);
        // The program folder is deleted after start-up, as a lost share would leave it. The export
        // then writes to documents without a message, and the script's destination is documents.
        QVERIFY(QDir(dossier.chemin()).removeRecursively());
        Editeur editeur;
        ecran.clique("Btn_VersTTexte");
        QCOMPARE(editeur.ouvertures, 1);
        QCOMPARE(services.messages, QList<Message>());
        const QStringList fichiers = recits(documents());
        QCOMPARE(fichiers.size(), 1);
        QVERIFY(editeur.script.startsWith(u"[CHEMIN_DESTINATION]"_qs + documents() + u"\r\n[FICHIER_RTF]"_qs
                                          + fichiers[0] + u"\r\n"_qs));
        QVERIFY(contenu(documents() + fichiers[0]).startsWith(entete + "Il \xE9tait une fois."));
    }

    // The program folder on a disk mounted read-only (a locked school image),
    // met in a child program with the file-system shim, which refuses writes
    // there to root too: the story goes to the pupil's documents without a
    // word, and the editor opens and saves it there. This test, run again in
    // the child, does the pupil's part.
    void readOnlyProgramFolder()
    {
        // The same function does two jobs. With FABLOTIN_LECTURE_SEULE set it is the child,
        // working on the read-only folder the variable names; otherwise it is the parent, which
        // prepares the folder and starts the child.
        const QString protege = qEnvironmentVariable("FABLOTIN_LECTURE_SEULE");
        if (!protege.isEmpty()) {
            FakeServices services;
            QFile essai(protege + u"essai.txt"_qs);
            // First the child checks that the folder really refuses a write, before the window is
            // built on it.
            QVERIFY(!essai.open(QIODevice::WriteOnly));
            Ecran ecran(protege);
            ecran.tape(u"Il était une fois."_qs);
            ecran.tapeAuteur(u"Léa"_qs);
            // The editor adds " La fin." and saves, so the parent can find the pupil's words in
            // the saved file.
            Editeur editeur(Editeur::Valide, u" La fin."_qs);
            ecran.clique("Btn_VersTTexte");
            QCOMPARE(editeur.ouvertures, 1);
            QCOMPARE(services.messages, QList<Message>());
            QVERIFY2(editeur.script.startsWith(u"[CHEMIN_DESTINATION]"_qs + documents() + u"\r\n"_qs),
                     qPrintable(editeur.script));
            return;
        }

        Dossier dossier;
        dossier.trame(u"court.txt"_qs, {u"Une seule question"_qs});
        // A leftover temporary copy is placed in the folder; since the folder is read-only in the
        // child, it must still be there afterwards.
        dossier.ecrit(u"Tom4A.rtf.fablotin-a8F3kQ.tmp"_qs, "{\\rtf1 To");
        // The child gets the shim's environment, the folder to protect and the parent's HOME, so
        // documents() names the same folder in both processes.
        QProcessEnvironment env = environmentWithFsShim(QStringLiteral(FSSHIM));
        env.insert(u"FABLOTIN_LECTURE_SEULE"_qs, dossier.chemin());
        env.insert(u"HOME"_qs, QDir::homePath());
        QProcess enfant;
        enfant.setProcessEnvironment(env);
        enfant.setProcessChannelMode(QProcess::MergedChannels);
        // The child is this same test program given only this function's name, so QTest runs
        // initTestCase, init and this test alone.
        enfant.start(QCoreApplication::applicationFilePath(), {u"readOnlyProgramFolder"_qs});
        // The child gets up to 60 seconds, and its merged output is printed when it fails.
        QVERIFY(enfant.waitForFinished(60000));
        const QByteArray dit = enfant.readAll();
        QVERIFY2(enfant.exitStatus() == QProcess::NormalExit && enfant.exitCode() == 0, dit.constData());

        // Nothing written nor removed in the program folder.
        QCOMPARE(tout(dossier.chemin()), (QStringList{u"Tom4A.rtf.fablotin-a8F3kQ.tmp"_qs, u"court.txt"_qs}));
        const QStringList fichiers = recits(documents());
        QCOMPARE(fichiers.size(), 1);
        // One story in documents, named after the author with two hex digits; its content shows
        // both the editor's save and the added words.
        QVERIFY2(QRegularExpression(u"^Léa[0-9A-F]{2}\\.rtf$"_qs).match(fichiers[0]).hasMatch(), qPrintable(fichiers[0]));
        // Saved by the editor over the exported file.
        const QByteArray enregistre = contenu(documents() + fichiers[0]);
        QVERIFY(!enregistre.startsWith(entete));
        QVERIFY(enregistre.contains("Il \\'e9tait une fois."));
        QVERIFY(enregistre.contains("L\\'e9" "a La fin."));
    }

    void longAuthorStoryCanBeSavedAgain()
    {
        // A name near the 255 bytes a file name holds could be written once,
        // but not replaced: a save writes a longer temporary name beside it.
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"court.txt"_qs, {u"Une seule question"_qs});
        Ecran ecran(dossier);
        ecran.tape(u"Il était une fois."_qs);
        // The 245 letters are cut to 100 in the name, which then takes two hex digits and ".rtf":
        // 106 characters, leaving room for the longer temporary name a save writes beside it.
        ecran.tapeAuteur(QString(245, u'a'));
        Editeur editeur(Editeur::Valide);
        ecran.clique("Btn_VersTTexte");
        QCOMPARE(editeur.ouvertures, 1);
        QCOMPARE(services.messages, QList<Message>());

        const QStringList fichiers = recits(dossier);
        QCOMPARE(fichiers.size(), 1);
        QCOMPARE(fichiers[0].size(), 100 + 2 + 4);
        // Saved again by the editor, in its own RTF.
        const QByteArray enregistre = contenu(dossier.chemin() + fichiers[0]);
        QVERIFY(!enregistre.startsWith(entete));
        QVERIFY(enregistre.contains("Il \\'e9tait une fois."));
    }

    void newStoryAfterExportHidesTheAuthor()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        ecran.suivant();
        ecran.suivant();
        ecran.tapeAuteur(u"Classe A"_qs);
        Editeur editeur;
        ecran.clique("Btn_VersTTexte");
        QCOMPARE(editeur.ouvertures, 1);
        QVERIFY(ecran.bouton("Btn_VersTTexte")->isVisible());

        // New story after an export is clicked with no answer queued. The author box, its label
        // and export hide, the name is cleared and the first question shows again.
        ecran.clique("Btn_Nouveau");
        QVERIFY(!ecran.bouton("Btn_VersTTexte")->isVisible());
        QVERIFY(!ecran.auteur()->isVisible());
        QVERIFY(!ecran.w("Etiq(1)")->isVisible());
        QCOMPARE(ecran.auteur()->text(), QString());
        QCOMPARE(ecran.compteur(), u"1/3"_qs);
    }

    // ---- "Ouvrir un récit" -----------------------------------------------------

    // The pupil opens the list by its key, sees the stories newest first (who,
    // when, how it begins; the file's name when nobody signed), picks one with
    // the arrows and Enter: the editor opens on it as after an export, and
    // saves it back under its own name without asking.
    void openASavedStory()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"court.txt"_qs, {u"Une seule question"_qs});
        // Three stories, each with a date; notes.rtf has no author, so its row shows the file
        // name. The rows come newest first, so the story in Tom07.rtf comes first.
        dossier.recit(u"Léa3F.rtf"_qs,
                      u"Il \xE9tait une fois un dragon qui avait peur du noir et de la lune ronde."_qs, u"Léa"_qs,
                      QDateTime(QDate(2026, 12, 12), QTime(14, 5)));
        dossier.recit(u"Tom07.rtf"_qs, u"Le chat dort."_qs, u"Tom"_qs, QDateTime(QDate(2027, 5, 1), QTime(9, 0)));
        dossier.recit(u"notes.rtf"_qs, u"Une liste."_qs, QString(), QDateTime(QDate(2026, 1, 2), QTime(8, 30)));
        const QStringList avant = tout(dossier.chemin());
        Ecran ecran(dossier);
        ecran.tape(u"Mon histoire à moi"_qs);

        // SurListeRecits acts on the list once it shows: Down from the first row, then Return,
        // picks the second row, the story in Léa3F.rtf.
        SurListeRecits liste([](QListWidget *lignes) {
            QTest::keyClick(lignes, Qt::Key_Down);
            QTest::keyClick(lignes, Qt::Key_Return);
        });
        Editeur editeur(Editeur::Valide, u" Fin."_qs);
        // The window must be active for the Alt+O key to reach it.
        ecran.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ecran.window));
        // The key presses the button the way a click does, a moment later.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        // QTRY waits for the editor, since the key acts a moment after the press.
        QTRY_COMPARE(editeur.ouvertures, 1);
        QCOMPARE(liste.ouvertures, 1);
        QCOMPARE(liste.titre, u"Ouvrir un récit"_qs);
        QVERIFY(liste.focus);
        // Each row gives the author or the file name, a dash, the date, then a new line and the
        // story's start, cut with '…' when long.
        QCOMPARE(liste.textes,
                 (QStringList{u"Tom — 1er mai 2027, 9 h 00\nLe chat dort."_qs,
                              u"Léa — 12 décembre 2026, 14 h 05\nIl était une fois un dragon qui avait peur du noir et…"_qs,
                              u"notes.rtf — 2 janvier 2026, 8 h 30\nUne liste."_qs}));
        // The row's accessible name says the same with commas and a colon in place of the dash and
        // new line.
        QCOMPARE(liste.nomsAccessibles.value(0), u"Tom, 1er mai 2027, 9 h 00 : Le chat dort."_qs);

        QCOMPARE(editeur.ouvertures, 1);
        const QSize dehors = ecran.window.frameGeometry().size();
        // The script is the same as for an export, with FICHIER_RTF naming the chosen file.
        QCOMPARE(editeur.script, u"[CHEMIN_DESTINATION]"_qs + dossier.chemin() + u"\r\n"
                                 "[FICHIER_RTF]Léa3F.rtf\r\n"
                                 "[NOM_DEFAUT]Recit_\r\n"
                                 "[LARGEUR] %1\r\n"
                                 "[HAUTEUR] %2\r\n"
                                 "[CHEMIN_BIBLIOTHEQUE]\r\n"_qs.arg(dehors.width()).arg(dehors.height()));
        QCOMPARE(services.messages, QList<Message>());
        // No file was added or removed: the editor saved over the chosen story, which now holds
        // both its old text and " Fin.".
        QCOMPARE(tout(dossier.chemin()), avant);
        const QByteArray enregistre = contenu(dossier.chemin() + u"Léa3F.rtf"_qs);
        QVERIFY(enregistre.contains("de la lune ronde."));
        QVERIFY(enregistre.contains("L\\'e9" "a Fin."));
        // The pupil's own story is where it was.
        QCOMPARE(ecran.texte(), u"Mon histoire à moi"_qs);
    }

    // Given up: an empty folder says so, Escape closes the list; no editor,
    // nothing changed.
    void openingGivenUp_data()
    {
        QTest::addColumn<bool>("unRecit");
        QTest::addColumn<int>("listes");
        QTest::addColumn<QList<Message>>("messages");
        QTest::newRow("no story yet")
            << false << 0 << QList<Message>{{u"Aucun récit n'a encore été enregistré."_qs, 64, u"Fablotin"_qs}};
        QTest::newRow("Escape") << true << 1 << QList<Message>{};
    }

    void openingGivenUp()
    {
        QFETCH(bool, unRecit);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"court.txt"_qs, {u"Une seule question"_qs});
        // With no story the list never opens and a style 64 message says so; with one story the
        // list opens and Escape closes it.
        if (unRecit)
            dossier.recit(u"Tom07.rtf"_qs, u"Le chat dort."_qs, u"Tom"_qs, QDateTime::currentDateTime());
        Ecran ecran(dossier);
        const QString scriptAvant = ScriptEchange;
        SurListeRecits liste([](QListWidget *lignes) { QTest::keyClick(lignes, Qt::Key_Escape); });
        Editeur editeur;
        ecran.clique("Btn_OuvrirRécit");
        QTEST(liste.ouvertures, "listes");
        QTEST(services.messages, "messages");
        QCOMPARE(editeur.ouvertures, 0);
        // Giving up opens no editor and leaves the exchange script untouched.
        QCOMPARE(ScriptEchange, scriptAvant);
    }

    void openingAStoryDates_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("texte");
        QTest::newRow("afternoon") << QDateTime(QDate(2026, 12, 12), QTime(14, 5)) << u"12 décembre 2026, 14 h 05"_qs;
        // The first of a month is written "1er"; the hour has no leading zero and the minutes
        // always have two digits.
        QTest::newRow("first of the month") << QDateTime(QDate(2027, 2, 1), QTime(0, 0)) << u"1er février 2027, 0 h 00"_qs;
        QTest::newRow("August") << QDateTime(QDate(2027, 8, 31), QTime(23, 59)) << u"31 août 2027, 23 h 59"_qs;
    }

    void openingAStoryDates()
    {
        QFETCH(QDateTime, moment);
        QTEST(frenchDateTime(moment), "texte");
    }

    // The button sits in the free corner right of the question's speaker,
    // covers nothing, and comes last in the tab order; its picture is the
    // editor's "Ouvrir".
    void openButton()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"a.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        QPushButton *ouvrir = ecran.bouton("Btn_OuvrirRécit");
        QVERIFY(ouvrir);
        QVERIFY(ouvrir->isVisible());
        QVERIFY(!ouvrir->icon().isNull());
        QVERIFY(ouvrir->toolTip().startsWith(u"Ouvrir un récit"_qs));
        // The same pale yellow as the other buttons.
        QCOMPARE(ouvrir->palette().color(QPalette::Button), QColor(255, 255, 192));
        QCOMPARE(QAccessible::queryAccessibleInterface(ouvrir)->text(QAccessible::Name), u"Ouvrir un récit"_qs);
        QVERIFY(ecran.window.rect().contains(ouvrir->geometry()));
        // Only direct children that are not windows of their own are checked for overlap, and a
        // failure names the overlapped control.
        for (QWidget *autre : ecran.window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (autre != ouvrir && !autre->isWindow())
                QVERIFY2(!autre->geometry().intersects(ouvrir->geometry()), qPrintable(autre->objectName()));
        }
        // Last, after the window's own chain, which Tab then starts again;
        // never the first focus, and a click leaves the focus where it was.
        QCOMPARE(ecran.window.focusWidget(), ecran.trames());
        // Follows the focus chain to the next widget Tab would reach, skipping any without
        // TabFocus or not shown.
        const auto suivantParTab = [](QWidget *w) {
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible());
            return w;
        };
        QCOMPARE(suivantParTab(ecran.bouton("Btn_Nouveau")), ouvrir);
        QCOMPARE(suivantParTab(ouvrir), ecran.trames());
        // TabFocus alone means Tab reaches the button while a click does not take the focus.
        QCOMPARE(ouvrir->focusPolicy(), Qt::TabFocus);
    }

    // ---- The window itself ----------------------------------------------------

    void window()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"a.txt"_qs, troisQuestions);
        dossier.trame(u"b.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        QCOMPARE(ecran.window.windowTitle(), u"Fablotin"_qs);
        QCOMPARE(ecran.window.size(), QSize(642, 515));
        // Equal minimum and maximum sizes fix the window at 642 by 515, with no minimise or
        // maximise buttons.
        QCOMPARE(ecran.window.minimumSize(), ecran.window.maximumSize());
        QVERIFY(!(ecran.window.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QVERIFY(!ecran.window.windowIcon().isNull());
        QCOMPARE(ecran.window.palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(ecran.window.focusWidget(), ecran.trames());
        QVERIFY(!ecran.w<QLabel>("LogoTavik")->pixmap().isNull());
        QCOMPARE(ecran.w<QLabel>("LogoTavik")->pixmap().size(), QSize(34, 12));
    }

    void controls_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("texte");

        // Each row gives an object name, its geometry at start-up, whether it shows and its text.
        // Saisie_nomfic, Btn_VersTTexte and Etiq(1) start hidden.
        QTest::newRow("Btn_Nouveau") << u"Btn_Nouveau"_qs << QRect(484, 8, 145, 45) << true << u"&Nouveau récit"_qs;
        QTest::newRow("Saisie_nomfic") << u"Saisie_nomfic"_qs << QRect(124, 474, 357, 27) << false << QString();
        QTest::newRow("Btn_VersTTexte") << u"Btn_VersTTexte"_qs << QRect(488, 460, 145, 45) << false
                                        << u"Terminer le récit au traitement de texte"_qs;
        QTest::newRow("Saisie_Récit") << u"Saisie_Récit"_qs << QRect(8, 392, 625, 61) << true << QString();
        QTest::newRow("Btn_Suivant") << u"Btn_Suivant"_qs << QRect(340, 352, 73, 29) << true << u"⇨"_qs;
        QTest::newRow("Btn_Précédent") << u"Btn_Précédent"_qs << QRect(216, 352, 73, 29) << true << u"⇦"_qs;
        QTest::newRow("Liste_Réponses") << u"Liste_Réponses"_qs << QRect(8, 84, 625, 258) << true << QString();
        QTest::newRow("Liste_Fichiers") << u"Liste_Fichiers"_qs << QRect(284, 8, 197, 45) << true << QString();
        QTest::newRow("LogoTavik") << u"LogoTavik"_qs << QRect(12, 8, 34, 12) << true << QString();
        QTest::newRow("Etiq(2)") << u"Etiq(2)"_qs << QRect(8, 372, 189, 17) << true
                                 << u"Vous pouvez modifier le texte ici :"_qs;
        QTest::newRow("Etiq(1)") << u"Etiq(1)"_qs << QRect(12, 472, 113, 37) << false
                                 << u"Entrez le nom du (ou des) auteur(s) :"_qs;
        QTest::newRow("Etiq_Compteur") << u"Etiq_Compteur"_qs << QRect(292, 356, 45, 25) << true << QString();
        QTest::newRow("Etiq_Question") << u"Etiq_Question"_qs << QRect(8, 60, 625, 21) << true << QString();
        QTest::newRow("Etiq(0)") << u"Etiq(0)"_qs << QRect(140, 8, 137, 41) << true
                                 << u"Choisissez la trame de l'histoire que vous voulez raconter :"_qs;
    }

    void controls()
    {
        QFETCH(QString, nom);
        FakeServices services;
        Dossier dossier;
        // Two templates, so none is chosen and only the arrows are disabled.
        dossier.trame(u"a.txt"_qs, troisQuestions);
        dossier.trame(u"b.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        const QWidget *control = ecran.window.findChild<QWidget *>(nom);
        QVERIFY(control);
        QFETCH(QRect, place);
        if (nom == u"Etiq(2)"_qs) {
            // This label grows to show its whole text on one line, short of the left arrow.
            const auto *label = qobject_cast<const QLabel *>(control);
            QCOMPARE(control->geometry().topLeft(), place.topLeft());
            QCOMPARE(control->height(), place.height());
            QVERIFY(control->width() >= place.width());
            QVERIFY(control->width() >= label->sizeHint().width());
            QVERIFY(control->geometry().right() < ecran.bouton("Btn_Précédent")->x());
        } else {
            QCOMPARE(control->geometry(), place);
        }
        QTEST(control->isVisible(), "visible");
        // Before a template is chosen the arrows have nothing to walk through.
        const bool fleche = nom == u"Btn_Suivant"_qs || nom == u"Btn_Précédent"_qs;
        QCOMPARE(control->isEnabled(), !fleche);
        // The text is read from a label or a push button; any other control gives an empty string.
        QString texte;
        if (const auto *label = qobject_cast<const QLabel *>(control))
            texte = label->text();
        else if (const auto *button = qobject_cast<const QPushButton *>(control))
            texte = button->text();
        QTEST(texte, "texte");
    }

    void looks()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"a.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        const QColor jaunePale(255, 255, 192);
        for (const char *nom : {"Btn_Nouveau", "Btn_VersTTexte", "Btn_Suivant", "Btn_Précédent"})
            QCOMPARE(ecran.bouton(nom)->palette().color(QPalette::Button), jaunePale);
        QCOMPARE(ecran.recit()->palette().color(QPalette::Text), QColor(0, 0, 128));
        QCOMPARE(ecran.auteur()->palette().color(QPalette::Text), QColor(0, 0, 192));
        for (const char *nom : {"Etiq(0)", "Etiq(1)", "Etiq(2)", "Etiq_Compteur"})
            QCOMPARE(ecran.w(nom)->palette().color(QPalette::WindowText), QColor(192, 0, 192));

        const QFont recit = ecran.recit()->font();
        QCOMPARE(recit.family(), u"Arial"_qs);
        QCOMPARE(recit.pointSizeF(), 12.0);
        QVERIFY(recit.bold());
        QCOMPARE(ecran.propositions()->font().pointSizeF(), 9.75);
        QCOMPARE(ecran.bouton("Btn_Suivant")->font().pointSizeF(), 15.75);
        QVERIFY(ecran.bouton("Btn_Suivant")->font().bold());
        // The story box never shows a vertical scroll bar and wraps lines at the widget's width.
        QCOMPARE(ecran.recit()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(ecran.recit()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }

    void tabOrder()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"a.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        const QStringList attendu{u"Liste_Fichiers"_qs, u"Liste_Réponses"_qs, u"Btn_Précédent"_qs,
                                  u"Btn_Suivant"_qs,    u"Saisie_Récit"_qs,   u"Btn_VersTTexte"_qs,
                                  u"Saisie_nomfic"_qs,  u"Btn_Nouveau"_qs};
        QStringList ordre;
        QWidget *w = ecran.trames();
        // Walks the whole focus chain from the template list back round to it, keeping only the
        // eight names listed. Their relative order is checked, and any other widget in the chain,
        // the open button among them, is ignored.
        do {
            if (attendu.contains(w->objectName()))
                ordre.append(w->objectName());
            w = w->nextInFocusChain();
        } while (w != ecran.trames());
        QCOMPARE(ordre, attendu);
    }

    void accessibleNames_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("accessible");
        QTest::addColumn<QString>("description");
        // A label is read by what it shows, its role by the description.
        QTest::newRow("prompt") << u"Etiq_Question"_qs << u"Qui est le héros ?"_qs << u"Question"_qs;
        // The counter's accessible name spells out "Question 1 sur 3" rather than the "1/3" it
        // shows.
        QTest::newRow("counter") << u"Etiq_Compteur"_qs << u"Question 1 sur 3"_qs
                                 << u"Numéro de la question"_qs;
        QTest::newRow("proposals") << u"Liste_Réponses"_qs << u"Propositions"_qs << QString();
        QTest::newRow("pupil's text") << u"Saisie_Récit"_qs << u"Vous pouvez modifier le texte ici :"_qs
                                      << QString();
        QTest::newRow("author") << u"Saisie_nomfic"_qs << u"Entrez le nom du (ou des) auteur(s) :"_qs
                                << QString();
        QTest::newRow("templates") << u"Liste_Fichiers"_qs
                                   << u"Choisissez la trame de l'histoire que vous voulez raconter :"_qs
                                   << QString();
        QTest::newRow("next") << u"Btn_Suivant"_qs << u"Question suivante"_qs << QString();
        QTest::newRow("previous") << u"Btn_Précédent"_qs << u"Question précédente"_qs << QString();
        QTest::newRow("new story") << u"Btn_Nouveau"_qs << u"Nouveau récit"_qs << QString();
        QTest::newRow("export") << u"Btn_VersTTexte"_qs << u"Terminer le récit au traitement de texte"_qs
                                << QString();
        QTest::newRow("open a story") << u"Btn_OuvrirRécit"_qs << u"Ouvrir un récit"_qs
                                      << u"Ouvrir un récit déjà enregistré"_qs;
    }

    void accessibleNames()
    {
        QFETCH(QString, nom);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"a.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        QWidget *control = ecran.window.findChild<QWidget *>(nom);
        QVERIFY(control);
        // Every listed control must have an accessibility interface before its name and
        // description are read.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
        QVERIFY(iface);
        QTEST(iface->text(QAccessible::Name), "accessible");
        QTEST(iface->text(QAccessible::Description), "description");
    }

    void accessibleNamesFollowTheQuestion()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"a.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        // After Next, the names of the prompt and the counter follow the new question.
        ecran.suivant();
        const auto nom = [&ecran](const char *controle) {
            return QAccessible::queryAccessibleInterface(ecran.w<QWidget>(controle))->text(QAccessible::Name);
        };
        QCOMPARE(nom("Etiq_Question"), u"Où vit-il ?"_qs);
        QCOMPARE(nom("Etiq_Compteur"), u"Question 2 sur 3"_qs);
    }

    void theMainWindowIsAWindowNamedByItsCaption()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"a.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&ecran.window);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Window);
        QCOMPARE(iface->text(QAccessible::Name), u"Fablotin"_qs);
    }

    void labelsIntroduceTheirControls()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"a.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        // Each label's buddy is the control it introduces, so the label's shortcut moves the focus
        // there.
        QCOMPARE(ecran.w<QLabel>("Etiq(0)")->buddy(), ecran.trames());
        QCOMPARE(ecran.w<QLabel>("Etiq(1)")->buddy(), ecran.auteur());
        QCOMPARE(ecran.w<QLabel>("Etiq(2)")->buddy(), ecran.recit());
    }

    // ---- The splash window --------------------------------------------------

    void splashAtStartupAndOnTheLogo()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"a.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        // The splash is a non-modal child of the main window, shown at start-up.
        QPointer<frmSplash> splash = ecran.window.findChild<frmSplash *>();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        QVERIFY(!splash->isModal());
        QCOMPARE(splash->parentWidget(), &ecran.window);

        // Clicking the small logo while it is open brings the same one forward,
        // its timer still running from the first showing.
        const QTimer *timer = splash->findChild<QTimer *>(u"timUnload"_qs);
        QVERIFY(timer);
        QTest::qWait(100);
        // The time left after 100 ms. A logo click brings the same splash forward without
        // restarting its timer, so the time left can only have shrunk.
        const int reste = timer->remainingTime();
        QTest::mouseClick(ecran.w("LogoTavik"), Qt::LeftButton);
        QCOMPARE(ecran.window.findChildren<frmSplash *>().size(), 1);
        QVERIFY(splash);
        QVERIFY(timer->isActive());
        QVERIFY(timer->remainingTime() <= reste);

        splash->close();
        // The QPointer goes null once the splash object is destroyed, and QTRY_VERIFY waits for
        // that after close.
        QTRY_VERIFY(!splash);
        // A right click is no click on the logo.
        QTest::mouseClick(ecran.w("LogoTavik"), Qt::RightButton);
        // A right click opens no splash, while a left click opens a new one.
        QVERIFY(!ecran.window.findChild<frmSplash *>());
        QTest::mouseClick(ecran.w("LogoTavik"), Qt::LeftButton);
        splash = ecran.window.findChild<frmSplash *>();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
    }
};

// QTEST_MAIN builds the application object and runs TestFablotin, taking test function names from
// the command line, as readOnlyProgramFolder's child does.
QTEST_MAIN(TestFablotin)
#include "tst_fablotin.moc"
