// The pupil's zoom through the real windows: Ctrl+plus (or Ctrl+=, or the
// keypad's plus) makes the proposals and the pupil's text bigger and
// Ctrl+minus smaller, within 60 % and 300 %, and Ctrl+0 brings the usual
// size back; the boxes keep their place and size; the editor draws its text
// bigger; the story saved is the same byte for byte with and without zoom.

#include "ecran.h"
#include "fakeservices.h"
#include "modalwait.h"
#include "spellchecker.h"
#include "testdrafts.h"
#include "textzoom.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

namespace {

struct Touche
{
    Qt::Key cle;
    Qt::KeyboardModifiers modificateurs;
};

const Touche plus{Qt::Key_Plus, Qt::ControlModifier};
const Touche moins{Qt::Key_Minus, Qt::ControlModifier};
const Touche normal{Qt::Key_0, Qt::ControlModifier};

void appuie(QWidget *fenetre, const Touche &touche, int fois = 1)
{
    for (int i = 0; i < fois; ++i)
        QTest::keyClick(fenetre, touche.cle, touche.modificateurs);
}

QByteArray contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qreal hauteurPremierParagraphe(const QTextEdit *zone)
{
    const QTextDocument *document = zone->document();
    return document->documentLayout()->blockBoundingRect(document->firstBlock()).height();
}

// What the editor shows and saves of a story, Ctrl+plus pressed zoomed
// times in it, then Ctrl+0, then zoomed times again before saving.
struct Editeur
{
    qreal hauteurAvant = 0;
    qreal hauteurZoomee = 0;
    qreal hauteurRevenue = 0;
    QRect placeAvant;
    QRect placeZoomee;
    QByteArray recit;
};

Editeur editeurZoome(int zoomed)
{
    Editeur vu;
    Dossier dossier;
    dossier.trame(u"conte.txt"_qs, troisQuestions);
    Ecran ecran(dossier);
    ecran.tape(u"Le petit chat"_qs);
    ecran.tapeAuteur(u"Classe A"_qs);
    onceModalShows([&](QWidget &editeur) {
        auto *zone = editeur.findChild<QTextEdit *>(u"Saisie_texte"_qs);
        // The keys go to the window the pupil is in.
        editeur.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &editeur);
        zone->moveCursor(QTextCursor::End);
        QTest::keyClicks(zone, u" bleu"_qs);
        vu.hauteurAvant = hauteurPremierParagraphe(zone);
        vu.placeAvant = zone->geometry();
        appuie(zone, plus, zoomed);
        vu.hauteurZoomee = hauteurPremierParagraphe(zone);
        vu.placeZoomee = zone->geometry();
        appuie(zone, normal);
        vu.hauteurRevenue = hauteurPremierParagraphe(zone);
        // Saved while zoomed.
        appuie(zone, plus, zoomed);
        QTest::mouseClick(editeur.findChild<QToolButton *>(u"Btn_Valider"_qs), Qt::LeftButton);
    });
    ecran.clique("Btn_VersTTexte");
    const QStringList fichiers = QDir(dossier.chemin()).entryList({u"*.rtf"_qs}, QDir::Files);
    if (fichiers.size() == 1)
        vu.recit = contenu(dossier.chemin() + fichiers[0]);
    return vu;
}

} // namespace

