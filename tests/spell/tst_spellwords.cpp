// How a text is cut into words, how a suggestion is written back, which
// suggestions may be shown, how words sound, and where the dictionary is
// looked for: no dictionary needed.

#include "childsuggestions.h"
#include "fakespeller.h"
#include "frenchsounds.h"
#include "dictionaryspeller.h"
#include "spellchecker.h"
#include "suggestionsahead.h"
#include "spellwords.h"
#include "wordlists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Gathers, in order, the text of each span wordsOf reports; a span is a start and a length into
// the same text, so "Le chat" gives "Le" and "chat".
QStringList words(const QString &text)
{
    QStringList found;
    for (const WordSpan &w : wordsOf(text))
        found << text.mid(w.start, w.length);
    return found;
}

// Creates an empty file, truncating one already there, and reports whether opening it for writing
// worked; a path inside a missing folder gives false, which unreadableDictionaryIsNone relies on.
bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

} // namespace

// Runs with no window and no real dictionary: apart from DictionarySpeller::load, which is only
// made to fail, the spellers here are FakeSpellers whose known words and proposals each test sets.
class TstSpellWords : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a text with its expected words: letters joined by an inner apostrophe or
    // hyphen stay one word, while quotes, guillemets, lone dashes and punctuation give none.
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
        // A hyphen at either end is not part of the word, so "-chat-" gives "chat", and the lone "
        // - " gives no word.
        QTest::newRow("quotes and dashes stay out")
                << QStringLiteral("'loup' - -chat- «ours»")
                << QStringList{QStringLiteral("loup"), QStringLiteral("chat"), QStringLiteral("ours")};
        // Digits count as word characters, alone or mixed with letters.
        QTest::newRow("digits") << QStringLiteral("Les 3 CM1 du 2e")
                                << QStringList{QStringLiteral("Les"), QStringLiteral("3"), QStringLiteral("CM1"),
                                               QStringLiteral("du"), QStringLiteral("2e")};
        // The combining acute accent (U+0301) must not cut the word, so each base letter keeps its
        // mark.
        QTest::newRow("decomposed accent") << QStringLiteral("e\u0301te\u0301")
                                           << QStringList{QStringLiteral("e\u0301te\u0301")};
        // Only spaces and punctuation, so the expected list is empty.
        QTest::newRow("nothing") << QStringLiteral(" ... ! ") << QStringList{};
        // The en dash (U+2013) splits "dit" from "il", unlike a hyphen, and the em dash standing
        // alone gives nothing.
        QTest::newRow("dialogue dashes stay out") << QStringLiteral("dit–il — oui")
                                                  << QStringList{QStringLiteral("dit"), QStringLiteral("il"),
                                                                 QStringLiteral("oui")};
    }
    void wordsOfAText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        // The leading :: reaches the helper in the anonymous namespace, since the fetched local
        // list named words would otherwise hide it.
        QCOMPARE(::words(text), words);
    }

    // A word pasted from a word processor or a web page, with its Unicode
    // hyphen or apostrophe, is one word, read as if typed on the keyboard;
    // a suggestion for it keeps the sign it was written with.
    void pastedSignsReadAsTyped_data()
    {
        // typed is what dictionaryForm must give for the pasted word; shapedSuggestion is what
        // shapedLike returns when that form is fitted to the pasted word with its first letter
        // made a capital.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shapedSuggestion");
        QTest::newRow("non-breaking hyphen") << QStringLiteral("« Oui », dit\u2011il.") << QStringLiteral("dit-il")
                                             << QStringLiteral("Dit\u2011il");
        QTest::newRow("Unicode hyphen") << QStringLiteral("peut\u2010être") << QStringLiteral("peut-être")
                                        << QStringLiteral("Peut\u2010être");
        // Soft hyphens (U+00AD) are dropped, not turned into "-", so the typed form has none.
        QTest::newRow("soft hyphens") << QStringLiteral("dé\u00ADcou\u00ADper") << QStringLiteral("découper")
                                      << QStringLiteral("Découper");
        QTest::newRow("typographic apostrophe") << QStringLiteral("aujourd\u2019hui")
                                                << QStringLiteral("aujourd'hui")
                                                << QStringLiteral("Aujourd\u2019hui");
        // The modifier letter apostrophe (U+02BC) is read as an apostrophe both when cutting words
        // and by dictionaryForm.
        QTest::newRow("modifier letter apostrophe") << QStringLiteral("lʼécole") << QStringLiteral("l'école")
                                                    << QStringLiteral("Lʼécole");
        QTest::newRow("both") << QStringLiteral("c\u2019est\u2011à\u2011dire") << QStringLiteral("c'est-à-dire")
                              << QStringLiteral("C\u2019est\u2011à\u2011dire");
    }
    void pastedSignsReadAsTyped()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(QString, shapedSuggestion);
        // Each text ends with the word under test, so the last word found is the pasted one; in
        // the first row the guillemets and comma before it must not join it.
        const QStringList found = ::words(text);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        const QString pasted = found.last();
        // Each pasted sign becomes its keyboard form, e.g. U+2011 gives "-" and U+2019 gives "'".
        QCOMPARE(dictionaryForm(pasted), typed);

        // The fake speller knows only the typed form, so isCorrect can pass only if the checker
        // looks the pasted word up under that form.
        auto speller = std::make_shared<FakeSpeller>();
        speller->words = {typed};
        SpellChecker checker;
        checker.setSpeller(speller);
        QVERIFY(checker.isCorrect(pasted));
        // The copy of the pasted word gets a capital first letter, so the result must carry both
        // that capital and the pasted signs: "dit‑il" gives "Dit‑il".
        QCOMPARE(shapedLike(typed, QString(pasted).replace(0, 1, pasted.at(0).toUpper()), true),
                 shapedSuggestion);
    }

    // Positions index into "Le chat-huant": 0 is before "L", 2 just after "Le", 3 the "c" of
    // "chat", 8 the "h" of "huant", and 13, the text's length, just after the last letter.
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
    // A position touching a word at either end selects it, and the hyphenated word comes back
    // whole.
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
        // In "a   b", "a" ends at 1 and "b" starts at 4, so position 2 touches neither and the
        // span is empty.
        QCOMPARE(wordAt(u"a   b", 2).length, 0);
    }

    void suggestionsTakeThePupilsShape_data()
    {
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<QString>("word");
        // lowerIsRight says whether the suggestion may take the pupil's small first letter; when
        // false, as for a name, its capital stays.
        QTest::addColumn<bool>("lowerIsRight");
        QTest::addColumn<QString>("shown");
        // "Ecole" starts with a capital, so "école" is shown as "École".
        QTest::newRow("capital kept") << QStringLiteral("école") << QStringLiteral("Ecole") << true
                                      << QStringLiteral("École");
        // The small first letter and the keyboard apostrophe both come from the pupil's word:
        // "L’école" is shown as "l'école".
        QTest::newRow("small letter kept") << QStringLiteral("L’école") << QStringLiteral("l'ecole") << true
                                           << QStringLiteral("l'école");
        QTest::newRow("a name keeps its capital") << QStringLiteral("Amazon") << QStringLiteral("mazon") << false
                                                  << QStringLiteral("Amazon");
        // The pupil typed no apostrophe, so the suggestion's typographic one is shown as the
        // keyboard "'".
        QTest::newRow("typed apostrophe") << QStringLiteral("aujourd’hui") << QStringLiteral("aujourdhui") << true
                                          << QStringLiteral("aujourd'hui");
        // Here the pupil's typographic apostrophe replaces the suggestion's keyboard one.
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
        // asked holds the words the fake speller was actually queried with.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("suggestions");
        QTest::addColumn<QStringList>("asked");
        // An elision such as "l'" or "jusqu'" is cut off, only "ecole" is sent to the speller, and
        // the elision is put back before each proposal.
        QTest::newRow("elided word") << QStringLiteral("l'ecole") << QStringList{QStringLiteral("l'école")}
                                     << QStringList{QStringLiteral("ecole")};
        QTest::newRow("longer elision") << QStringLiteral("jusqu'ecole") << QStringList{QStringLiteral("jusqu'école")}
                                        << QStringList{QStringLiteral("ecole")};
        // The part after the apostrophe, "école", is already a known word, so the whole "x'école"
        // is asked and its answer returned as it stands.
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
        // "école" is the only known word, which is what makes the third row treat the part after
        // its apostrophe as right.
        speller.words = {QStringLiteral("école")};
        speller.proposals[QStringLiteral("ecole")] = {QStringLiteral("école")};
        speller.proposals[QStringLiteral("x'école")] = {QStringLiteral("l'école")};
        // Both the result and the log of questions are checked, so asking the full word as well as
        // the cut one would fail.
        QCOMPARE(dictionarySuggestions(speller, word), suggestions);
        QCOMPARE(speller.asked(), asked);
    }

    // What the menu never offers, and the hyphenated words it keeps.
    void filters_data()
    {
        // Each row gives a candidate suggestion, what the pupil typed, and whether mayBeShown lets
        // it into the menu.
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("shown");
        const auto row = [](const char *name, const char16_t *suggestion, const char16_t *typed, bool shown) {
            QTest::newRow(name) << QString::fromUtf16(suggestion) << QString::fromUtf16(typed) << shown;
        };
        // The rows expect rude words refused even with an accent, a plural or across a space, a
        // split kept only when every part is a common word, an elision kept only before a vowel,
        // an h or an accented letter, and a hyphenated word kept when the speller knows it or it
        // joins a verb and its pronoun.
        row("ordinary word", u"maison", u"maisonn", true);
        row("rude word", u"merde", u"mercde", false);
        row("rude word, accent aside", u"merdé", u"merdee", false);
        row("rude word, plural", u"putains", u"putins", false);
        row("rude part of two words", u"con tan", u"contan", false);
        row("two common words", u"chat au", u"chatau", true);
        row("three common words", u"il y a", u"ilya", true);
        row("nonsense split", u"ab ricot", u"abricot", false);
        row("half a common word", u"bate au", u"bateau", false);
        row("elision before a vowel", u"l'arbre", u"larbre", true);
        row("elision before an h", u"l'histoire", u"listoire", true);
        row("elision before an accent", u"l'école", u"lecole", true);
        row("typographic elision", u"qu’il", u"quil", true);
        row("elision before a consonant", u"l'table", u"ltable", false);
        row("capital elision before a consonant", u"D'ragon", u"Dragon", false);
        row("longer elision before a consonant", u"jusqu'demain", u"jusqudemain", false);
        row("apostrophe inside a word", u"aujourd'hui", u"aujourdhui", true);
        // "chat au" passes above, but "chat-au", unknown to the speller, is refused: a hyphen is
        // not judged like a space.
        row("pupil's word cut by a hyphen", u"chat-au", u"chatau", false);
        row("hyphenated word held", u"grand-père", u"grandpère", true);
        row("hyphenated word of three held", u"arc-en-ciel", u"arcenciel", true);
        row("hyphenated word held, another spelling", u"peut-être", u"peutetre", true);
        row("verb and pronoun", u"dit-il", u"ditt", true);
        row("unknown hyphenated word", u"chat-chien", u"chatchen", false);
    }
    void filters()
    {
        QFETCH(QString, suggestion);
        QFETCH(QString, typed);
        QFETCH(bool, shown);
        FakeSpeller speller;
        // The speller knows only these three hyphenated words, so the "unknown hyphenated word"
        // row must fail.
        speller.words = {QStringLiteral("grand-père"), QStringLiteral("arc-en-ciel"), QStringLiteral("peut-être")};
        QCOMPARE(mayBeShown(suggestion, typed, speller), shown);
    }

    // Spellings a child makes from the same sounds share a key; other words
    // do not.
    void soundsAlike_data()
    {
        // Each row gives two spellings and whether phoneticKey must give them the same key.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("alike");
        const auto row = [](const char16_t *a, const char16_t *b, bool alike) {
            const QString first = QString::fromUtf16(a);
            const QString second = QString::fromUtf16(b);
            // The row name is built from both words as UTF-8, so a failure names the pair with its
            // accents readable.
            QTest::addRow("%s %s", first.toUtf8().constData(), second.toUtf8().constData()) << first << second << alike;
        };
        row(u"contan", u"content", true);     // an, en; silent t
        row(u"kan", u"quand", true);          // k, qu; silent d
        row(u"bato", u"bateau", true);        // o, eau
        row(u"otomne", u"automne", true);     // o, au
        row(u"pharmasie", u"pharmacie", true); // ph, f; s, c
        row(u"tanbour", u"tambour", true);    // m before b
        row(u"lapain", u"lapin", true);       // ain, in
        row(u"wazo", u"oiseau", true);        // w for oi
        row(u"grenouie", u"grenouille", true); // ill
        row(u"lontan", u"longtemps", true);   // silent g and ps
        row(u"pere", u"père", true);          // accent
        row(u"fesait", u"faisait", true);     // ai said e
        row(u"ecole", u"école", true);
        row(u"mézon", u"maison", true);       // z for s
        row(u"poisson", u"boisson", false);
        row(u"chat", u"chien", false);
        row(u"pain", u"pont", false);
        row(u"lune", u"lun", false);          // a final e keeps the n from being nasal
        row(u"bonne", u"bon", false);
    }
    void soundsAlike()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, alike);
        // Only equality of the keys is tested, never their content, so these rows do not fix the
        // key's exact form.
        QCOMPARE(phoneticKey(a) == phoneticKey(b), alike);
    }

    // An accent or a doubled letter costs less than another letter; two
    // letters swapped less than two changes.
    void letterDistances()
    {
        // A word's distance to itself must be exactly 0.0, so QCOMPARE is used with no tolerance.
        QCOMPARE(letterDistance(u"ecole", u"ecole"), 0.0);
        QVERIFY(letterDistance(u"ecole", u"école") < letterDistance(u"ecole", u"ecale"));
        QVERIFY(letterDistance(u"balon", u"ballon") < letterDistance(u"balon", u"baron"));
        QVERIFY(letterDistance(u"ceul", u"ceux") > letterDistance(u"ecoel", u"ecole"));
        // Case is ignored: a capital E weighs the same as a small e against "école".
        QCOMPARE(letterDistance(u"Ecole", u"école"), letterDistance(u"ecole", u"école"));
    }

    // The sound-alike spellings reach the right word in one or two changes,
    // within the limit asked.
    void soundAlikeSpellings()
    {
        // soundAlikes returns respellings, at most as many as the limit; "tanbour" must reach
        // "tambour" by changing n to m.
        QVERIFY(soundAlikes(QStringLiteral("tanbour"), 120).contains(QStringLiteral("tambour")));
        QVERIFY(soundAlikes(QStringLiteral("pharmasie"), 120).contains(QStringLiteral("pharmacie")));
        QVERIFY(soundAlikes(QStringLiteral("contan"), 120).contains(QStringLiteral("content")));
        QVERIFY(soundAlikes(QStringLiteral("balon"), 120).contains(QStringLiteral("ballon")));
        // The long word has more respellings than the limit of 50, so the list is cut to exactly
        // 50, not emptied.
        QCOMPARE(soundAlikes(QStringLiteral("anticonstitutionnellement"), 50).size(), 50);
        // The word itself is left out of its respellings.
        QVERIFY(!soundAlikes(QStringLiteral("chat"), 120).contains(QStringLiteral("chat")));
    }

    // The word lists: common words ranked, the rude ones known.
    void wordLists()
    {
        QVERIFY(childWordCount() > 1500);
        // A listed word has a positive rank, and a more common one a smaller rank, so "le" comes
        // before "château".
        QVERIFY(childWordRank(u"le") > 0 && childWordRank(u"le") < childWordRank(u"château"));
        QCOMPARE(childWordRank(u"Château"), childWordRank(u"château"));
        // A word missing from the list has rank 0, which is why the rank of "le" is first checked
        // to be above 0.
        QCOMPARE(childWordRank(u"anticonstitutionnellement"), 0);
        QVERIFY(isRudeWord(u"Merde"));
        QVERIFY(!isRudeWord(u"mère"));
        // "mère" and "cône" are close to rude words in letters and must not be caught.
        QVERIFY(!isRudeWord(u"cône"));
    }

    void suggestionsAheadAreTakenOnce()
    {
        auto speller = std::make_shared<FakeSpeller>();
        speller->proposals[QStringLiteral("bebe")] = {QStringLiteral("bébé")};
        SuggestionsAhead ahead(speller);
        ahead.want(QStringLiteral("bebe"));
        // want does not answer at once, so QTRY_COMPARE keeps the event loop running until the
        // speller has been asked "bebe".
        QTRY_COMPARE(speller->asked(), QStringList{QStringLiteral("bebe")});
        // Wanting the word again once its answer is in does not ask the speller a second time, as
        // the last check of asked shows.
        ahead.want(QStringLiteral("bebe"));
        QCOMPARE(ahead.take(QStringLiteral("bebe")), std::optional(QStringList{QStringLiteral("bébé")}));
        // take leaves the answer in place, so a second take gets the same list.
        QCOMPARE(ahead.take(QStringLiteral("bebe")), std::optional(QStringList{QStringLiteral("bébé")}));
        QCOMPARE(speller->asked(), QStringList{QStringLiteral("bebe")});
        // A word never wanted gives nullopt, not an empty list, so "nothing fetched" differs from
        // "no suggestion".
        QCOMPARE(ahead.take(QStringLiteral("jamais")), std::nullopt);
    }

    void dictionaryBesideTheProgramFirst()
    {
        // One folder stands for the one beside the program, the other for a system folder; both
        // get a full fr.aff and fr.dic pair.
        QTemporaryDir beside;
        QTemporaryDir system;
        for (const QString &folder : {beside.path(), system.path()}) {
            QVERIFY(touch(folder + QStringLiteral("/fr.aff")));
            QVERIFY(touch(folder + QStringLiteral("/fr.dic")));
        }
        // Folders are tried in the order given, and the result is the .aff path in the first
        // folder holding both files.
        QCOMPARE(findFrenchDictionary({beside.path(), system.path()}), beside.path() + QStringLiteral("/fr.aff"));
    }

    void dictionaryNeedsBothFiles()
    {
        QTemporaryDir half;
        QTemporaryDir whole;
        QVERIFY(touch(half.path() + QStringLiteral("/fr.aff")));
        QVERIFY(touch(whole.path() + QStringLiteral("/fr_FR.aff")));
        QVERIFY(touch(whole.path() + QStringLiteral("/fr_FR.dic")));
        // The first folder has only fr.aff, so it is passed over, and the fr_FR pair in the second
        // is accepted.
        QCOMPARE(findFrenchDictionary({half.path(), whole.path()}), whole.path() + QStringLiteral("/fr_FR.aff"));
        // With no complete pair anywhere the result is an empty QString.
        QCOMPARE(findFrenchDictionary({half.path()}), QString());
    }

    void unreadableDictionaryIsNone()
    {
        QTemporaryDir folder;
        QFile aff(folder.path() + QStringLiteral("/fr.aff"));
        QVERIFY(aff.open(QIODevice::WriteOnly));
        // A short affix file with content is written, so the failure below comes from the missing
        // .dic, not from an empty .aff.
        aff.write("SET UTF-8\nPFX A Y 1\nPFX A 0 re .\n");
        aff.close();
        // Writing into a folder that does not exist fails, so the folder still holds only fr.aff.
        QVERIFY(!touch(folder.path() + QStringLiteral("/missing/fr.dic")));
        // load gives nullptr rather than a speller when the dictionary cannot be read, and also
        // for an empty path.
        QVERIFY(DictionarySpeller::load(aff.fileName()) == nullptr);
        QVERIFY(DictionarySpeller::load(QString()) == nullptr);
    }
};

// QTEST_GUILESS_MAIN builds only a QCoreApplication, enough because this file makes no widget.
QTEST_GUILESS_MAIN(TstSpellWords)
#include "tst_spellwords.moc"
