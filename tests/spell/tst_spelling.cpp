// Spelling as the pupil meets it: French words right and wrong, the red line
// in both windows, the right-click menu and its suggestions, undo, the files
// unchanged by it, and a program without a dictionary. Tests that need the
// French dictionary skip where it is not installed (Debian: hunspell-fr).

#include "fablotin.h"
#include "fakegrammar.h"
#include "fakeservices.h"
#include "frenchspeller.h"
#include "fakespeller.h"
#include "globals.h"
#include "grammarmarks.h"
#include "markprovider.h"
#include "modalwait.h"
#include "dictionaryspeller.h"
#include "spellchecker.h"
#include "spellingprovider.h"
#include "testdrafts.h"
#include "texterrtf_edit.h"
#include "wordlists.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

const QString crlf = QStringLiteral("\r\n");

// A template whose proposals hold a name no dictionary has.
const QByteArray trame = "Qui est le h\xE9ros ?\r\n"
                         "Le lutin Zorglouba.\r\n"
                         "----\r\n"
                         "O\xF9 vit-il ?\r\n"
                         "Dans une for\xEAt.\r\n";

// A story file as the export writes it, with wrong words.
const QByteArray histoire = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                            "\\viewkind4\\uc1\\pard\\f0\\fs24 \r\nUne ecole dans le chatau. \\par \r\n"
                            "Texte r\xe9" "alis\xe9 par Classe A}";

// The real dictionary, read once for every test.
std::shared_ptr<const Speller> dictionary()
{
    // Function-local static, so the dictionary is loaded on the first call only and every test
    // shares the same pointer. A null result is what NEEDS_DICTIONARY takes as "not installed",
    // and a failed load is not tried again by later tests.
    static const std::shared_ptr<const Speller> speller =
            FrenchSpeller::load(findFrenchDictionary(SpellChecker::defaultFolders()));
    return speller;
}

// The do/while(false) makes the macro one statement, even after an if. QSKIP returns from the
// function that expands it, so the macro must sit in a test slot itself. It also puts the real
// dictionary back on the shared checker, because other tests leave null or a FakeSpeller there and
// cleanup does not restore it.
#define NEEDS_DICTIONARY()                                                                                       \
    do {                                                                                                         \
        if (!dictionary())                                                                                       \
            QSKIP("no French dictionary (Debian: hunspell-fr)");                                                 \
        SpellChecker::shared().setSpeller(dictionary());                                                         \
    } while (false)

// The words of a document that show the red line.
QStringList underlined(const QTextDocument *document)
{
    QStringList words;
    // QTextLayout::formats() gives the formats laid over the text by a highlighter, not the
    // document's own character formats. Only these overlays are read, so checking them never
    // touches the document.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            // Only a red wave counts, so an underline of any other style or colour is ignored. The
            // result lists the words in document order, one entry per matching range.
            if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline
                && range.format.underlineColor() == Qt::red)
                words << block.text().mid(range.start, range.length);
        }
    }
    return words;
}

// Lets the highlighter's deferred work run.
void settle()
{
    // Two passes, so that events posted while the first pass runs are handled by the second. One
    // pass can leave such work pending and the underlines not yet applied.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The texts of a menu's actions ("-" for a separator), greyed ones in brackets.
QStringList captions(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions()) {
        const QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
        // Example: a disabled "Correcteur orthographique indisponible" becomes "[Correcteur
        // orthographique indisponible]", which is what noDictionary expects.
        texts << (action->isEnabled() ? text : u'[' + text + u']');
    }
    return texts;
}

