#include "draftformat.h"
#include "draftstore.h"
#include "ecran.h"
#include "fakeservices.h"
#include "globals.h"
#include "rtfwriter.h"
#include "testdrafts.h"
#include "texterrtf_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>

#include <sys/stat.h>
#include <utility>

namespace {

QByteArray contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::optional<StoryDraft> brouillonRecit()
{
    return readStoryDraft(contenu(Drafts::storyPath()));
}

// The draft of that kind ("recit", "editeur") left by a copy of the program
// that has ended (as a main window that goes ends its copy); empty when
// there is none, or more than one.
QString brouillonLaisse(QStringView sorte)
{
    const QDir dossier(Drafts::folder());
    const QString mien = QFileInfo(sorte == u"recit" ? Drafts::storyPath() : Drafts::editorPath()).fileName();
    QStringList noms = dossier.entryList({sorte.toString() + u"*.brouillon"_qs}, QDir::Files | QDir::System);
    noms.removeAll(mien);
    return noms.size() == 1 ? dossier.filePath(noms[0]) : QString();
}

QStringList dossiersDeCote()
{
    return QDir(Drafts::asideFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Everything the pupil sees of the main window.
struct Vu {
    QString compteur, question, texte, auteur;
    QStringList propositions;
    int trame = -1;
    bool listeActive = false, auteurVisible = false, exportVisible = false, precedent = false, suivant = false;

    explicit Vu(const Ecran &e)
        : compteur(e.compteur())
        , question(e.question())
        , texte(e.texte())
        , auteur(e.auteur()->text())
        , propositions(e.textesProposes())
        , trame(e.trameChoisie())
        , listeActive(e.trames()->isEnabled())
        , auteurVisible(!e.auteur()->isHidden())
        , exportVisible(!e.bouton("Btn_VersTTexte")->isHidden())
        , precedent(e.bouton("Btn_Précédent")->isEnabled())
        , suivant(e.bouton("Btn_Suivant")->isEnabled())
    {
    }
    bool operator==(const Vu &) const = default;
};

QString decrit(const Vu &v)
{
    return QStringLiteral("%1 «%2» [%3] «%4» auteur «%5» trame %6 liste %7 auteur %8 export %9 boutons %10%11")
            .arg(v.compteur, v.question, v.propositions.join(u'|'), v.texte, v.auteur)
            .arg(v.trame)
            .arg(v.listeActive)
            .arg(v.auteurVisible)
            .arg(v.exportVisible)
            .arg(v.precedent)
            .arg(v.suivant);
}

// Acts on each modal editor once, as soon as it shows.
class SurEditeur : public QObject
{
public:
    explicit SurEditeur(std::function<void(TexteRTF_Edit &)> geste)
    {
        connect(&timer, &QTimer::timeout, this, [this, geste] {
            auto *editeur = qobject_cast<TexteRTF_Edit *>(QApplication::activeModalWidget());
            if (!editeur || enCours || vus.contains(editeur))
                return;
            enCours = true;
            vus.append(editeur);
            ++ouvertures;
            geste(*editeur);
            // A check that failed midway must not leave the test waiting.
            if (editeur->isVisible())
                editeur->done(QDialog::Rejected);
            enCours = false;
        });
        timer.start(5);
    }

    QTimer timer;
    QList<QPointer<TexteRTF_Edit>> vus;
    bool enCours = false;
    int ouvertures = 0;
};

QTextEdit *zoneTexte(TexteRTF_Edit &e)
{
    return e.findChild<QTextEdit *>(u"Saisie_texte"_qs);
}

void cliqueOutil(TexteRTF_Edit &e, const char *cle)
{
    QTest::mouseClick(e.findChild<QToolButton *>(QString::fromUtf8(cle)), Qt::LeftButton);
}

// The pupil answers the first question "Il était une fois.", goes on to the
// last one, signs "Tom" and exports the story; `aLEditeur` stands in for the
// pupil at the editor. Gives how many times the editor opened.
int ecritSigneEtExporte(const Ecran &ecran, std::function<void(TexteRTF_Edit &)> aLEditeur)
{
    ecran.tape(u"Il était une fois."_qs);
    ecran.suivant();
    ecran.suivant();
    ecran.tapeAuteur(u"Tom"_qs);
    SurEditeur sur(std::move(aLEditeur));
    ecran.clique("Btn_VersTTexte");
    return sur.ouvertures;
}

const QString questionNouveau = u"Commencer une nouvelle histoire ? Les réponses de celle-ci seront effacées."_qs;

} // namespace

class TestBrouillons : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        brouillonsDeTest();
        TitreAppli = u"Conteval"_qs;
        FinDeLigne = u"\r\n"_qs;
    }

