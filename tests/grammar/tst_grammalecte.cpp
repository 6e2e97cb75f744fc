// Grammalecte for real, through the checker's child process: a pupil's
// mistakes are found where they are, with the right first suggestion, and
// what children type correctly on an ordinary keyboard (straight
// apostrophes and quotes, plain spaces, "...") stays unmarked. Skipped where
// Grammalecte is not installed (Debian: python3-grammalecte).

#include "grammartesting.h"

#include <QTest>

#include <memory>

// One GrammarChecker and one Heard, built once in initTestCase, are shared by the slots that use
// m_checker. checkBeforeReadyIsAnswered and keyHeldDownIsCheckedQuickly build their own checkers,
// so their setups and state histories stay apart from the shared one.
class TstGrammalecte : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void checkBeforeReadyIsAnswered();
    void mistakes_data();
    void mistakes();
    void correctSentences_data();
    void correctSentences();
    void paragraphOfSentences();
    void positionsAfterAnEmoji();
    void newerCheckMakesTheOlderStale();
    void keyHeldDownIsCheckedQuickly();
    void overlongParagraphIsLeftUnmarked();

private:
    // The mistakes of text, checked as paragraph id.
    QList<GrammarError> errorsOf(const QString &text);

    std::unique_ptr<GrammarChecker> m_checker;
    std::unique_ptr<Heard> m_heard;
    // Ids on the shared checker are incremented before use, so the first is 1 and no two checks
    // share one. Heard matches answers by id alone, so a reused id would return an older answer.
    quint64 m_id = 0;
};

void TstGrammalecte::initTestCase()
{
    // A QSKIP in initTestCase skips every test of the class, so no test runs with a null
    // m_checker.
    if (!grammalecteInstalled())
        QSKIP("Grammalecte is not installed (Debian: python3-grammalecte)");
    m_checker = std::make_unique<GrammarChecker>(realSetup());
    m_heard = std::make_unique<Heard>(*m_checker);
    m_checker->start();
    // start() returns while the child is still loading. The state is Starting right away, and
    // reaching Ready is given up to 20 seconds.
    QCOMPARE(m_checker->state(), GrammarProvider::State::Starting);
    QTRY_COMPARE_WITH_TIMEOUT(m_checker->state(), GrammarProvider::State::Ready, 20000);
    // A Ready checker carries an empty reason.
    QCOMPARE(m_checker->reason(), QString());
}

// The pupil may type before the checker is loaded: that paragraph is
// checked once it is.
void TstGrammalecte::checkBeforeReadyIsAnswered()
{
    GrammarChecker checker(realSetup());
    Heard heard(checker);
    // Check 1 is asked before start() and check 2 while Starting. Both must still be answered once
    // loading ends, each with two marks.
    checker.check(1, u"ils mange"_qs);
    checker.start();
    checker.check(2, u"il sont"_qs);
    QCOMPARE(checker.state(), GrammarProvider::State::Starting);
    // The 20-second wait covers the child's loading. By the time answer 1 is in, the checker is
    // loaded, so answer 2 gets the default 5 seconds.
    const auto first = heard.answerFor(1, 20000);
    QVERIFY(first);
    QCOMPARE(first->errors.size(), 2);
    const auto second = heard.answerFor(2);
    QVERIFY(second);
    QCOMPARE(second->errors.size(), 2);
}

QList<GrammarError> TstGrammalecte::errorsOf(const QString &text)
{
    const quint64 id = ++m_id;
    m_checker->check(id, text);
    const auto answer = m_heard->answerFor(id);
    if (!answer) {
        qWarning() << "no answer for" << text;
        // On a timeout, one placeholder error spanning 0 to 0 is returned. An empty list would let
        // correctSentences pass on silence, and since every wrong word is non-empty, mistakes
        // cannot match it either.
        return {{0, 0, QStringLiteral("no answer"), {}}};
    }
    // A mismatch is only warned about, and its errors are still returned, so a test fails later on
    // the marks themselves.
    if (answer->text != text)
        qWarning() << "answered another text:" << answer->text;
    return answer->errors;
}

