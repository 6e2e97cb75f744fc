/*
 * Tests the homophone coach and its French lexicon with data-driven Qt Test slots. initTestCase
 * loads the French dictionary once into m_lexicon and builds the coach from it, and every later
 * slot except readsTheDictionaryForm uses both. The row sources are a small in-memory dictionary,
 * the sentence tables in the folder fixed at build time, and literal explanations written for
 * children. Each slot fetches its row and checks the coach's marks, the text those marks produce
 * once applied, or the wording shown to the pupil. readsTheDictionaryForm reads its own fixture,
 * so every tag it expects is known exactly.
 */
#include "childexplanations.h"
#include "coachsentences.h"
#include "homophonecoach.h"
#include "lexicon.h"

#include <QTest>

namespace {

// The folder comes from a build-time macro; the sentence-table readers open fautes_eleves.tsv and
// phrases_justes.txt inside it.
const QString sentencesFolder = QStringLiteral(FABLOTIN_COACH_SENTENCES);

// The paragraph with each mark's replacement put in.
QString corrected(const QString &text, const QList<CoachMark> &marks)
{
    QString out = text;
    // Marks are applied from the last to the first so that a replacement never shifts the start of
    // a mark before it; this relies on the marks being in increasing start order without overlap.
    // Example: on "ab cd" with marks (0,2,"x") and (3,2,"y"), replacing at 3 first gives "ab y",
    // then at 0 gives "x y".
    for (auto it = marks.crbegin(); it != marks.crend(); ++it)
        out.replace(it->start, it->length, it->replacement);
    return out;
}

// A dictionary of three stems and two suffix rules, in the French
// dictionary's form (long flags, a stem that needs a suffix, conditions).
const char fixtureAff[] = "SET UTF-8\nFLAG long\nNEEDAFFIX ()\n"
                          "SFX S. Y 2\nSFX S. 0 0 [^sxz] is:sg\nSFX S. 0 s/D'Q' [^sxz] is:pl\n"
                          "SFX a0 Y 2\nSFX a0 er er/n'q' er po:infi\nSFX a0 er é er po:ppas is:mas is:sg\n";
// The first line is the stem count, 3. manger carries the flag declared NEEDAFFIX, so it is only
// read through one of its a0 rules; the infinitive rule strips "er" and adds it back, which is how
// "manger" itself still has a reading.
const char fixtureDic[] = "3\nchat/S. po:nom is:mas\nmanger/a0() po:v1_it_q__a\nnez/S. po:nom is:mas is:inv\n";

} // namespace

class TestCoach : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsTheDictionaryForm_data();
    void readsTheDictionaryForm();
    void frenchWords_data();
    void frenchWords();
    void pupilSentences_data();
    void pupilSentences();
    void heldBackPart();
    void correctSentences_data();
    void correctSentences();
    void childWords_data();
    void childWords();
    void checkersMessagesInChildWords_data();
    void checkersMessagesInChildWords();

private:
    // The coach is built from this same pointer, so both share one lexicon.
    std::shared_ptr<const Lexicon> m_lexicon;
    std::unique_ptr<HomophoneCoach> m_coach;
};

void TestCoach::initTestCase()
{
    m_lexicon = loadFrenchLexicon({QStringLiteral(FABLOTIN_TEST_DICTIONARIES)});
    // A failure here skips every other slot; the message names the dictionary package that is
    // missing.
    QVERIFY2(m_lexicon, "the French dictionary (Debian: hunspell-fr)");
    // Built only after the check, so the coach never receives a null lexicon.
    m_coach = std::make_unique<HomophoneCoach>(m_lexicon);
}

