// "Syllabes en couleur" through the real windows: F7 or the button colours
// the question, the proposals and the pupil's text, typing keeps the
// colours, F7 again takes them off, and the story written meanwhile, by the
// export and by the editor, holds no colour.

#include "ecran.h"
#include "fakeservices.h"
#include "modalwait.h"
#include "spellchecker.h"
#include "syllablecolours.h"
#include "testdrafts.h"

#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>

namespace {

const QColor bleu(0x00, 0x5a, 0xb5);
const QColor gris(0x8c, 0x8c, 0x8c);

// The colour a text box shows at position of its first paragraph, none if
// it shows the text's own.
QColor couleurEn(const QTextDocument *document, int position)
{
    for (const QTextLayout::FormatRange &range : document->firstBlock().layout()->formats()) {
        if (position >= range.start && position < range.start + range.length && range.format.hasProperty(QTextFormat::ForegroundBrush))
            return range.format.foreground().color();
    }
    return {};
}

// How many pixels of a widget are drawn in exactly this colour.
int pixelsDe(QWidget *widget, const QColor &colour)
{
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
    }
    return count;
}

QByteArray contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstSyllabes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SpellChecker::shared().setSpeller(nullptr); }
    void init()
    {
        brouillonsDeTest();
        SyllableColours::instance().setShown(false);
    }

    void keyColoursQuestionProposalsAndText()
    {
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        ecran.tape(u"Le petit chat"_qs);
        QTRY_VERIFY(!ecran.w<QLabel>("Etiq_Question")->grab().isNull());
        QCOMPARE(pixelsDe(ecran.w("Etiq_Question"), bleu), 0);
        QCOMPARE(couleurEn(ecran.recit()->document(), 0), QColor());

        QTest::keyClick(&ecran.window, Qt::Key_F7);
        auto *bouton = ecran.w<QToolButton>("Btn_Syllabes");
        QVERIFY(bouton->isChecked());
        QCOMPARE(bouton->toolTip(), u"Syllabes en couleur (F7)"_qs);
        QVERIFY(pixelsDe(ecran.w("Etiq_Question"), bleu) > 0);
        QVERIFY(pixelsDe(ecran.propositions()->viewport(), bleu) > 0);
        const QTextDocument *texte = ecran.recit()->document();
        QTRY_COMPARE(couleurEn(texte, 0), bleu);              // Le
        QCOMPARE(couleurEn(texte, 7), gris);                  // the t of petit
        QVERIFY(couleurEn(texte, 5) != couleurEn(texte, 3));  // pe-ti

        // Typing: the new word is coloured too, at once.
        ecran.tape(u" rouge"_qs);
        QVERIFY(couleurEn(texte, 14).isValid()); // rou
        QVERIFY(couleurEn(texte, 17) != couleurEn(texte, 14)); // ge

        QTest::keyClick(&ecran.window, Qt::Key_F7);
        QVERIFY(!bouton->isChecked());
        QTRY_COMPARE(couleurEn(texte, 0), QColor());
        QCOMPARE(pixelsDe(ecran.w("Etiq_Question"), bleu), 0);
        QCOMPARE(ecran.texte(), u"Le petit chat rouge"_qs);

        // The button does the same as the key.
        QTest::mouseClick(bouton, Qt::LeftButton);
        QVERIFY(SyllableColours::instance().shown());
        QTRY_COMPARE(couleurEn(texte, 0), bleu);
    }

    // Shown from the export to the editor's saving: the files hold the
    // pupil's text and no colour.
    void storyWrittenHoldsNoColour()
    {
        FakeServices services;
        Dossier dossier;
        dossier.trame(u"conte.txt"_qs, troisQuestions);
        Ecran ecran(dossier);
        QTest::keyClick(&ecran.window, Qt::Key_F7);
        ecran.tape(u"Le petit chat"_qs);
        ecran.tapeAuteur(u"Classe A"_qs);

        QColor couleurEditeur;
        bool boutonCoche = false;
        onceModalShows([&](QWidget &editeur) {
            auto *zone = editeur.findChild<QTextEdit *>(u"Saisie_texte"_qs);
            QTRY_VERIFY(couleurEn(zone->document(), 0).isValid());
            couleurEditeur = couleurEn(zone->document(), 0);
            boutonCoche = editeur.findChild<QToolButton *>(u"Btn_Syllabes"_qs)->isChecked();
            zone->moveCursor(QTextCursor::End);
            QTest::keyClicks(zone, u" bleu"_qs);
            QTest::mouseClick(editeur.findChild<QToolButton *>(u"Btn_Valider"_qs), Qt::LeftButton);
        });
        ecran.clique("Btn_VersTTexte");
        QCOMPARE(couleurEditeur, bleu);
        QVERIFY(boutonCoche);

        const QStringList fichiers = QDir(dossier.chemin()).entryList({u"*.rtf"_qs}, QDir::Files);
        QCOMPARE(fichiers.size(), 1);
        const QByteArray recit = contenu(dossier.chemin() + fichiers[0]);
        QVERIFY2(recit.contains("petit chat"), recit.constData());
        QVERIFY2(recit.contains("bleu"), recit.constData());
        for (const QColor &c : {bleu, gris, QColor(0xc0, 0x39, 0x00)}) {
            const QByteArray rtf = QStringLiteral("\\red%1\\green%2\\blue%3").arg(c.red()).arg(c.green()).arg(c.blue()).toLatin1();
            QVERIFY2(!recit.contains(rtf), recit.constData());
        }
    }
};

QTEST_MAIN(TstSyllabes)
#include "tst_syllabes.moc"
