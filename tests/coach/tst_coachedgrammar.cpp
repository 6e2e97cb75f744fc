#include "coachedgrammar.h"
#include "fakegrammar.h"
#include "fakespeech.h"
#include "grammarmarks.h"
#include "lexicon.h"
#include "markprovider.h"
#include "writingaids.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <functional>

namespace {

// The French dictionary's lexicon, read once for every test.
std::shared_ptr<const Lexicon> frenchLexicon()
{
    static const std::shared_ptr<const Lexicon> lexicon =
            loadFrenchLexicon({QStringLiteral(FABLOTIN_TEST_DICTIONARIES)});
    return lexicon;
}

struct Wave {
    int start;
    int length;
    bool operator==(const Wave &) const = default;
};

QList<Wave> wavesOf(const QTextBlock &block)
{
    QList<Wave> waves;
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
            waves.append({range.start, range.length});
    }
    return waves;
}

// What the menu that opens next shows: its action captions (greyed ones in
// brackets) and its explanation; then act runs on it (by default, it closes).
struct MenuSeen {
    QStringList captions;
    QString explanation;
    QString teacherNote;
    bool explanationGreyed = true;
};

void onNextMenu(MenuSeen &seen, std::function<void(QMenu *)> act = [](QMenu *menu) { menu->close(); })
{
    QTimer::singleShot(0, [&seen, act = std::move(act)] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *action : menu->actions()) {
            if (!action->text().isEmpty())
                seen.captions << (action->isEnabled() ? action->text() : u'[' + action->text() + u']');
        }
        if (auto *label = menu->findChild<QLabel *>(QStringLiteral("explication"))) {
            seen.explanation = label->text();
            seen.teacherNote = label->toolTip();
            seen.explanationGreyed = !label->isEnabled()
                                     || label->palette().color(QPalette::WindowText)
                                                == label->palette().color(QPalette::Disabled, QPalette::WindowText);
        }
        act(menu);
    });
}

void clickAction(QMenu *menu, const QString &caption)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == caption) {
            action->trigger();
            menu->close();
            return;
        }
    }
    QFAIL(qPrintable(caption));
}

// Types as a pupil does, accented letters included.
void type(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

const QString aExplanation = QStringLiteral("Peux-tu dire « avait » à la place ? Oui : écris « a » sans accent.");

} // namespace