void TestCoach::readsTheDictionaryForm_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<quint32>("tags");
    QTest::addColumn<QString>("lemma");
    using namespace WordTag;
    QTest::newRow("stem with its own suffix") << "chat" << quint32(Noun | Masculine | Singular) << "chat";
    QTest::newRow("plural suffix") << "chats" << quint32(Noun | Masculine | Plural) << "chat";
    // Both S. rules require the stem not to end in s, x or z, and nez ends in z. Zero tags with an
    // empty lemma means the word is unknown.
    QTest::newRow("condition refuses") << "nezs" << quint32(0) << "";
    // nez carries is:inv, and the expected tags hold both Singular and Plural for the bare stem.
    QTest::newRow("invariable") << "nez" << quint32(Noun | Masculine | Singular | Plural) << "nez";
    QTest::newRow("stem needs a suffix, the suffix gives it back") << "manger" << quint32(Verb | Infinitive)
                                                                   << "manger";
    QTest::newRow("participle") << "mangé" << quint32(Verb | PastParticiple | Masculine | Singular) << "manger";
    QTest::newRow("capital at the start") << "Chats" << quint32(Noun | Masculine | Plural) << "chat";
    // No rule in the fixture produces an ending in "ez", so the word has no reading.
    QTest::newRow("unknown ending") << "mangez" << quint32(0) << "";
}

void TestCoach::readsTheDictionaryForm()
{
    QFETCH(QString, word);
    QFETCH(quint32, tags);
    QFETCH(QString, lemma);
    // The fixture is parsed again for each row; the QVERIFY stops the row if read gives back an
    // empty optional.
    const std::optional<Lexicon> lexicon = Lexicon::read(fixtureAff, fixtureDic);
    QVERIFY(lexicon);
    const QList<Reading> readings = lexicon->readings(word);
    // The tags are compared exactly, so one extra or missing bit fails the row.
    QCOMPARE(lexicon->tags(word), tags);
    // Every reading must carry the expected lemma; with no readings the loop checks nothing.
    for (const Reading &reading : readings)
        QCOMPARE(reading.lemma, lemma);
}

void TestCoach::frenchWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<quint32>("all");
    using namespace WordTag;
    // These rows list the tags that at least one reading must include, not a word's full set.
    QTest::newRow("mangé") << "mangé" << quint32(PastParticiple | Masculine | Singular);
    QTest::newRow("ont") << "ont" << quint32(Finite | Third | Plural);
    QTest::newRow("sont") << "sont" << quint32(Finite | Third | Plural);
    QTest::newRow("copines") << "copines" << quint32(Noun | Feminine | Plural);
    QTest::newRow("à") << "à" << quint32(Preposition);
    QTest::newRow("chevaux") << "chevaux" << quint32(Noun | Plural);
}

void TestCoach::frenchWords()
{
    QFETCH(QString, word);
    QFETCH(quint32, all);
    bool found = false;
    for (const Reading &reading : m_lexicon->readings(word))
        found = found || (reading.tags & all) == all;
    // On failure the message shows the word's tags in hexadecimal.
    QVERIFY2(found, qPrintable(QString::number(m_lexicon->tags(word), 16)));
}

void TestCoach::pupilSentences_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("right");
    int n = 0;
    // The leading :: calls the free reader from coachsentences.h instead of this slot, which has
    // the same name.
    for (const PupilSentence &sentence : ::pupilSentences(sentencesFolder)) {
        // Held-back rows are left to heldBackPart. Row names join the kind and a running count, so
        // names stay unique.
        if (!sentence.heldBack)
            QTest::addRow("%s %d", qPrintable(sentence.kind), ++n) << sentence.written << sentence.corrected;
    }
    // Fails the run if the table is missing or has fewer than 50 usable rows.
    QVERIFY(n >= 50);
}

void TestCoach::pupilSentences()
{
    QFETCH(QString, written);
    QFETCH(QString, right);
    const QList<CoachMark> marks = m_coach->check(written);
    // Each pupil sentence must get exactly one mark, and applying it must give the listed
    // correction.
    QCOMPARE(marks.size(), 1);
    QCOMPARE(corrected(written, marks), right);
    QVERIFY(!marks.first().explanation.isEmpty());
    // The corrected sentence must raise no mark, so accepting the fix never leads to another one.
    QVERIFY(m_coach->check(right).isEmpty());
}

