/*
 * Drives the template editor as a teacher would, through its named buttons, fields and lists, then
 * checks the file it saves, the messages it gives and how the main window, reached through Ecran,
 * reads the result. Editeur wraps the editor window in Fenetre and adds one method per gesture.
 * Each test creates FakeServices first, whose messages list records what the editor said and whose
 * answers list supplies the replies to its questions, then a Dossier and the editor. init clears
 * the drafts before each test, and contenu and textes read back files and list rows for the
 * comparisons.
 */
#include "ecran.h"
#include "editeurtrame.h"
#include "fakeservices.h"
#include "fenetre.h"
#include "longlines.h"
#include "storytemplate.h"
#include "testdrafts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Returns the file's bytes, or an empty array when it cannot be opened, so a missing file compares
// as empty.
QByteArray contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Row texts top to bottom, as shown, numbering included.
QStringList textes(const QListWidget *liste)
{
    QStringList t;
    for (int i = 0; i < liste->count(); ++i)
        t.append(liste->item(i)->text());
    return t;
}

// The template editor as a teacher uses it, through its controls.
class Editeur : public Fenetre<EditeurTrame>
{
public:
    // Opens the editor on the folder's path; the tests that pass no name start from an empty
    // template and name it with nomme.
    explicit Editeur(const Dossier &dossier, const QString &nom = QString())
        : Fenetre(dossier.chemin(), nom)
    {
    }

    // Each accessor looks its control up by objectName on every call, and Fenetre::w stops the
    // test with qFatal if the name is gone.
    QListWidget *questions() const { return w<QListWidget>("Liste_Questions"); }
    QListWidget *propositions() const { return w<QListWidget>("Liste_Propositions"); }
    QLineEdit *question() const { return w<QLineEdit>("Saisie_Question"); }
    QLineEdit *proposition() const { return w<QLineEdit>("Saisie_Proposition"); }

    // Selecting all and deleting first makes the new text replace the field's contents instead of
    // joining them; the text is then typed through Ecran::tapeDans.
    static void remplace(QLineEdit *champ, const QString &texte)
    {
        champ->selectAll();
        QTest::keyClick(champ, Qt::Key_Delete);
        Ecran::tapeDans(champ, texte);
    }
    void nomme(const QString &nom) const { remplace(w<QLineEdit>("Saisie_NomTrame"), nom); }
    void ecritQuestion(const QString &texte) const { remplace(question(), texte); }
    // The click comes first: the text typed afterwards becomes the new proposal, as the expected
    // lists in the tests show.
    void ajouteProposition(const QString &texte) const
    {
        clique("Btn_AjouterProposition");
        remplace(proposition(), texte);
    }
    // Same order for a question: add it, then write its statement.
    void ajouteQuestion(const QString &texte) const
    {
        clique("Btn_AjouterQuestion");
        ecritQuestion(texte);
    }
    // Choosing a row decides what the field edits next: ecritQuestion after choisitQuestion(1)
    // rewrites the second question.
    void choisitQuestion(int ligne) const { questions()->setCurrentRow(ligne); }
    void choisitProposition(int ligne) const { propositions()->setCurrentRow(ligne); }
    void enregistre() const { clique("Btn_Enregistrer"); }
};

// What makesATemplateTheMainWindowReads must end with: the proposals in their order after the move
// up, and the removed ones absent.
const QList<TemplateQuestion> troisQuestionsFaites{
    {u"Qui est le héros ?"_qs, {u"Un petit chat."_qs, u"Une princesse."_qs}},
    {u"Où vit-il ?"_qs, {u"Dans une forêt."_qs, u"Au bord de la mer."_qs}},
    {u"Que lui arrive-t-il ?"_qs, {u"Il trouve un trésor."_qs}},
};

} // namespace

