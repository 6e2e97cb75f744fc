// The main window in a pupil's hands: a click or a key that would lose the
// pupil's own words, a double click, a story sent twice, a template list
// driven from the keyboard and a template with a long name.

#include "ecran.h"
#include "fakeservices.h"
#include "globals.h"
#include "spellchecker.h"
#include "testdrafts.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The stories of a folder, by name.
QStringList recits(const Dossier &dossier)
{
    return QDir(dossier.chemin()).entryList({u"*.rtf"_s}, QDir::Files, QDir::Name);
}

// Stands in for the pupil at the editor: notes the file it opens each time
// it shows, and closes it.
class Editeur : public QObject
{
public:
    // avant runs once the editor shows, before it is closed.
    explicit Editeur(std::function<void()> avant = {})
    {
        connect(&timer, &QTimer::timeout, this, [this, avant] {
            auto *editeur = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!editeur || editeur->objectName() != u"TexteRTF_Edit" || !editeur->isVisible())
                return;
            fichiers.append(ScriptEchange.section(u"[FICHIER_RTF]"_s, 1).section(u"\r\n"_s, 0, 0));
            if (avant)
                avant();
            editeur->done(QDialog::Rejected);
        });
        timer.start(5);
    }

    QTimer timer;
    QStringList fichiers; // the story file of each opening
};

const QString pico = u"Mon lutin sapel Pico et il est tres malin."_s;

} // namespace