// The part kept back from tuning: the goal, not every sentence.
void TestCoach::heldBackPart()
{
    int total = 0;
    int flagged = 0;
    for (const PupilSentence &sentence : ::pupilSentences(sentencesFolder)) {
        if (!sentence.heldBack)
            continue;
        ++total;
        // A sentence counts as flagged if it gets any mark, whether or not that mark is the
        // expected one.
        if (!m_coach->check(sentence.written).isEmpty())
            ++flagged;
        // Each corrected sentence must still get no mark at all.
        QVERIFY2(m_coach->check(sentence.corrected).isEmpty(), qPrintable(sentence.corrected));
    }
    QVERIFY(total >= 50);
    // At least three quarters must be flagged, checked in integers: with 53 sentences, 40 flagged
    // gives 160 ≥ 159 and passes, 39 gives 156 < 159 and fails. The message shows flagged/total.
    QVERIFY2(flagged * 4 >= total * 3, qPrintable(QStringLiteral("%1/%2").arg(flagged).arg(total)));
}

void TestCoach::correctSentences_data()
{
    QTest::addColumn<QString>("sentence");
    const QStringList sentences = ::correctSentences(sentencesFolder);
    for (const QString &sentence : sentences)
        QTest::newRow(qPrintable(sentence)) << sentence;
    QVERIFY(sentences.size() >= 300);
}

void TestCoach::correctSentences()
{
    QFETCH(QString, sentence);
    const QList<CoachMark> marks = m_coach->check(sentence);
    // On failure the message shows the sentence with the coach's replacements applied, making
    // plain what it would wrongly change.
    QVERIFY2(marks.isEmpty(), qPrintable(marks.isEmpty() ? QString() : corrected(sentence, marks)));
}

void TestCoach::childWords_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("explanation");
    QTest::newRow("a") << "Elle à un chat."
                       << "Peux-tu dire « avait » à la place ? Oui : écris « a » sans accent.";
    QTest::newRow("à") << "Je vais a la plage."
                       << "Peux-tu dire « avait » à la place ? Non : écris « à » avec un accent.";
    QTest::newRow("participle") << "Il a manger."
                                << "Après « il a », on écrit « mangé » : tu peux dire « il a pris ». Écris « mangé ».";
    QTest::newRow("les") << "Les enfant jouent." << "Après « les », le nom prend un « s » : « les enfants ».";
    QTest::newRow("number") << "J'ai trois chat."
                            << "Après « trois », il y en a plusieurs : le nom prend un « s » : « trois chats ».";
}

void TestCoach::childWords()
{
    QFETCH(QString, written);
    QFETCH(QString, explanation);
    const QList<CoachMark> marks = m_coach->check(written);
    // Exactly one mark is expected, and its explanation must match word for word.
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.first().explanation, explanation);
}

// Grammalecte's most frequent messages, as the pupil reads them.
void TestCoach::checkersMessagesInChildWords_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("explanation");
    QTest::newRow("participle") << "Incohérence probable avec “avoir” : la forme verbale “manger” n’est pas un participe passé."
                                << "Après « il a », on écrit « mangé » : tu peux dire « il a pris ».";
    QTest::newRow("plural") << "Accord de nombre erroné : « enfant » devrait être au pluriel."
                            << "Ils sont plusieurs : le mot prend la marque du pluriel, souvent un « s » : « les enfants ».";
    QTest::newRow("singular") << "Accord de nombre erroné : « chats » devrait être au singulier."
                              << "Il n'y en a qu'un : le mot ne prend pas de « s » : « un enfant ».";
    QTest::newRow("verb") << "Conjugaison erronée. Accord avec “Les enfants…”. Le verbe devrait être à la 3ᵉ personne du pluriel."
                          << "Qui fait l'action ? Ils sont plusieurs : le verbe finit souvent par « nt », comme « ils mangent ».";
    // A message of a kind with no child wording maps to an empty string.
    QTest::newRow("unknown kind") << "Espace(s) surnuméraire(s) à supprimer." << "";
}

void TestCoach::checkersMessagesInChildWords()
{
    QFETCH(QString, message);
    QFETCH(QString, explanation);
    QCOMPARE(childExplanationOfChecker(message), explanation);
}

QTEST_GUILESS_MAIN(TestCoach)
#include "tst_coach.moc"