// The coach in a text box beside the grammar checker: a pupil types, sees one
// wave per mistake, reads and hears the explanation, takes the correction.
class TstCoachedGrammar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(frenchLexicon(), "the French dictionary (Debian: hunspell-fr)"); }
    void init()
    {
        grammalecte = std::make_unique<FakeGrammar>();
        speech = std::make_unique<FakeSpeech>();
        aid = std::make_unique<CoachedGrammar>(new GrammarMarks);
        aid->setLexicon(frenchLexicon());
        setMarkProviders({aid.get()});
        box = std::make_unique<QTextEdit>();
        WritingAids::attach(box.get());
        box->resize(500, 200);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    }
    void cleanup()
    {
        box.reset();
        setMarkProviders({});
        aid.reset();
        speech.reset();
        grammalecte.reset();
    }

    // "Elle à un chat.": a wave, the explanation in plain words, heard on
    // demand, and the first suggestion that corrects it.
    void explainedHeardAndCorrected()
    {
        type(box.get(), u"Elle à un chat."_qs);
        QTRY_COMPARE(wavesOf(box->document()->firstBlock()), (QList<Wave>{{5, 1}}));

        MenuSeen seen;
        onNextMenu(seen, [](QMenu *menu) { clickAction(menu, u"Écouter l'explication"_qs); });
        caretAt(5);
        QTest::keyClick(box.get(), Qt::Key_Menu);
        QCOMPARE(seen.explanation, aExplanation);
        QVERIFY(!seen.explanationGreyed);
        QCOMPARE(seen.captions.mid(0, 2), (QStringList{u"Écouter l'explication"_qs, u"a"_qs}));
        QTRY_COMPARE(speech->sentences, QStringList{aExplanation});
        // Again, the voice made by now.
        MenuSeen twice;
        onNextMenu(twice, [](QMenu *menu) { clickAction(menu, u"Écouter l'explication"_qs); });
        QTest::keyClick(box.get(), Qt::Key_Menu);
        QCOMPARE(speech->sentences, (QStringList{aExplanation, aExplanation}));

        MenuSeen again;
        onNextMenu(again, [](QMenu *menu) { QTest::keyClick(menu, Qt::Key_Return); });
        QTest::keyClick(box.get(), Qt::Key_Menu);
        QCOMPARE(box->toPlainText(), u"Elle a un chat."_qs);
        QTRY_VERIFY(wavesOf(box->document()->firstBlock()).isEmpty());
    }

    // Where the checker flags the same words: one wave, the coach's words,
    // the checker's message for the teacher, its other fix after ours; a
    // checker's mark that overlaps ours gives way to it. Elsewhere the
    // checker's marks stay as they were.
    void oneWaveWhereBothFlag()
    {
        grammalecte->addMistake(u"à"_qs, {u"a"_qs, u"as"_qs});
        grammalecte->addMistake(u"et très"_qs, {u"est très"_qs});
        grammalecte->addMistake(u"mange"_qs, {u"mangent"_qs});
        type(box.get(), u"Elle à un chat. Mon chien et très joueur. Les chats mange."_qs);
        QTRY_COMPARE(wavesOf(box->document()->firstBlock()), (QList<Wave>{{5, 1}, {26, 2}, {52, 5}}));

        MenuSeen seen;
        onNextMenu(seen);
        caretAt(5);
        QTest::keyClick(box.get(), Qt::Key_Menu);
        QCOMPARE(seen.explanation, aExplanation);
        QCOMPARE(seen.teacherNote, u"Erreur de grammaire."_qs);
        QCOMPARE(seen.captions.mid(0, 3), (QStringList{u"Écouter l'explication"_qs, u"a"_qs, u"as"_qs}));

        MenuSeen checkers;
        onNextMenu(checkers);
        caretAt(54);
        QTest::keyClick(box.get(), Qt::Key_Menu);
        QVERIFY(checkers.explanation.isEmpty());
        QCOMPARE(checkers.captions.mid(0, 2), (QStringList{u"[Erreur de grammaire.]"_qs, u"mangent"_qs}));
    }

    // The checker's answer to the pupil's own mistake, on the next word
    // ("sont cahier" asks "cahiers"), gives way to the coach's: taken after
    // ours, it would make a new mistake.
    void checkersFixNextToOursGivesWay()
    {
        grammalecte->addMistake(u"cahier"_qs, {u"cahiers"_qs});
        type(box.get(), u"Il a perdu sont cahier. Il range son cahier."_qs);
        QTRY_COMPARE(wavesOf(box->document()->firstBlock()), (QList<Wave>{{11, 4}, {37, 6}}));
        MenuSeen seen;
        onNextMenu(seen);
        caretAt(18);
        QTest::keyClick(box.get(), Qt::Key_Menu);
        QVERIFY(!seen.captions.contains(u"cahiers"_qs));
    }

    // Without the checker (Windows, no Python) the coach still marks, and
    // the menu does not say grammar is missing.
    void coachAloneWithoutTheChecker()
    {
        grammalecte->startsAs = GrammarProvider::State::Unavailable;
        type(box.get(), u"Mon chien et très joueur."_qs);
        QTRY_COMPARE(wavesOf(box->document()->firstBlock()), (QList<Wave>{{10, 2}}));
        MenuSeen seen;
        onNextMenu(seen);
        caretAt(11);
        QTest::keyClick(box.get(), Qt::Key_Menu);
        QCOMPARE(seen.captions.value(1), u"est"_qs);
        for (const QString &caption : std::as_const(seen.captions))
            QVERIFY2(!caption.contains(u"indisponible"_qs), qPrintable(caption));
    }

private:
    void caretAt(int position)
    {
        QTextCursor caret = box->textCursor();
        caret.setPosition(position);
        box->setTextCursor(caret);
    }

    std::unique_ptr<FakeGrammar> grammalecte;
    std::unique_ptr<FakeSpeech> speech;
    std::unique_ptr<CoachedGrammar> aid;
    std::unique_ptr<QTextEdit> box;
};

QTEST_MAIN(TstCoachedGrammar)
#include "tst_coachedgrammar.moc"
