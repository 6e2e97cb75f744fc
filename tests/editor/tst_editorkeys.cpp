// The editor driven from the keyboard alone, and the clicks it must not take.
#include "draftstore.h"
#include "fakeprintpreview.h"
#include "fakeservices.h"
#include "fakespeech.h"
#include "fontchooser.h"
#include "globals.h"
#include "script.h"
#include "testdrafts.h"
#include "texterrtf_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QWindow>

#include <memory>

namespace {

// Used both as the editor's line ending and to end each key of the exchange script built in
// open().
const QString crlf = QStringLiteral("\r\n");
const QString story = QStringLiteral("Bonjour le monde");

// Stands in for the font dialog. It counts each call and leaves the choice as it is, so a test can
// see that the font button or its key acted without any dialog opening.
class CountingFontChooser final : public FontChooser
{
public:
    void choose(FontChoice &) override { ++calls; }
    int calls = 0;
};

// What a key sequence is expected to have done.
enum class Effect {
    FontDialog,
    Centred,
    Right,
    MarginGrown,
    MarginBack,
    Bullets,
    Cut,
    Copied,
    Pasted,
    AbandonAsked,
    SavedAndClosed,
    ReadAloud,
    Previewed,
    Pdf,
    BackToTheText,
};

} // namespace

// Drives the editor window with real key and mouse events. Fresh fakes and a fresh temporary
// folder are built for each test in init, and released in cleanup.
class TstEditorKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyButtonFromTheKeyboard_data();
    void everyButtonFromTheKeyboard();
    void tooltipsNameTheKeys();
    void shortcutsFormatTheText_data();
    void shortcutsFormatTheText();
    void windowKeysWinOverTheNameBox_data();
    void windowKeysWinOverTheNameBox();
    void undoAndRedo_data();
    void undoAndRedo();
    void saveKeyWritesTheFileAndStays();
    void abandonDefaultKeepsTextAndDraft_data();
    void abandonDefaultKeepsTextAndDraft();
    void clickRightAfterOpeningIsIgnored();

private:
    std::unique_ptr<TexteRTF_Edit> open();
    QTextEdit *textArea(TexteRTF_Edit &editor) const;
    // Sends each key to whichever control of the editor has the keyboard.
    static void press(TexteRTF_Edit &editor, const QList<QKeyCombination> &keys);
    QByteArray read(const QString &name) const;

    // Holds conte.rtf and any conte.pdf the editor writes. Resetting it in cleanup removes the
    // folder and everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeServices> m_services;
    std::unique_ptr<FakePrintPreview> m_preview;
    // No real voice: its engine lives on after the test.
    std::unique_ptr<FakeSpeech> m_speech;
    // A plain member whose address is handed to each editor, so init resets it by assignment
    // rather than replacing it.
    CountingFontChooser m_fonts;
    // The system's double-click interval, saved once. init and clickRightAfterOpeningIsIgnored
    // change it, and each cleanup puts it back.
    int m_interval = 0;
};

void TstEditorKeys::initTestCase()
{
    // Globals read by the editor, set once for the whole case.
    TitreAppli = QStringLiteral("Conteval");
    FinDeLigne = crlf;
    m_interval = QApplication::doubleClickInterval();
}

void TstEditorKeys::init()
{
    brouillonsDeTest();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_services = std::make_unique<FakeServices>();
    m_preview = std::make_unique<FakePrintPreview>();
    m_speech = std::make_unique<FakeSpeech>();
    // Starts each row with a call count of 0, so that "calls == 1" means this row opened the font
    // dialog.
    m_fonts = CountingFontChooser{};
    // Cleared so that Couper and Copier rows see only what they put on the clipboard.
    QGuiApplication::clipboard()->clear();
    // Only the test of the opening's clicks lets the window refuse them.
    QApplication::setDoubleClickInterval(0);
}

void TstEditorKeys::cleanup()
{
    QApplication::setDoubleClickInterval(m_interval);
    // The fakes go first and the temporary folder last.
    m_speech.reset();
    m_preview.reset();
    m_services.reset();
    m_dir.reset();
}