class TestEleve : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No dictionary, hence no spelling thread: spelling has tests of its own.
        SpellChecker::shared().setSpeller(nullptr);
    }

    void init() { brouillonsDeTest(); }

    // A proposal taken over the pupil's sentence, by a click or by the
    // arrow keys in the list, then a move to the next question and back:
    // Ctrl+Z still gives back each text the proposals replaced, the
    // pupil's own sentence last, and another question's history is its own.
    void proposalsOverTypedTextCanBeUndoneAfterMoving_data()
    {
        QTest::addColumn<QString>("geste"); // "clic", "deux clics", "flèches", "clic puis frappe"
        QTest::addColumn<QStringList>("annulations"); // the text after each Ctrl+Z
        QTest::newRow("click") << u"clic"_s << QStringList{pico};
        QTest::newRow("two clicks") << u"deux clics"_s << QStringList{u"Un petit chat."_s, pico};
        QTest::newRow("arrow keys") << u"flèches"_s << QStringList{u"Une princesse."_s, pico};
        QTest::newRow("proposal then typing") << u"clic puis frappe"_s << QStringList{pico};
    }
    void proposalsOverTypedTextCanBeUndoneAfterMoving()
    {
        QFETCH(QString, geste);
        QFETCH(QStringList, annulations);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_s, troisQuestions);
        Ecran ecran(dossier);
        ecran.tape(pico);
        if (geste == u"flèches") {
            ecran.propositions()->setFocus();
            // The list that takes the focus shows its first row as current.
            QTest::keyClick(ecran.propositions(), Qt::Key_Down);
            QCOMPARE(ecran.texte(), u"Une princesse."_s);
            QTest::keyClick(ecran.propositions(), Qt::Key_Up);
        } else {
            ecran.prendProposition(0);
            if (geste == u"deux clics")
                ecran.prendProposition(1);
            else if (geste == u"clic puis frappe")
                ecran.tape(u"Mon "_s);
        }
        const QString remplace = ecran.texte();
        QVERIFY(remplace != pico);

        ecran.suivant();
        ecran.tape(u"Dans ma chambre."_s);
        ecran.prendProposition(1);
        ecran.precedent();
        QCOMPARE(ecran.texte(), remplace);
        for (const QString &attendu : std::as_const(annulations)) {
            QTest::keyClick(ecran.recit(), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(ecran.texte(), attendu);
        }
        // Taken back, the sentence stays when the pupil moves on and back.
        ecran.suivant();
        QCOMPARE(ecran.texte(), u"Au bord de la mer."_s);
        QTest::keyClick(ecran.recit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ecran.texte(), u"Dans ma chambre."_s);
        ecran.precedent();
        QCOMPARE(ecran.texte(), pico);
        QVERIFY(services.messages.isEmpty());
    }

    // A new story starts with no history: Ctrl+Z brings back nothing of the
    // story before.
    void aNewStoryForgetsTheReplacedTexts()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_s, troisQuestions);
        Ecran ecran(dossier);
        ecran.tape(pico);
        ecran.prendProposition(0);
        services.answers = {MsgAnswer::Oui};
        ecran.clique("Btn_Nouveau");
        QCOMPARE(ecran.texte(), QString());
        ecran.suivant();
        ecran.precedent();
        QTest::keyClick(ecran.recit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ecran.texte(), QString());
    }

    // A double click on the export button: its second click, arriving while
    // the story is written or its editor open, makes no second story and
    // opens no second editor.
    void aDoubleClickOnTheExportMakesOneStory()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"court.txt"_s, {u"Une seule question"_s});
        Ecran ecran(dossier);
        ecran.tape(u"Il était une fois."_s);
        ecran.tapeAuteur(u"Lucas"_s);
        QPushButton *terminer = ecran.bouton("Btn_VersTTexte");
        // The second click as soon as the window's events run again, while
        // the story is written or its editor open.
        bool tot = false;
        QTimer::singleShot(0, terminer, [&] {
            tot = true;
            QTest::mouseClick(terminer, Qt::LeftButton);
        });
        // Another once the editor shows, before it is closed; a click that
        // opened an editor over it is not made again there.
        int ouvertures = 0;
        bool surEditeur = false;
        QPointer<QDialog> vu;
        QTimer guet;
        connect(&guet, &QTimer::timeout, this, [&] {
            auto *editeur = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!editeur || editeur->objectName() != u"TexteRTF_Edit" || !editeur->isVisible())
                return;
            if (editeur == vu) {
                editeur->done(QDialog::Rejected);
                return;
            }
            vu = editeur;
            ++ouvertures;
            if (!surEditeur) {
                surEditeur = true;
                QTimer::singleShot(0, terminer, [terminer] { QTest::mouseClick(terminer, Qt::LeftButton); });
            }
        });
        guet.start(5);
        QTest::mouseClick(terminer, Qt::LeftButton);
        QVERIFY(tot);
        QVERIFY(surEditeur);
        QCOMPARE(ouvertures, 1);
        QCOMPARE(recits(dossier).size(), 1);
        QVERIFY(services.messages.isEmpty());
    }

    // The same story sent again asks first; No (the default) opens the story
    // already written, Yes writes a new file. A story changed since, or a
    // file gone, is written at once without a question.
    void exportingTheSameStoryAgainAsks_data()
    {
        QTest::addColumn<QString>("entreDeux"); // "", "auteur", "réponse", "fichier effacé"
        QTest::addColumn<QList<int>>("reponses");
        QTest::addColumn<bool>("question");
        QTest::addColumn<int>("fichiers");
        QTest::newRow("no, the default") << QString() << QList<int>() << true << 1;
        QTest::newRow("no") << QString() << QList<int>{MsgAnswer::Non} << true << 1;
        QTest::newRow("yes") << QString() << QList<int>{MsgAnswer::Oui} << true << 2;
        QTest::newRow("moved between questions") << u"⇦⇨"_s << QList<int>() << true << 1;
        QTest::newRow("author changed") << u"auteur"_s << QList<int>() << false << 2;
        QTest::newRow("answer changed") << u"réponse"_s << QList<int>() << false << 2;
        QTest::newRow("file gone") << u"fichier effacé"_s << QList<int>() << false << 1;
    }
    void exportingTheSameStoryAgainAsks()
    {
        QFETCH(QString, entreDeux);
        QFETCH(QList<int>, reponses);
        QFETCH(bool, question);
        QFETCH(int, fichiers);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_s, troisQuestions);
        Ecran ecran(dossier);
        ecran.tape(u"Un lutin."_s);
        ecran.suivant();
        ecran.suivant();
        ecran.tapeAuteur(u"Lucas"_s);
        Editeur editeur;
        ecran.clique("Btn_VersTTexte");
        QCOMPARE(editeur.fichiers.size(), 1);
        const QString premier = editeur.fichiers.first();
        QCOMPARE(recits(dossier), QStringList{premier});

        if (entreDeux == u"⇦⇨") {
            ecran.precedent();
            ecran.suivant();
        } else if (entreDeux == u"auteur") {
            ecran.tapeAuteur(u"ine"_s);
        } else if (entreDeux == u"réponse") {
            ecran.tape(u"Fin."_s);
        } else if (entreDeux == u"fichier effacé") {
            QVERIFY(QFile::remove(dossier.chemin() + premier));
        }
        services.answers = reponses;
        ecran.clique("Btn_VersTTexte");

        const QList<FakeServices::Message> attendus =
                question ? QList<FakeServices::Message>{{u"Ce récit est déjà enregistré dans le fichier « %1 ».\n\n"
                                                         "En faire un deuxième fichier, avec la même histoire ?\n\n"
                                                         "Oui : un nouveau fichier est créé.\n"
                                                         "Non : le récit déjà enregistré s'ouvre."_s.arg(premier),
                                                         MsgStyle::OuiNon | MsgStyle::DefautDeuxieme, u"Fablotin"_s}}
                         : QList<FakeServices::Message>();
        QCOMPARE(services.messages.size(), attendus.size());
        for (qsizetype i = 0; i < attendus.size(); ++i) {
            QCOMPARE(services.messages[i].text, attendus[i].text);
            QCOMPARE(services.messages[i].style, attendus[i].style);
            QCOMPARE(services.messages[i].title, attendus[i].title);
        }
        QCOMPARE(editeur.fichiers.size(), 2);
        QCOMPARE(recits(dossier).size(), fichiers);
        const bool memeFichier = question && fichiers == 1;
        QCOMPARE(editeur.fichiers[1] == premier, memeFichier);
    }

    // Enter chooses the template under the focus, as Space does: the list
    // that takes the focus shows its first row as current, not chosen.
    void enterChoosesATemplate_data()
    {
        QTest::addColumn<int>("touche");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter (keypad)") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enterChoosesATemplate()
    {
        QFETCH(int, touche);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"a_conte.txt"_s, troisQuestions);
        dossier.trame(u"b_court.txt"_s, {u"Une seule question"_s});
        Ecran ecran(dossier);
        ecran.trames()->setFocus();
        QCOMPARE(ecran.trameChoisie(), -1);
        QCOMPARE(ecran.trames()->currentRow(), 0);
        QTest::keyClick(ecran.trames(), Qt::Key(touche));
        QCOMPARE(ecran.trameChoisie(), 0);
        QCOMPARE(ecran.question(), u"Qui est le héros ?"_s);
        // Again on the template already chosen: the story under way stays.
        ecran.tape(u"Un lutin."_s);
        QTest::keyClick(ecran.trames(), Qt::Key(touche));
        QCOMPARE(ecran.trameChoisie(), 0);
        QCOMPARE(ecran.texte(), u"Un lutin."_s);
        QVERIFY(services.messages.isEmpty());
    }

    // A long template name is cut in its middle, never scrolled sideways:
    // the list keeps its rows in view, and the tooltip holds the whole name.
    void aLongTemplateNameIsElidedWithItsToolTip()
    {
        FakeServices services;
        const QString longNom = u"Les aventures extraordinaires du petit lutin Pico et de ses amis de la forêt.txt"_s;
        Dossier dossier;
        dossier.trame(u"a.txt"_s, troisQuestions);
        dossier.trame(longNom, troisQuestions);
        dossier.trame(u"z.txt"_s, troisQuestions);
        Ecran ecran(dossier);
        QListWidget *liste = ecran.trames();
        QCOMPARE(liste->count(), 3);
        QCOMPARE(liste->item(1)->text(), longNom);
        QVERIFY(!liste->horizontalScrollBar()->isVisible());
        QCOMPARE(liste->textElideMode(), Qt::ElideMiddle);
        for (int i = 0; i < liste->count(); ++i) {
            QCOMPARE(liste->item(i)->toolTip(), liste->item(i)->text());
            QVERIFY(liste->visualItemRect(liste->item(i)).right() <= liste->viewport()->width());
        }
        QVERIFY(liste->visualItemRect(liste->item(2)).bottom() < liste->viewport()->height());
        // Chosen by a click on its shortened name, it is the template read.
        ecran.choisitTrame(1);
        QCOMPARE(ecran.question(), u"Qui est le héros ?"_s);
        QVERIFY(services.messages.isEmpty());
    }
};

QTEST_MAIN(TestEleve)
#include "tst_eleve.moc"
