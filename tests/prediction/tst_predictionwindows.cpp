// The words offered while the pupil types, in both windows: the list shows
// the template's "dragon" after "le dr"; a click, Alt+n or F9 takes it, the
// text then holds "le dragon ", and Ctrl+Z takes it back in one step; F12
// and a right click say a word; the list covers neither the line typed nor
// anything outside the text box, and never takes the focus.

#include "ecran.h"
#include "editeurvide.h"
#include "fakeservices.h"
#include "fakespeech.h"
#include "globals.h"
#include "predictionlist.h"
#include "spellchecker.h"
#include "testdrafts.h"
#include "texterrtf_edit.h"
#include "wordprediction.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString crlf = u"\r\n"_s;
const QStringList trameDragon{u"Qui garde le château ?"_s, u"Un dragon cracheur de feu."_s, u"----"_s,
                              u"Que fait le héros ?"_s, u"Il combat le dragon."_s};

// How the pupil takes the word.
enum class Geste { Clic, AltChiffre, F9, F12PuisF9 };

} // namespace

class TestPredictionWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir maison;
    std::unique_ptr<FakeServices> services;
    // No real voice: its engine would outlive the test.
    std::unique_ptr<FakeSpeech> voix;
    std::unique_ptr<Dossier> dossier;
    std::unique_ptr<Ecran> ecran;
    std::unique_ptr<EditeurVide> editeur;
    int intervalle = 0;

    // The text box of the window named, empty, with the keyboard.
    QAbstractScrollArea *ouvre(const QString &fenetre)
    {
        if (fenetre == u"Fablotin") {
            dossier = std::make_unique<Dossier>();
            dossier->trame(u"dragon.txt"_s, trameDragon);
            ecran = std::make_unique<Ecran>(*dossier);
            QApplication::setActiveWindow(&ecran->window);
            ecran->recit()->setFocus();
            return ecran->recit();
        }
        // The editor offers the template of the story under way too.
        setPredictionTemplate(trameDragon);
        editeur = std::make_unique<EditeurVide>();
        return editeur->zone;
    }

    static QString texte(QAbstractScrollArea *boite)
    {
        if (auto *zone = qobject_cast<QTextEdit *>(boite))
            return zone->toPlainText();
        return static_cast<QPlainTextEdit *>(boite)->toPlainText();
    }

    static void tape(QAbstractScrollArea *boite, const QString &lettres)
    {
        Ecran::tapeDans(boite, lettres);
        QTest::qWait(1);
    }

    static QToolButton *boutonDe(PredictionList *liste, const QString &mot)
    {
        for (QToolButton *b : liste->findChildren<QToolButton *>())
            if (b->isVisible() && b->text() == mot)
                return b;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        SpellChecker::shared().setSpeller(nullptr);
        qputenv("HOME", QFile::encodeName(maison.path()));
        TitreAppli = u"Conteval"_s;
        FinDeLigne = crlf;
    }

    void init()
    {
        brouillonsDeTest();
        services = std::make_unique<FakeServices>();
        voix = std::make_unique<FakeSpeech>();
        // The editor refuses clicks just after it opens, as a double click's.
        intervalle = QApplication::doubleClickInterval();
        QApplication::setDoubleClickInterval(0);
    }

    void cleanup()
    {
        QApplication::setDoubleClickInterval(intervalle);
        editeur.reset();
        ecran.reset();
        dossier.reset();
        voix.reset();
        services.reset();
        setPredictionTemplate({});
    }

    void takeTheTemplatesWord_data()
    {
        QTest::addColumn<QString>("fenetre");
        QTest::addColumn<Geste>("geste");
        for (const QString &fenetre : {u"Fablotin"_s, u"TexteRTF_Edit"_s}) {
            QTest::newRow(qPrintable(fenetre + u", click"_s)) << fenetre << Geste::Clic;
            QTest::newRow(qPrintable(fenetre + u", Alt+n"_s)) << fenetre << Geste::AltChiffre;
            QTest::newRow(qPrintable(fenetre + u", F9"_s)) << fenetre << Geste::F9;
            QTest::newRow(qPrintable(fenetre + u", F12 then F9"_s)) << fenetre << Geste::F12PuisF9;
        }
    }
    void takeTheTemplatesWord()
    {
        QFETCH(QString, fenetre);
        QFETCH(Geste, geste);
        QAbstractScrollArea *boite = ouvre(fenetre);
        auto *liste = boite->findChild<PredictionList *>();
        QVERIFY(liste);
        tape(boite, u"le dr"_s);
        QTRY_VERIFY(liste->isVisible());
        const qsizetype rang = liste->words().indexOf(u"dragon"_s);
        QVERIFY2(rang >= 0, qPrintable(liste->words().join(u", ")));

        // It covers neither the line typed nor anything beyond the box.
        const QRect ligne = qobject_cast<QTextEdit *>(boite) ? qobject_cast<QTextEdit *>(boite)->cursorRect()
                                                           : static_cast<QPlainTextEdit *>(boite)->cursorRect();
        QVERIFY(!liste->geometry().intersects(ligne));
        QVERIFY(boite->viewport()->rect().contains(liste->geometry()));

        switch (geste) {
        case Geste::Clic:
            QTest::mouseClick(boutonDe(liste, u"dragon"_s), Qt::LeftButton);
            break;
        case Geste::AltChiffre:
            QTest::keyClick(boite, Qt::Key(Qt::Key_1 + rang), Qt::AltModifier);
            break;
        case Geste::F9:
            QCOMPARE(rang, 0);
            QTest::keyClick(boite, Qt::Key_F9);
            break;
        case Geste::F12PuisF9:
            for (qsizetype i = 0; i <= rang; ++i)
                QTest::keyClick(boite, Qt::Key_F12);
            QCOMPARE(voix->sentences.last(), u"dragon"_s);
            QTest::keyClick(boite, Qt::Key_F9);
            break;
        }
        QCOMPARE(texte(boite), u"le dragon "_s);
        QVERIFY(boite->hasFocus());
        QVERIFY(!liste->hasFocus());
        // The next word is offered after the space.
        QTRY_VERIFY(liste->isVisible());

        QTest::keyClick(boite, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(texte(boite), u"le dr"_s);
    }

    // A right click on a word says it, and leaves the text alone.
    void rightClickSaysTheWord()
    {
        QAbstractScrollArea *boite = ouvre(u"Fablotin"_s);
        auto *liste = boite->findChild<PredictionList *>();
        tape(boite, u"le dr"_s);
        QTRY_VERIFY(liste->isVisible());
        QToolButton *dragon = boutonDe(liste, u"dragon"_s);
        QVERIFY(dragon);
        QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(2, 2), dragon->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(dragon, &clic);
        QCOMPARE(voix->sentences, QStringList{u"dragon"_s});
        QCOMPARE(texte(boite), u"le dr"_s);

        // F12 goes through the words, each cutting the one before off.
        const int arrets = voix->stops;
        QTest::keyClick(boite, Qt::Key_F12);
        QTest::keyClick(boite, Qt::Key_F12);
        QCOMPARE(voix->sentences, (QStringList{u"dragon"_s} + liste->words().mid(1, 2)));
        QCOMPARE(voix->stops, arrets + 2);
        QCOMPARE(texte(boite), u"le dr"_s);
    }

    // While the list shows, its keys are its own even where the window
    // has a shortcut on them; hidden, the window's shortcut works.
    void listKeysWinOverTheWindowsShortcuts()
    {
        QAbstractScrollArea *boite = ouvre(u"Fablotin"_s);
        auto *liste = boite->findChild<PredictionList *>();
        QAction raccourci(u"Raccourci de la fenêtre"_s);
        raccourci.setShortcuts({QKeySequence(Qt::Key_F9), QKeySequence(Qt::AltModifier | Qt::Key_1)});
        ecran->window.addAction(&raccourci);
        int declenche = 0;
        connect(&raccourci, &QAction::triggered, this, [&] { ++declenche; });
        tape(boite, u"le dr"_s);
        QTRY_VERIFY(liste->isVisible());
        QTest::keyClick(boite, Qt::Key_1, Qt::AltModifier);
        QCOMPARE(texte(boite), u"le dragon "_s);
        QCOMPARE(declenche, 0);
        QTest::keyClick(boite, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(boite, Qt::Key_F9);
        QCOMPARE(texte(boite), u"le dragon "_s);
        QCOMPARE(declenche, 0);
        tape(boite, u"dort."_s);
        QTRY_VERIFY(!liste->isVisible());
        QTest::keyClick(boite, Qt::Key_F9);
        QCOMPARE(declenche, 1);
        QCOMPARE(texte(boite), u"le dragon dort."_s);
    }

    // No space before what follows already: punctuation or a space.
    void noSpaceBeforePunctuation_data()
    {
        QTest::addColumn<QString>("apres");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("comma") << u", puis"_s << u"le dragon, puis"_s;
        QTest::newRow("full stop") << u"."_s << u"le dragon."_s;
        QTest::newRow("space") << u" dort"_s << u"le dragon dort"_s;
    }
    void noSpaceBeforePunctuation()
    {
        QFETCH(QString, apres);
        QFETCH(QString, attendu);
        QAbstractScrollArea *boite = ouvre(u"Fablotin"_s);
        auto *liste = boite->findChild<PredictionList *>();
        tape(boite, u"le dr"_s + apres);
        for (qsizetype i = 0; i < apres.size(); ++i)
            QTest::keyClick(boite, Qt::Key_Left);
        QTRY_VERIFY(liste->isVisible());
        QTest::keyClick(boite, Qt::Key_F9);
        QCOMPARE(texte(boite), attendu);
    }

    // The pupil's own words are offered once typing pauses, the word under
    // way not among them.
    void offersThePupilsOwnWords()
    {
        QAbstractScrollArea *boite = ouvre(u"Fablotin"_s);
        auto *liste = boite->findChild<PredictionList *>();
        tape(boite, u"Zorglub arrive. Puis Zorgl"_s);
        QTest::qWait(1200);
        QTest::keyClick(boite, Qt::Key_Space);
        tape(boite, u"Zo"_s);
        QTRY_VERIFY(liste->isVisible());
        QCOMPARE(liste->words().value(0), u"Zorglub"_s);
        QVERIFY2(!liste->words().contains(u"Zorgl"_s), qPrintable(liste->words().join(u", ")));
    }

    // Inside a word, over a selection, or in a box without the keyboard,
    // nothing is offered.
    void hiddenWhereItWouldBeInTheWay()
    {
        QAbstractScrollArea *boite = ouvre(u"Fablotin"_s);
        auto *liste = boite->findChild<PredictionList *>();
        tape(boite, u"le dragon"_s);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(boite, Qt::Key_Left);
        QTest::qWait(5);
        QVERIFY(!liste->isVisible());
        // The whole line selected, the caret after "dragon".
        QTest::keyClick(boite, Qt::Key_Home);
        QTest::keyClick(boite, Qt::Key_End, Qt::ShiftModifier);
        QTest::qWait(5);
        QVERIFY(!liste->isVisible());
        // F9 then is the window's, not the list's: the text stays.
        QTest::keyClick(boite, Qt::Key_F9);
        QCOMPARE(texte(boite), u"le dragon"_s);
    }

    // The pupil hides the words for the session: in both windows, however
    // much is typed after. Declared last: nothing brings them back but a new
    // start.
    void hiddenForTheSession()
    {
        QAbstractScrollArea *boite = ouvre(u"Fablotin"_s);
        auto *liste = boite->findChild<PredictionList *>();
        tape(boite, u"le dr"_s);
        QTRY_VERIFY(liste->isVisible());
        QTest::mouseClick(liste->findChild<QToolButton *>(u"cacherMotsProposes"_s), Qt::LeftButton);
        QVERIFY(!liste->isVisible());
        QVERIFY(boite->hasFocus());
        tape(boite, u"agon et le ch"_s);
        QTest::qWait(5);
        QVERIFY(!liste->isVisible());
        ecran.reset();
        QAbstractScrollArea *zone = ouvre(u"TexteRTF_Edit"_s);
        tape(zone, u"le dr"_s);
        QTest::qWait(5);
        QVERIFY(!zone->findChild<PredictionList *>()->isVisible());
    }
};

QTEST_MAIN(TestPredictionWindows)
#include "tst_predictionwindows.moc"
