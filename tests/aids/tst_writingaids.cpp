#include "aidshighlighter.h"
#include "fakegrammar.h"
#include "grammarmarks.h"
#include "markprovider.h"
#include "writingaids.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <functional>

namespace {

// An aid that marks every occurrence of one word and offers fixed
// corrections for it; a grammar one may answer later, as the real one does.
class StandIn final : public MarkProvider
{
public:
    StandIn(MarkKind kind, QString word, QString message, QStringList suggestions)
        : m_kind(kind), m_word(std::move(word)), m_message(std::move(message)), m_suggestions(std::move(suggestions))
    {
    }

    MarkKind kind() const override { return m_kind; }
    QString unavailable() const override { return absent; }
    QList<Mark> marks(const QString &paragraph, qsizetype, quint64) override
    {
        if (!paragraph.isEmpty())
            ++asked;
        QList<Mark> found;
        if (!answers)
            return found;
        for (qsizetype at = paragraph.indexOf(m_word); at >= 0; at = paragraph.indexOf(m_word, at + 1))
            found.append({at, m_word.size()});
        return found;
    }
    QList<Mark> knownMarks(const QString &paragraph, quint64 name) override
    {
        ++known;
        const int before = asked;
        const QList<Mark> found = marks(paragraph, -1, name);
        asked = before;
        return found;
    }
    std::optional<Correction> correctionAt(const QString &paragraph, qsizetype position) override
    {
        for (const Mark &mark : marks(paragraph, -1, 0)) {
            if (position >= mark.start && position <= mark.start + mark.length)
                return Correction{mark, m_message, m_suggestions, m_kind == MarkKind::Spelling};
        }
        return std::nullopt;
    }
    void ignore(const QString &word) override { ignored << word; }
    // The answers come now, for paragraphs of this text.
    void answer(const QString &paragraph)
    {
        answers = true;
        emit paragraphChecked(paragraph);
    }
    void allAgain() { emit changed(); }

    int asked = 0; // paragraphs with text asked about, in view or typed into
    int known = 0; // paragraphs marked with what is known
    bool answers = true;
    QString absent;
    QStringList ignored;

private:
    MarkKind m_kind;
    QString m_word;
    QString m_message;
    QStringList m_suggestions;
};

// The wavy underlines of a paragraph: start, length and colour of each.
struct Wave {
    int start;
    int length;
    QColor colour;
    bool operator==(const Wave &) const = default;
};

QList<Wave> wavesOf(const QTextBlock &block)
{
    QList<Wave> waves;
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
            waves.append({range.start, range.length, range.format.underlineColor()});
    }
    return waves;
}

// The menu that opens next: its captions ("--" for a separator, " (grisé)"
// after a greyed entry) go into captions, then act runs on it (by default,
// it closes).
void onNextMenu(QStringList &captions, std::function<void(QMenu *)> act = [](QMenu *menu) { menu->close(); })
{
    QTimer::singleShot(0, [&captions, act = std::move(act)] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *action : menu->actions())
            captions << (action->isSeparator() ? u"--"_qs
                                               : action->text() + (action->isEnabled() ? u""_qs : u" (grisé)"_qs));
        act(menu);
    });
}

} // namespace

