// Word echo through the real windows: with F11 on, typing "Le chat dort. "
// asks the voice for each word once, then the sentence; a new word cuts off
// the one being said; F11 again, or never pressed, and the voice says nothing.

#include "ecran.h"
#include "editeurvide.h"
#include "fakeservices.h"
#include "fakespeech.h"
#include "globals.h"
#include "spellchecker.h"
#include "testdrafts.h"
#include "texterrtf_edit.h"
#include "wordecho.h"
#include "wordprediction.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
const QString crlf = u"\r\n"_s;
} // namespace

class TestWordEcho : public QObject
{
    Q_OBJECT

    QTemporaryDir maison;
    std::unique_ptr<FakeServices> services;
    // No real voice: its engine would outlive the test.
    std::unique_ptr<FakeSpeech> voix;
    std::unique_ptr<Dossier> dossier;
    std::unique_ptr<Ecran> ecran;
    std::unique_ptr<EditeurVide> editeur;

    // The text box of the window named, empty, with the keyboard.
    QAbstractScrollArea *ouvre(const QString &fenetre)
    {
        if (fenetre == u"Fablotin") {
            dossier = std::make_unique<Dossier>();
            dossier->trame(u"conte.txt"_s, {u"Qui dort ?"_s, u"Le chat."_s});
            ecran = std::make_unique<Ecran>(*dossier);
            QApplication::setActiveWindow(&ecran->window);
            ecran->recit()->setFocus();
            return ecran->recit();
        }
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

    // F11, and the voice's word about it forgotten.
    void basculeEcho(QAbstractScrollArea *boite)
    {
        QTest::keyClick(boite, Qt::Key_F11);
        QTest::qWait(1);
        voix->finishSentence();
        voix->sentences.clear();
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
    }

    void cleanup()
    {
        editeur.reset();
        ecran.reset();
        dossier.reset();
        voix.reset();
        services.reset();
        WordEcho::setOn(false);
    }

    void fenetres_data()
    {
        QTest::addColumn<QString>("fenetre");
        QTest::newRow("Fablotin") << u"Fablotin"_s;
        QTest::newRow("traitement de texte") << u"TexteRTF_Edit"_s;
    }

    // Each word once as it ends, the sentence once its last word is said.
    void saysEachWordThenTheSentence_data() { fenetres_data(); }
    void saysEachWordThenTheSentence()
    {
        QFETCH(QString, fenetre);
        QAbstractScrollArea *boite = ouvre(fenetre);
        basculeEcho(boite);
        QVERIFY(WordEcho::isOn());
        for (const QString &mot : {u"Le "_s, u"chat "_s, u"dort."_s}) {
            tape(boite, mot);
            voix->finishSentence();
        }
        tape(boite, u" "_s);
        voix->finishSentence();
        QCOMPARE(texte(boite), u"Le chat dort. "_s);
        QCOMPARE(voix->sentences, QStringList({u"Le"_s, u"chat"_s, u"dort"_s, u"Le chat dort."_s}));

        // "?!" and ".." end the sentence once, after the word before them; a
        // line end and a comma end words too; a dialogue's dash is no word.
        voix->sentences.clear();
        tape(boite, u"- Non ?"_s);
        voix->finishSentence();
        tape(boite, u"! Oui"_s);
        QTest::keyClick(boite, Qt::Key_Return);
        voix->finishSentence();
        tape(boite, u"Il, part.."_s);
        voix->finishSentence();
        QCOMPARE(voix->sentences,
                 QStringList({u"Non"_s, u"- Non ?"_s, u"Oui"_s, u"Il"_s, u"part"_s, u"Il, part."_s}));
    }

    // Typing goes on while a word is said: the next word cuts it off, and a
    // sentence waiting behind it is dropped.
    void aNewWordCutsThePreviousOne_data() { fenetres_data(); }
    void aNewWordCutsThePreviousOne()
    {
        QFETCH(QString, fenetre);
        QAbstractScrollArea *boite = ouvre(fenetre);
        basculeEcho(boite);
        tape(boite, u"Le "_s);
        QVERIFY(voix->speaking);
        const int arrets = voix->stops;
        tape(boite, u"chat dort. Il "_s);
        voix->finishSentence();
        QCOMPARE(voix->sentences, QStringList({u"Le"_s, u"chat"_s, u"dort"_s, u"Il"_s}));
        QCOMPARE(voix->stops, arrets + 3);
    }

    // What the pupil did not type is not echoed: an undo, a word put in by
    // an aid.
    void onlyKeysTyped_data() { fenetres_data(); }
    void onlyKeysTyped()
    {
        QFETCH(QString, fenetre);
        QAbstractScrollArea *boite = ouvre(fenetre);
        basculeEcho(boite);
        tape(boite, u"Le"_s);
        QTest::keyClick(boite, Qt::Key_Space);
        QTest::keyClick(boite, Qt::Key_Backspace);
        QTest::keyClick(boite, Qt::Key_Z, Qt::ControlModifier);
        QTest::qWait(1);
        QCOMPARE(texte(boite), u"Le "_s);
        QCOMPARE(voix->sentences, QStringList({u"Le"_s}));
        QTextCursor fin(boite->findChild<QTextDocument *>());
        fin.movePosition(QTextCursor::End);
        fin.insertText(u"chat"_s);
        fin.insertText(u" "_s);
        QTest::qWait(1);
        QCOMPARE(voix->sentences, QStringList({u"Le"_s}));
    }

    // Off when the program starts, and off again after a second F11.
    void nothingWithEchoOff_data() { fenetres_data(); }
    void nothingWithEchoOff()
    {
        QFETCH(QString, fenetre);
        QAbstractScrollArea *boite = ouvre(fenetre);
        tape(boite, u"Le chat dort. "_s);
        QVERIFY(voix->sentences.isEmpty());
        basculeEcho(boite);
        basculeEcho(boite);
        QVERIFY(!WordEcho::isOn());
        tape(boite, u"Il rit. "_s);
        voix->finishSentence();
        QCOMPARE(voix->sentences, QStringList());
        QCOMPARE(texte(boite), u"Le chat dort. Il rit. "_s);
    }
};

QTEST_MAIN(TestWordEcho)
#include "tst_wordecho.moc"