// A story of one line, at the size the main window opens the editor with
// (all tools shown), the caret in the text with "Bonjour" selected.
std::unique_ptr<TexteRTF_Edit> TstEditorKeys::open()
{
    QFile file(m_dir->filePath(QStringLiteral("conte.rtf")));
    if (!file.open(QIODevice::WriteOnly))
        qWarning("cannot write the story");
    // A single paragraph in Arial at \fs24, which RTF counts in half points, so 12 points. The
    // story is written as Latin-1 bytes.
    file.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24 " + story.toLatin1() + "}");
    file.close();
    // The exchange script, one key per CRLF line: the destination folder with a trailing slash,
    // the RTF file name, the prefix for made-up names, a width of 642 and an empty height. It is
    // set before the editor is built.
    ScriptEchange = QStringLiteral("[CHEMIN_DESTINATION]") + m_dir->path() + u'/' + crlf
                    + QStringLiteral("[FICHIER_RTF]conte.rtf") + crlf + QStringLiteral("[NOM_DEFAUT]Recit_") + crlf
                    + QStringLiteral("[LARGEUR]642") + crlf + QStringLiteral("[HAUTEUR]") + crlf
                    + QStringLiteral("[CHEMIN_BIBLIOTHEQUE]") + crlf;
    auto editor = std::make_unique<TexteRTF_Edit>();
    editor->setFontChooser(&m_fonts);
    editor->show();
    QApplication::setActiveWindow(editor.get());
    // Key clicks go to the focus widget of the active window. A warning stands in for QVERIFY,
    // which can only return from a void function.
    if (!QTest::qWaitForWindowActive(editor.get()))
        qWarning("editor window not active");
    QTextEdit *area = textArea(*editor);
    area->setFocus();
    QTextCursor cursor(area->document());
    cursor.setPosition(0);
    // Anchor at 0 and position at 7 select "Bonjour", the first seven characters.
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
    return editor;
}

QTextEdit *TstEditorKeys::textArea(TexteRTF_Edit &editor) const
{
    // Null if the editor has no QTextEdit by that object name.
    return editor.findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
}

void TstEditorKeys::press(TexteRTF_Edit &editor, const QList<QKeyCombination> &keys)
{
    for (const QKeyCombination key : keys) {
        // Stops once the editor has hidden, as after save-and-quit, so the keys that are left do
        // not reach a closed window.
        if (!editor.isVisible())
            return;
        // Looked up again for each key, because F10, Tab and Escape move the keyboard from control
        // to control. If nothing has focus, the key goes to the window itself.
        QWidget *target = editor.focusWidget() ? editor.focusWidget() : &editor;
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }
}