// Right-clicks a word of a text box, lets `inMenu` look at the menu that
// opens, then clicks the action captioned `choice`, or closes the menu.
template<typename Box>
void rightClick(Box *box, const QString &word, const std::function<void(const QMenu &)> &inMenu,
                const QString &choice = QString())
{
    // find() gives the first occurrence only, or a null cursor when the word is absent. The check
    // then fails with the word as its message.
    const QTextCursor found = box->document()->find(word);
    QVERIFY2(!found.isNull(), qPrintable(word));
    QTextCursor middle(box->document());
    // Aims at the middle of the word. For "ecole" in "Une ecole." the selection runs from 4 to 9,
    // so the cursor goes to 6, well inside the word and away from its edges.
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    // cursorRect() is in viewport coordinates, which is why the event below is sent to the
    // viewport.
    const QPoint at = box->cursorRect(middle).center();
    bool opened = false;
    // A zero-delay timer, because sendEvent only returns once the menu has closed. The check on
    // `opened` after it assumes the menu runs its own event loop while the event is handled, so
    // the timer fires while the popup is open.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // If no popup is active, the timer just returns and `opened` stays false, so the QVERIFY
        // below fails.
        if (!menu)
            return;
        opened = true;
        inMenu(*menu);
        for (QAction *action : menu->actions()) {
            // The action's text must match `choice` exactly. With an empty `choice` nothing
            // matches and the menu is closed without a choice.
            if (!choice.isEmpty() && action->text() == choice) {
                // Clicks the centre of the action's own rectangle, so the menu triggers the action
                // just as it does for a pupil's click.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        menu->close();
    });
    // Local position `at` and its global mapping are both given, as a real right-click would carry
    // them.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, box->viewport()->mapToGlobal(at));
    QApplication::sendEvent(box->viewport(), &click);
    QVERIFY(opened);
}

