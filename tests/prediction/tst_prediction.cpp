/*
 * Checks what WordPrediction offers for the text before the cursor and the prefix being typed.
 * Each offers row builds a fresh predictor, with or without the template below and with any story
 * the pupil has written, then checks the head of the list and the words that must never appear in
 * it. The other tests check spelling tolerance with no template or story, that the frequency-only
 * mode ignores template and context, and how predictionTokens splits text.
 */
#include "wordprediction.h"

#include <QTest>

// What the pupil has typed, and what the list offers: the template's words
// first, then the pupil's, then children's common words, agreeing with the
// word before and forgiving spellings.
class TestPrediction : public QObject
{
    Q_OBJECT

    // A small template, as a teacher writes one.
    const QStringList trame = {u"Qui est le héros ?"_qs, u"Un chevalier partit combattre le dragon."_qs,
                               u"----"_qs, u"Où vit le dragon ?"_qs,
                               u"Le dragon dormait dans un château en ruine."_qs, u"----"_qs,
                               u"Comment s'appelle-t-il ?"_qs, u"Zéphyr était son nom."_qs};

private slots:
    void offers_data()
    {
        QTest::addColumn<bool>("withTemplate");
        QTest::addColumn<QString>("story");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("first");    // these, in this order, head the list
        QTest::addColumn<QStringList>("absent");   // never in it

        QTest::newRow("template word first") << true << QString() << u"Le chat vit le "_qs << u"dr"_qs
                                             << QStringList{u"dragon"_qs} << QStringList{};
        // The fully typed chat is absent for the same reason as in the "typed in full" row, while
        // château still matches although its accent was left out.
        QTest::newRow("template word with its accent, typed without") << true << QString() << u"Il entre dans le "_qs
                                                                       << u"chat"_qs << QStringList{u"château"_qs}
                                                                       << QStringList{u"chat"_qs};
        QTest::newRow("template's own word") << true << QString() << u"Il va "_qs << u"comb"_qs
                                             << QStringList{u"combattre"_qs} << QStringList{};
        // Same before and prefix as the row above it: without setTemplate, combattre is not known
        // at all.
        QTest::newRow("without the template, not known") << false << QString() << u"Il va "_qs << u"comb"_qs
                                                         << QStringList{} << QStringList{u"combattre"_qs};
        QTest::newRow("pupil's word before the children's list")
            << false << u"Mon ami Zorglub arrive. "_qs << u"Puis "_qs << u"Zo"_qs << QStringList{u"Zorglub"_qs}
            << QStringList{};
        // Both start with dr: dragon, from the template, must come before druide, from the story.
        QTest::newRow("template before the pupil's words")
            << true << u"Le druide parle. "_qs << u"Le "_qs << u"dr"_qs
            << QStringList{u"dragon"_qs, u"druide"_qs} << QStringList{};
        QTest::newRow("plural after les") << false << QString() << u"Il voit les "_qs << u"chev"_qs
                                          << QStringList{u"chevaux"_qs} << QStringList{};
        // The absent entry is a multi-word phrase with an s added at its very end, which this row
        // forbids after les.
        QTest::newRow("plural after les, the singular more common") << false << QString() << u"Il voit les "_qs
                                                                    << u"pet"_qs << QStringList{u"petits"_qs}
                                                                    << QStringList{u"petit chaperon rouges"_qs};
        QTest::newRow("singular elsewhere") << false << QString() << u"Il voit le "_qs << u"pet"_qs
                                            << QStringList{u"petit"_qs} << QStringList{};
        // The template has only dragon, never dragons, so the plural must be built from the
        // template's word.
        QTest::newRow("plural made from a template word after des") << true << QString() << u"Il y a des "_qs
                                                                    << u"dra"_qs << QStringList{u"dragons"_qs}
                                                                    << QStringList{};
        QTest::newRow("third person after il") << false << QString() << u"Le soir, il "_qs << u"mang"_qs
                                               << QStringList{u"mange"_qs} << QStringList{};
        QTest::newRow("third person after il, the infinitive more common")
            << false << QString() << u"Le soir, il "_qs << u"all"_qs << QStringList{u"allait"_qs}
            << QStringList{};
        QTest::newRow("third person plural after ils") << false << QString() << u"Le soir, ils "_qs << u"mang"_qs
                                                       << QStringList{u"mangent"_qs} << QStringList{};
        // An empty first skips only the order check: the row still needs some word offered, since
        // offers fails on an empty list.
        QTest::newRow("typed in full is not offered") << false << QString() << u"Le "_qs << u"chat"_qs
                                                      << QStringList{} << QStringList{u"chat"_qs};
        // One letter typed: le and la are not offered, since each would save a single key.
        QTest::newRow("short word that saves nothing") << false << QString() << u"Il mange "_qs << u"l"_qs
                                                       << QStringList{} << QStringList{u"le"_qs, u"la"_qs};
        // The story uses the rude words, one of them twice, yet neither they nor a plural may be
        // offered.
        QTest::newRow("rude words never, even from the pupil")
            << false << u"Quel con ! Quelle conne ! Quelle conne !"_qs << u"C'est une "_qs << u"con"_qs
            << QStringList{} << QStringList{u"conne"_qs, u"connes"_qs};
        // Empty prefix after l': le and la, which cannot follow an elided article, must not be
        // offered.
        QTest::newRow("after an elision, a vowel") << false << QString() << u"Il ouvre l'"_qs << u""_qs
                                                   << QStringList{} << QStringList{u"le"_qs, u"la"_qs};
        QTest::newRow("next word after a space") << false << QString() << u"Il "_qs << u""_qs
                                                 << QStringList{u"était"_qs} << QStringList{};
        QTest::newRow("next word from the template") << true << QString() << u"Un chevalier partit "_qs << u""_qs
                                                     << QStringList{u"combattre"_qs} << QStringList{};
        // After a sentence end, the lower-case prefix so must be completed as Soudain, with its
        // capital.
        QTest::newRow("capital at a sentence start") << false << QString() << u"Il dort. "_qs << u"so"_qs
                                                     << QStringList{u"Soudain"_qs} << QStringList{};
        // The template writes Zéphyr with a capital; the lower-case prefix zé still gets it back
        // that way.
        QTest::newRow("a name of the template keeps its capital") << true << QString()
                                                                  << u"Le héros s'appelle "_qs << u"zé"_qs
                                                                  << QStringList{u"Zéphyr"_qs} << QStringList{};
        // A capital typed by the pupil is carried onto the word, even mid-sentence after le.
        QTest::newRow("capital where the pupil typed one") << true << QString() << u"le "_qs << u"Dr"_qs
                                                           << QStringList{u"Dragon"_qs} << QStringList{};
    }
    void offers()
    {
        QFETCH(bool, withTemplate);
        QFETCH(QString, story);
        QFETCH(QString, before);
        QFETCH(QString, prefix);
        QFETCH(QStringList, first);
        QFETCH(QStringList, absent);
        WordPrediction prediction;
        if (withTemplate)
            prediction.setTemplate(trame);
        prediction.setStoryText(story);
        const QStringList words = prediction.predict(before, prefix);
        // At most five words are offered; on failure the message shows the whole list.
        QVERIFY2(words.size() <= 5, qPrintable(words.join(u", ")));
        QVERIFY2(!words.isEmpty(), "nothing offered");
        // mid takes as many words from the head as first has, so an empty first compares empty
        // with empty.
        QCOMPARE(words.mid(0, first.size()), first);
        // Absent words are checked ignoring case, so a capitalised form of one fails too.
        for (const QString &w : absent)
            QVERIFY2(!words.contains(w, Qt::CaseInsensitive), qPrintable(words.join(u", ")));
    }