QByteArray TstEditorKeys::read(const QString &name) const
{
    QFile file(m_dir->filePath(name));
    // Empty when the file is missing, so contains and startsWith checks on it simply fail.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TstEditorKeys::everyButtonFromTheKeyboard_data()
{
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<Effect>("effect");
    const QKeyCombination f10(Qt::Key_F10);
    const QKeyCombination right(Qt::Key_Right);
    const QKeyCombination left(Qt::Key_Left);
    const QKeyCombination tab(Qt::Key_Tab);
    // Shift+Tab as a real keyboard sends it.
    const QKeyCombination backtab(Qt::ShiftModifier, Qt::Key_Backtab);
    const QKeyCombination space(Qt::Key_Space);
    const QKeyCombination enter(Qt::Key_Return);
    using Keys = QList<QKeyCombination>;
    // First bar: along it with the arrows, both ways round.
    QTest::newRow("Police") << Keys{f10, space} << Effect::FontDialog;
    // F10 puts the keyboard on Police. Each Right moves one button on, so two reach Centre, and
    // Enter presses a button as Space does.
    QTest::newRow("Centre") << Keys{f10, right, right, enter} << Effect::Centred;
    // Three on, one back and one on again lands on Droite, the fourth button.
    QTest::newRow("Droite") << Keys{f10, right, right, right, left, right, space} << Effect::Right;
    QTest::newRow("Augmenter les marges") << Keys{f10, right, right, right, right, space} << Effect::MarginGrown;
    // Space leaves the keyboard on the button it pressed, so one more Right reaches Diminuer,
    // which takes back the margin just grown.
    QTest::newRow("Diminuer les marges")
            << Keys{f10, right, right, right, right, space, right, enter} << Effect::MarginBack;
    QTest::newRow("Puces, round the end") << Keys{f10, left, space} << Effect::Bullets;
    // Second bar: cut and copy act on the text the keyboard came from.
    QTest::newRow("Couper") << Keys{f10, tab, space} << Effect::Cut;
    QTest::newRow("Copier") << Keys{f10, tab, right, space} << Effect::Copied;
    QTest::newRow("Coller") << Keys{f10, tab, right, right, enter} << Effect::Pasted;
    QTest::newRow("Abandonner") << Keys{f10, tab, right, right, right, space} << Effect::AbandonAsked;
    QTest::newRow("Enregistrer et quitter, round the start") << Keys{f10, tab, left, space} << Effect::SavedAndClosed;
    // Third bar, forwards and backwards from the first.
    QTest::newRow("Lire à voix haute") << Keys{f10, tab, tab, space} << Effect::ReadAloud;
    QTest::newRow("Imprimer") << Keys{f10, backtab, right, space} << Effect::Previewed;
    QTest::newRow("Enregistrer en PDF") << Keys{f10, tab, tab, tab, backtab, left, left, enter} << Effect::Pdf;
    // Escape gives the keyboard back to the text, and X then shows where the caret went.
    QTest::newRow("Échap goes back to the text") << Keys{f10, tab, right, Qt::Key_Escape, Qt::Key_X}
                                                   << Effect::BackToTheText;
}

void TstEditorKeys::everyButtonFromTheKeyboard()
{
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(Effect, effect);
    auto editor = open();
    QTextEdit *area = textArea(*editor);
    // Seeded so that Coller, with "Bonjour" selected, gives "Salut le monde".
    QGuiApplication::clipboard()->setText(QStringLiteral("Salut"));
    auto *lire = editor->findChild<QAction *>(QStringLiteral("Btn_Lire"));
    QVERIFY(lire);
    // Counts presses of the read-aloud action on their own, apart from what reaches the speech
    // fake.
    QSignalSpy reading(lire, &QAction::triggered);
    // A click on the window's empty corner: the opening's time is over.
    QTest::mouseClick(editor->windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));

    press(*editor, keys);

    const QTextBlockFormat block = area->document()->firstBlock().blockFormat();
    const QString text = area->toPlainText();
    // int(bool) gives 1 for the row whose effect this is and 0 for every other row. The same
    // pattern is used for reading, preview and the PDF file.
    QCOMPARE(m_fonts.calls, int(effect == Effect::FontDialog));
    QCOMPARE(reading.size(), int(effect == Effect::ReadAloud));
    QCOMPARE(!m_speech->sentences.isEmpty(), effect == Effect::ReadAloud);
    QCOMPARE(m_preview->documents.size(), int(effect == Effect::Previewed));
    QCOMPARE(QFile::exists(m_dir->filePath(QStringLiteral("conte.pdf"))), effect == Effect::Pdf);
    // Only save-and-quit hides the editor.
    QCOMPARE(editor->isVisible(), effect != Effect::SavedAndClosed);
    switch (effect) {
    case Effect::Centred:
        QCOMPARE(block.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        break;
    case Effect::Right:
        QCOMPARE(block.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        break;
    case Effect::MarginGrown:
        // Grown from 0 to 5. The MarginBack row grows and then shrinks again, back to 0.
        QCOMPARE(block.leftMargin(), 5.0);
        break;
    case Effect::MarginBack:
        QCOMPARE(block.leftMargin(), 0.0);
        break;
    case Effect::Bullets:
        QVERIFY(area->document()->firstBlock().textList());
        break;
    case Effect::Cut:
        QCOMPARE(text, QStringLiteral(" le monde"));
        // The cut takes the selected "Bonjour" out of the story and puts it on the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Bonjour"));
        break;
    case Effect::Copied:
        QCOMPARE(text, story);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Bonjour"));
        break;
    case Effect::Pasted:
        QCOMPARE(text, QStringLiteral("Salut le monde"));
        break;
    case Effect::AbandonAsked:
        QCOMPARE(m_services->messages.size(), 1);
        QCOMPARE(m_services->messages[0].text,
                 QStringLiteral("Voulez-vous abandonner les modifications de ce texte ?"));
        break;
    case Effect::SavedAndClosed:
        QVERIFY(read(QStringLiteral("conte.rtf")).contains("Bonjour le monde"));
        // After saving, the script still names the same RTF file.
        QCOMPARE(Script::Fn_LitCle(QStringLiteral("[FICHIER_RTF]"), ScriptEchange), QStringLiteral("conte.rtf"));
        break;
    case Effect::BackToTheText:
        // The caret came back with its selection: the key typed over it.
        QCOMPARE(editor->focusWidget(), area);
        QCOMPARE(text, QStringLiteral("x le monde"));
        break;
    // Rows whose effect lies outside the text must leave the story exactly as it was.
    default:
        QCOMPARE(text, story);
        break;
    }
    // Only the abandon and PDF rows may show a message. Every other row must show none.
    if (effect != Effect::AbandonAsked && effect != Effect::Pdf)
        QVERIFY(m_services->messages.isEmpty());
}

void TstEditorKeys::tooltipsNameTheKeys()
{
    auto editor = open();
    // Each button is found by its object name, and its tooltip must name its key, with "Maj" for
    // Shift as in the shortcut rows.
    const struct {
        const char *button;
        const char *tip;
    } expected[] = {
        {"Btn_Police", "Police (Ctrl+D)"},
        {"Btn_Gauche", "Gauche (Ctrl+L)"},
        {"Btn_Centre", "Centre (Ctrl+E)"},
        {"Btn_Droite", "Droite (Ctrl+R)"},
        {"Btn_MargeAugmente", "Augmenter les marges (Ctrl+M)"},
        {"Btn_MargeDiminue", "Diminuer les marges (Ctrl+Maj+M)"},
        {"Btn_Puces", "Puces (Ctrl+Maj+L)"},
        {"Btn_Couper", "Couper (Ctrl+X)"},
        {"Btn_Copier", "Copier (Ctrl+C)"},
        {"Btn_Coller", "Coller (Ctrl+V)"},
        {"Btn_Abandonner", "Abandonner (Ctrl+Maj+A)"},
        {"Btn_Valider", "Enregistrer et quitter (Ctrl+Q)"},
        {"Btn_Lire", "Lire à voix haute (F8)"},
        {"Btn_Imprimer", "Imprimer (Ctrl+P)"},
        {"Btn_PDF", "Enregistrer en PDF (Ctrl+Maj+E)"},
    };
    for (const auto &button : expected) {
        const auto *widget = editor->findChild<QToolButton *>(QString::fromUtf8(button.button));
        // Prints the missing button's name and stops before a null widget is used.
        QVERIFY2(widget, button.button);
        QCOMPARE(widget->toolTip(), QString::fromUtf8(button.tip));
    }
}

void TstEditorKeys::shortcutsFormatTheText_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("check");
    QTest::newRow("Ctrl+G bold") << QKeyCombination(Qt::ControlModifier, Qt::Key_G) << QStringLiteral("bold");
    // Ctrl+G and Ctrl+B both make the text bold.
    QTest::newRow("Ctrl+B bold") << QKeyCombination(Qt::ControlModifier, Qt::Key_B) << QStringLiteral("bold");
    QTest::newRow("Ctrl+I italic") << QKeyCombination(Qt::ControlModifier, Qt::Key_I) << QStringLiteral("italic");
    QTest::newRow("Ctrl+U underline") << QKeyCombination(Qt::ControlModifier, Qt::Key_U)
                                      << QStringLiteral("underline");
    QTest::newRow("Ctrl+D font") << QKeyCombination(Qt::ControlModifier, Qt::Key_D) << QStringLiteral("font");
    QTest::newRow("Ctrl+L left") << QKeyCombination(Qt::ControlModifier, Qt::Key_L) << QStringLiteral("left");
    QTest::newRow("Ctrl+E centre") << QKeyCombination(Qt::ControlModifier, Qt::Key_E) << QStringLiteral("centre");
    QTest::newRow("Ctrl+R right") << QKeyCombination(Qt::ControlModifier, Qt::Key_R) << QStringLiteral("right");
    QTest::newRow("Ctrl+M margins") << QKeyCombination(Qt::ControlModifier, Qt::Key_M) << QStringLiteral("margin");
    QTest::newRow("Ctrl+Maj+M margins") << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_M)
                                        << QStringLiteral("margin back");
    QTest::newRow("Ctrl+Maj+L bullets") << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_L)
                                        << QStringLiteral("bullets");
    QTest::newRow("Ctrl+Maj+E PDF") << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_E)
                                    << QStringLiteral("pdf");
    QTest::newRow("Ctrl+Q save and quit") << QKeyCombination(Qt::ControlModifier, Qt::Key_Q)
                                          << QStringLiteral("quit");
}