class TstZoom : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SpellChecker::shared().setSpeller(nullptr); }
    void init()
    {
        brouillonsDeTest();
        TextZoom::instance().reset();
    }

    void keysZoomThePupilsText_data()
    {
        QTest::addColumn<int>("cle");
        QTest::addColumn<int>("modificateurs");
        QTest::addColumn<int>("pourcent");
        const int ctrl = Qt::ControlModifier;
        const int pave = Qt::ControlModifier | Qt::KeypadModifier;
        QTest::newRow("Ctrl+plus") << int(Qt::Key_Plus) << ctrl << 110;
        QTest::newRow("Ctrl+= (plus on a French keyboard)") << int(Qt::Key_Equal) << ctrl << 110;
        QTest::newRow("keypad plus") << int(Qt::Key_Plus) << pave << 110;
        QTest::newRow("Ctrl+minus") << int(Qt::Key_Minus) << ctrl << 90;
        QTest::newRow("keypad minus") << int(Qt::Key_Minus) << pave << 90;
    }

    void keysZoomThePupilsText()
    {
        QFETCH(int, cle);
        QFETCH(int, modificateurs);
        QFETCH(int, pourcent);
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        ecran.tape(u"Le petit chat"_qs);
        const QList<QWidget *> boites{ecran.propositions(), ecran.recit()};
        QList<qreal> tailles;
        QList<QRect> places;
        for (QWidget *boite : boites) {
            tailles.append(boite->font().pointSizeF());
            places.append(boite->geometry());
        }

        QTest::keyClick(ecran.recit(), Qt::Key(cle), Qt::KeyboardModifiers(modificateurs));
        QCOMPARE(TextZoom::instance().percent(), pourcent);
        for (qsizetype i = 0; i < boites.size(); ++i) {
            QCOMPARE(boites[i]->font().pointSizeF(), tailles[i] * pourcent / 100.0);
            QCOMPARE(boites[i]->geometry(), places[i]);
        }
        // Not a character typed into the pupil's text.
        QCOMPARE(ecran.texte(), u"Le petit chat"_qs);

        // Ctrl+0, and the keypad's 0, bring back the very fonts.
        for (int pad : {0, int(Qt::KeypadModifier)}) {
            QTest::keyClick(ecran.recit(), Qt::Key(cle), Qt::KeyboardModifiers(modificateurs));
            QTest::keyClick(ecran.recit(), Qt::Key_0, Qt::ControlModifier | Qt::KeyboardModifiers(pad));
            QCOMPARE(TextZoom::instance().percent(), 100);
            for (qsizetype i = 0; i < boites.size(); ++i)
                QCOMPARE(boites[i]->font().pointSizeF(), tailles[i]);
        }
    }

    // From anywhere in the window, up to 300 % and down to 60 %, no further;
    // the question grows as far as its line still shows.
    void zoomStaysWithinItsBounds()
    {
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        auto *question = ecran.w<QLabel>("Etiq_Question");
        const qreal texte = ecran.recit()->font().pointSizeF();
        const QRect placeQuestion = question->geometry();

        appuie(&ecran.window, plus, 20);
        QCOMPARE(TextZoom::instance().percent(), TextZoom::maximum);
        QCOMPARE(ecran.recit()->font().pointSizeF(), texte * 3);
        QVERIFY(question->fontMetrics().height() <= question->contentsRect().height());
        QCOMPARE(question->geometry(), placeQuestion);

        appuie(&ecran.window, moins, 20);
        QCOMPARE(TextZoom::instance().percent(), TextZoom::minimum);
        QCOMPARE(ecran.recit()->font().pointSizeF(), texte * 0.6);

        appuie(&ecran.window, normal);
        QCOMPARE(ecran.recit()->font().pointSizeF(), texte);
    }

    // The editor's text is drawn bigger though its characters carry their own
    // sizes, and Ctrl+0 gives its usual size back; the file saved is the same
    // with and without zoom.
    void editorZoomsAViewOnly()
    {
        FakeServices services;
        const Editeur sansZoom = editeurZoome(0);
        TextZoom::instance().reset();
        const Editeur zoome = editeurZoome(20);

        QCOMPARE(TextZoom::instance().percent(), TextZoom::maximum);
        QVERIFY(!sansZoom.recit.isEmpty());
        QCOMPARE(sansZoom.hauteurZoomee, sansZoom.hauteurAvant);
        QVERIFY2(zoome.hauteurZoomee > 2.5 * zoome.hauteurAvant,
                 qPrintable(u"%1 -> %2"_qs.arg(zoome.hauteurAvant).arg(zoome.hauteurZoomee)));
        QCOMPARE(zoome.hauteurRevenue, zoome.hauteurAvant);
        QCOMPARE(zoome.placeZoomee, zoome.placeAvant);
        QCOMPARE(zoome.recit, sansZoom.recit);
    }
};

QTEST_MAIN(TstZoom)
#include "tst_zoom.moc"
