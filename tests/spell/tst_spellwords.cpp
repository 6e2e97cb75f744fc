// How a text is cut into words, how a suggestion is written back, and where
// the dictionary is looked for: no dictionary needed.

#include "fakespeller.h"
#include "nuspellspeller.h"
#include "suggestionsahead.h"
#include "spellwords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList words(const QString &text)
{
    QStringList found;
    for (const WordSpan &w : wordsOf(text))
        found << text.mid(w.start, w.length);
    return found;
}

bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

} // namespace

class TstSpellWords : public QObject
{
    Q_OBJECT

private slots:
    void wordsOfAText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("accents") << QStringLiteral("Où est l'élève ?")
                                 << QStringList{QStringLiteral("Où"), QStringLiteral("est"), QStringLiteral("l'élève")};
        QTest::newRow("typographic apostrophe") << QStringLiteral("aujourd’hui, qu’il")
                                                << QStringList{QStringLiteral("aujourd’hui"), QStringLiteral("qu’il")};
        QTest::newRow("hyphens") << QStringLiteral("Peut-être, dit-il, vingt-deux.")
                                 << QStringList{QStringLiteral("Peut-être"), QStringLiteral("dit-il"),
                                                QStringLiteral("vingt-deux")};
        QTest::newRow("quotes and dashes stay out")
                << QStringLiteral("'loup' - -chat- «ours»")
                << QStringList{QStringLiteral("loup"), QStringLiteral("chat"), QStringLiteral("ours")};
        QTest::newRow("digits") << QStringLiteral("Les 3 CM1 du 2e")
                                << QStringList{QStringLiteral("Les"), QStringLiteral("3"), QStringLiteral("CM1"),
                                               QStringLiteral("du"), QStringLiteral("2e")};
        QTest::newRow("decomposed accent") << QStringLiteral("e\u0301te\u0301")
                                           << QStringList{QStringLiteral("e\u0301te\u0301")};
        QTest::newRow("nothing") << QStringLiteral(" ... ! ") << QStringList{};
    }
    void wordsOfAText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(::words(text), words);
    }

    void wordAtAPosition_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("word");
        // "Le chat-huant"
        QTest::newRow("start of a word") << 3 << QStringLiteral("chat-huant");
        QTest::newRow("inside") << 8 << QStringLiteral("chat-huant");
        QTest::newRow("just after") << 13 << QStringLiteral("chat-huant");
        QTest::newRow("just after the first") << 2 << QStringLiteral("Le");
        QTest::newRow("before the text") << 0 << QStringLiteral("Le");
    }
    void wordAtAPosition()
    {
        QFETCH(int, position);
        QFETCH(QString, word);
        const QString text = QStringLiteral("Le chat-huant");
        const WordSpan span = wordAt(text, position);
        QCOMPARE(text.mid(span.start, span.length), word);
    }

    void noWordInBlanks()
    {
        QCOMPARE(wordAt(u"a   b", 2).length, 0);
    }

    void suggestionsTakeThePupilsShape_data()
    {
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("lowerIsRight");
        QTest::addColumn<QString>("shown");
        QTest::newRow("capital kept") << QStringLiteral("école") << QStringLiteral("Ecole") << true
                                      << QStringLiteral("École");
        QTest::newRow("small letter kept") << QStringLiteral("L’école") << QStringLiteral("l'ecole") << true
                                           << QStringLiteral("l'école");
        QTest::newRow("a name keeps its capital") << QStringLiteral("Amazon") << QStringLiteral("mazon") << false
                                                  << QStringLiteral("Amazon");
        QTest::newRow("typed apostrophe") << QStringLiteral("aujourd’hui") << QStringLiteral("aujourdhui") << true
                                          << QStringLiteral("aujourd'hui");
        QTest::newRow("typographic apostrophe")
                << QStringLiteral("qu'il") << QStringLiteral("qu’ill") << true << QStringLiteral("qu’il");
    }
    void suggestionsTakeThePupilsShape()
    {
        QFETCH(QString, suggestion);
        QFETCH(QString, word);
        QFETCH(bool, lowerIsRight);
        QFETCH(QString, shown);
        QCOMPARE(shapedLike(suggestion, word, lowerIsRight), shown);
    }

    void elisionKeptInSuggestions_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("suggestions");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("elided word") << QStringLiteral("l'ecole") << QStringList{QStringLiteral("l'école")}
                                     << QStringList{QStringLiteral("ecole")};
        QTest::newRow("longer elision") << QStringLiteral("jusqu'ecole") << QStringList{QStringLiteral("jusqu'école")}
                                        << QStringList{QStringLiteral("ecole")};
        QTest::newRow("right word after it: the whole")
                << QStringLiteral("x'école") << QStringList{QStringLiteral("l'école")}
                << QStringList{QStringLiteral("x'école")};
        QTest::newRow("no elision") << QStringLiteral("ecole") << QStringList{QStringLiteral("école")}
                                    << QStringList{QStringLiteral("ecole")};
    }
    void elisionKeptInSuggestions()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, suggestions);
        QFETCH(QStringList, asked);
        FakeSpeller speller;
        speller.words = {QStringLiteral("école")};
        speller.proposals[QStringLiteral("ecole")] = {QStringLiteral("école")};
        speller.proposals[QStringLiteral("x'école")] = {QStringLiteral("l'école")};
        QCOMPARE(dictionarySuggestions(speller, word), suggestions);
        QCOMPARE(speller.asked(), asked);
    }

    void suggestionsAheadAreTakenOnce()
    {
        auto speller = std::make_shared<FakeSpeller>();
        speller->proposals[QStringLiteral("bebe")] = {QStringLiteral("bébé")};
        SuggestionsAhead ahead(speller);
        ahead.want(QStringLiteral("bebe"));
        QTRY_COMPARE(speller->asked(), QStringList{QStringLiteral("bebe")});
        ahead.want(QStringLiteral("bebe"));
        QCOMPARE(ahead.take(QStringLiteral("bebe")), std::optional(QStringList{QStringLiteral("bébé")}));
        QCOMPARE(ahead.take(QStringLiteral("bebe")), std::optional(QStringList{QStringLiteral("bébé")}));
        QCOMPARE(speller->asked(), QStringList{QStringLiteral("bebe")});
        QCOMPARE(ahead.take(QStringLiteral("jamais")), std::nullopt);
    }

    void dictionaryBesideTheProgramFirst()
    {
        QTemporaryDir beside;
        QTemporaryDir system;
        for (const QString &folder : {beside.path(), system.path()}) {
            QVERIFY(touch(folder + QStringLiteral("/fr.aff")));
            QVERIFY(touch(folder + QStringLiteral("/fr.dic")));
        }
        QCOMPARE(findFrenchDictionary({beside.path(), system.path()}), beside.path() + QStringLiteral("/fr.aff"));
    }

    void dictionaryNeedsBothFiles()
    {
        QTemporaryDir half;
        QTemporaryDir whole;
        QVERIFY(touch(half.path() + QStringLiteral("/fr.aff")));
        QVERIFY(touch(whole.path() + QStringLiteral("/fr_FR.aff")));
        QVERIFY(touch(whole.path() + QStringLiteral("/fr_FR.dic")));
        QCOMPARE(findFrenchDictionary({half.path(), whole.path()}), whole.path() + QStringLiteral("/fr_FR.aff"));
        QCOMPARE(findFrenchDictionary({half.path()}), QString());
    }

    void unreadableDictionaryIsNone()
    {
        QTemporaryDir folder;
        QFile aff(folder.path() + QStringLiteral("/fr.aff"));
        QVERIFY(aff.open(QIODevice::WriteOnly));
        aff.write("SET UTF-8\nPFX A Y 1\nPFX A 0 re .\n");
        aff.close();
        QVERIFY(!touch(folder.path() + QStringLiteral("/missing/fr.dic")));
        QVERIFY(NuspellSpeller::load(aff.fileName()) == nullptr);
        QVERIFY(NuspellSpeller::load(QString()) == nullptr);
    }
};

QTEST_GUILESS_MAIN(TstSpellWords)
#include "tst_spellwords.moc"
