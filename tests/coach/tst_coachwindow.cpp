// The coach through the pupils' real window: the answer box marks "Elle à un
// chat.", its menu explains the mistake in child words, reads it with the
// program's voice (a stand-in here) and corrects it.
#include "coachedgrammar.h"
#include "fablotin.h"
#include "fakegrammar.h"
#include "fakeservices.h"
#include "fakespeech.h"
#include "grammarmarks.h"
#include "markprovider.h"
#include "spellchecker.h"
#include "spellingprovider.h"
#include "testdrafts.h"

#include <QApplication>
#include <QScopeGuard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The frame file the window opens: a question and its answer, written as raw bytes with CRLF line
// ends.
const QByteArray trame = "Qui est le h\xE9ros ?\r\n"
                         "Un chat.\r\n";

void type(QWidget *widget, const QString &text)
{
    // Each character is sent as its own key event with Qt::Key_unknown, so accented letters arrive
    // as typed text.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QStringList blueWords(const QTextBlock &block)
{
    QStringList words;
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        // Only wave underlines drawn in blue count, and the words they cover are returned in
        // order.
        if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline && range.format.underlineColor() == Qt::blue)
            words << block.text().mid(range.start, range.length);
    }
    return words;
}

// Right-clicks the character at position of the box, lets inMenu act on the
// menu that opens.
void rightClick(QPlainTextEdit *box, int position, const std::function<void(QMenu &)> &inMenu)
{
    QTextCursor at(box->document());
    at.setPosition(position);
    // The cursor rectangle sits before the character; moving 2 pixels right lands the click on the
    // character itself.
    const QPoint point = box->cursorRect(at).center() + QPoint(2, 0);
    bool opened = false;
    // The timer fires inside the menu's own event loop, after the popup is active. Capturing by
    // reference holds because sendEvent below returns only once the menu has closed.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        opened = true;
        inMenu(*menu);
        // Closes the menu if the action did not, so sendEvent can return.
        if (menu->isVisible())
            menu->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, point, box->viewport()->mapToGlobal(point));
    QApplication::sendEvent(box->viewport(), &click);
    // Fails when no popup appeared, because the lambda then never sets opened.
    QVERIFY(opened);
}

QAction *actionCaptioned(QMenu &menu, const QString &caption)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == caption)
            return action;
    }
    // Null when no action has that caption; callers check before using it.
    return nullptr;
}

} // namespace

class TstCoachWindow : public QObject
{
    Q_OBJECT

private slots:
    void wavedExplainedHeardCorrected()
    {
        brouillonsDeTest();
        FakeGrammar grammalecte; // finds nothing: the marks are the coach's
        FakeSpeech voice;
        FakeServices services;
        // The aids the program installs.
        SpellingProvider spelling(SpellChecker::shared());
        CoachedGrammar grammar(new GrammarMarks);
        setMarkProviders({&spelling, &grammar});
        // The guard is declared after both providers, so it uninstalls them before they are
        // destroyed, and it runs even when a QVERIFY returns early.
        const auto uninstall = qScopeGuard([] { setMarkProviders({}); });
        QTemporaryDir dir;
        QFile file(dir.path() + QStringLiteral("/trame.txt"));
        // The write must store every byte of the frame.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(trame) == trame.size());
        file.close();
        // The window is given the folder path with a trailing slash.
        Fablotin main(dir.path() + u'/');
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // The answer box is found by its object name.
        auto *box = main.findChild<QPlainTextEdit *>(QStringLiteral("Saisie_Récit"));
        QVERIFY(box);
        box->setFocus();
        // Selecting everything makes the typed text replace whatever the box already holds.
        box->selectAll();
        type(box, u"Elle à un chat."_qs);
        // The dictionary is read in the background the first time.
        QTRY_COMPARE_WITH_TIMEOUT(blueWords(box->document()->firstBlock()), QStringList{u"à"_qs}, 20000);

        const QString explanation = u"Peux-tu dire « avait » à la place ? Oui : écris « a » sans accent."_qs;
        QString shown;
        rightClick(box, 5, [&](QMenu &menu) {
            if (auto *label = menu.findChild<QLabel *>(QStringLiteral("explication")))
                shown = label->text();
            if (QAction *listen = actionCaptioned(menu, u"Écouter l'explication"_qs))
                listen->trigger();
        });
        QCOMPARE(shown, explanation);
        // QTRY because the spoken sentence can arrive after the menu has closed.
        QTRY_COMPARE(voice.sentences, QStringList{explanation});

        rightClick(box, 5, [&](QMenu &menu) {
            QAction *first = actionCaptioned(menu, u"a"_qs);
            QVERIFY(first);
            first->trigger();
        });
        QCOMPARE(box->toPlainText(), u"Elle a un chat."_qs);
        // Once corrected, the blue mark must disappear.
        QTRY_VERIFY(blueWords(box->document()->firstBlock()).isEmpty());
    }
};

QTEST_MAIN(TstCoachWindow)
#include "tst_coachwindow.moc"