// Types as a pupil does, accented letters included.
void type(QWidget *widget, const QString &text)
{
    // One key event per character, carrying the character as its text with Key_unknown. A letter
    // such as "é" is inserted by the widget's own key handling and recorded on its undo stack, as
    // typing would be.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The main window on the templates of folder, shown.
std::unique_ptr<Fablotin> openMain(const QString &folder)
{
    auto main = std::make_unique<Fablotin>(folder);
    main->show();
    // A window that is not exposed only gives a warning; the test carries on.
    if (!QTest::qWaitForWindowExposed(main.get()))
        qWarning("main window not exposed");
    return main;
}

QPlainTextEdit *answerBox(Fablotin &main)
{
    // Looks the answer box up by object name, accented letter included; the result is null when no
    // child has that name.
    return main.findChild<QPlainTextEdit *>(QStringLiteral("Saisie_Récit"));
}

// The pupil replaces the answer by what they type.
void answer(QPlainTextEdit *box, const QString &text)
{
    box->setFocus();
    // With everything selected, the first typed character replaces the old answer, so the box ends
    // up holding exactly `text`.
    box->selectAll();
    type(box, text);
    settle();
}

void undo(QWidget *box)
{
    // Ctrl+Z undoes one step of the widget's own undo stack. The tests use it to check that a
    // chosen suggestion is a single step that brings the old word back.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
}

QByteArray read(const QString &path)
{
    QFile file(path);
    // A file that is missing or unreadable gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opens and every byte is written. WriteOnly truncates an existing
    // file first.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Counts the paintings of the widget it watches.
class PaintCounter : public QObject
{
public:
    // Number of Paint events seen by eventFilter since the filter was installed.
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // The base class returns false, so the event still reaches the widget and painting is not
        // blocked.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// init gives each test a fresh temporary folder holding trame.txt, plus new mark providers;
// cleanup removes them. The shared SpellChecker lives on from test to test, so each test sets its
// speller or search folders itself.
class TstSpelling : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        brouillonsDeTest();
        // A grammar checker that finds nothing: the menus are spelling's.
        m_grammar = std::make_unique<FakeGrammar>();
        // The aids the program installs, on the shared checker.
        m_spellingMarks = std::make_unique<SpellingProvider>(SpellChecker::shared());
        m_grammarMarks = std::make_unique<GrammarMarks>();
        // cleanup clears this list before it destroys the providers, so the program never keeps
        // pointers to deleted ones.
        setMarkProviders({m_spellingMarks.get(), m_grammarMarks.get()});
        m_dir = std::make_unique<QTemporaryDir>();
        // The trailing slash lets file names be joined straight on, as here and in openEditor's
        // [CHEMIN_DESTINATION].
        m_folder = m_dir->path() + u'/';
        // Each test's folder holds this template, so openMain(m_folder) finds it; its proposal
        // "Zorglouba" is the template word that must not be underlined.
        QVERIFY(write(m_folder + QStringLiteral("trame.txt"), trame));
    }

    void cleanup()
    {
        // Puts back the default folders after noDictionary has pointed the checker at an empty
        // one. The speller itself is left as the test set it.
        SpellChecker::shared().setSearchFolders(SpellChecker::defaultFolders());
        // Deleting the QTemporaryDir removes the folder along with the files the test wrote.
        m_dir.reset();
        setMarkProviders({});
        m_grammarMarks.reset();
        m_spellingMarks.reset();
        m_grammar.reset();
    }

    void frenchWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("right");
        const auto row = [](const char16_t *word, bool right) {
            // The row's tag is the word itself in UTF-8, accents included, so a failure names the
            // word.
            QTest::newRow(QString::fromUtf16(word).toUtf8().constData()) << QString::fromUtf16(word) << right;
        };
        row(u"école", true);
        row(u"château", true);
        row(u"l'école", true);
        // The straight and the typographic apostrophe are both accepted, here and in the rows that
        // follow.
        row(u"l’école", true);
        row(u"qu'il", true);
        row(u"qu’il", true);
        row(u"aujourd'hui", true);
        row(u"aujourd’hui", true);
        row(u"peut-être", true);
        row(u"dit-il", true);
        row(u"vingt-deux", true);
        // Pasted from a word processor or a web page.
        row(u"dit\u2011il", true);
        row(u"peut\u2010être", true);
        row(u"aujourd\u02BChui", true);
        row(u"dé\u00ADcou\u00ADper", true);
        // The unusual hyphen does not hide the missing accent: "peut‑etre" stays wrong.
        row(u"peut\u2011etre", false);
        row(u"Il", true);
        row(u"Château", true);
        // Numbers, and words mixing digits and letters such as "CM1" and "3e", count as right.
        row(u"12", true);
        row(u"CM1", true);
        row(u"3e", true);
        row(u"ecole", false);
        row(u"chatau", false);
        row(u"l'ecole", false);
        row(u"peut-etre", false);
        row(u"aujourdhui", false);
        row(u"maisonn", false);
        // The checker rejects "Zorglouba" even though the template holds it;
        // templateAndAuthorWordsAreRight checks that the window still does not underline it.
        row(u"Zorglouba", false);
    }
    void frenchWords()
    {
        NEEDS_DICTIONARY();
        QFETCH(QString, word);
        QFETCH(bool, right);
        QCOMPARE(SpellChecker::shared().isCorrect(word), right);
    }

    void suggestions_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("first");
        QTest::newRow("accent missing") << QStringLiteral("ecole") << QStringLiteral("école");
        QTest::newRow("capital kept") << QStringLiteral("Ecole") << QStringLiteral("École");
        QTest::newRow("elision kept") << QStringLiteral("l'ecole") << QStringLiteral("l'école");
        QTest::newRow("typographic elision") << QStringLiteral("qu’ill") << QStringLiteral("qu’il");
        QTest::newRow("doubled letter") << QStringLiteral("maisonn") << QStringLiteral("maison");
        QTest::newRow("not cut by a hyphen") << QStringLiteral("chatau") << QStringLiteral("château");
        // A pupil's typical mistakes, worked out on the spot.
        const auto row = [](const char *name, const char16_t *word, const char16_t *first) {
            QTest::newRow(name) << QString::fromUtf16(word) << QString::fromUtf16(first);
        };
        row("an for en, silent t", u"contan", u"content");
        row("k for qu, silent d", u"kan", u"quand");
        row("o for eau", u"bato", u"bateau");
        row("sound by sound", u"bocoup", u"beaucoup");
        row("s for c", u"prinsesse", u"princesse");
        row("n before b", u"tanbour", u"tambour");
        row("doubled consonant", u"sorcierre", u"sorcière");
        row("single consonant", u"apeler", u"appeler");
        row("silent end", u"toujour", u"toujours");
        row("-er written è", u"mangèr", u"manger");
        row("hyphenated word glued", u"grandpère", u"grand-père");
        row("hyphenated word of three glued", u"arcenciel", u"arc-en-ciel");
        row("two words glued", u"ilétait", u"il était");
        row("apostrophe left out", u"larbre", u"l'arbre");
        row("apostrophe left out before an accent", u"lecole", u"l'école");
        row("apostrophe put in", u"l'endemain", u"lendemain");
        row("capital left out", u"france", u"France");
        row("capital kept on a capital", u"Kan", u"Quand");
    }
    void suggestions()
    {
        NEEDS_DICTIONARY();
        QFETCH(QString, word);
        QFETCH(QString, first);
        const QStringList found = SpellChecker::shared().suggestions(word);
        // At most five suggestions. The list is joined into the message so that a failure shows
        // what was offered.
        QVERIFY2(found.size() <= 5, qPrintable(found.join(u' ')));
        // Rules out the word cut by a hyphen after its fourth character; for "chatau" that would
        // be "chat-au".
        QVERIFY2(!found.contains(QString(word).insert(4, u'-')), qPrintable(found.join(u' ')));
        QCOMPARE(found.value(0), first);
        // removeDuplicates() returns how many entries it dropped, and it works on a copy here; 0
        // means every suggestion appears once.
        QCOMPARE(QStringList(found).removeDuplicates(), 0);
    }

    // Misspellings that the dictionaries answer with a rude word, among
    // others: the menu offers the others.
    void noRudeWordOffered_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("first");
        QTest::newRow("mére") << QStringLiteral("mére") << QStringLiteral("mère");
        QTest::newRow("putin") << QStringLiteral("putin") << QStringLiteral("lutin");
        QTest::newRow("merdre") << QStringLiteral("merdre") << QStringLiteral("perdre");
        // An empty `first` only checks that no rude word is offered; which suggestion comes first
        // is then left free.
        QTest::newRow("conn") << QStringLiteral("conn") << QString();
        QTest::newRow("mercde") << QStringLiteral("mercde") << QString();
    }
    void noRudeWordOffered()
    {
        NEEDS_DICTIONARY();
        QFETCH(QString, word);
        QFETCH(QString, first);
        const QStringList found = SpellChecker::shared().suggestions(word);
        for (const QString &s : found)
            QVERIFY2(!isRudeWord(s), qPrintable(found.join(u' ')));
        if (!first.isEmpty())
            QCOMPARE(found.value(0), first);
    }

    // The wrong words of the pupil's text are underlined, the template's words
    // and the author's name are not, in both windows.
    void templateAndAuthorWordsAreRight()
    {
        NEEDS_DICTIONARY();
        FakeServices services;
        const auto main = openMain(m_folder);
        auto *text = answerBox(*main);
        answer(text, QStringLiteral("Zorglouba vit dans un chatau."));
        // Only "chatau" is underlined: "Zorglouba", which the checker rejects (see frenchWords),
        // is not.
        QCOMPARE(underlined(text->document()), QStringList{QStringLiteral("chatau")});

        QTest::mouseClick(main->findChild<QPushButton *>(QStringLiteral("Btn_Suivant")), Qt::LeftButton);
        // The author's name is typed here and must not be underlined in the editor either.
        type(main->findChild<QLineEdit *>(QStringLiteral("Saisie_nomfic")), QStringLiteral("Kévinou Brakmar"));
        QStringList inTheEditor;
        // Registered before the click, because the click opens a modal editor that keeps
        // mouseClick from returning. The callback reads the underlines, then rejects the dialog so
        // the click can return.
        onceModalShows([&](QWidget &modal) {
            auto *editor = qobject_cast<TexteRTF_Edit *>(&modal);
            QVERIFY(editor);
            settle();
            inTheEditor = underlined(editor->findChild<QTextEdit *>(QStringLiteral("Saisie_texte"))->document());
            editor->done(QDialog::Rejected);
        });
        QTest::mouseClick(main->findChild<QPushButton *>(QStringLiteral("Btn_VersTTexte")), Qt::LeftButton);
        // The editor shows the same single underline: the author's name and the template words are
        // not flagged.
        QCOMPARE(inTheEditor, QStringList{QStringLiteral("chatau")});
    }

    void mainWindowSuggestionAndUndo()
    {
        NEEDS_DICTIONARY();
        FakeServices services;
        const auto main = openMain(m_folder);
        auto *text = answerBox(*main);
        answer(text, QStringLiteral("Une ecole."));
        QCOMPARE(underlined(text->document()), QStringList{QStringLiteral("ecole")});

        QStringList menu;
        rightClick(text, QStringLiteral("ecole"), [&](const QMenu &m) { menu = captions(m); },
                   QStringLiteral("école"));
        // The best suggestion comes first, "Ignorer" follows the suggestions at position 1 to 5
        // (there are one to five of them), then a separator, then the standard actions.
        QCOMPARE(menu.value(0), QStringLiteral("école"));
        const qsizetype ignore = menu.indexOf(QStringLiteral("Ignorer"));
        QVERIFY(ignore >= 1 && ignore <= 5);
        QCOMPARE(menu.value(ignore + 1), QStringLiteral("-"));
        QVERIFY(menu.size() > ignore + 2); // the usual edit actions follow
        // Choosing "école" replaced the word in place.
        QCOMPARE(text->toPlainText(), QStringLiteral("Une école."));
        // The new highlighting after the edit is deferred, so it must be let run before the
        // underlines are read.
        settle();
        QCOMPARE(underlined(text->document()), QStringList());

        undo(text);
        // A single undo brings back the whole replacement.
        QCOMPARE(text->toPlainText(), QStringLiteral("Une ecole."));
    }

    void editorSuggestionUndoAndChangedText()
    {
        NEEDS_DICTIONARY();
        FakeServices services;
        // The one question expected on close gets "no", so closing writes nothing.
        services.answers = {MsgAnswer::Non};
        QVERIFY(write(m_folder + QStringLiteral("conte.rtf"), histoire));
        auto editor = openEditor(QStringLiteral("conte.rtf"));
        auto *area = editor->findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
        settle();
        // The two wrong words of the story's first paragraph, in document order.
        QCOMPARE(underlined(area->document()), (QStringList{QStringLiteral("ecole"), QStringLiteral("chatau")}));

        rightClick(area, QStringLiteral("ecole"), [](const QMenu &) {}, QStringLiteral("école"));
        // The block ends with a space because the RTF has a space before "\par".
        QCOMPARE(area->document()->firstBlock().text(), QStringLiteral("Une école dans le chatau. "));
        undo(area);
        QCOMPARE(area->document()->firstBlock().text(), QStringLiteral("Une ecole dans le chatau. "));

        // The choice counts as typing: closing asks whether to save.
        editor->close();
        // Exactly one message, the save question, so choosing a suggestion marked the text as
        // changed even though it was then undone.
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(services.messages.value(0).text, QStringLiteral("Voulez-vous sauver les modifications de ce texte ?"));
    }

    void ignoreAcceptsTheWordForTheSession()
    {
        NEEDS_DICTIONARY();
        FakeServices services;
        const auto main = openMain(m_folder);
        auto *text = answerBox(*main);
        answer(text, QStringLiteral("Le Grumphalo mange."));
        QCOMPARE(underlined(text->document()), QStringList{QStringLiteral("Grumphalo")});
        rightClick(text, QStringLiteral("Grumphalo"), [](const QMenu &) {}, QStringLiteral("Ignorer"));
        settle();
        QCOMPARE(underlined(text->document()), QStringList());
        // "Ignorer" leaves the text as it was; only the marking changes.
        QCOMPARE(text->toPlainText(), QStringLiteral("Le Grumphalo mange."));
        // The shared checker now accepts the word as well, so it is accepted beyond this window.
        QVERIFY(SpellChecker::shared().isCorrect(u"Grumphalo"));
    }

    // Underlines are display only: the dictionary's arrival changes neither
    // the text's state nor what undo holds, and the saved file, its library
    // copy and the exported story are the same bytes with or without them.
    void editorFilesAreTheSameWithAndWithoutChecking()
    {
        // The run without a speller comes first, then the one with a FakeSpeller. Each run returns
        // either the saved bytes or a reason string, so a failure shows up in the QCOMPARE output.
        const QByteArray without = savedByEditor(nullptr);
        const QByteArray with = savedByEditor(std::make_shared<FakeSpeller>());
        // Finding "ecole" shows that real file bytes came back, not one of savedByEditor's reason
        // strings.
        QVERIFY2(with.contains("ecole"), with.constData());
        QCOMPARE(with, without);
    }

    // The document keeps quiet when the underlines come, yet the text area
    // shows them at once.
    void underlinesShowWhenTheDictionaryArrives()
    {
        // No speller yet, so the underlines can only come with the later setSpeller.
        SpellChecker::shared().setSpeller(nullptr);
        FakeServices services;
        QVERIFY(write(m_folder + QStringLiteral("conte.rtf"), histoire));
        auto editor = openEditor(QStringLiteral("conte.rtf"));
        auto *area = editor->findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
        settle();
        PaintCounter paints;
        // Installed only after settle(), so it counts only the paints that follow the dictionary's
        // arrival.
        area->viewport()->installEventFilter(&paints);
        SpellChecker::shared().setSpeller(std::make_shared<FakeSpeller>());
        // QTRY_VERIFY keeps polling, handling events, until a paint happens or the timeout runs
        // out.
        QTRY_VERIFY(paints.count > 0);
        QVERIFY(!underlined(area->document()).isEmpty());
    }

    void storyFileIsTheSameWithAndWithoutChecking()
    {
        const QByteArray without = exportedStory(nullptr);
        const QByteArray with = exportedStory(std::make_shared<FakeSpeller>());
        // The wrong word is still in the exported bytes, which shows that a real story came back
        // rather than "no story".
        QVERIFY2(with.contains("chatau"), with.constData());
        QCOMPARE(with, without);
    }

    // The menu holds five suggestions at most, best first, each once as the
    // pupil would write it, then "Ignorer" and the usual edit actions.
    void menuOfSuggestions()
    {
        auto speller = std::make_shared<FakeSpeller>();
        speller->words = {QStringLiteral("un"), QStringLiteral("bobo"), QStringLiteral("bébé")};
        // Seven proposals. "Bébé" is dropped because it repeats "bébé" for a pupil who wrote in
        // lower case; the remaining six are cut to five, so "bève" is left out. The expected menu
        // below follows from this.
        speller->proposals[QStringLiteral("bebe")] = {QStringLiteral("bébé"), QStringLiteral("Bébé"),
                                                      QStringLiteral("bob"),  QStringLiteral("bobo"),
                                                      QStringLiteral("bec"),  QStringLiteral("berbère"),
                                                      QStringLiteral("bève")};
        SpellChecker::shared().setSpeller(speller);
        FakeServices services;
        const auto main = openMain(m_folder);
        auto *text = answerBox(*main);
        answer(text, QStringLiteral("un bebe"));
        QStringList menu;
        rightClick(text, QStringLiteral("bebe"), [&](const QMenu &m) { menu = captions(m); });
        QCOMPARE(menu.mid(0, 7), (QStringList{QStringLiteral("bébé"), QStringLiteral("bob"), QStringLiteral("bobo"),
                                              QStringLiteral("bec"), QStringLiteral("berbère"),
                                              QStringLiteral("Ignorer"), QStringLiteral("-")}));
        // Everything after the separator matches the widget's own standard menu; the unique_ptr
        // deletes that menu once its captions have been read.
        QCOMPARE(menu.mid(7), captions(*std::unique_ptr<QMenu>(text->createStandardContextMenu())));

        // On a right word, only the usual actions.
        rightClick(text, QStringLiteral("un"), [&](const QMenu &m) { menu = captions(m); });
        // "un" is in the speller's words, so the menu is exactly the standard one, with no
        // suggestions, "Ignorer" or separator.
        QCOMPARE(menu, captions(*std::unique_ptr<QMenu>(text->createStandardContextMenu())));
    }

    // The suggestions of a word the pupil has just typed are worked out in
    // the background, with the second dictionary: the menu finds them ready.
    // The word still being typed is not.
    void suggestionsWorkedOutAhead()
    {
        auto checking = std::make_shared<FakeSpeller>();
        auto suggesting = std::make_shared<FakeSpeller>();
        for (const auto &speller : {checking, suggesting}) {
            speller->words = {QStringLiteral("un")};
            speller->proposals[QStringLiteral("bebe")] = {QStringLiteral("bébé")};
        }
        // Two spellers are given; `suggesting` is expected to be asked for suggestions, and
        // `checking` is expected not to be.
        SpellChecker::shared().setSpeller(checking, suggesting);
        FakeServices services;
        const auto main = openMain(m_folder);
        auto *text = answerBox(*main);
        answer(text, QStringLiteral("un bebe"));
        // "bebe" is still the last, unfinished word, so nothing has been asked yet.
        QCOMPARE(suggesting->asked(), QStringList());
        type(text, QStringLiteral(" "));
        // Typing a space ends the word; QTRY_COMPARE polls because the request is made in the
        // background.
        QTRY_COMPARE(suggesting->asked(), QStringList{QStringLiteral("bebe")});

        rightClick(text, QStringLiteral("bebe"), [](const QMenu &) {}, QStringLiteral("bébé"));
        QCOMPARE(text->toPlainText(), QStringLiteral("un bébé "));
        // `checking` was never asked, so the menu used what `suggesting` had already worked out.
        QCOMPARE(checking->asked(), QStringList());
    }

    // The dictionary is read with the first words, on a worker thread: a
    // window shown with nothing written, or only blanks, reads nothing; the
    // words get their line once it is there.
    void dictionaryLoadsWithTheFirstWords()
    {
        // Default folders, so the real dictionary search runs.
        SpellChecker::shared().setSearchFolders(SpellChecker::defaultFolders());
        FakeServices services;
        Fablotin main(m_folder);
        auto *text = answerBox(main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        text->setPlainText(QStringLiteral(" \n\t\n"));
        settle();
        // Text made only of blanks does not start the loading.
        QCOMPARE(SpellChecker::shared().state(), SpellChecker::State::NotLoaded);

        text->setPlainText(QStringLiteral("Une ecole."));
        // Up to 20 seconds for the worker thread to end in either state; Missing leads to a skip,
        // not a failure.
        QTRY_VERIFY_WITH_TIMEOUT(SpellChecker::shared().state() == SpellChecker::State::Ready
                                         || SpellChecker::shared().state() == SpellChecker::State::Missing,
                                 20000);
        if (SpellChecker::shared().state() == SpellChecker::State::Missing)
            QSKIP("no French dictionary (Debian: hunspell-fr)");
        settle();
        QCOMPARE(underlined(text->document()), QStringList{QStringLiteral("ecole")});
        // Loading the dictionary brings up no message.
        QVERIFY(services.messages.isEmpty());
    }

    void noDictionary()
    {
        QTemporaryDir empty;
        // The only search folder is empty, so no dictionary can be found. The empty folder is
        // deleted when this test returns, and cleanup restores the defaults.
        SpellChecker::shared().setSearchFolders({empty.path()});
        FakeServices services;
        QVERIFY(write(m_folder + QStringLiteral("conte.rtf"), histoire));
        auto editor = openEditor(QStringLiteral("conte.rtf"));
        QTRY_VERIFY(SpellChecker::shared().state() == SpellChecker::State::Missing);
        auto *area = editor->findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
        settle();
        // Without a dictionary nothing is underlined, even the wrong words.
        QCOMPARE(underlined(area->document()), QStringList());

        QStringList menu;
        rightClick(area, QStringLiteral("ecole"), [&](const QMenu &m) { menu = captions(m); });
        // The first entry is greyed, as the square brackets from captions() show; the separator
        // and the standard actions follow it.
        QCOMPARE(menu.value(0), QStringLiteral("[Correcteur orthographique indisponible]"));
        QCOMPARE(menu.value(1), QStringLiteral("-"));
        QVERIFY(menu.size() > 2);
        QVERIFY(services.messages.isEmpty());
    }

private:
    std::unique_ptr<TexteRTF_Edit> openEditor(const QString &file, const QString &library = QString())
    {
        // Set before the editor is built, as four bracketed keys each ending in CRLF. For
        // "conte.rtf" with no library, the last key is "[CHEMIN_BIBLIOTHEQUE]" followed straight
        // by CRLF.
        ScriptEchange = QStringLiteral("[CHEMIN_DESTINATION]") + m_folder + crlf + QStringLiteral("[FICHIER_RTF]")
                        + file + crlf + QStringLiteral("[NOM_DEFAUT]Recit_") + crlf
                        + QStringLiteral("[CHEMIN_BIBLIOTHEQUE]") + library + crlf;
        auto editor = std::make_unique<TexteRTF_Edit>();
        editor->show();
        if (!QTest::qWaitForWindowExposed(editor.get()))
            qWarning("editor window not exposed");
        return editor;
    }

    // Opens the story, lets the dictionary (or its absence) come, and saves it
    // with a library copy; gives the saved bytes after checking the copy.
    QByteArray savedByEditor(std::shared_ptr<const Speller> speller)
    {
        FakeServices services;
        // Starts without a speller, so the first highlighting pass marks nothing; the undo count
        // is taken before any speller arrives.
        SpellChecker::shared().setSpeller(nullptr);
        const QString name = speller ? QStringLiteral("avec.rtf") : QStringLiteral("sans.rtf");
        const QString library = m_folder + QStringLiteral("biblio/");
        QDir().mkpath(library);
        // The name differs between the two runs, so the second run does not open the file the
        // first one saved.
        write(m_folder + name, histoire);
        auto editor = openEditor(name, library);
        auto *area = editor->findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
        settle();
        const int undoSteps = area->document()->availableUndoSteps();
        SpellChecker::shared().setSpeller(speller);
        settle();
        // Each failure returns its reason as bytes; the caller's comparison then fails and prints
        // it.
        if (speller && underlined(area->document()).isEmpty())
            return "the dictionary underlined nothing";
        if (area->document()->availableUndoSteps() != undoSteps)
            return "checking changed what undo holds";
        // Nothing changed: closing asks nothing.
        editor->close();
        if (!services.messages.isEmpty())
            return "checking marked the text as changed";

        // Opened again, this time to save with the library copy: the checkbox is ticked and
        // Btn_Valider is pressed.
        editor = openEditor(name, library);
        QTest::mouseClick(editor->findChild<QCheckBox *>(QStringLiteral("Coche_CopieBibliothèque")), Qt::LeftButton);
        settle();
        QTest::mouseClick(editor->findChild<QToolButton *>(QStringLiteral("Btn_Valider")), Qt::LeftButton);
        const QByteArray saved = read(m_folder + name);
        // Gives the saved bytes only when the library copy matches them. If neither file exists,
        // both reads are empty and an empty array comes back.
        return read(library + name) == saved ? saved : QByteArray("the library copy differs");
    }

    // The story file the main window writes for one answer and an author.
    QByteArray exportedStory(std::shared_ptr<const Speller> speller)
    {
        brouillonsDeTest(); // each export starts afresh, not from the last one's draft
        FakeServices services;
        SpellChecker::shared().setSpeller(speller);
        // A folder of its own, so the export's .rtf is the only one there and can be found by its
        // extension.
        QTemporaryDir folder;
        write(folder.path() + QStringLiteral("/trame.txt"), trame);
        const auto main = openMain(folder.path());
        auto *text = answerBox(*main);
        answer(text, QStringLiteral("Un ecole dans le chatau."));
        QTest::mouseClick(main->findChild<QPushButton *>(QStringLiteral("Btn_Suivant")), Qt::LeftButton);
        type(main->findChild<QLineEdit *>(QStringLiteral("Saisie_nomfic")), QStringLiteral("Léa"));
        // Whatever dialog opens after the export is rejected, so the click returns.
        onceModalShows([](QWidget &modal) {
            if (auto *editor = qobject_cast<QDialog *>(&modal))
                editor->done(QDialog::Rejected);
        });
        QTest::mouseClick(main->findChild<QPushButton *>(QStringLiteral("Btn_VersTTexte")), Qt::LeftButton);
        const QStringList stories = QDir(folder.path()).entryList({QStringLiteral("*.rtf")});
        // "no story" when there is no .rtf file, or more than one.
        return stories.size() == 1 ? read(folder.path() + u'/' + stories.first()) : QByteArray("no story");
    }

    // Owns each test's temporary folder; m_folder is its path with a trailing slash.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeGrammar> m_grammar;
    std::unique_ptr<SpellingProvider> m_spellingMarks;
    std::unique_ptr<GrammarMarks> m_grammarMarks;
    QString m_folder;
};

// QTEST_MAIN builds the application and runs every private slot as a test. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstSpelling)
#include "tst_spelling.moc"