    // ---- Writing -------------------------------------------------------------

    // Written once the pupil stops typing, not on each key.
    void draftWrittenAfterAPause()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        ecran.tape(u"Un dragon"_qs);
        QVERIFY(!QFile::exists(Drafts::storyPath()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Drafts::storyPath()), 10000);
        QCOMPARE(brouillonRecit()->text, u"Un dragon"_qs);

        QVERIFY(services.messages.isEmpty());
    }

    // Typing on without a pause, as a pupil who writes steadily: the draft
    // still comes a moment after the first key, and the typing goes on.
    void steadyTypingIsKept()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        ecran.tape(u"Un"_qs);
        QElapsedTimer chrono;
        chrono.start();
        // A key every fifth of the pause, for far longer than the longest wait.
        while (!QFile::exists(Drafts::storyPath()) && chrono.elapsed() < qint64(10) * Drafts::LongestDelayMs) {
            QTest::qWait(Drafts::WriteDelayMs / 5);
            ecran.tape(u"e"_qs);
        }
        QVERIFY(QFile::exists(Drafts::storyPath()));
        QVERIFY(brouillonRecit()->text.startsWith(u"Un"_qs));
        QVERIFY(services.messages.isEmpty());
    }

    void draftWrittenAtClose()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        ecran.tape(u"Un dragon"_qs);
        ecran.suivant();
        ecran.tape(u"Dans la lune"_qs);
        QVERIFY(!QFile::exists(Drafts::storyPath()));
        ecran.window.close();
        const auto d = brouillonRecit();
        QVERIFY(d);
        QCOMPARE(d->answers[1], u"Un dragon"_qs);
        QCOMPARE(d->currentQuestion, 2);
        QCOMPARE(d->text, u"Dans la lune"_qs);
        QCOMPARE(d->templateName, u"conte.txt"_qs);
        QCOMPARE(d->lines.size(), 8);
        // Never in the program folder, which may be read-only or shared.
        QCOMPARE(QDir(dossier.chemin()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{u"conte.txt"_qs});
        QVERIFY(Drafts::storyPath().startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    }

    void nothingTypedNoDraft()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        {
            Ecran ecran(dossier);
            ecran.suivant();
            ecran.window.close();
            QVERIFY(!QFile::exists(Drafts::storyPath()));
        }
        Ecran ecran(dossier);
        QVERIFY(services.messages.isEmpty());
    }

    // ---- Offered back at start -----------------------------------------------

    void restoreGivesBackEveryField_data()
    {
        // 0 and 1 pick a template, S next, P previous, T types, A author, R takes a proposal
        QTest::addColumn<QString>("gestes");
        QTest::addColumn<QString>("message");
        QTest::newRow("question 2, text typed")
            << u"0TST"_qs
            << u"Tu avais commencé une histoire : « a.txt », 2 réponses sur 3. Veux-tu la reprendre ?"_qs;
        QTest::newRow("last question, author, back to 2")
            << u"0TSRSTAP"_qs
            << u"Tu avais commencé une histoire : « a.txt », 3 réponses sur 3, par Léa « Zoé ». Veux-tu la "
               "reprendre ?"_qs;
        QTest::newRow("second template, one answer")
            << u"1T"_qs
            << u"Tu avais commencé une histoire : « b.txt », 1 réponse sur 2. Veux-tu la reprendre ?"_qs;
        QTest::newRow("typed before any template")
            << u"T"_qs << u"Tu avais commencé une histoire, pas encore de réponse. Veux-tu la reprendre ?"_qs;
        QTest::newRow("only the last question and the author")
            << u"0SSA"_qs
            << u"Tu avais commencé une histoire : « a.txt », 1 réponse sur 3, par Léa « Zoé ». Veux-tu la "
               "reprendre ?"_qs;
    }

    void restoreGivesBackEveryField()
    {
        QFETCH(QString, gestes);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"a.txt"_qs, troisQuestions);
        dossier.trame(u"b.txt"_qs, {u"Autre"_qs, u"Oui"_qs, u"----"_qs, u"Deux"_qs});
        QByteArray brouillon;
        std::optional<Vu> avant;
        QStringList reponses;
        {
            Ecran ecran(dossier);
            int n = 0;
            for (QChar g : gestes) {
                switch (g.unicode()) {
                case u'S': ecran.suivant(); break;
                case u'P': ecran.precedent(); break;
                case u'0': ecran.choisitTrame(0); break;
                case u'1': ecran.choisitTrame(1); break;
                case u'R': ecran.prendProposition(0); break;
                case u'A': ecran.tapeAuteur(u"Léa « Zoé »"_qs); break;
                default: ecran.tape(QStringLiteral("Réponse %1 : {\\b} [x]").arg(++n)); break;
                }
            }
            QTest::keyClick(ecran.recit(), Qt::Key_Return); // a line break in the text
            ecran.tape(u"à la ligne"_qs);
            avant.emplace(ecran);
            ecran.window.close();
            brouillon = contenu(Drafts::storyPath());
            QVERIFY(!brouillon.isEmpty());
        }

        Ecran ecran(dossier);
        QCOMPARE(services.messages.size(), 1);
        QTEST(services.messages[0].text, "message");
        QCOMPARE(services.messages[0].style, MsgStyle::OuiNon);
        QCOMPARE(services.messages[0].title, u"Fablotin"_qs);
        const Vu apres(ecran);
        QVERIFY2(apres == *avant, qPrintable(decrit(apres) + u"\n"_qs + decrit(*avant)));
        // Every field, the hidden ones too: what it writes is what it read.
        QFile::remove(Drafts::storyPath());
        ecran.window.close();
        QCOMPARE(contenu(Drafts::storyPath()), brouillon);
        QCOMPARE(dossiersDeCote(), QStringList());
    }

    // The story comes back as it was, and goes on as it would have.
    void restoredStoryGoesOn()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        {
            Ecran ecran(dossier);
            ecran.tape(u"Un"_qs);
            ecran.suivant();
            ecran.tape(u"Deux"_qs);
            ecran.suivant();
            ecran.tape(u"Trois"_qs);
            ecran.precedent();
            ecran.window.close();
        }
        Ecran ecran(dossier);
        QCOMPARE(ecran.compteur(), u"2/3"_qs);
        QCOMPARE(ecran.texte(), u"Deux"_qs);
        ecran.precedent();
        QCOMPARE(ecran.texte(), u"Un"_qs);
        QVERIFY(!ecran.bouton("Btn_Précédent")->isEnabled());
        ecran.suivant();
        ecran.suivant();
        QCOMPARE(ecran.texte(), u"Trois"_qs);
        QVERIFY(ecran.auteur()->isVisible());
        QVERIFY(!ecran.trames()->isEnabled());
    }

    void nonKeepsTheDraftAside()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        QStringList auteurs;
        for (int i = 1; i <= Drafts::KeptAside + 2; ++i) {
            services.answers = {MsgAnswer::Non};
            Ecran ecran(dossier);
            // A fresh story: nothing of the one set aside.
            QCOMPARE(ecran.compteur(), u"1/3"_qs);
            QCOMPARE(ecran.texte(), QString());
            QCOMPARE(services.messages.size(), i == 1 ? 0 : 1);
            QVERIFY(!QFile::exists(Drafts::storyPath()));
            services.messages.clear();
            ecran.suivant();
            ecran.suivant();
            ecran.tape(u"Histoire %1"_qs.arg(i));
            ecran.tapeAuteur(u"Élève %1"_qs.arg(i));
            ecran.window.close();
            QVERIFY(QFile::exists(Drafts::storyPath()));
            QCOMPARE(dossiersDeCote().size(), std::min(i - 1, Drafts::KeptAside));
        }
        QStringList gardes;
        for (const QString &d : dossiersDeCote()) {
            const auto b = readStoryDraft(contenu(Drafts::asideFolder() + d + u"/recit.brouillon"_qs));
            QVERIFY(b);
            gardes.append(b->author);
        }
        QCOMPARE(gardes,
                 (QStringList{u"Élève 2"_qs, u"Élève 3"_qs, u"Élève 4"_qs, u"Élève 5"_qs, u"Élève 6"_qs}));
    }

    // The template is gone, or changed: the story comes back from its own lines.
    void templateGoneOrChanged_data()
    {
        QTest::addColumn<bool>("partie");
        QTest::newRow("gone") << true;
        QTest::newRow("changed") << false;
    }

    void templateGoneOrChanged()
    {
        QFETCH(bool, partie);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        dossier.trame(u"autre.txt"_qs, {u"Autre"_qs});
        std::optional<Vu> avant;
        {
            Ecran ecran(dossier);
            ecran.choisitTrame(1);
            ecran.prendProposition(1);
            ecran.suivant();
            avant.emplace(ecran);
            ecran.window.close();
        }
        if (partie)
            QVERIFY(QFile::remove(dossier.chemin() + u"conte.txt"_qs));
        else
            dossier.trame(u"conte.txt"_qs, {u"Tout autre chose ?"_qs, u"----"_qs, u"Deux ?"_qs});

        Ecran ecran(dossier);
        QCOMPARE(services.messages.size(), 1);
        const QString debut = u"Tu avais commencé une histoire : « conte.txt », 1 réponse sur 3."_qs;
        QCOMPARE(services.messages[0].text,
                 debut + (partie ? u" La trame n'est plus là, mais tes réponses sont gardées."_qs : QString())
                         + u" Veux-tu la reprendre ?"_qs);
        Vu apres(ecran);
        QCOMPARE(apres.question, u"Où vit-il ?"_qs);
        QCOMPARE(apres.propositions, (QStringList{u"Dans une forêt."_qs, u"Au bord de la mer."_qs}));
        if (partie) {
            QCOMPARE(apres.trame, -1);
            apres.trame = avant->trame;
        }
        QVERIFY2(apres == *avant, qPrintable(decrit(apres) + u"\n"_qs + decrit(*avant)));
        ecran.precedent();
        QCOMPARE(ecran.texte(), u"Une princesse."_qs);
        QCOMPARE(ecran.question(), u"Qui est le héros ?"_qs);
    }

    // A draft file cut short or damaged, or that is no draft at all, is never
    // applied: it is set aside, unread, and the pupil is told once. Nothing
    // waits on a pipe, nothing reads a gigabyte; a file that large is not
    // kept aside.
    void refusedDraftIsSetAside_data()
    {
        QTest::addColumn<QString>("sorte");
        QTest::newRow("cut short") << u"abîmé"_qs;
        QTest::newRow("pipe") << u"tube"_qs;
        QTest::newRow("1 GB") << u"énorme"_qs;
    }

    void refusedDraftIsSetAside()
    {
        QFETCH(QString, sorte);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        StoryDraft d;
        d.templateName = u"conte.txt"_qs;
        d.questions = 3;
        d.text = u"abîmé"_qs;
        const QByteArray entier = writeStoryDraft(d);
        QVERIFY(QDir().mkpath(Drafts::folder()));
        // As an earlier version left it.
        const QString chemin = Drafts::folder() + u"recit.brouillon"_qs;
        if (sorte == u"tube") {
            QCOMPARE(::mkfifo(QFile::encodeName(chemin).constData(), 0600), 0);
        } else {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (sorte == u"abîmé")
                f.write(entier.left(entier.size() - 10));
            else
                QVERIFY(f.resize(qint64(1) << 30));
        }

        Ecran ecran(dossier);
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(services.messages[0].text,
                 u"Fablotin avait gardé une copie de ton travail, mais elle est abîmée : il ne peut pas la "
                 "reprendre. Elle est rangée à part, ton enseignant peut la retrouver."_qs);
        QCOMPARE(services.messages[0].style, MsgStyle::Information);
        QCOMPARE(ecran.texte(), QString());
        QVERIFY(!QFileInfo::exists(chemin));
        const QStringList cote = dossiersDeCote();
        QCOMPARE(cote.size(), 1);
        const QFileInfo garde(Drafts::asideFolder() + cote[0] + u"/recit.brouillon"_qs);
        if (sorte == u"abîmé")
            QCOMPARE(contenu(garde.filePath()), entier.left(entier.size() - 10));
        QCOMPARE(garde.exists(), sorte != u"énorme");
    }

    // A draft that cannot be written (here its folder is a file) is told
    // once, in words a pupil understands, and tried again at each change:
    // once it works, nothing more is said until it fails again.
    void draftNotWrittenIsToldOnce()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        const QString brouillons = QDir::cleanPath(Drafts::folder());
        const auto bouche = [&brouillons] {
            QVERIFY(QDir(brouillons).removeRecursively());
            QFile f(brouillons);
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        const auto avertissements = [&services] {
            return std::count_if(services.messages.cbegin(), services.messages.cend(),
                                 [](const auto &m) { return m.style == MsgStyle::Exclamation; });
        };
        bouche();
        for (const QString &mot : {u"Un"_qs, u" petit"_qs, u" dragon"_qs}) {
            ecran.tape(mot);
            QTRY_VERIFY_WITH_TIMEOUT(avertissements() == 1, 10000);
            // Well past the moment the draft was due.
            QTest::qWait(Drafts::LongestDelayMs + 500);
        }
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(services.messages[0].text,
                 u"Attention : Fablotin n'arrive pas à garder une copie de secours de ton travail. Si "
                 "l'ordinateur s'arrête, tu pourrais le perdre. Enregistre ton histoire bientôt et préviens "
                 "ton enseignant."_qs);

        // The folder is back: the next change is written, silently.
        QVERIFY(QFile::remove(brouillons));
        ecran.tape(u" vert"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(brouillonRecit() ? brouillonRecit()->text : QString(), u"Un petit dragon vert"_qs,
                                  10000);
        QCOMPARE(services.messages.size(), 1);

        // And fails again: told again.
        bouche();
        ecran.tape(u"."_qs);
        QTRY_VERIFY_WITH_TIMEOUT(avertissements() == 2, 10000);
        QVERIFY(QFile::remove(brouillons));
    }

    // ---- The editor's draft ----------------------------------------------------

    // As if the program were killed with the editor open: both drafts stay,
    // and Oui brings the editor back over the main window, its text changed.
    void editorDraftComesBackOverTheStory()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        QByteArray rtfAvant;
        QString nomAvant;
        std::optional<Vu> avant;
        {
            Ecran ecran(dossier);
            const int ouvertures = ecritSigneEtExporte(ecran, [&](TexteRTF_Edit &e) {
                QTextEdit *zone = zoneTexte(e);
                zone->moveCursor(QTextCursor::End);
                Ecran::tapeDans(zone, u" La fin."_qs);
                zone->selectAll();
                cliqueOutil(e, "Btn_Centre");
                cliqueOutil(e, "Btn_Puces");
                auto *nom = e.findChild<QLineEdit *>(u"Saisie_nomfic"_qs);
                nom->setText(u"mon conte"_qs);
                QVERIFY(!QFile::exists(Drafts::editorPath()));
                QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Drafts::editorPath()), 10000);
                // Killed once both drafts are written: under load the
                // editor's may come first.
                QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Drafts::storyPath()), 10000);
                rtfAvant = writeRtf(*zone->document());
                nomAvant = nom->text();
                e.done(QDialog::Rejected); // killed: no close, no question
            });
            QCOMPARE(ouvertures, 1);
            avant.emplace(ecran);
        }
        QVERIFY(!brouillonLaisse(u"recit").isEmpty());
        const auto brouillon = readEditorDraft(contenu(brouillonLaisse(u"editeur")));
        QVERIFY(brouillon);
        QCOMPARE(brouillon->rtf, rtfAvant);

        services.messages.clear();
        QByteArray rtfApres;
        QString nomApres;
        QWidget *proprietaire = nullptr;
        bool modal = false;
        SurEditeur apres([&](TexteRTF_Edit &e) {
            rtfApres = writeRtf(*zoneTexte(e)->document());
            nomApres = e.findChild<QLineEdit *>(u"Saisie_nomfic"_qs)->text();
            proprietaire = e.parentWidget();
            modal = e.isModal();
            services.answers = {MsgAnswer::Annuler, MsgAnswer::Non};
            e.close(); // asks: the text counts as changed; Annuler keeps it open
            QVERIFY(e.isVisible());
            e.close(); // Non: thrown away on purpose
        });
        Ecran ecran(dossier);
        QTRY_COMPARE(apres.ouvertures, 1);
        QCOMPARE(services.messages.size(), 3);
        QCOMPARE(services.messages[0].text,
                 u"Tu avais commencé une histoire : « conte.txt », 1 réponse sur 3, par Tom. Tu étais en train de "
                 "la mettre en forme. Veux-tu la reprendre ?"_qs);
        QCOMPARE(services.messages[1].style, MsgStyle::OuiNonAnnuler);
        QCOMPARE(rtfApres, rtfAvant);
        QCOMPARE(nomApres, nomAvant);
        QCOMPARE(proprietaire, &ecran.window);
        QVERIFY(modal);
        QVERIFY(Vu(ecran) == *avant);
        // Thrown away: its draft goes; the story's stays, it was never saved.
        QVERIFY(!QFile::exists(Drafts::editorPath()));
        QVERIFY(QFile::exists(Drafts::storyPath()));
    }

    // An editor draft is a file anyone may have written: its text comes
    // back, but the editor opens as the main window would open it (its own
    // sizes, within the screen; the class library only), and saves into the
    // stories folder, under a name that stays there, whatever folders,
    // files or sizes the draft names.
    void craftedEditorDraftIsTrustedNoFurther_data()
    {
        QTest::addColumn<QString>("parametres");
        QTest::addColumn<QString>("dossierDuBrouillon"); // "@" for the other folder
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("nom");
        QTest::newRow("32767 x 32767")
            << u"[CHEMIN_DESTINATION]@\r\n[FICHIER_RTF]conte.rtf\r\n[NOM_DEFAUT]Recit_\r\n[LARGEUR] 32767\r\n"
               "[HAUTEUR] 32767\r\n"_qs
            << u"@"_qs << u"conte.rtf"_qs << u"Grand"_qs;
        QTest::newRow("../../x")
            << u"[CHEMIN_DESTINATION]../../\r\n[FICHIER_RTF]../../x.rtf\r\n[NOM_DEFAUT]Recit_\r\n"_qs
            << u"../../"_qs << u"../../x.rtf"_qs << u"../../x"_qs;
        QTest::newRow("another folder, its library too")
            << u"[CHEMIN_DESTINATION]@\r\n[FICHIER_RTF]x.rtf\r\n[NOM_DEFAUT]Recit_\r\n[CHEMIN_BIBLIOTHEQUE]@\r\n"
               "[COPIE_BIBLIOTHEQUE]1\r\n"_qs
            << u"@"_qs << u"x.rtf"_qs << u"x"_qs;
    }

    void craftedEditorDraftIsTrustedNoFurther()
    {
        QFETCH(QString, parametres);
        QFETCH(QString, dossierDuBrouillon);
        QFETCH(QString, fichier);
        QFETCH(QString, nom);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        QTemporaryDir ailleurs;
        const QString autre = ailleurs.path() + u'/';
        // A story in the other folder, which the draft says it opened: a save
        // would replace it without asking.
        QFile x(autre + u"x.rtf"_qs);
        QVERIFY(x.open(QIODevice::WriteOnly) && x.write("{\\rtf1 autre}") > 0);
        x.close();
        EditorDraft brouillon;
        brouillon.parameters = parametres.replace(u'@', autre);
        brouillon.folder = dossierDuBrouillon.replace(u'@', autre);
        brouillon.fileName = fichier;
        brouillon.typedName = nom;
        brouillon.libraryCopy = true;
        brouillon.openedFile = brouillon.folder + fichier;
        brouillon.lastSaved = autre + u"x.rtf"_qs;
        brouillon.rtf = "{\\rtf1\\ansi Il \\'e9tait une fois.\\par}";
        QVERIFY(QDir().mkpath(Drafts::folder()));
        QFile f(Drafts::folder() + u"editeur.brouillon"_qs);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(writeEditorDraft(brouillon));
        f.close();

        QSize taille;
        QSize disponible;
        bool bibliotheque = true;
        SurEditeur editeur([&](TexteRTF_Edit &e) {
            taille = e.size();
            disponible = e.screen()->availableGeometry().size();
            bibliotheque = e.findChild<QCheckBox *>(u"Coche_CopieBibliothèque"_qs)->isVisibleTo(&e);
            QCOMPARE(e.findChild<QLineEdit *>(u"Saisie_nomfic"_qs)->text(), nom);
            services.answers = {MsgAnswer::Oui, MsgAnswer::Oui, MsgAnswer::Oui};
            cliqueOutil(e, "Btn_Valider");
        });
        services.answers = {MsgAnswer::Oui};
        Ecran ecran(dossier);
        QTRY_COMPARE(editeur.ouvertures, 1);
        QVERIFY2(taille.width() <= disponible.width() && taille.height() <= disponible.height(),
                 qPrintable(u"%1 x %2"_qs.arg(taille.width()).arg(taille.height())));
        QVERIFY(!bibliotheque);
        // Saved in the stories folder, and nowhere else.
        QStringList recits = QDir(dossier.chemin()).entryList({u"*.rtf"_qs}, QDir::Files | QDir::Hidden);
        QCOMPARE(recits.size(), 1);
        QVERIFY(contenu(dossier.chemin() + recits[0]).contains("une fois"));
        QCOMPARE(QDir(autre).entryList(QDir::Files | QDir::Hidden), QStringList{u"x.rtf"_qs});
        QCOMPARE(contenu(autre + u"x.rtf"_qs), QByteArray("{\\rtf1 autre}"));
        QVERIFY(!QFileInfo::exists(dossier.chemin() + u"../../x.rtf"_qs));
    }

    // How the editor is left decides what becomes of both drafts.
    void draftsAfterTheEditor_data()
    {
        QTest::addColumn<QString>("geste");
        QTest::addColumn<QList<int>>("reponses");
        QTest::addColumn<bool>("texteGarde");
        QTest::addColumn<bool>("recitGarde");
        QTest::newRow("Valider: saved") << u"Btn_Valider"_qs << QList<int>{} << false << false;
        QTest::newRow("close, Oui: saved") << u"fermer"_qs << QList<int>{MsgAnswer::Oui} << false << false;
        QTest::newRow("close, Non: thrown away") << u"fermer"_qs << QList<int>{MsgAnswer::Non} << false << true;
        QTest::newRow("Abandonner, Oui: thrown away")
            << u"Btn_Abandonner"_qs << QList<int>{MsgAnswer::Oui} << false << true;
        QTest::newRow("Abandonner, Non: still open")
            << u"Btn_Abandonner"_qs << QList<int>{MsgAnswer::Non} << true << true;
        QTest::newRow("close, Annuler: still open")
            << u"fermer"_qs << QList<int>{MsgAnswer::Annuler} << true << true;
    }

    void draftsAfterTheEditor()
    {
        QFETCH(QString, geste);
        QFETCH(QList<int>, reponses);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        bool texteGarde = false;
        bool recitPendant = false;
        const int ouvertures = ecritSigneEtExporte(ecran, [&](TexteRTF_Edit &e) {
            recitPendant = QFile::exists(Drafts::storyPath());
            Ecran::tapeDans(zoneTexte(e), u"Encore."_qs);
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Drafts::editorPath()), 10000);
            services.answers = reponses;
            if (geste == u"fermer")
                e.close();
            else
                cliqueOutil(e, geste.toUtf8().constData());
            texteGarde = QFile::exists(Drafts::editorPath());
        });
        QCOMPARE(ouvertures, 1);
        QVERIFY(recitPendant);
        QTEST(texteGarde, "texteGarde");
        QTEST(QFile::exists(Drafts::storyPath()), "recitGarde");

        // Saved or not, the next change is work again, and the close keeps it.
        ecran.tape(u" Fin."_qs);
        ecran.window.close();
        QVERIFY(QFile::exists(Drafts::storyPath()));
        QCOMPARE(brouillonRecit()->text, u" Fin."_qs);
    }

    // Saved from the editor, then closed: nothing to offer at the next start.
    void savedStoryIsNotOfferedAgain()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        {
            Ecran ecran(dossier);
            QCOMPARE(ecritSigneEtExporte(ecran, [](TexteRTF_Edit &e) { cliqueOutil(e, "Btn_Valider"); }), 1);
            ecran.precedent(); // moving changes no work
            ecran.window.close();
        }
        QVERIFY(brouillonLaisse(u"recit").isEmpty());
        Ecran ecran(dossier);
        QVERIFY(services.messages.isEmpty());
    }

    // A story saved earlier, opened from the list, edited and saved: it says
    // nothing of the answers under way, whose draft stays and follows them;
    // the editor's own draft goes with its save.
    void openingASavedStoryKeepsTheAnswersDraft()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        dossier.recit(u"Tom07.rtf"_qs, u"Le chat dort."_qs, u"Tom"_qs, QDateTime::currentDateTime());
        Ecran ecran(dossier);
        ecran.tape(u"Il était une fois."_qs);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Drafts::storyPath()), 10000);

        SurListeRecits liste([](QListWidget *lignes) { QTest::keyClick(lignes, Qt::Key_Return); });
        bool texteGarde = true;
        SurEditeur editeur([&](TexteRTF_Edit &e) {
            QTextEdit *zone = zoneTexte(e);
            zone->moveCursor(QTextCursor::End);
            Ecran::tapeDans(zone, u" Il ronfle."_qs);
            e.ecritBrouillon();
            QVERIFY(QFile::exists(Drafts::editorPath()));
            cliqueOutil(e, "Btn_Valider");
            texteGarde = QFile::exists(Drafts::editorPath());
        });
        ecran.clique("Btn_OuvrirRécit");
        QCOMPARE(liste.ouvertures, 1);
        QCOMPARE(editeur.ouvertures, 1);
        QVERIFY(!texteGarde);
        QVERIFY(contenu(dossier.chemin() + u"Tom07.rtf"_qs).contains("Il ronfle."));

        QVERIFY(QFile::exists(Drafts::storyPath()));
        ecran.window.close();
        QVERIFY(QFile::exists(Drafts::storyPath()));
        QCOMPARE(brouillonRecit()->text, u"Il était une fois."_qs);
    }

    // ---- "Nouveau récit" asks -----------------------------------------------------

    void newStoryAsks_data()
    {
        QTest::addColumn<QString>("gestes"); // T types, R takes a proposal, A author, E exports, S next
        QTest::addColumn<QList<int>>("reponses");
        QTest::addColumn<bool>("demande");
        QTest::addColumn<bool>("efface");
        QTest::newRow("typed, Enter: No") << u"T"_qs << QList<int>{} << true << false;
        QTest::newRow("typed, Non") << u"TS"_qs << QList<int>{MsgAnswer::Non} << true << false;
        QTest::newRow("typed, Oui") << u"TS"_qs << QList<int>{MsgAnswer::Oui} << true << true;
        QTest::newRow("a proposal taken") << u"R"_qs << QList<int>{MsgAnswer::Oui} << true << true;
        QTest::newRow("an author only") << u"SSA"_qs << QList<int>{} << true << false;
        QTest::newRow("nothing typed") << u"SS"_qs << QList<int>{} << false << true;
        QTest::newRow("exported") << u"TSSAE"_qs << QList<int>{} << false << true;
        QTest::newRow("exported, then changed") << u"TSSAET"_qs << QList<int>{} << true << false;
    }

    void newStoryAsks()
    {
        QFETCH(QString, gestes);
        QFETCH(QList<int>, reponses);
        QFETCH(bool, efface);
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        SurEditeur sur([](TexteRTF_Edit &e) { e.close(); });
        for (QChar g : gestes) {
            switch (g.unicode()) {
            case u'S': ecran.suivant(); break;
            case u'R': ecran.prendProposition(1); break;
            case u'A': ecran.tapeAuteur(u"Tom"_qs); break;
            case u'E': ecran.clique("Btn_VersTTexte"); break;
            default: ecran.tape(u"Un dragon"_qs); break;
            }
        }
        const Vu avant(ecran);
        services.messages.clear();
        services.answers = reponses;
        ecran.clique("Btn_Nouveau");

        QTEST(!services.messages.isEmpty(), "demande");
        if (!services.messages.isEmpty()) {
            QCOMPARE(services.messages.size(), 1);
            QCOMPARE(services.messages[0].text, questionNouveau);
            QCOMPARE(services.messages[0].style, MsgStyle::OuiNon | MsgStyle::DefautDeuxieme);
            QCOMPARE(services.messages[0].title, u"Fablotin"_qs);
        }
        if (efface) {
            QCOMPARE(ecran.compteur(), u"1/3"_qs);
            QCOMPARE(ecran.texte(), QString());
            QCOMPARE(ecran.auteur()->text(), QString());
            QVERIFY(ecran.trames()->isEnabled());
            ecran.suivant();
            QCOMPARE(ecran.texte(), QString());
        } else {
            QVERIFY(Vu(ecran) == avant);
        }
    }

    // Tab from the author box lands on the button; Space there no longer
    // wipes the story: Enter's answer, No, keeps it.
    void tabAndSpaceFromTheAuthorKeepTheStory()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        ecran.tape(u"Un dragon"_qs);
        ecran.suivant();
        ecran.suivant();
        ecran.auteur()->setFocus();
        ecran.tapeAuteur(u"Tom"_qs);
        QTest::keyClick(ecran.auteur(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ecran.bouton("Btn_Nouveau"));
        QTest::keyClick(ecran.bouton("Btn_Nouveau"), Qt::Key_Space);
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(services.messages[0].text, questionNouveau);
        QCOMPARE(ecran.compteur(), u"3/3"_qs);
        QCOMPARE(ecran.auteur()->text(), u"Tom"_qs);
        ecran.precedent();
        ecran.precedent();
        QCOMPARE(ecran.texte(), u"Un dragon"_qs);
    }
};

QTEST_MAIN(TestBrouillons)
#include "tst_brouillons.moc"