// One text box with its aids, as a pupil types in it: marks from two aids in
// one paragraph, the menu from the mouse and from the keyboard, a correction
// taken and undone.
class TstWritingAids : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        spelling = std::make_unique<StandIn>(MarkKind::Spelling, u"chatt"_qs, QString(),
                                             QStringList{u"chat"_qs, u"chatte"_qs});
        grammar = std::make_unique<StandIn>(MarkKind::Grammar, u"mange"_qs,
                                            u"Accord avec le sujet « Les chats »."_qs, QStringList{u"mangent"_qs});
        setMarkProviders({spelling.get(), grammar.get()});
        box = std::make_unique<QTextEdit>();
        aids = WritingAids::attach(box.get());
        box->resize(400, 200);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    }
    void cleanup()
    {
        box.reset();
        setMarkProviders({});
    }

    void marksSideBySide()
    {
        QTest::keyClicks(box.get(), u"Les chatt mange."_qs);
        QCOMPARE(wavesOf(box->document()->firstBlock()),
                 (QList<Wave>{{4, 5, QColor(Qt::red)}, {10, 5, QColor(Qt::blue)}}));
    }

    // Where both mark the same letters, spelling shows.
    void spellingOverGrammar()
    {
        grammar = std::make_unique<StandIn>(MarkKind::Grammar, u"Les chatt"_qs, u"Accord"_qs, QStringList{});
        setMarkProviders({spelling.get(), grammar.get()});
        QTextEdit other;
        WritingAids::attach(&other);
        QTest::keyClicks(&other, u"Les chatt"_qs);
        QCOMPARE(wavesOf(other.document()->firstBlock()),
                 (QList<Wave>{{0, 4, QColor(Qt::blue)}, {4, 5, QColor(Qt::red)}}));
    }

    void lateAnswersMarkTheirParagraphs()
    {
        grammar->answers = false;
        box->setPlainText(u"Les chats mange.\nIl pleut.\nLes chats mange."_qs);
        QVERIFY(wavesOf(box->document()->firstBlock()).isEmpty());
        grammar->answer(u"Les chats mange."_qs);
        QTRY_COMPARE(wavesOf(box->document()->firstBlock()), (QList<Wave>{{10, 5, QColor(Qt::blue)}}));
        QVERIFY(wavesOf(box->document()->findBlockByNumber(1)).isEmpty());
        QCOMPARE(wavesOf(box->document()->lastBlock()), (QList<Wave>{{10, 5, QColor(Qt::blue)}}));
    }

    void menu_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("right click") << u"souris"_qs;
        QTest::newRow("Menu key") << u"Menu"_qs;
        QTest::newRow("Shift+F10") << u"Maj+F10"_qs;
    }

    // The same corrections from the mouse and from the keyboard, which opens
    // the menu at the caret with the first correction ready for Enter.
    void menu()
    {
        QFETCH(QString, how);
        box->setPlainText(u"Les chatt mange."_qs);
        QTextCursor caret = box->textCursor();
        caret.setPosition(12);
        box->setTextCursor(caret);
        QString active;
        QPoint shownAt;
        QStringList captions;
        onNextMenu(captions, [&](QMenu *menu) {
            active = menu->activeAction() ? menu->activeAction()->text() : QString();
            shownAt = menu->pos();
            menu->close();
        });
        // The right click as the window system sends it: a context menu
        // event to the viewport. The keys go through Qt's own handling.
        if (how == u"souris") {
            QContextMenuEvent event(QContextMenuEvent::Mouse, box->cursorRect(caret).center(),
                                    box->viewport()->mapToGlobal(box->cursorRect(caret).center()));
            QApplication::sendEvent(box->viewport(), &event);
        } else if (how == u"Menu") {
            QTest::keyClick(box.get(), Qt::Key_Menu);
        } else {
            QTest::keyClick(box.get(), Qt::Key_F10, Qt::ShiftModifier);
        }
        QCOMPARE(captions.mid(0, 3),
                 (QStringList{u"Accord avec le sujet « Les chats ». (grisé)"_qs, u"mangent"_qs, u"--"_qs}));
        // The usual edit actions follow.
        QVERIFY2(captions.size() > 4, qPrintable(captions.join(u" | ")));
        const QPoint caretOnScreen = box->viewport()->mapToGlobal(box->cursorRect(caret).center());
        QCOMPARE(shownAt, caretOnScreen);
        if (how != u"souris")
            QCOMPARE(active, u"mangent"_qs);
    }

    void correctionTakenThenUndone()
    {
        QTest::keyClicks(box.get(), u"Les chatt mange."_qs);
        QTextCursor caret = box->textCursor();
        caret.setPosition(6);
        box->setTextCursor(caret);
        QStringList captions;
        onNextMenu(captions, [](QMenu *menu) { QTest::keyClick(menu, Qt::Key_Return); });
        QTest::keyClick(box.get(), Qt::Key_Menu);
        QCOMPARE(box->toPlainText(), u"Les chat mange."_qs);
        QTest::keyClick(box.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), u"Les chatt mange."_qs);
    }

    void ignoreGoesToTheAid()
    {
        box->setPlainText(u"Les chatt."_qs);
        QTextCursor caret = box->textCursor();
        caret.setPosition(5);
        box->setTextCursor(caret);
        QStringList captions;
        onNextMenu(captions, [](QMenu *menu) {
            for (QAction *action : menu->actions()) {
                if (action->text() == u"Ignorer")
                    action->trigger();
            }
            menu->close();
        });
        QTest::keyClick(box.get(), Qt::Key_Menu);
        QCOMPARE(spelling->ignored, QStringList{u"chatt"_qs});
    }

    void unavailableAidIsGreyed()
    {
        grammar->absent = u"Correcteur grammatical indisponible"_qs;
        box->setPlainText(u"Les chats mange."_qs);
        QStringList captions;
        onNextMenu(captions);
        QTest::keyClick(box.get(), Qt::Key_Menu);
        QCOMPARE(captions.value(0), u"Correcteur grammatical indisponible (grisé)"_qs);
    }

    // A long text put in at once is marked afterwards, in slices, and all of
    // it in the end; so is everything again when an aid says so.
    void longTextMarkedInTheBackground()
    {
        QStringList paragraphs;
        for (int i = 0; i < 3000; ++i)
            paragraphs << u"Les chatt mange des croquettes et boivent du lait tous les matins."_qs;
        spelling->asked = 0;
        box->setPlainText(paragraphs.join(u'\n'));
        QCOMPARE(spelling->asked, 0);
        QVERIFY(aids->highlighter().checking());
        QTRY_VERIFY_WITH_TIMEOUT(!aids->highlighter().checking(), 20000);
        QCOMPARE(wavesOf(box->document()->lastBlock()).size(), 2);
        // New waves are laid out again, or their paragraph would vanish.
        const auto firstNotLaidOut = [this] {
            for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
                if (block.layout()->lineCount() == 0)
                    return block.blockNumber();
            }
            return -1;
        };
        QTRY_COMPARE(firstNotLaidOut(), -1);

        spelling->known = 0;
        spelling->allAgain();
        QCOMPARE(spelling->known, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!aids->highlighter().checking(), 20000);
        QVERIFY(spelling->known + spelling->asked >= 3000);
    }

    // A long story opened far down: the paragraphs in view are marked at
    // once, and only they are asked of the aids; the rest follows with what
    // is known, every paragraph in the end; then a key re-checks its
    // paragraph only.
    void longStoryInViewFirst()
    {
        QStringList paragraphs;
        for (int i = 0; i < 3000; ++i)
            paragraphs << u"Paragraphe %1 : les chatt mange des croquettes et boivent du lait."_qs.arg(i);
        box->setPlainText(paragraphs.join(u'\n'));
        QTextCursor caret(box->document()->findBlockByNumber(2900));
        box->setTextCursor(caret);
        box->ensureCursorVisible();
        const QTextBlock seen = box->cursorForPosition(box->viewport()->rect().center()).block();
        QVERIFY(seen.blockNumber() > 2800);
        QTRY_COMPARE(wavesOf(seen).size(), 2);
        // Seen before the paragraphs above it are reached.
        QVERIFY(aids->highlighter().checking());
        QVERIFY(wavesOf(box->document()->findBlockByNumber(1500)).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!aids->highlighter().checking(), 20000);
        for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
            QVERIFY2(wavesOf(block).size() == 2, qPrintable(block.text()));
        // Asked: what was in view, not the story.
        QVERIFY2(spelling->asked > 0 && spelling->asked < 100, qPrintable(QString::number(spelling->asked)));
        QVERIFY(spelling->known >= 2900);

        spelling->asked = 0;
        spelling->known = 0;
        QTest::keyClick(box.get(), Qt::Key_X);
        QTRY_VERIFY(!aids->highlighter().checking());
        QCOMPARE(spelling->asked, 1);
        QCOMPARE(spelling->known, 0);
    }

    // Grammar on a long story: the checker hears of the paragraphs the pupil
    // sees, not the whole story; scrolled further, of those too.
    void grammarAskedForWhatIsSeen()
    {
        FakeGrammar checker;
        checker.addMistake(u"mange"_qs, {u"mangent"_qs});
        GrammarMarks grammaire;
        setMarkProviders({&grammaire});
        QTextEdit other;
        other.resize(400, 200);
        auto *otherAids = WritingAids::attach(&other);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QStringList paragraphs;
        for (int i = 0; i < 2000; ++i)
            paragraphs << u"Paragraphe %1 : les chats mange."_qs.arg(i);
        other.setPlainText(paragraphs.join(u'\n'));
        QTRY_COMPARE(wavesOf(other.document()->firstBlock()), (QList<Wave>{{25, 5, QColor(Qt::blue)}}));
        QTRY_VERIFY_WITH_TIMEOUT(!otherAids->highlighter().checking(), 20000);
        const qsizetype askedAtTop = checker.asked.size();
        QVERIFY2(askedAtTop > 0 && askedAtTop < 50, qPrintable(QString::number(askedAtTop)));
        QVERIFY(wavesOf(other.document()->lastBlock()).isEmpty());

        other.moveCursor(QTextCursor::End);
        QTRY_COMPARE(wavesOf(other.document()->lastBlock()), (QList<Wave>{{28, 5, QColor(Qt::blue)}}));
        QVERIFY(checker.asked.size() < 2 * askedAtTop + 5);
        QVERIFY(wavesOf(other.document()->findBlockByNumber(1000)).isEmpty());
    }

    // Grammar through its aid: the latest text of a paragraph is sent once
    // the pupil pauses, its mistakes come back blue, with their corrections.
    void grammarMarksAfterAPause()
    {
        FakeGrammar checker;
        checker.addMistake(u"mange"_qs, {u"mangent"_qs});
        GrammarMarks grammaire;
        setMarkProviders({&grammaire});
        QTextEdit other;
        WritingAids::attach(&other);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTest::keyClicks(&other, u"Les chats mange"_qs);
        QTRY_COMPARE(wavesOf(other.document()->firstBlock()), (QList<Wave>{{10, 5, QColor(Qt::blue)}}));
        // One check for the paragraph typed, its last text.
        QCOMPARE(checker.asked.size(), 1);
        QCOMPARE(checker.asked.first().text, u"Les chats mange"_qs);

        QTextCursor caret = other.textCursor();
        caret.setPosition(12);
        other.setTextCursor(caret);
        QStringList captions;
        onNextMenu(captions, [](QMenu *menu) { QTest::keyClick(menu, Qt::Key_Return); });
        QTest::keyClick(&other, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(captions.mid(0, 2), (QStringList{u"Erreur de grammaire. (grisé)"_qs, u"mangent"_qs}));
        QCOMPARE(other.toPlainText(), u"Les chats mangent"_qs);
        other.undo();
        QCOMPARE(other.toPlainText(), u"Les chats mange"_qs);

        // The checker gone: no blue left, and the menu says so.
        checker.setState(GrammarProvider::State::Unavailable);
        QTRY_VERIFY(wavesOf(other.document()->firstBlock()).isEmpty());
        captions.clear();
        onNextMenu(captions);
        QTest::keyClick(&other, Qt::Key_Menu);
        QCOMPARE(captions.value(0), u"Correcteur grammatical indisponible (grisé)"_qs);
        // Back (started again): the blue marks come back.
        checker.setState(GrammarProvider::State::Ready);
        QTRY_COMPARE(wavesOf(other.document()->firstBlock()), (QList<Wave>{{10, 5, QColor(Qt::blue)}}));
    }

private:
    std::unique_ptr<StandIn> spelling;
    std::unique_ptr<StandIn> grammar;
    std::unique_ptr<QTextEdit> box;
    WritingAids *aids = nullptr;
};

QTEST_MAIN(TstWritingAids)
#include "tst_writingaids.moc"