void TstGrammalecte::mistakes_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("wrong");
    QTest::addColumn<QString>("suggestion");
    QTest::newRow("les chat") << u"Les chat mange."_qs << u"chat"_qs << u"chats"_qs;
    QTest::newRow("les enfant") << u"Les enfant jouent dans la cour."_qs << u"enfant"_qs << u"enfants"_qs;
    QTest::newRow("ils mange") << u"ils mange"_qs << u"mange"_qs << u"mangent"_qs;
    QTest::newRow("Ils mange des") << u"Ils mange des pommes."_qs << u"mange"_qs << u"mangent"_qs;
    QTest::newRow("il sont") << u"il sont"_qs << u"sont"_qs << u"est"_qs;
    QTest::newRow("Il sont partis") << u"Il sont partis en vacances."_qs << u"sont"_qs << u"est"_qs;
    QTest::newRow("je suis aller") << u"je suis aller"_qs << u"aller"_qs << u"allé"_qs;
    QTest::newRow("suis aller à l'école") << u"Je suis aller à l'école."_qs << u"aller"_qs << u"allé"_qs;
    QTest::newRow("on à") << u"on à faim"_qs << u"à"_qs << u"a"_qs;
    QTest::newRow("on à joué") << u"Hier on à joué au ballon."_qs << u"à"_qs << u"a"_qs;
    QTest::newRow("ils son") << u"Ils son gentils."_qs << u"son"_qs << u"sont"_qs;
    QTest::newRow("sont chat") << u"Elle cherche sont chat."_qs << u"sont"_qs << u"son"_qs;
    QTest::newRow("Sont chien") << u"Sont chien est gentil."_qs << u"Sont"_qs << u"Son"_qs;
}

void TstGrammalecte::mistakes()
{
    QFETCH(QString, sentence);
    QFETCH(QString, wrong);
    QFETCH(QString, suggestion);
    // indexOf takes the first occurrence, and in every row that is the mistake. For example,
    // "chat" in "Les chat mange." starts at 4, so a mark spanning 4 to 8 is needed.
    const qsizetype start = sentence.indexOf(wrong);
    const QList<GrammarError> errors = errorsOf(sentence);
    const auto found = std::find_if(errors.cbegin(), errors.cend(), [&](const GrammarError &e) {
        return e.start == start && e.end == start + wrong.size();
    });
    QVERIFY2(found != errors.cend(), qPrintable(u"\"%1\" is not marked in \"%2\""_qs.arg(wrong, sentence)));
    // value(0) yields an empty string when there is no suggestion, so the comparison fails instead
    // of reading past the end.
    QCOMPARE(found->suggestions.value(0), suggestion);
    QVERIFY(!found->message.isEmpty());
}

void TstGrammalecte::correctSentences_data()
{
    QTest::addColumn<QString>("sentence");
    const char16_t *const sentences[] = {
            u"Il était une fois une petite fée qui vivait dans la forêt.",
            u"Le dragon avait peur du noir.",
            u"Un jour, la princesse est partie à l'aventure.",
            u"Elle a rencontré un loup gris.",
            u"\"Bonjour ! Comment t'appelles-tu ?\" demanda le loup.",
            u"- Je m'appelle Léa, répondit la fillette.",
            u"Ils ont marché pendant trois jours...",
            u"Le soir, ils se sont endormis sous un grand chêne.",
            u"Mon chien s'appelle Rex et il aime jouer au ballon.",
            u"Nous sommes allés à la plage avec mes parents.",
            u"J'ai mangé une glace à la fraise.",
            u"Les enfants jouent dans la cour de l'école.",
            u"Quand le soleil s'est levé, le chevalier est reparti.",
            u"Il faisait froid : la neige tombait sur le château.",
            u"Tout à coup, un bruit étrange a réveillé Tom.",
            u"Ma soeur a 10 ans et elle est en CM2.",
            u"On a vu un arc-en-ciel après la pluie.",
            u"Les pirates cherchaient un trésor caché sur l'île.",
            u"Je suis allé chez ma grand-mère mercredi.",
            u"Elle est allée au marché avec sa maman.",
            u"Mes amis sont venus à mon anniversaire.",
            u"Le chat dort sur le canapé ; il ronronne.",
            u"Aujourd'hui, nous avons fait une sortie au musée.",
            u"Ils sont partis en vacances à la montagne.",
            u"Son frère est plus grand que lui.",
            u"Il était 8 h et le bus n'était pas encore là.",
            u"Papa a dit : \"Range ta chambre !\"",
            u"C'est l'histoire d'un petit garçon qui voulait voler.",
            u"Le fantôme faisait \"Bouh !\" dans le couloir.",
            u"Il a plu toute la journée, alors on est restés à la maison.",
            u"Le prince et la princesse se sont mariés et ils ont eu beaucoup d'enfants.",
            u"Il y avait  deux chats et 10000 pièces d'or.",
            u"Il a dit:\"oui\" puis il est rentré ,tout content.",
            u"Fin de l'histoire. A bientôt !",
    };
    // Each row is named by the sentence's first 40 UTF-16 units, encoded in UTF-8.
    for (const char16_t *sentence : sentences)
        QTest::newRow(QString::fromUtf16(sentence).left(40).toUtf8().constData()) << QString::fromUtf16(sentence);
}

void TstGrammalecte::correctSentences()
{
    QFETCH(QString, sentence);
    const QList<GrammarError> errors = errorsOf(sentence);
    // Every unexpected mark is printed with its text, message and suggestions before the check
    // fails.
    for (const GrammarError &e : errors)
        qWarning() << sentence.mid(e.start, e.end - e.start) << e.message << e.suggestions;
    QVERIFY(errors.isEmpty());
}