    // "chval" and "chevo" still offer the horse, one or many.
    void forgivesSpellings_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("chval") << u"chval"_qs << QStringList{u"cheval"_qs};
        QTest::newRow("chevo") << u"chevo"_qs << QStringList{u"cheval"_qs, u"chevaux"_qs};
        QTest::newRow("chato") << u"chato"_qs << QStringList{u"château"_qs};
        QTest::newRow("elefan") << u"elefan"_qs << QStringList{u"éléphant"_qs};
    }
    void forgivesSpellings()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, offered);
        // No template or story is set, so each expected word must come from what a fresh predictor
        // knows. Only presence is checked, not rank.
        const QStringList words = WordPrediction().predict(u"Il voit un "_qs, prefix);
        for (const QString &w : offered)
            QVERIFY2(words.contains(w), qPrintable(prefix + u": "_qs + words.join(u", ")));
    }

    // The baseline knows the children's list alone, by frequency.
    void frequencyOnlyIgnoresTemplateAndContext()
    {
        // The template and a story naming Zorglub are both set, yet they must change nothing here.
        WordPrediction baseline(WordPrediction::Mode::FrequencyOnly);
        baseline.setTemplate(trame);
        baseline.setStoryText(u"Zorglub arrive."_qs);
        QVERIFY(!baseline.predict(u"le "_qs, u"Zo"_qs).contains(u"Zorglub"_qs));
        // The same list after il and after ils: no agreement with the word before.
        QCOMPARE(baseline.predict(u"il "_qs, u"mang"_qs), baseline.predict(u"ils "_qs, u"mang"_qs));
    }

    void tokens()
    {
        // Words come out lower-cased; l' keeps its apostrophe as a token of its own; ! gives the
        // same . token as a full stop; arc-en-ciel stays whole; the comma and the lone dash give
        // no token.
        QCOMPARE(predictionTokens(u"L'ogre dort. Il rêve ! Arc-en-ciel, -"_qs),
                 (QStringList{u"l'"_qs, u"ogre"_qs, u"dort"_qs, u"."_qs, u"il"_qs, u"rêve"_qs, u"."_qs,
                              u"arc-en-ciel"_qs}));
    }
};

// No GUI application object is made: the predictor is tested without any window.
QTEST_GUILESS_MAIN(TestPrediction)
#include "tst_prediction.moc"