// Each key pressed twice where a second press undoes or shows more: bold on
// then off again, the margins grown then shrunk.
void TstEditorKeys::shortcutsFormatTheText()
{
    QFETCH(QKeyCombination, key);
    QFETCH(QString, check);
    auto editor = open();
    QTextEdit *area = textArea(*editor);
    // Right first, so that a left alignment shows.
    area->setAlignment(Qt::AlignRight);
    // The margin can only shrink once it has grown, so this row first grows it with Ctrl+M and
    // then expects 0 again.
    if (check == u"margin back")
        press(*editor, {QKeyCombination(Qt::ControlModifier, Qt::Key_M)});
    press(*editor, {key});

    QTextCursor selection = area->textCursor();
    const QTextCharFormat chars = selection.charFormat();
    const QTextBlockFormat block = area->document()->firstBlock().blockFormat();
    const auto alignment = block.alignment() & Qt::AlignHorizontal_Mask;
    QCOMPARE(selection.selectedText(), QStringLiteral("Bonjour")); // the text itself untouched
    if (check == u"bold") {
        QCOMPARE(chars.fontWeight(), int(QFont::Bold));
        // A second press takes bold off again.
        press(*editor, {key});
        QCOMPARE(area->textCursor().charFormat().fontWeight(), int(QFont::Normal));
    } else if (check == u"italic") {
        QVERIFY(chars.fontItalic());
    } else if (check == u"underline") {
        QVERIFY(chars.fontUnderline());
    } else if (check == u"font") {
        QCOMPARE(m_fonts.calls, 1);
    } else if (check == u"left") {
        QCOMPARE(alignment, Qt::AlignLeft);
    } else if (check == u"centre") {
        QCOMPARE(alignment, Qt::AlignHCenter);
    } else if (check == u"right") {
        // The block is already right-aligned from the step above, so it is set to left and the key
        // pressed again to show a change.
        area->setAlignment(Qt::AlignLeft);
        press(*editor, {key});
        QCOMPARE(area->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
    } else if (check == u"margin") {
        QCOMPARE(block.leftMargin(), 5.0);
    } else if (check == u"margin back") {
        QCOMPARE(block.leftMargin(), 0.0);
    } else if (check == u"bullets") {
        QVERIFY(area->document()->firstBlock().textList());
    } else if (check == u"pdf") {
        // Every PDF file begins with "%PDF".
        QVERIFY(read(QStringLiteral("conte.pdf")).startsWith("%PDF"));
    } else if (check == u"quit") {
        QVERIFY(!editor->isVisible());
        // "\qr" is the RTF word for right alignment, so the saved file keeps the alignment set at
        // the start of the test.
        QVERIFY(read(QStringLiteral("conte.rtf")).contains("\\qr"));
    }
    if (check != u"pdf")
        QVERIFY(m_services->messages.isEmpty());
}

void TstEditorKeys::windowKeysWinOverTheNameBox_data()
{
    QTest::addColumn<QKeyCombination>("key");
    // Keys a line box keeps for itself on some systems.
    QTest::newRow("Ctrl+B") << QKeyCombination(Qt::ControlModifier, Qt::Key_B);
    QTest::newRow("Ctrl+D") << QKeyCombination(Qt::ControlModifier, Qt::Key_D);
    QTest::newRow("Ctrl+E") << QKeyCombination(Qt::ControlModifier, Qt::Key_E);
}

// With the keyboard in the name box, the window's keys act on the story,
// and the name stays as typed.
void TstEditorKeys::windowKeysWinOverTheNameBox()
{
    QFETCH(QKeyCombination, key);
    auto editor = open();
    QTextEdit *area = textArea(*editor);
    // The caret is put at 2, so the test can check that the window's key neither edits the name
    // box nor moves its caret.
    auto *name = editor->findChild<QLineEdit *>(QStringLiteral("Saisie_nomfic"));
    name->setFocus();
    name->setCursorPosition(2);
    const QString typed = name->text();

    press(*editor, {key});

    const QTextCursor cursor = area->textCursor();
    // Each row acts differently: D calls the font chooser, B makes the text bold and E centres it.
    // One flag covers all three, and the bit test on AlignHCenter is enough for E.
    const bool acted = m_fonts.calls == 1 || cursor.charFormat().fontWeight() == QFont::Bold
                       || (area->document()->firstBlock().blockFormat().alignment() & Qt::AlignHCenter);
    QVERIFY(acted);
    QCOMPARE(name->text(), typed);
    QCOMPARE(name->cursorPosition(), 2);
}

void TstEditorKeys::undoAndRedo_data()
{
    QTest::addColumn<QKeyCombination>("redo");
    QTest::newRow("Ctrl+Y") << QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
    QTest::newRow("Ctrl+Maj+Z") << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

void TstEditorKeys::undoAndRedo()
{
    QFETCH(QKeyCombination, redo);
    auto editor = open();
    QTextEdit *area = textArea(*editor);
    // Typing replaces the selected "Bonjour". keyClick sends no Shift, so the letter is lower
    // case.
    press(*editor, {Qt::Key_S});
    QCOMPARE(area->toPlainText(), QStringLiteral("s le monde"));
    // One undo brings the whole story back, selection replaced and letter typed alike.
    press(*editor, {QKeyCombination(Qt::ControlModifier, Qt::Key_Z)});
    QCOMPARE(area->toPlainText(), story);
    press(*editor, {redo});
    QCOMPARE(area->toPlainText(), QStringLiteral("s le monde"));
}

void TstEditorKeys::saveKeyWritesTheFileAndStays()
{
    auto editor = open();
    QTextEdit *area = textArea(*editor);
    area->moveCursor(QTextCursor::End);
    // Typed straight into the text area, not through press.
    QTest::keyClicks(area, QStringLiteral(" entier"));
    // A draft is written first, so the save below can be seen to remove it.
    QVERIFY(editor->ecritBrouillon());
    QVERIFY(QFile::exists(Drafts::editorPath()));

    press(*editor, {QKeyCombination(Qt::ControlModifier, Qt::Key_S)});

    QVERIFY(editor->isVisible());
    QVERIFY(m_services->messages.isEmpty());
    QVERIFY(read(QStringLiteral("conte.rtf")).contains("Bonjour le monde entier"));
    // Saving with Ctrl+S writes the file and keeps the window open.
    QVERIFY(editor->aEnregistre());
    // In its file, the text needs no draft, and closing asks nothing.
    QVERIFY(!QFile::exists(Drafts::editorPath()));
    QCOMPARE(area->toPlainText(), QStringLiteral("Bonjour le monde entier"));
    // Typing goes on; closing then asks about what came after.
    QTest::keyClicks(area, QStringLiteral("!"));
    // The one queued answer is Non. The file still holds " entier" from Ctrl+S but not the "!"
    // typed after it.
    m_services->answers = {MsgAnswer::Non};
    editor->close();
    QCOMPARE(m_services->messages.size(), 1);
    QVERIFY(read(QStringLiteral("conte.rtf")).contains("entier"));
    QVERIFY(!read(QStringLiteral("conte.rtf")).contains("entier!"));
}

void TstEditorKeys::abandonDefaultKeepsTextAndDraft_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("button") << false;
    QTest::newRow("Ctrl+Maj+A") << true;
}

// The question answered with Enter, its default button.
void TstEditorKeys::abandonDefaultKeepsTextAndDraft()
{
    QFETCH(bool, byKey);
    auto editor = open();
    QTextEdit *area = textArea(*editor);
    press(*editor, {Qt::Key_S});
    QVERIFY(editor->ecritBrouillon());

    if (byKey)
        press(*editor, {Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_A});
    else
        QTest::mouseClick(editor->findChild<QToolButton *>(QStringLiteral("Btn_Abandonner")), Qt::LeftButton);

    QCOMPARE(m_services->messages.size(), 1);
    QCOMPARE(m_services->messages[0].text, QStringLiteral("Voulez-vous abandonner les modifications de ce texte ?"));
    // Yes and No, with the second button the default.
    QCOMPARE(m_services->messages[0].style, int(MsgStyle::OuiNon | MsgStyle::DefautDeuxieme));
    QVERIFY(editor->isVisible());
    QCOMPARE(area->toPlainText(), QStringLiteral("s le monde"));
    // After the question, the editor is still open and both the changed text and the draft remain.
    QVERIFY(QFile::exists(Drafts::editorPath()));
}

// The second click of the double click that opened the editor lands in its
// text: it neither moves the caret nor selects a word. A later click does.
void TstEditorKeys::clickRightAfterOpeningIsIgnored()
{
    // An hour-long interval keeps every click of this test within double-click time.
    QApplication::setDoubleClickInterval(60 * 60 * 1000);
    auto editor = open();
    QTextEdit *area = textArea(*editor);
    QWidget *viewport = area->viewport();
    // Past the end of the story: the centre of the caret rectangle moved right by the width of the
    // whole story.
    const QPoint end = area->cursorRect(QTextCursor(area->document()->lastBlock())).center()
                       + QPoint(area->fontMetrics().horizontalAdvance(story), 0);
    // Inside "monde", after the width of "Bonjour le m".
    const QPoint word = area->cursorRect(QTextCursor(area->document()->firstBlock())).center()
                        + QPoint(area->fontMetrics().horizontalAdvance(QStringLiteral("Bonjour le m")), 0);

    // Through the window, as the system sends them.
    QWindow *window = editor->windowHandle();
    // A click past the end, a double click on a word and a double click on the name box. None of
    // them may change the selection, move the keyboard or select the name.
    QTest::mouseClick(window, Qt::LeftButton, {}, viewport->mapTo(editor.get(), end));
    QTest::mouseDClick(window, Qt::LeftButton, {}, viewport->mapTo(editor.get(), word));
    auto *name = editor->findChild<QLineEdit *>(QStringLiteral("Saisie_nomfic"));
    QTest::mouseDClick(window, Qt::LeftButton, {}, name->geometry().center());
    QCOMPARE(area->textCursor().selectedText(), QStringLiteral("Bonjour"));
    QCOMPARE(name->selectedText(), QString());
    QCOMPARE(editor->focusWidget(), area);

    // Once the time of a double click is over, clicks work again.
    QApplication::setDoubleClickInterval(0);
    // With the interval at 0, the same click past the end clears the selection and puts the caret
    // at story.size(), which is 16.
    QTest::mouseClick(window, Qt::LeftButton, {}, viewport->mapTo(editor.get(), end));
    QCOMPARE(area->textCursor().selectedText(), QString());
    QCOMPARE(area->textCursor().position(), story.size());
}

QTEST_MAIN(TstEditorKeys)
#include "tst_editorkeys.moc"