// A paragraph of several sentences is checked whole: each mistake where it
// is, the correct sentences unmarked.
void TstGrammalecte::paragraphOfSentences()
{
    const QString paragraph = u"Il était une fois un roi. Les chat mange des souris. Le roi était content. "
                              u"Ils mange des pommes... Et ils vécurent heureux."_qs;
    QList<QString> marked;
    for (const GrammarError &e : errorsOf(paragraph))
        marked << paragraph.mid(e.start, e.end - e.start);
    // The list is compared in order, so the marks must come in position order. "Ils" and "mange"
    // are both marked for the fourth sentence, and the three correct sentences give nothing.
    QCOMPARE(marked, (QList<QString>{u"chat"_qs, u"Ils"_qs, u"mange"_qs}));
}

// Grammalecte counts characters; Qt counts UTF-16 units, two for an emoji.
void TstGrammalecte::positionsAfterAnEmoji()
{
    // Up to the emoji, Grammalecte and Qt agree. After it, "chat" is at character 14 for
    // Grammalecte but at UTF-16 unit 15 in the QString, so unconverted positions would mark "cha"
    // one unit early.
    const QString sentence = u"Il rit 😀. Les chat mange."_qs;
    const QList<GrammarError> errors = errorsOf(sentence);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(sentence.mid(errors[0].start, errors[0].end - errors[0].start), u"chat"_qs);
}

void TstGrammalecte::newerCheckMakesTheOlderStale()
{
    const quint64 typed = ++m_id;
    const quint64 other = ++m_id;
    const qsizetype before = m_heard->answers.size();
    // Id typed is checked twice, the newer text replacing the older while it waits. Only the newer
    // text should be answered, so the older one yields no answer of its own.
    m_checker->check(typed, u"Les chat"_qs);
    m_checker->check(other, u"ils mange"_qs);
    m_checker->check(typed, u"Les chats mange."_qs);
    QVERIFY(m_heard->answerFor(typed));
    QVERIFY(m_heard->answerFor(other));
    // The wait lets any late answer to the older "Les chat" arrive, so it would be counted below.
    QTest::qWait(200);
    const QList<Heard::Answer> answers = m_heard->answers.mid(before);
    // Exactly one answer per id, so none came for the replaced text.
    QCOMPARE(answers.size(), 2);
    // The two answers may arrive in either order.
    const auto &latest = answers[0].id == typed ? answers[0] : answers[1];
    QCOMPARE(latest.text, u"Les chats mange."_qs);
    // In "Les chats mange." only "mange" is wrong, with "mangent" first.
    QCOMPARE(latest.errors.size(), 1);
    QCOMPARE(latest.errors[0].suggestions.value(0), u"mangent"_qs);
}

// A run of one letter (a key held down) costs Grammalecte the square of its
// length; it is left out, and the sentence after it still checked.
void TstGrammalecte::keyHeldDownIsCheckedQuickly()
{
    // Grammalecte alone takes seconds over this run.
    GrammarChecker::Setup impatient = realSetup();
    // The 1000 ms limit is far below what the full run would take. A timeout would answer the
    // paragraph with no mistake and leave "chat" unmarked, so finding "chat" shows the run was
    // left out rather than timed out.
    impatient.checkTimeout = std::chrono::milliseconds(1000);
    GrammarChecker checker(impatient);
    Heard heard(checker);
    checker.start();
    // There are 9000 letters, then ". Les " from 9000 to 9005, so "chat" starts at 9006.
    const QString paragraph = QString(9000, u'a') + u". Les chat mange."_qs;
    checker.check(1, paragraph);
    const auto answer = heard.answerFor(1, 20000);
    QVERIFY(answer);
    // Still Ready: the child was not replaced, as it would be after a timeout.
    QCOMPARE(checker.state(), GrammarProvider::State::Ready);
    QCOMPARE(answer->errors.size(), 1);
    QCOMPARE(paragraph.mid(answer->errors[0].start, answer->errors[0].end - answer->errors[0].start), u"chat"_qs);
}

void TstGrammalecte::overlongParagraphIsLeftUnmarked()
{
    QString paragraph;
    // Sixteen-unit chunks are appended until the paragraph is strictly longer than
    // maxParagraphLength. Each chunk holds a mistake, yet the whole paragraph must come back with
    // no marks.
    while (paragraph.size() <= GrammarChecker::maxParagraphLength)
        paragraph += u"Les chat mange. "_qs;
    QVERIFY(errorsOf(paragraph).isEmpty());
    // A paragraph of normal length afterwards is still marked, so the overlong one did not disable
    // the checker.
    QCOMPARE(errorsOf(u"Les chat mange."_qs).size(), 1);
}

// The GUI-less main provides a QCoreApplication, whose event loop qWaitFor and the QTRY macros
// spin while answers arrive.
QTEST_GUILESS_MAIN(TstGrammalecte)
#include "tst_grammalecte.moc"