class TestEditeurTrame : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, so every test starts with an empty drafts folder.
    void init() { brouillonsDeTest(); }

    // Three questions made with the editor's buttons, slips and their
    // corrections included; the main window then tells the same story.
    void makesATemplateTheMainWindowReads()
    {
        FakeServices services;
        Dossier dossier;
        {
            // The editor lives in this block so that it is destroyed before the messages are
            // checked.
            Editeur editeur(dossier);
            editeur.nomme(u"conte"_qs);
            editeur.ecritQuestion(u"Qui est le héros ?"_qs);
            editeur.ajouteProposition(u"Une princesse."_qs);
            editeur.ajouteProposition(u"Un petit chat."_qs);
            // Moves the last added proposal, "Un petit chat.", above "Une princesse.".
            editeur.clique("Btn_MonterProposition");
            editeur.ajouteQuestion(u"Que lui arrive-t-il ?"_qs);
            editeur.ajouteProposition(u"Il trouve un trésor."_qs);
            editeur.ajouteProposition(u"Rien du tout."_qs);
            // "Rien du tout.", just added, is the one removed.
            editeur.clique("Btn_SupprimerProposition");
            editeur.ajouteQuestion(u"Où vit-il ?"_qs);
            editeur.ajouteProposition(u"Dans une forêt."_qs);
            editeur.ajouteProposition(u"Au bord de la mer."_qs);
            // "Où vit-il ?", added last, moves up to become the second question.
            editeur.clique("Btn_MonterQuestion");
            editeur.ajouteQuestion(u"Une question de trop ?"_qs);
            editeur.clique("Btn_SupprimerQuestion");
            QCOMPARE(textes(editeur.questions()), (QStringList{u"1. Qui est le héros ?"_qs, u"2. Où vit-il ?"_qs,
                                                               u"3. Que lui arrive-t-il ?"_qs}));
            editeur.enregistre();
            // The ".txt" ending is added to the name typed.
            QCOMPARE(editeur.fenetre.fichierEnregistre(), u"conte.txt"_qs);
            QCOMPARE(editeur.fenetre.trame(), troisQuestionsFaites);
        }
        // Saving and closing produced no message at all.
        QVERIFY2(services.messages.isEmpty(), qPrintable(services.messages.value(0).text));

        QCOMPARE(listTemplates(dossier.chemin()), QStringList{u"conte.txt"_qs});
        const TemplateContent lue = readTemplate(contenu(dossier.chemin() + u"conte.txt"_qs));
        QCOMPARE(lue.questions, 3);
        // In readTemplate's lines, each question and its proposals carry the question's number on
        // three digits, then Q for the statement or R for a proposal.
        QCOMPARE(lue.lines, (QStringList{u"001Q Qui est le héros ?"_qs, u"001R Un petit chat."_qs,
                                         u"001R Une princesse."_qs, u"002Q Où vit-il ?"_qs,
                                         u"002R Dans une forêt."_qs, u"002R Au bord de la mer."_qs,
                                         u"003Q Que lui arrive-t-il ?"_qs, u"003R Il trouve un trésor."_qs}));

        // The main window, opened on the same folder, must show the three questions in order with
        // their proposals.
        Ecran ecran(dossier);
        QCOMPARE(ecran.compteur(), u"1/3"_qs);
        QCOMPARE(ecran.question(), u"Qui est le héros ?"_qs);
        QCOMPARE(ecran.textesProposes(), (QStringList{u"Un petit chat."_qs, u"Une princesse."_qs}));
        ecran.suivant();
        QCOMPARE(ecran.question(), u"Où vit-il ?"_qs);
        ecran.suivant();
        QCOMPARE(ecran.question(), u"Que lui arrive-t-il ?"_qs);
        QCOMPARE(ecran.textesProposes(), QStringList{u"Il trouve un trésor."_qs});
        QVERIFY(services.messages.isEmpty());
    }

    // The preview is the main window's question label and proposal list:
    // same fonts, widths, colours and long-line handling.
    void previewLooksLikeTheMainWindow()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Editeur editeur(dossier, u"conte.txt"_qs);
        // Row 1 is the second question, so the preview must show its text and proposals.
        editeur.choisitQuestion(1);
        const auto *question = editeur.w<QLabel>("Apercu_Question");
        const auto *propositions = editeur.w<QListWidget>("Apercu_Propositions");
        QCOMPARE(question->text(), u"Où vit-il ?"_qs);
        QCOMPARE(textes(propositions), (QStringList{u"Dans une forêt."_qs, u"Au bord de la mer."_qs}));

        Ecran ecran(dossier);
        const auto *etiquette = ecran.w<QLabel>("Etiq_Question");
        // Font, size, text format, alignment and colours are compared one by one with the main
        // window's question label.
        QCOMPARE(question->font(), etiquette->font());
        QCOMPARE(question->size(), etiquette->size());
        QCOMPARE(question->textFormat(), etiquette->textFormat());
        QCOMPARE(question->alignment(), etiquette->alignment());
        QCOMPARE(question->palette().color(QPalette::WindowText), etiquette->palette().color(QPalette::WindowText));
        // The preview's background is its parent's window colour, compared with the main window's.
        QCOMPARE(question->parentWidget()->palette().color(QPalette::Window),
                 ecran.window.palette().color(QPalette::Window));
        // The long-line handling is checked by class: the label is a LongLineLabel and the list
        // draws with a LongLineDelegate.
        QVERIFY(qobject_cast<const LongLineLabel *>(question));
        QCOMPARE(propositions->font(), ecran.propositions()->font());
        QCOMPARE(propositions->size(), ecran.propositions()->size());
        QCOMPARE(propositions->palette().color(QPalette::Base), ecran.propositions()->palette().color(QPalette::Base));
        QCOMPARE(propositions->palette().color(QPalette::Text), ecran.propositions()->palette().color(QPalette::Text));
        QVERIFY(qobject_cast<LongLineDelegate *>(propositions->itemDelegate()));

        // What the teacher types shows at once.
        editeur.ecritQuestion(u"Où habite-t-il ?"_qs);
        // No save or other step is needed for the preview to follow the field.
        QCOMPARE(question->text(), u"Où habite-t-il ?"_qs);
        editeur.choisitProposition(1);
        // With proposal row 1 chosen and its field replaced, the preview's second row changes with
        // it.
        Editeur::remplace(editeur.proposition(), u"Sur une île."_qs);
        QCOMPARE(textes(propositions), (QStringList{u"Dans une forêt."_qs, u"Sur une île."_qs}));
    }

    // What the main window would refuse, or show as an empty question or
    // proposal, is not saved, and the teacher is told why.
    void refusesWhatThePupilsCannotUse_data()
    {
        // geste picks which slips the test makes; raison is a part of the one message expected.
        QTest::addColumn<QString>("geste");
        QTest::addColumn<QString>("raison");

        QTest::newRow("no name") << u"sans nom"_qs << u"Donnez d'abord un nom à la trame"_qs;
        QTest::newRow("a name that is no file name") << u"nom avec /"_qs << u"ne peut pas servir de nom de fichier"_qs;
        QTest::newRow("nothing written") << u"rien"_qs << u"La question 1 n'a pas d'énoncé."_qs;
        QTest::newRow("a question left blank")
            << u"question vide"_qs << u"La question 2 n'a pas d'énoncé."_qs;
        QTest::newRow("a proposal left blank")
            << u"proposition vide"_qs << u"La proposition 2 de la question 1 est vide."_qs;
        QTest::newRow("a text that would read as a separator")
            << u"séparateur"_qs << u"La proposition 1 de la question 1 commence par « ---- »"_qs;
        QTest::newRow("every question removed") << u"aucune question"_qs << u"La trame n'a aucune question."_qs;
    }

    void refusesWhatThePupilsCannotUse()
    {
        QFETCH(QString, geste);
        QFETCH(QString, raison);
        FakeServices services;
        Dossier dossier;
        Editeur editeur(dossier);
        // Every case but "sans nom" is named; "contes/loup" holds a slash, which cannot be in a
        // file name.
        if (geste != u"sans nom")
            editeur.nomme(geste == u"nom avec /" ? u"contes/loup"_qs : u"conte"_qs);
        // With "rien" and "aucune question" the first question keeps no text and no proposal.
        if (geste != u"rien" && geste != u"aucune question") {
            editeur.ecritQuestion(u"Qui ?"_qs);
            // For "séparateur" the proposal begins with four dashes, like the separator line.
            editeur.ajouteProposition(geste == u"séparateur" ? u"---- fin"_qs : u"Un chat."_qs);
        }
        // Adds a second question and leaves it blank.
        if (geste == u"question vide")
            editeur.clique("Btn_AjouterQuestion");
        // Adds a second, empty proposal to the first question.
        if (geste == u"proposition vide")
            editeur.clique("Btn_AjouterProposition");
        // The warning already shows before any save.
        if (geste == u"séparateur")
            QVERIFY(editeur.w<QLabel>("Etiq_Separateur")->text().contains(u"« ---- »"_qs));
        // Removes the only question, leaving the template empty.
        if (geste == u"aucune question")
            editeur.clique("Btn_SupprimerQuestion");

        editeur.enregistre();
        // Exactly one message, an exclamation naming the reason, and nothing in the folder, hidden
        // files included.
        QCOMPARE(services.messages.size(), 1);
        QVERIFY2(services.messages.first().text.contains(raison), qPrintable(services.messages.first().text));
        QCOMPARE(services.messages.first().style, int(MsgStyle::Exclamation));
        QCOMPARE(QDir(dossier.chemin()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The editor records no saved file either.
        QVERIFY(editeur.fenetre.fichierEnregistre().isEmpty());
    }

    // A question or proposal is one line: a line break typed or pasted
    // becomes a space.
    void keepsEachTextOnOneLine()
    {
        FakeServices services;
        Dossier dossier;
        Editeur editeur(dossier);
        editeur.nomme(u"conte"_qs);
        // Both CR LF and LF breaks are pasted with Ctrl+V, and a Unicode line separator (U+2028)
        // is inserted into a proposal; each must become one space.
        QApplication::clipboard()->setText(u"Il était\r\nune fois\nun loup"_qs);
        QTest::keyClick(editeur.question(), Qt::Key_V, Qt::ControlModifier);
        editeur.clique("Btn_AjouterProposition");
        editeur.proposition()->insert(u"Un\u2028chat"_qs);
        QCOMPARE(editeur.question()->text(), u"Il était une fois un loup"_qs);
        editeur.enregistre();
        // The file is the question line then the proposal line, each ended by CR LF, in the
        // single-byte encoding since every character has a byte there.
        QCOMPARE(contenu(dossier.chemin() + u"conte.txt"_qs), QByteArray("Il \xE9tait une fois un loup\r\nUn chat\r\n"));
    }

    // Windows-1252 while every character has a byte there, UTF-8 with its
    // byte-order mark beyond; CR LF line ends either way.
    void choosesTheEncoding_data()
    {
        QTest::addColumn<QString>("proposition");
        QTest::addColumn<QByteArray>("fichier");
        // Every character of this proposal has a Windows-1252 byte, so the file has no byte-order
        // mark.
        QTest::newRow("Windows-1252") << u"Un œuf à 1 €."_qs
                                      << QByteArray("Qui ?\r\nUn \x9C" "uf \xE0 1 \x80.\r\n");
        // Ō has no Windows-1252 byte, so the whole file, question included, goes to UTF-8 after
        // the mark.
        QTest::newRow("UTF-8 with byte-order mark")
            << u"Ōmi, à 1 €."_qs << QByteArray("\xEF\xBB\xBFQui ?\r\n\xC5\x8Cmi, \xC3\xA0 1 \xE2\x82\xAC.\r\n");
    }

    void choosesTheEncoding()
    {
        QFETCH(QString, proposition);
        FakeServices services;
        Dossier dossier;
        Editeur editeur(dossier);
        // A name typed with ".txt" already gives conte.txt, not a doubled ending.
        editeur.nomme(u"conte.txt"_qs);
        editeur.ecritQuestion(u"Qui ?"_qs);
        editeur.ajouteProposition(proposition);
        editeur.enregistre();
        QTEST(contenu(dossier.chemin() + u"conte.txt"_qs), "fichier");
        // Read back, the text is the proposal as typed, whichever encoding was chosen.
        QCOMPARE(readTemplate(contenu(dossier.chemin() + u"conte.txt"_qs)).lines,
                 (QStringList{u"001Q Qui ?"_qs, u"001R "_qs + proposition}));
    }

    // A template of Notepad's "Unicode", with a slip, opened, mended and
    // saved: the file is replaced, in Windows-1252.
    void opensAndMendsATemplate()
    {
        FakeServices services;
        Dossier dossier;
        // After the "----" separator a blank line comes before "Où vit-il ?"; the editor reads the
        // blank as an empty second statement and the next two lines as its proposals.
        const QString texte = u"Qui est le héros ?\r\nUn chat.\r\n----\r\n\r\nOù vit-il ?\r\nDans la forêt.\r\n"_qs;
        // The file is the FF FE mark followed by the string's UTF-16 code units as raw bytes.
        dossier.ecrit(u"conte.txt"_qs, QByteArray("\xFF\xFE")
                                           + QByteArray(reinterpret_cast<const char *>(texte.utf16()),
                                                        texte.size() * 2));
        Editeur editeur(dossier, u"conte.txt"_qs);
        // aTrame is true: the slip does not stop the file being opened.
        QVERIFY(editeur.fenetre.aTrame());
        QCOMPARE(textes(editeur.questions()), (QStringList{u"1. Qui est le héros ?"_qs, u"2. (question à écrire)"_qs}));
        QCOMPARE(textes(editeur.propositions()), QStringList{u"Un chat."_qs});

        editeur.enregistre();
        // The first save is refused because the second question has no statement.
        QVERIFY(services.messages.value(0).text.contains(u"La question 2 n'a pas d'énoncé."_qs));
        services.messages.clear();

        editeur.choisitQuestion(1);
        QCOMPARE(textes(editeur.propositions()), (QStringList{u"Où vit-il ?"_qs, u"Dans la forêt."_qs}));
        editeur.choisitProposition(0);
        // The mistaken proposal is removed and its text written as the statement instead.
        editeur.clique("Btn_SupprimerProposition");
        editeur.ecritQuestion(u"Où vit-il ?"_qs);
        editeur.enregistre();
        // Saving over the file it opened asks nothing, unlike saving over another template.
        QVERIFY2(services.messages.isEmpty(), qPrintable(services.messages.value(0).text));
        // The blank line is gone, and the file, first written in UTF-16, is now single-byte with
        // CR LF ends.
        QCOMPARE(contenu(dossier.chemin() + u"conte.txt"_qs),
                 QByteArray("Qui est le h\xE9ros ?\r\nUn chat.\r\n----\r\nO\xF9 vit-il ?\r\nDans la for\xEAt.\r\n"));
    }

    // What the pupils can use but may not be meant: the teacher decides.
    void asksBeforeSavingWhatLooksWrong_data()
    {
        QTest::addColumn<int>("reponse");
        QTest::addColumn<bool>("enregistre");
        QTest::newRow("Oui") << int(MsgAnswer::Oui) << true;
        QTest::newRow("Non") << int(MsgAnswer::Non) << false;
    }

    void asksBeforeSavingWhatLooksWrong()
    {
        QFETCH(int, reponse);
        QFETCH(bool, enregistre);
        FakeServices services;
        // The one reply given to the editor's question before saving.
        services.answers = {reponse};
        Dossier dossier;
        Editeur editeur(dossier);
        editeur.nomme(u"conte"_qs);
        // Two doubts at once: a question the editor finds too long and a proposal of three dashes;
        // both appear in one message, which ends by asking.
        editeur.ecritQuestion(u"Que se passe-t-il quand le héros arrive devant la grande porte du château, et "
                              "qui l'attend derrière elle ?"_qs);
        editeur.ajouteProposition(u"---"_qs);
        editeur.enregistre();
        QCOMPARE(services.messages.size(), 1);
        const QString &texte = services.messages.first().text;
        QVERIFY2(texte.contains(u"La question 1 est trop longue"_qs) && texte.contains(u"« --- » ressemble"_qs)
                     && texte.endsWith(u"Enregistrer quand même ?"_qs),
                 qPrintable(texte));
        // The file exists only when the answer was Oui.
        QCOMPARE(QFile::exists(dossier.chemin() + u"conte.txt"_qs), enregistre);
    }

    // A line that looks like a mistyped separator is said with its line in
    // the file, and the question or proposal that holds it in the editor.
    void saysWhereALookalikeSeparatorIs_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<int>("proposition"); // 0: the question's own text
        QTest::addColumn<QString>("endroit");
        // Lines count in the saved file: "Qui ?" 1, "Un chat." 2, "Un chien." 3, the separator 4,
        // "Où ?" 5, "Ici." 6, "Là-bas." 7.
        QTest::newRow("first proposal") << 1 << 1 << u"Ligne 2 (proposition 1 de la question 1) : « --- Suite »"_qs;
        QTest::newRow("second question") << 2 << 0 << u"Ligne 5 (question 2) : « --- Suite »"_qs;
        QTest::newRow("last proposal")
            << 2 << 2 << u"Ligne 7 (proposition 2 de la question 2) : « --- Suite »"_qs;
    }

    void saysWhereALookalikeSeparatorIs()
    {
        QFETCH(int, question);
        QFETCH(int, proposition);
        QFETCH(QString, endroit);
        FakeServices services;
        // Non, so nothing is saved; only the message matters here.
        services.answers = {int(MsgAnswer::Non)};
        Dossier dossier;
        Editeur editeur(dossier);
        editeur.nomme(u"conte"_qs);
        editeur.ecritQuestion(u"Qui ?"_qs);
        editeur.ajouteProposition(u"Un chat."_qs);
        editeur.ajouteProposition(u"Un chien."_qs);
        editeur.ajouteQuestion(u"Où ?"_qs);
        editeur.ajouteProposition(u"Ici."_qs);
        editeur.ajouteProposition(u"Là-bas."_qs);
        // The column numbers from 1, the rows from 0; proposition 0 replaces the statement itself.
        editeur.choisitQuestion(question - 1);
        if (proposition == 0) {
            editeur.ecritQuestion(u"--- Suite"_qs);
        } else {
            editeur.choisitProposition(proposition - 1);
            Editeur::remplace(editeur.proposition(), u"--- Suite"_qs);
        }
        editeur.enregistre();
        QCOMPARE(services.messages.size(), 1);
        // Each place is listed on its own line after "- ".
        QVERIFY2(services.messages.first().text.contains(u"\n- "_qs + endroit),
                 qPrintable(services.messages.first().text));
    }

    // What the editor says names its controls as they are labelled: the
    // text that would read as a separator, the button to use instead.
    void messagesNameTheRealControls_data()
    {
        QTest::addColumn<bool>("dansLaQuestion");
        QTest::addColumn<QString>("texte");
        QTest::newRow("question") << true << u"Le texte de la question ne peut pas"_qs;
        QTest::newRow("proposal") << false << u"Le texte de la proposition ne peut pas"_qs;
    }

    void messagesNameTheRealControls()
    {
        QFETCH(bool, dansLaQuestion);
        QFETCH(QString, texte);
        FakeServices services;
        Dossier dossier;
        Editeur editeur(dossier);
        editeur.nomme(u"conte"_qs);
        editeur.ecritQuestion(dansLaQuestion ? u"---- Qui ?"_qs : u"Qui ?"_qs);
        editeur.ajouteProposition(dansLaQuestion ? u"Un chat."_qs : u"---- fin"_qs);
        // The button's label with its & mnemonic marker removed, in French quotes, as both the
        // warning and the message must cite it.
        const QString bouton = u"« "_qs + editeur.w<QPushButton>("Btn_AjouterQuestion")->text().remove(u'&') + u" »"_qs;
        const QString avertissement = editeur.w<QLabel>("Etiq_Separateur")->text();
        // The warning must start by naming the field that holds the dashes and point to the
        // add-question button.
        QVERIFY2(avertissement.startsWith(texte) && avertissement.contains(bouton), qPrintable(avertissement));
        editeur.enregistre();
        QCOMPARE(services.messages.size(), 1);
        QVERIFY2(services.messages.first().text.contains(bouton), qPrintable(services.messages.first().text));
    }

    void asksBeforeReplacingAnotherTemplate()
    {
        FakeServices services;
        // Non to the first save's question, Oui to the second.
        services.answers = {MsgAnswer::Non, MsgAnswer::Oui};
        Dossier dossier;
        dossier.ecrit(u"conte.txt"_qs, "Ancienne ?\r\n");
        Editeur editeur(dossier);
        editeur.nomme(u"conte"_qs);
        editeur.ecritQuestion(u"Nouvelle ?"_qs);
        editeur.ajouteProposition(u"Oui."_qs);
        // The first save meets the existing conte.txt, asks, and on Non leaves the old file as it
        // was.
        editeur.enregistre();
        QCOMPARE(services.messages.value(0).text, u"Il existe déjà une trame « conte.txt ». La remplacer ?"_qs);
        QCOMPARE(contenu(dossier.chemin() + u"conte.txt"_qs), QByteArray("Ancienne ?\r\n"));
        // Saved again, the answer Oui lets the new template replace the file.
        editeur.enregistre();
        QCOMPARE(contenu(dossier.chemin() + u"conte.txt"_qs), QByteArray("Nouvelle ?\r\nOui.\r\n"));
    }

    // Nothing the teacher wrote goes without a question.
    void asksBeforeClosingOnChanges_data()
    {
        QTest::addColumn<int>("reponse");
        QTest::addColumn<bool>("ferme");
        QTest::addColumn<bool>("enregistre");
        // Annuler keeps the editor open and writes nothing; Non closes without saving; Oui saves,
        // then closes.
        QTest::newRow("Annuler") << int(MsgAnswer::Annuler) << false << false;
        QTest::newRow("Non") << int(MsgAnswer::Non) << true << false;
        QTest::newRow("Oui") << int(MsgAnswer::Oui) << true << true;
    }

    void asksBeforeClosingOnChanges()
    {
        QFETCH(int, reponse);
        FakeServices services;
        services.answers = {reponse};
        Dossier dossier;
        Editeur editeur(dossier);
        editeur.nomme(u"conte"_qs);
        editeur.ecritQuestion(u"Qui ?"_qs);
        // Only the name and the statement were typed, with no proposal, yet closing must still
        // ask.
        editeur.clique("Btn_Fermer");
        QCOMPARE(services.messages.value(0).text, u"La trame a été modifiée. Enregistrer les modifications ?"_qs);
        // QTEST compares with the row's ferme and enregistre columns.
        QTEST(!editeur.fenetre.isVisible(), "ferme");
        QTEST(QFile::exists(dossier.chemin() + u"conte.txt"_qs), "enregistre");
    }

    void closesWithoutAQuestionWhenNothingChanged()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Editeur editeur(dossier, u"conte.txt"_qs);
        // Choosing another question changes nothing, so Escape closes without a question.
        editeur.choisitQuestion(2);
        QTest::keyClick(&editeur.fenetre, Qt::Key_Escape);
        QVERIFY(!editeur.fenetre.isVisible());
        QVERIFY(services.messages.isEmpty());
    }

    void saysWhenATemplateCannotBeRead()
    {
        FakeServices services;
        Dossier dossier;
        // Built without Fenetre, the editor is never shown; the message comes from opening a file
        // the folder lacks.
        EditeurTrame editeur(dossier.chemin(), u"absente.txt"_qs);
        QVERIFY(!editeur.aTrame());
        QCOMPARE(services.messages.size(), 1);
        QVERIFY(services.messages.first().text.startsWith(u"La trame « "_qs));
        QVERIFY(services.messages.first().text.contains(u"absente.txt"_qs));
    }

    void namesEveryControl()
    {
        FakeServices services;
        Dossier dossier;
        Editeur editeur(dossier);
        for (const QWidget *w : editeur.fenetre.findChildren<QWidget *>()) {
            // Every named control that Tab can reach needs an accessible name; unnamed widgets are
            // skipped.
            if (w->focusPolicy() & Qt::TabFocus && !w->objectName().isEmpty())
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
    }
};

// A full QApplication, since the tests show widgets and use the clipboard.
QTEST_MAIN(TestEditeurTrame)
#include "tst_editeurtrame.moc"
