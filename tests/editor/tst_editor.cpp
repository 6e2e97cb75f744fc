/*
 * Qt Test suite that drives the RTF story editor TexteRTF_Edit through its widgets, as a pupil
 * would. Each test writes story files into a fresh temporary folder and fills the exchange script
 * ScriptEchange with key lines such as [CHEMIN_DESTINATION] and [FICHIER_RTF] before it builds the
 * editor. It then clicks tool buttons by object name and checks the files on disk, the messages
 * recorded by FakeServices, and the name the editor writes back under [FICHIER_RTF]. init renews
 * the folder, services, print preview and font chooser for every test, and cleanup releases them.
 * Failures that must happen even when running as root run inside runInChild, whose editor state
 * comes back as bytes built by seen and read by seenFrom.
 */
#include "childprocess.h"
#include "classsettings.h"
#include "draftstore.h"
#include "fakeprintpreview.h"
#include "fakeservices.h"
#include "fontchooser.h"
#include "fontdialog.h"
#include "globals.h"
#include "pdftools.h"
#include "rtfreader.h"
#include "script.h"
#include "testdrafts.h"
#include "texterrtf_edit.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QDir>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QAbstractTextDocumentLayout>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// Line ending for every script line built here. initTestCase also sets it as FinDeLigne, so the
// editor's multi-line messages are joined with it and the tests split or compare them on it.
const QString crlf = QStringLiteral("\r\n");

// A story file as the export writes it.
QByteArray storyFile(const QByteArray &body)
{
    // Cp1252 RTF with an Arial font table and a two-colour table, then the body as one paragraph
    // and an author line. Read back, it gives "<body> \nTexte réalisé par Classe A", so anything
    // typed at the end lands on the author line. The literal is split after the first "\xe9"
    // because the next letter, 'a', is a hex digit and would otherwise join the escape.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
           "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\\viewkind4\\uc1\\pard\\f0\\fs24 \r\n"
           + body + " \\par \r\nTexte r\xe9" "alis\xe9 par Classe A}";
}

// Stands in for the font dialog: records what it is given, then gives back
// the values a test set (or what it was given, like a cancelled dialog).
class FakeFontChooser final : public FontChooser
{
public:
    // Every call is recorded before any change, so a test can check what the editor offered. With
    // answer unset the values go back untouched, which the editor cannot tell apart from a
    // cancelled dialog.
    void choose(FontChoice &values) override
    {
        given.append(values);
        if (answer)
            values = *answer;
    }
    // One entry per opening of the dialog, in order; init resets it by assigning a fresh chooser.
    QList<FontChoice> given;
    // Stays set for every later call until a test resets it, so two clicks on Btn_Police both
    // apply it.
    std::optional<FontChoice> answer;
};

// The five values open() writes into the script, in this order: folder as [CHEMIN_DESTINATION],
// file as [FICHIER_RTF], width as [LARGEUR], height as [HAUTEUR] and library as
// [CHEMIN_BIBLIOTHEQUE].
struct Params {
    QString folder;
    QString file;
    // Passed as text, so rows can try " 642", "642.5", "0" or an empty value. An empty width or
    // height keeps the design size.
    QString width;
    QString height;
    // Empty means no library: the editor then hides the library check box (see
    // libraryBoxStartsAsTheTeacherSet).
    QString library;
};

} // namespace

class TstEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Opening and closing.
    void openingOnAStoryShowsItAndClosesSilently();
    void openingLaysALongStoryOutOnce_data();
    void openingLaysALongStoryOutOnce();
    void toolbarsHoldTheirButtonsInOrder();
    void toolsCoverNoDesignControl_data();
    void toolsCoverNoDesignControl();
    void screenReadersHearFrenchNames_data();
    void screenReadersHearFrenchNames();
    void closeQuestion_data();
    void closeQuestion();
    void savedNameFollowsTheRtfRules_data();
    void savedNameFollowsTheRtfRules();
    void sizeFollowsTheScript_data();
    void sizeFollowsTheScript();
    void withoutANameTheEditorMakesOneUp();
    void exportedNameIsSavedUnderItself_data();
    void exportedNameIsSavedUnderItself();
    void changingOnlyTheNameAsksNothing();
    void libraryCopyWhenTicked();
    void noLibraryCopyWhenUnticked();
    void libraryBoxStartsAsTheTeacherSet_data();
    void libraryBoxStartsAsTheTeacherSet();

    // Presentation commands.
    void fontDialogKeepsWhatAMixedSelectionLacks();
    void fontDialogIsGivenTheSelectionsFont();
    void fontDialogGivesItsValues_data();
    void fontDialogGivesItsValues();
    void fontDialogKeepsItsSizeForABigFont();
    void alignmentButtons_data();
    void alignmentButtons();
    void marginsGrowFromTheSecondCharacter();
    void marginsGiveThePupilsSelectionBack_data();
    void marginsGiveThePupilsSelectionBack();
    void marginsNeverGoBelowZero();
    void mixedIndentsChangeNothingButMarkTheText();
    void bulletsToggle();
    void formattingMarksTheTextChanged_data();
    void formattingMarksTheTextChanged();

    // Validation commands.
    void cutAndCopyWithNothingSelected_data();
    void cutAndCopyWithNothingSelected();
    void cutTakesTheSelectedText();
    void cutAndCopyFromTheNameBox();
    void pasteWithEmptyClipboardDeletesTheSelection();
    void pasteAfterOpeningGoesIntoTheNameBox();
    void abandon_data();
    void abandon();
    void validateSavesAndCloses();

    // Mends.
    void failedSaveKeepsTheWindowAndText_data();
    void failedSaveKeepsTheWindowAndText();
    void fileThatIsNotRtfOpensEmpty_data();
    void fileThatIsNotRtfOpensEmpty();
    void unsafeNameStaysInItsFolder_data();
    void unsafeNameStaysInItsFolder();
    void savedFileKeepsItsAttributes();
    void failedWriteKeepsEveryOldFile_data();
    void failedWriteKeepsEveryOldFile();
    void nameThatIsALinkIsRefused_data();
    void nameThatIsALinkIsRefused();
    void failedLibraryCopyKeepsThePupilsSave_data();
    void failedLibraryCopyKeepsThePupilsSave();
    void replacingAnotherStoryAsks_data();
    void replacingAnotherStoryAsks();
    void namelessSaveIsRefused_data();
    void namelessSaveIsRefused();
    void pdfOfAnotherStoryAsks_data();
    void pdfOfAnotherStoryAsks();
    void savingAgainOverItsLastSaveAsksNothing();

    // Printing and PDF.
    void printShowsThePreviewOfTheStory_data();
    void printShowsThePreviewOfTheStory();
    void pdfGoesBesideTheStoryUnderItsName_data();
    void pdfGoesBesideTheStoryUnderItsName();
    void pdfSaveLeavesTheStoryAsItWas_data();
    void pdfSaveLeavesTheStoryAsItWas();
    void pdfLibraryCopyWhenTicked_data();
    void pdfLibraryCopyWhenTicked();
    void failedPdfWriteKeepsEveryOldFile_data();
    void failedPdfWriteKeepsEveryOldFile();

private:
    // Writes the script and shows a new editor wired to m_fonts. The caller owns the editor, so it
    // is destroyed at the end of each test.
    std::unique_ptr<TexteRTF_Edit> open(const Params &script);
    // Writes the story file first, then opens on it with no library and the given width.
    std::unique_ptr<TexteRTF_Edit> openOn(const QString &name, const QByteArray &content,
                                          const QString &width = {});
    QString folder() const { return m_dir->path() + u'/'; }
    QByteArray read(const QString &path) const;
    // Returns false when no tool button has that object name or the button is hidden, so
    // QVERIFY(click(...)) fails on a tool sent to the toolbar's overflow menu. That is why the PDF
    // tests open the editor at width 642.
    static bool click(TexteRTF_Edit &editor, const char *key);
    static QTextEdit *textArea(TexteRTF_Edit &editor);
    static QLineEdit *nameBox(TexteRTF_Edit &editor);
    static void setName(TexteRTF_Edit &editor, const QString &name);
    static void typeText(TexteRTF_Edit &editor, const QString &text);
    static void select(TexteRTF_Edit &editor, int start, int end);
    // The [FICHIER_RTF] value read back from ScriptEchange after closing. It is empty after
    // Abandonner or a No, and otherwise the file name with its ending.
    static QString savedName();
    // What the editor shows, sent back from a child process.
    struct Seen {
        bool open = false;
        QString text;
        QStringList messages;
    };
    // Packs the editor's visibility, plain text and recorded message texts. A test running in a
    // child process can return them to the parent in this form.
    QByteArray seen(TexteRTF_Edit &editor) const;
    // Unpacks what seen() wrote, in the same order.
    static Seen seenFrom(const QByteArray &bytes);

    // Recreated by init, so every test starts in an empty folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeServices> m_services;
    std::unique_ptr<FakePrintPreview> m_preview;
    // Held by value so the pointer given in open() stays valid for the whole run; init overwrites
    // it rather than replacing it.
    FakeFontChooser m_fonts;
};

// TitreAppli starts the window title and is the title of every message, which the tests expect as
// "Conteval " with a trailing space.
void TstEditor::initTestCase()
{
    TitreAppli = QStringLiteral("Conteval");
    FinDeLigne = crlf;
}

// Runs before every test; brouillonsDeTest() comes first, before anything else is built.
void TstEditor::init()
{
    brouillonsDeTest();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_services = std::make_unique<FakeServices>();
    m_preview = std::make_unique<FakePrintPreview>();
    // Clears the calls recorded by the previous test and its scripted answer.
    m_fonts = FakeFontChooser{};
    // Copy, cut and paste tests rely on an empty clipboard at the start.
    QGuiApplication::clipboard()->clear();
}

// Released in the reverse order of init; the temporary folder and all it holds go last.
void TstEditor::cleanup()
{
    m_preview.reset();
    m_services.reset();
    m_dir.reset();
}

// Six key lines, each ended by crlf. [NOM_DEFAUT] is always Recit_ and [COPIE_BIBLIOTHEQUE] is
// never written, so the library box starts unticked. The script is set before the editor is
// constructed, and failing to expose the window only warns.
std::unique_ptr<TexteRTF_Edit> TstEditor::open(const Params &script)
{
    ScriptEchange = QStringLiteral("[CHEMIN_DESTINATION]") + script.folder + crlf
                    + QStringLiteral("[FICHIER_RTF]") + script.file + crlf
                    + QStringLiteral("[NOM_DEFAUT]Recit_") + crlf
                    + QStringLiteral("[LARGEUR]") + script.width + crlf
                    + QStringLiteral("[HAUTEUR]") + script.height + crlf
                    + QStringLiteral("[CHEMIN_BIBLIOTHEQUE]") + script.library + crlf;
    // Created only once ScriptEchange is complete.
    auto editor = std::make_unique<TexteRTF_Edit>();
    // Routes Btn_Police to FakeFontChooser instead of a real dialog.
    editor->setFontChooser(&m_fonts);
    editor->show();
    if (!QTest::qWaitForWindowExposed(editor.get()))
        qWarning("editor window not exposed");
    return editor;
}

// A failed write only warns. The editor then opens on a missing file, and the later byte
// comparisons fail instead.
std::unique_ptr<TexteRTF_Edit> TstEditor::openOn(const QString &name, const QByteArray &content,
                                                  const QString &width)
{
    QFile file(folder() + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qWarning("cannot write the story file");
    file.close();
    return open({folder(), name, width, {}, {}});
}

// An unreadable or missing file gives an empty array, which no expected content equals.
QByteArray TstEditor::read(const QString &path) const
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Looks the button up among the editor's children by object name, so a renamed key fails here
// rather than clicking something else.
bool TstEditor::click(TexteRTF_Edit &editor, const char *key)
{
    auto *button = editor.findChild<QToolButton *>(QString::fromUtf8(key));
    if (!button || !button->isVisible())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

QTextEdit *TstEditor::textArea(TexteRTF_Edit &editor)
{
    return editor.findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
}

QLineEdit *TstEditor::nameBox(TexteRTF_Edit &editor)
{
    return editor.findChild<QLineEdit *>(QStringLiteral("Saisie_nomfic"));
}

// The click gives the box focus. Select-all plus Delete empties it, and keyClicks types each
// character, so an empty name leaves the box empty.
void TstEditor::setName(TexteRTF_Edit &editor, const QString &name)
{
    QLineEdit *box = nameBox(editor);
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, name);
}

// Clicks into the text area (the focus goes there) and types at its end.
void TstEditor::typeText(TexteRTF_Edit &editor, const QString &text)
{
    // The click matters: at opening the name box has focus, and paste, cut and copy act on the
    // focused widget.
    QTextEdit *area = textArea(editor);
    QTest::mouseClick(area->viewport(), Qt::LeftButton);
    area->moveCursor(QTextCursor::End);
    QTest::keyClicks(area, text);
}

// The anchor goes to start and the caret to end, so an end below start gives a backward selection;
// equal values just place the caret. Positions count the block separator as one character.
void TstEditor::select(TexteRTF_Edit &editor, int start, int end)
{
    QTextEdit *area = textArea(editor);
    QTest::mouseClick(area->viewport(), Qt::LeftButton);
    QTextCursor cursor(area->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
}

// Uses the same key reader the editor's caller would use on the exchange script.
QString TstEditor::savedName()
{
    return Script::Fn_LitCle(QStringLiteral("[FICHIER_RTF]"), ScriptEchange);
}

// The stream order (visible, text, messages) must match seenFrom exactly, or the fields read back
// wrong.
QByteArray TstEditor::seen(TexteRTF_Edit &editor) const
{
    QStringList messages;
    for (const FakeServices::Message &message : m_services->messages)
        messages.append(message.text);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << editor.isVisible() << textArea(editor)->toPlainText() << messages;
    return bytes;
}

TstEditor::Seen TstEditor::seenFrom(const QByteArray &bytes)
{
    Seen seen;
    QDataStream in(bytes);
    in >> seen.open >> seen.text >> seen.messages;
    return seen;
}

// ---------------------------------------------------------------- opening

void TstEditor::openingOnAStoryShowsItAndClosesSilently()
{
    // Cp1252 bytes, as the header's \ansicpg1252 declares; the check below expects them as
    // "était".
    const QByteArray story = storyFile("Il \xe9tait une fois un chat.");
    auto editor = openOn(QStringLiteral("Classe_A3F.rtf"), story);

    // Window title is TitreAppli followed by " - Saisie/Modification de texte RTF".
    QCOMPARE(editor->windowTitle(), QStringLiteral("Conteval - Saisie/Modification de texte RTF"));
    QVERIFY(textArea(*editor)->toPlainText().contains(QStringLiteral("Il était une fois un chat.")));
    // The name box holds the file name minus its ".rtf".
    QCOMPARE(nameBox(*editor)->text(), QStringLiteral("Classe_A3F"));
    // Opening focuses the name box with nothing selected, which is why paste after opening goes
    // into the name.
    QCOMPARE(editor->focusWidget(), nameBox(*editor));
    // Hidden because openOn passes no library.
    QVERIFY(!editor->findChild<QCheckBox *>(QStringLiteral("Coche_CopieBibliothèque"))->isVisible());
    // 348 x 488 is the inner design size used when [LARGEUR] and [HAUTEUR] are empty.
    QCOMPARE(editor->size(), QSize(348, 488));
    QCOMPARE(textArea(*editor)->document()->defaultFont().family(), QStringLiteral("Arial"));
    QCOMPARE(textArea(*editor)->document()->defaultFont().pointSize(), 12);
    QCOMPARE(nameBox(*editor)->palette().color(QPalette::Text), QColor(0, 0, 192));
    QVERIFY(!nameBox(*editor)->hasSelectedText());

    // Tab leads from the name box to the text area.
    QTest::keyClick(nameBox(*editor), Qt::Key_Tab);
    QCOMPARE(editor->focusWidget(), textArea(*editor));

    // An unchanged text closes with no question, leaves the file byte for byte and reports the
    // opened name back.
    editor->close();
    QVERIFY(!editor->isVisible());
    QVERIFY(m_services->messages.isEmpty());
    QCOMPARE(savedName(), QStringLiteral("Classe_A3F.rtf"));
    QCOMPARE(read(folder() + QStringLiteral("Classe_A3F.rtf")), story);
}

// Each row gives a number of lines, whether the vertical scroll bar shows, and how many distinct
// layout widths appear.
void TstEditor::openingLaysALongStoryOutOnce_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("scrollBar");
    QTest::addColumn<int>("widths"); // widths the text is laid out at on showing

    // A short story opens at the full width; a long one at the width
    // beside its scroll bar, once, not first without it and then again.
    QTest::newRow("one line") << 1 << false << 2;
    QTest::newRow("two thousand lines") << 2000 << true << 1;
}

// The lines are joined with \line, so they stay inside one paragraph and the block count below is
// 2 whatever the length.
void TstEditor::openingLaysALongStoryOutOnce()
{
    QFETCH(int, lines);
    QFETCH(bool, scrollBar);
    QFETCH(int, widths);

    QByteArray body;
    for (int i = 0; i < lines; ++i)
        body += (i > 0 ? "\\line " : "") + QByteArray("Il \xe9tait une fois un chat.");
    const QString name = QStringLiteral("Classe_A3F.rtf");
    QFile file(folder() + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(storyFile(body)) > 0);
    file.close();
    // Only two keys are written, so width, height and library fall back to the editor's defaults.
    ScriptEchange = QStringLiteral("[CHEMIN_DESTINATION]") + folder() + crlf + QStringLiteral("[FICHIER_RTF]")
                    + name + crlf;
    TexteRTF_Edit editor;
    QList<qreal> laidOutWidths;
    // Connected before show() so the first layouts are counted; only distinct widths are kept,
    // which makes a repeated relayout at the same width count once.
    connect(textArea(editor)->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
            this, [&laidOutWidths](const QSizeF &size) {
                if (!laidOutWidths.contains(size.width()))
                    laidOutWidths.append(size.width());
            });
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // Lets layout work queued by showing run before the widths are counted.
    QCoreApplication::processEvents();

    // The story's paragraph and the author's line.
    QCOMPARE(textArea(editor)->document()->blockCount(), 2);
    QCOMPARE(textArea(editor)->verticalScrollBar()->isVisible(), scrollBar);
    QCOMPARE(laidOutWidths.size(), widths);
}

// The window row has an empty object name, which is also its row name. The three alignment buttons
// are heard as check boxes because they stay pressed.
void TstEditor::screenReadersHearFrenchNames_data()
{
    QTest::addColumn<QString>("control"); // object name, empty for the window
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    const auto row = [](const char *control, QAccessible::Role role, const char *name) {
        QTest::newRow(control) << QString::fromUtf8(control) << int(role) << QString::fromUtf8(name);
    };
    row("", QAccessible::Dialog, "Conteval - Saisie/Modification de texte RTF");
    row("Saisie_nomfic", QAccessible::EditableText, "Nom du fichier");
    row("Saisie_texte", QAccessible::EditableText, "Texte du récit");
    row("Toolbar_présentation", QAccessible::ToolBar, "Présentation");
    row("Toolbar_validation", QAccessible::ToolBar, "Validation");
    row("Btn_Police", QAccessible::Button, "Police");
    row("Btn_Gauche", QAccessible::CheckBox, "Gauche");
    row("Btn_Centre", QAccessible::CheckBox, "Centre");
    row("Btn_Droite", QAccessible::CheckBox, "Droite");
    row("Btn_MargeAugmente", QAccessible::Button, "Augmenter les marges");
    row("Btn_MargeDiminue", QAccessible::Button, "Diminuer les marges");
    row("Btn_Puces", QAccessible::Button, "Puces");
    row("Btn_Couper", QAccessible::Button, "Couper");
    row("Btn_Copier", QAccessible::Button, "Copier");
    row("Btn_Coller", QAccessible::Button, "Coller");
    row("Btn_Abandonner", QAccessible::Button, "Abandonner");
    row("Btn_Valider", QAccessible::Button, "Enregistrer et quitter");
    row("Coche_CopieBibliothèque", QAccessible::CheckBox,
        "Mettre ou actualiser la copie du fichier dans la bibliothèque");
}

// A library folder is passed so the check box exists and can be found.
void TstEditor::screenReadersHearFrenchNames()
{
    QFETCH(QString, control);
    auto editor = open({folder(), QStringLiteral("conte.rtf"), {}, {}, folder()});
    QWidget *widget = control.isEmpty() ? editor.get() : editor->findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    QTEST(int(iface->role()), "role");
    QTEST(iface->text(QAccessible::Name), "name");
}

// Separators appear as empty object names and empty tips in the expected lists. Each tooltip is
// the French name followed by its shortcut in brackets.
void TstEditor::toolbarsHoldTheirButtonsInOrder()
{
    // At the size the main window opens it with, where the tools show too.
    auto editor = open({folder(), QStringLiteral("conte.rtf"), QStringLiteral("642"), {}, {}});
    const auto list = [](std::initializer_list<const char *> items) {
        QStringList result;
        for (const char *item : items)
            result.append(QString::fromUtf8(item));
        return result;
    };
    const struct {
        const char *toolbar;
        QStringList keys;
        QStringList tips;
    } expected[] = {
        {"Toolbar_présentation",
         list({"Btn_Police", "", "Btn_Gauche", "Btn_Centre", "Btn_Droite", "", "Btn_MargeAugmente",
               "Btn_MargeDiminue", "Btn_Puces"}),
         list({"Police (Ctrl+D)", "", "Gauche (Ctrl+L)", "Centre (Ctrl+E)", "Droite (Ctrl+R)", "",
               "Augmenter les marges (Ctrl+M)", "Diminuer les marges (Ctrl+Maj+M)", "Puces (Ctrl+Maj+L)"})},
        {"Toolbar_validation",
         list({"Btn_Couper", "Btn_Copier", "Btn_Coller", "", "Btn_Abandonner", "Btn_Valider"}),
         list({"Couper (Ctrl+X)", "Copier (Ctrl+C)", "Coller (Ctrl+V)", "", "Abandonner (Ctrl+Maj+A)",
               "Enregistrer et quitter (Ctrl+Q)"})},
        {"Toolbar_outils", list({"Btn_Lire", "", "Btn_Imprimer", "Btn_PDF", "Btn_Syllabes"}),
         list({"Lire à voix haute (F8)", "", "Imprimer (Ctrl+P)", "Enregistrer en PDF (Ctrl+Maj+E)",
               "Syllabes en couleur (F7)"})},
    };
    for (const auto &bar : expected) {
        auto *toolbar = editor->findChild<QToolBar *>(QString::fromUtf8(bar.toolbar));
        QVERIFY(toolbar);
        QStringList keys;
        QStringList tips;
        for (QAction *action : toolbar->actions()) {
            keys.append(action->objectName());
            tips.append(action->isSeparator() ? QString() : action->toolTip());
            if (action->isSeparator())
                continue;
            QWidget *button = toolbar->widgetForAction(action);
            // NoFocus keeps the keyboard in the name box or text area when a tool is clicked.
            QVERIFY2(button->isVisible(), qPrintable(action->objectName())); // no overflow menu
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QVERIFY(!action->icon().pixmap(16, 16).isNull());
            QCOMPARE(action->isChecked(), false);
        }
        QCOMPARE(keys, bar.keys);
        QCOMPARE(tips, bar.tips);
    }
}

// Each row gives the width written to [LARGEUR] and whether every tool button must be visible.
void TstEditor::toolsCoverNoDesignControl_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("allShown");
    // The size the main window opens the editor with, and the design size,
    // where the tools may go to the bar's overflow menu or stay on their keys.
    QTest::newRow("from the main window") << QStringLiteral("642") << true;
    QTest::newRow("design size") << QString() << false;
}

// At the design size only the shortcuts are required, so visibility is checked only for the 642
// row.
void TstEditor::toolsCoverNoDesignControl()
{
    QFETCH(QString, width);
    QFETCH(bool, allShown);
    auto editor = open({folder(), QStringLiteral("conte.rtf"), width, {}, folder()});
    auto *tools = editor->findChild<QToolBar *>(QStringLiteral("Toolbar_outils"));
    QVERIFY(tools);

    // The editor's rect less an 8-pixel strip on the right; a visible tools bar must fit inside
    // it.
    const QRect within = editor->rect().marginsRemoved(QMargins(0, 0, 8, 0));
    const char *design[] = {"Saisie_nomfic", "Toolbar_présentation", "Toolbar_validation", "Saisie_texte",
                            "Coche_CopieBibliothèque"};
    if (tools->isVisible()) {
        QVERIFY(within.contains(tools->geometry()));
        for (const char *name : design) {
            const auto *control = editor->findChild<QWidget *>(QString::fromUtf8(name));
            QVERIFY2(!control->geometry().intersects(tools->geometry()), name);
        }
    }
    // Each tool's action is also on the editor itself, so its shortcut works while the button sits
    // in the overflow menu.
    for (QAction *action : tools->actions()) {
        QVERIFY2(editor->actions().contains(action), qPrintable(action->objectName())); // its key works
        if (allShown && !action->isSeparator())
            QVERIFY2(tools->widgetForAction(action)->isVisible(), qPrintable(action->objectName()));
    }
}

// Each row gives the answer to the close question, whether the window stays, the reported name,
// whether the file changed and whether Escape was used instead of close().
void TstEditor::closeQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stillOpen");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<bool>("fileRewritten");
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Cancel keeps the window") << int(MsgAnswer::Annuler) << true << QString() << false << false;
    QTest::newRow("No throws the changes away") << int(MsgAnswer::Non) << false << QString() << false << false;
    QTest::newRow("Yes saves under the name box") << int(MsgAnswer::Oui) << false
                                                  << QStringLiteral("Classe_A3F.rtf") << true << false;
    QTest::newRow("Escape, Cancel") << int(MsgAnswer::Annuler) << true << QString() << false << true;
    QTest::newRow("Escape, Yes") << int(MsgAnswer::Oui) << false << QStringLiteral("Classe_A3F.rtf") << true
                                 << true;
}

// Typing marks the text changed, so both close() and Escape must ask once. Only Oui rewrites the
// file and reports "Classe_A3F.rtf"; Non closes with an empty name.
void TstEditor::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, stillOpen);
    QFETCH(QString, nameAfter);
    QFETCH(bool, fileRewritten);
    QFETCH(bool, byEscape);

    const QByteArray story = storyFile("Il \xe9tait une fois.");
    auto editor = openOn(QStringLiteral("Classe_A3F.rtf"), story);
    typeText(*editor, QStringLiteral("Fin"));
    m_services->answers = {answer};
    if (byEscape)
        QTest::keyClick(textArea(*editor), Qt::Key_Escape);
    else
        editor->close();

    QCOMPARE(m_services->messages.size(), 1);
    QCOMPARE(m_services->messages[0].text, QStringLiteral("Voulez-vous sauver les modifications de ce texte ?"));
    QCOMPARE(m_services->messages[0].style, int(MsgStyle::OuiNonAnnuler));
    QCOMPARE(m_services->messages[0].title, QStringLiteral("Conteval "));
    QCOMPARE(editor->isVisible(), stillOpen);
    QVERIFY(textArea(*editor)->toPlainText().contains(QStringLiteral("Fin")));
    QCOMPARE(read(folder() + QStringLiteral("Classe_A3F.rtf")) != story, fileRewritten);
    if (!stillOpen)
        QCOMPARE(savedName(), nameAfter);
    if (fileRewritten)
        QVERIFY(read(folder() + QStringLiteral("Classe_A3F.rtf")).contains("Fin"));
}

// A ".rtf" ending in any case is kept; any other name gets ".rtf" added, so "conte.txt" becomes
// "conte.txt.rtf", and surrounding spaces go.
void TstEditor::savedNameFollowsTheRtfRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("conte.RTF") << QStringLiteral("conte.RTF") << QStringLiteral("conte.RTF");
    QTest::newRow("conte") << QStringLiteral("conte") << QStringLiteral("conte.rtf");
    QTest::newRow("conte.txt") << QStringLiteral("conte.txt") << QStringLiteral("conte.txt.rtf");
    QTest::newRow("spaces around") << QStringLiteral("  conte  ") << QStringLiteral("conte.rtf");
}

// The "!" makes the text changed, so close() asks and the Oui answer saves under the typed name.
void TstEditor::savedNameFollowsTheRtfRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    auto editor = openOn(QStringLiteral("Classe_A3F.rtf"), storyFile("Bonjour"));
    setName(*editor, typed);
    typeText(*editor, QStringLiteral("!"));
    m_services->answers = {MsgAnswer::Oui};
    editor->close();

    QVERIFY(!editor->isVisible());
    QVERIFY(QFile::exists(folder() + saved));
    QCOMPARE(savedName(), saved);
}

// The other rows show the rules. Halves go to even, so 642.5 gives 642 and 515.5 gives 516. A 300
// width keeps the 348 x 488 window, and values of 0 or less keep the design size.
void TstEditor::sizeFollowsTheScript_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QSize>("textSize");
    QTest::addColumn<bool>("outer");
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<int>("checkBoxTop");
    // The design size is the inner size; the script sets the outer size:
    // (642 + 20) x 15 = 9930 twips, (515 + 113) x 15 = 9420 twips.
    QTest::newRow("design size") << QString() << QString() << QSize(332, 400) << false << QSize(348, 488) << 464;
    QTest::newRow("642 x 515") << QStringLiteral(" 642") << QStringLiteral(" 515") << QSize(642, 515) << true
                               << QSize(662, 628) << 580;
    QTest::newRow("half goes to even") << QStringLiteral("642.5") << QStringLiteral("515.5") << QSize(642, 516)
                                       << true << QSize(662, 629) << 581;
    QTest::newRow("narrow text keeps the window") << QStringLiteral("300") << QString() << QSize(300, 400)
                                                  << false << QSize(348, 488) << 464;
    QTest::newRow("none above zero") << QStringLiteral("0") << QStringLiteral("-5") << QSize(332, 400) << false
                                     << QSize(348, 488) << 464;
}

// Scripted rows are compared on the frame size, design rows on the inner size; the text area
// always sits at (8, 60) and the check box 8 pixels from the left.
void TstEditor::sizeFollowsTheScript()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QSize, textSize);
    QFETCH(bool, outer);
    QFETCH(QSize, windowSize);
    QFETCH(int, checkBoxTop);
    auto editor = open({folder(), QStringLiteral("conte.rtf"), width, height, folder()});

    QCOMPARE(textArea(*editor)->size(), textSize);
    QCOMPARE(textArea(*editor)->pos(), QPoint(8, 60));
    QCOMPARE(outer ? editor->frameGeometry().size() : editor->size(), windowSize);
    auto *checkBox = editor->findChild<QCheckBox *>(QStringLiteral("Coche_CopieBibliothèque"));
    QVERIFY(checkBox->isVisible());
    QCOMPARE(checkBox->y(), checkBoxTop);
    QCOMPARE(checkBox->x(), 8);
}

// With no [FICHIER_RTF] the editor builds "Recit_" followed by hex digits, an underscore and four
// parts, each a hex digit or "10".
void TstEditor::withoutANameTheEditorMakesOneUp()
{
    auto editor = open({folder(), QString(), {}, {}, {}});
    const QString name = nameBox(*editor)->text();
    QVERIFY2(QRegularExpression(QStringLiteral("^Recit_[0-9A-F]+_(10|[0-9A-F]){4}$")).match(name).hasMatch(),
             qPrintable(name));

    // Closing unchanged reports the made-up name with ".rtf" yet writes no file, as the empty
    // folder check shows.
    editor->close();
    QVERIFY(m_services->messages.isEmpty());
    QCOMPARE(savedName(), name + QStringLiteral(".rtf"));
    QVERIFY(QDir(folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The name box holds the whole name but ".rtf": saving writes over the
// story it opened, and no second file appears.
void TstEditor::exportedNameIsSavedUnderItself_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shown");
    // In each row the name box is the file name minus its last four characters, even when dots
    // come earlier or the ending is ".RTF".
    QTest::newRow("initials with dots") << QStringLiteral("J.-P._Martin11.rtf") << QStringLiteral("J.-P._Martin11");
    QTest::newRow("class with a dot") << QStringLiteral("Classe_2.B3F.rtf") << QStringLiteral("Classe_2.B3F");
    QTest::newRow("upper-case ending") << QStringLiteral("Conte.RTF") << QStringLiteral("Conte.RTF");
}

// The typed words follow the author line, hence "Classe A de plus". The folder still holds exactly
// one file under the original name.
void TstEditor::exportedNameIsSavedUnderItself()
{
    QFETCH(QString, file);
    QFETCH(QString, shown);
    auto editor = openOn(file, storyFile("Une histoire"));
    QCOMPARE(nameBox(*editor)->text(), shown);
    typeText(*editor, QStringLiteral(" de plus"));

    QVERIFY(click(*editor, "Btn_Valider"));
    QVERIFY(!editor->isVisible());
    QVERIFY(m_services->messages.isEmpty());
    QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
    QVERIFY(read(folder() + file).contains("Classe A de plus"));
    QCOMPARE(savedName(), file);
}

// A new name alone is not a change: no question, no "autre.rtf", and the opened name is reported.
void TstEditor::changingOnlyTheNameAsksNothing()
{
    auto editor = openOn(QStringLiteral("Classe_A3F.rtf"), storyFile("Bonjour"));
    setName(*editor, QStringLiteral("autre"));
    editor->close();

    QVERIFY(!editor->isVisible());
    QVERIFY(m_services->messages.isEmpty());
    QVERIFY(!QFile::exists(folder() + QStringLiteral("autre.rtf")));
    QCOMPARE(savedName(), QStringLiteral("Classe_A3F.rtf"));
}

// With no [COPIE_BIBLIOTHEQUE] line the box starts unticked; once ticked, Valider copies the saved
// file byte for byte into the library.
void TstEditor::libraryCopyWhenTicked()
{
    QVERIFY(QDir(folder()).mkdir(QStringLiteral("biblio")));
    const QString library = folder() + QStringLiteral("biblio/");
    auto editor = open({folder(), QStringLiteral("conte.rtf"), {}, {}, library});
    typeText(*editor, QStringLiteral("Le loup"));
    auto *checkBox = editor->findChild<QCheckBox *>(QStringLiteral("Coche_CopieBibliothèque"));
    QVERIFY(checkBox->isVisible());
    QCOMPARE(checkBox->text(), QStringLiteral("Mettre ou actualiser la copie du fichier dans la bibliothèque"));
    QVERIFY(!checkBox->isChecked());
    QTest::mouseClick(checkBox, Qt::LeftButton);
    QVERIFY(checkBox->isChecked());

    QVERIFY(click(*editor, "Btn_Valider"));
    QVERIFY(!editor->isVisible());
    const QByteArray saved = read(folder() + QStringLiteral("conte.rtf"));
    QVERIFY(saved.contains("Le loup"));
    QCOMPARE(read(library + QStringLiteral("conte.rtf")), saved);
}

// Two clicks leave the box as it started, so the library must stay empty.
void TstEditor::noLibraryCopyWhenUnticked()
{
    QVERIFY(QDir(folder()).mkdir(QStringLiteral("biblio")));
    const QString library = folder() + QStringLiteral("biblio/");
    auto editor = open({folder(), QStringLiteral("conte.rtf"), {}, {}, library});
    typeText(*editor, QStringLiteral("Le loup"));
    auto *checkBox = editor->findChild<QCheckBox *>(QStringLiteral("Coche_CopieBibliothèque"));
    // Ticked, then unticked again before saving.
    QTest::mouseClick(checkBox, Qt::LeftButton);
    QTest::mouseClick(checkBox, Qt::LeftButton);
    QVERIFY(!checkBox->isChecked());

    QVERIFY(click(*editor, "Btn_Valider"));
    QVERIFY(!editor->isVisible());
    QVERIFY(read(folder() + QStringLiteral("conte.rtf")).contains("Le loup"));
    QVERIFY(QDir(library).isEmpty());
}

// The teacher's setting comes as "[COPIE_BIBLIOTHEQUE]": the box starts
// ticked or not, only where there is a library; opening changes nothing.
void TstEditor::libraryBoxStartsAsTheTeacherSet_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<bool>("ticked");
    // Each row gives the library path relative to the test folder, the [COPIE_BIBLIOTHEQUE] value
    // (empty means no such line) and the expected starting state of the box.
    QTest::newRow("ticked") << QStringLiteral("biblio/") << QStringLiteral("1") << true;
    QTest::newRow("not ticked") << QStringLiteral("biblio/") << QStringLiteral("0") << false;
    QTest::newRow("no such line") << QStringLiteral("biblio/") << QString() << false;
    QTest::newRow("no library") << QString() << QStringLiteral("1") << false;
}

// The script is written by hand because open() never writes [COPIE_BIBLIOTHEQUE]. No font chooser
// is set, as no presentation command runs.
void TstEditor::libraryBoxStartsAsTheTeacherSet()
{
    QFETCH(QString, library);
    QFETCH(QString, copy);
    QVERIFY(QDir(folder()).mkdir(QStringLiteral("biblio")));
    {
        QFile file(folder() + QStringLiteral("conte.rtf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(storyFile("Le loup"));
    }
    const QString libraryFolder = library.isEmpty() ? QString() : folder() + library;
    ScriptEchange = QStringLiteral("[CHEMIN_DESTINATION]") + folder() + crlf + QStringLiteral("[FICHIER_RTF]conte.rtf")
                    + crlf + QStringLiteral("[NOM_DEFAUT]Recit_") + crlf + QStringLiteral("[LARGEUR]") + crlf
                    + QStringLiteral("[HAUTEUR]") + crlf + QStringLiteral("[CHEMIN_BIBLIOTHEQUE]") + libraryFolder
                    + crlf + (copy.isEmpty() ? QString() : QStringLiteral("[COPIE_BIBLIOTHEQUE]") + copy + crlf);
    TexteRTF_Edit editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto *checkBox = editor.findChild<QCheckBox *>(QStringLiteral("Coche_CopieBibliothèque"));
    // The box shows only when a library path was given.
    QCOMPARE(checkBox->isVisible(), !library.isEmpty());
    QTEST(checkBox->isChecked(), "ticked");

    // Saved as it stands: the copy goes where the box says.
    QVERIFY(click(editor, "Btn_Valider"));
    QVERIFY(!editor.isVisible());
    QVERIFY(m_services->messages.isEmpty());
    QFETCH(bool, ticked);
    QCOMPARE(QFileInfo::exists(folder() + QStringLiteral("biblio/conte.rtf")), ticked);
}

// ---------------------------------------------------------------- presentation

void TstEditor::fontDialogKeepsWhatAMixedSelectionLacks()
{
    // Two words: "un" at 0-2 and "deux" at 3-7.
    auto editor = open({folder(), QStringLiteral("conte.rtf"), {}, {}, {}});
    typeText(*editor, QStringLiteral("un deux"));

    // The pupil makes "un" big, bold and red.
    select(*editor, 0, 2);
    FontChoice big;
    big.name = QStringLiteral("Liberation Serif");
    big.size = 20;
    big.bold = true;
    big.color = QColor(255, 0, 0);
    m_fonts.answer = big;
    QVERIFY(click(*editor, "Btn_Police"));
    QCOMPARE(m_fonts.given.size(), 1);
    // FontChoice{} is what a plain Arial 12 span gives the dialog.
    QCOMPARE(m_fonts.given[0], FontChoice{}); // Arial 12, no effects, black

    // Then selects everything and closes the dialog without a change: the
    // mixed attributes come from the dialog's last use, for the whole text.
    select(*editor, 0, 7);
    m_fonts.answer.reset();
    QVERIFY(click(*editor, "Btn_Police"));
    QCOMPARE(m_fonts.given.size(), 2);
    // A mixed selection is offered the values from the dialog's last use. With answer reset they
    // come back unchanged, and the editor applies them to all seven characters.
    QCOMPARE(m_fonts.given[1], big);

    const QTextDocument *document = textArea(*editor)->document();
    // Positions 1, 4 and 7 read the character before each, one inside "un", one inside "deux" and
    // the last one.
    for (int position : {1, 4, 7}) {
        // QTextCursor needs a non-const document; the cursor only reads formats here.
        QTextCursor at(const_cast<QTextDocument *>(document));
        at.setPosition(position);
        const QTextCharFormat format = at.charFormat();
        QCOMPARE(format.fontFamilies().toStringList().value(0), QStringLiteral("Liberation Serif"));
        QCOMPARE(format.fontPointSize(), 20.0);
        QCOMPARE(format.fontWeight(), int(QFont::Bold));
        QCOMPARE(format.foreground().color(), QColor(255, 0, 0));
        QVERIFY(!format.fontItalic());
    }
}

void TstEditor::fontDialogIsGivenTheSelectionsFont()
{
    // \fs40 is in half points, so "grand" is 20 pt, with every effect and colour 1, red.
    auto editor = openOn(QStringLiteral("conte.rtf"),
                         "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}"
                         "{\\f1\\froman Liberation Serif;}}{\\colortbl ;\\red255\\green0\\blue0;}"
                         "\\pard\\f0\\fs24 Un {\\f1\\fs40\\b\\i\\ul\\strike\\cf1 grand} loup\\par}");
    const QString text = textArea(*editor)->toPlainText();
    // indexOf returns a qsizetype; the cast fits select's int positions.
    const int grand = int(text.indexOf(QStringLiteral("grand")));
    QVERIFY(grand > 0);

    FontChoice big;
    big.name = QStringLiteral("Liberation Serif");
    big.size = 20;
    big.bold = big.italic = big.underline = big.strikeOut = true;
    big.color = QColor(255, 0, 0);
    select(*editor, grand, grand + 5);
    QVERIFY(click(*editor, "Btn_Police"));
    // Then a plain word, the dialog having kept the big word's values.
    select(*editor, 0, 2);
    QVERIFY(click(*editor, "Btn_Police"));
    // The answer is unset, so neither click changed the text.
    QCOMPARE(m_fonts.given, (QList<FontChoice>{big, FontChoice{}}));
}

void TstEditor::fontDialogGivesItsValues_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK") << true;
    QTest::newRow("Annuler") << false;
}

// Runs the real DialogFontChooser on a real FontDialog. The dialog's changes are made from inside
// its own modal loop.
void TstEditor::fontDialogGivesItsValues()
{
    QFETCH(bool, accept);
    FontChoice values; // Arial 12: a name the font list may not hold
    const FontChoice given = values;
    QWidget owner;
    DialogFontChooser chooser(&owner);
    bool seen = false;
    // Runs once choose() has started the modal dialog's loop. If no modal dialog is found, seen
    // stays false and the QVERIFY below fails.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<FontDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *names = dialog->findChild<QFontComboBox *>(QStringLiteral("Police_nom"));
        // The font list must offer scalable fonts only.
        seen = names->fontFilters() == QFontComboBox::ScalableFonts;
        QTest::mouseClick(dialog->findChild<QCheckBox *>(QStringLiteral("Police_gras")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("Couleur_9")), Qt::LeftButton); // red
        auto *sizes = dialog->findChild<QComboBox *>(QStringLiteral("Police_taille"));
        // Size picked by its shown text rather than by index.
        sizes->setCurrentIndex(sizes->findText(QStringLiteral("20")));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QTest::mouseClick(buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                          Qt::LeftButton);
    });
    chooser.choose(values);
    QVERIFY(seen);

    // Cancel must give back exactly the values passed in; OK adds bold, 20 and red.
    FontChoice expected = given;
    if (accept) {
        expected.bold = true;
        expected.size = 20;
        expected.color = QColor(255, 0, 0);
    }
    QCOMPARE(values, expected);
}

// Uses the real dialog shown on its own, with no editor.
void TstEditor::fontDialogKeepsItsSizeForABigFont()
{
    // The pupil picks a big bold font: the dialog stays where and as big as
    // it was, and the sample still shows whole.
    FontDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QSize before = dialog.size();
    auto *sizes = dialog.findChild<QComboBox *>(QStringLiteral("Police_taille"));
    // The size box must be wide enough for "72" plus 20 pixels.
    QVERIFY(sizes->width() > sizes->fontMetrics().horizontalAdvance(QStringLiteral("72")) + 20);
    QTest::mouseClick(dialog.findChild<QCheckBox *>(QStringLiteral("Police_gras")), Qt::LeftButton);
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("72")));
    QApplication::processEvents();

    QCOMPARE(dialog.size(), before);
    auto *sample = dialog.findChild<QLabel *>(QStringLiteral("Police_exemple"));
    const QFontMetrics shown(sample->font());
    QVERIFY(sample->font().bold());
    // The sample label must hold the whole sample at 72 pt bold within the unchanged dialog size.
    QVERIFY(sample->contentsRect().width() >= shown.horizontalAdvance(sample->text()));
    QVERIFY(sample->contentsRect().height() >= shown.height());
}

void TstEditor::alignmentButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("alignment");
    QTest::newRow("Gauche") << QStringLiteral("Btn_Gauche") << int(Qt::AlignLeft);
    QTest::newRow("Centre") << QStringLiteral("Btn_Centre") << int(Qt::AlignHCenter);
    QTest::newRow("Droite") << QStringLiteral("Btn_Droite") << int(Qt::AlignRight);
}

// Each row's alignment applies to both paragraphs of the selection, and its button stays pressed.
void TstEditor::alignmentButtons()
{
    QFETCH(QString, button);
    QFETCH(int, alignment);
    auto editor = open({folder(), QStringLiteral("conte.rtf"), {}, {}, {}});
    typeText(*editor, QStringLiteral("un"));
    QTest::keyClick(textArea(*editor), Qt::Key_Return);
    QTest::keyClicks(textArea(*editor), QStringLiteral("deux"));
    // The middle of the two paragraphs.
    select(*editor, 1, 5);
    // The Droite row thus clicks Droite twice, the others switch from right.
    QVERIFY(click(*editor, "Btn_Droite")); // a first, different alignment
    QVERIFY(click(*editor, button.toUtf8().constData()));

    const QTextDocument *document = textArea(*editor)->document();
    QCOMPARE(int(document->firstBlock().blockFormat().alignment()), alignment);
    QCOMPARE(int(document->lastBlock().blockFormat().alignment()), alignment);
    // The pressed button is the last one clicked, whatever the text holds.
    auto *action = editor->findChild<QAction *>(button);
    QVERIFY(action->isChecked());
    // Moving the caret must not re-read the check state from the text.
    textArea(*editor)->moveCursor(QTextCursor::End);
    QVERIFY(action->isChecked());
}

// Expected from the steps: a rise adds 5 to the left margin and sets the right to the new left
// plus 5, on every block whatever the selection.
void TstEditor::marginsGrowFromTheSecondCharacter()
{
    auto editor = open({folder(), QStringLiteral("conte.rtf"), {}, {}, {}});
    typeText(*editor, QStringLiteral("un"));
    QTest::keyClick(textArea(*editor), Qt::Key_Return);
    QTest::keyClicks(textArea(*editor), QStringLiteral("deux"));
    const QTextDocument *document = textArea(*editor)->document();

    const QList<QPair<double, double>> steps = {{5, 10}, {10, 15}};
    for (const auto &[left, right] : steps) {
        QVERIFY(click(*editor, "Btn_MargeAugmente"));
        for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
            QCOMPARE(block.blockFormat().leftMargin(), left);
            QCOMPARE(block.blockFormat().rightMargin(), right);
        }
    }
    // The pupil's caret comes back, at the end where the typing left it.
    const QTextCursor caret = textArea(*editor)->textCursor();
    QVERIFY(!caret.hasSelection());
    // "un\ndeux" is seven positions long, so 7 is its end.
    QCOMPARE(caret.position(), 7);

    // Down again: the right indent follows the new left one, 5 - 5.
    QVERIFY(click(*editor, "Btn_MargeDiminue"));
    QCOMPARE(document->firstBlock().blockFormat().leftMargin(), 5.0);
    QCOMPARE(document->firstBlock().blockFormat().rightMargin(), 0.0);
}

// The margins change the whole text, but the next key types where the pupil
// was, or replaces what the pupil had selected: never the whole story.
void TstEditor::marginsGiveThePupilsSelectionBack_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("after");
    // In "il etait une fois", 3..8 is "etait". The backward row must come back with anchor 8 and
    // caret 3, not turned around.
    QTest::newRow("caret in the middle") << 3 << 3 << QStringLiteral("il Xetait une fois");
    QTest::newRow("caret at the start") << 0 << 0 << QStringLiteral("Xil etait une fois");
    QTest::newRow("a word selected") << 3 << 8 << QStringLiteral("il X une fois");
    QTest::newRow("selected backwards") << 8 << 3 << QStringLiteral("il X une fois");
}

// A rise then a fall brings the left margin back to 0, and the pupil's caret or selection must
// survive both commands.
void TstEditor::marginsGiveThePupilsSelectionBack()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    auto editor = open({folder(), QStringLiteral("conte.rtf"), {}, {}, {}});
    typeText(*editor, QStringLiteral("il etait une fois"));
    QTextCursor pupil = textArea(*editor)->textCursor();
    pupil.setPosition(anchor);
    pupil.setPosition(position, QTextCursor::KeepAnchor);
    textArea(*editor)->setTextCursor(pupil);

    for (const char *button : {"Btn_MargeAugmente", "Btn_MargeDiminue"}) {
        QVERIFY(click(*editor, button));
        QCOMPARE(textArea(*editor)->textCursor().anchor(), anchor);
        QCOMPARE(textArea(*editor)->textCursor().position(), position);
    }
    QCOMPARE(textArea(*editor)->document()->firstBlock().blockFormat().leftMargin(), 0.0);
    QTest::keyClicks(textArea(*editor), QStringLiteral("X"));
    QTEST(textArea(*editor)->toPlainText(), "after");
}

void TstEditor::marginsNeverGoBelowZero()
{
    auto editor = open({folder(), QStringLiteral("conte.rtf"), {}, {}, {}});
    typeText(*editor, QStringLiteral("un"));
    QVERIFY(click(*editor, "Btn_MargeAugmente")); // 5, 10
    QVERIFY(click(*editor, "Btn_MargeDiminue"));  // 0, then -5 refused: 10 stays
    QTextBlockFormat format = textArea(*editor)->document()->firstBlock().blockFormat();
    QCOMPARE(format.leftMargin(), 0.0);
    QCOMPARE(format.rightMargin(), 10.0);
    // At 0 a second fall changes neither margin.
    QVERIFY(click(*editor, "Btn_MargeDiminue"));
    format = textArea(*editor)->document()->firstBlock().blockFormat();
    QCOMPARE(format.leftMargin(), 0.0);
    QCOMPARE(format.rightMargin(), 10.0);
}

// The second paragraph gets a left margin of 30 directly, so the two blocks differ.
void TstEditor::mixedIndentsChangeNothingButMarkTheText()
{
    auto editor = open({folder(), QStringLiteral("conte.rtf"), {}, {}, {}});
    typeText(*editor, QStringLiteral("un"));
    QTest::keyClick(textArea(*editor), Qt::Key_Return);
    QTest::keyClicks(textArea(*editor), QStringLiteral("deux"));
    QTextCursor second(textArea(*editor)->document()->lastBlock());
    QTextBlockFormat indented;
    indented.setLeftMargin(30);
    second.mergeBlockFormat(indented);

    // Typing marked the text; declare it clean by saving, then press.
    QVERIFY(textArea(*editor)->document()->firstBlock().blockFormat().leftMargin() == 0.0);
    m_services->answers = {MsgAnswer::Oui};
    // Answering Oui saves the text and makes it clean again, so any later change comes from the
    // button.
    QVERIFY(editor->Fn_DemandeSauvegarde());
    QVERIFY(click(*editor, "Btn_MargeAugmente"));
    const QTextDocument *document = textArea(*editor)->document();
    QCOMPARE(document->firstBlock().blockFormat().leftMargin(), 0.0);
    QCOMPARE(document->firstBlock().blockFormat().rightMargin(), 0.0);
    // With differing margins the rise changes no block.
    QCOMPARE(document->lastBlock().blockFormat().leftMargin(), 30.0);
    QCOMPARE(document->lastBlock().blockFormat().rightMargin(), 0.0);
}

// Three paragraphs, "un\ndeux\ntrois": "deux" holds positions 3-7 and the whole text is 13
// positions.
void TstEditor::bulletsToggle()
{
    auto editor = open({folder(), QStringLiteral("conte.rtf"), {}, {}, {}});
    typeText(*editor, QStringLiteral("un"));
    for (const char *word : {"deux", "trois"}) {
        QTest::keyClick(textArea(*editor), Qt::Key_Return);
        QTest::keyClicks(textArea(*editor), QString::fromLatin1(word));
    }
    QTextDocument *document = textArea(*editor)->document();
    const auto bulleted = [document] {
        QList<bool> result;
        for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
            result.append(block.textList() != nullptr);
        return result;
    };

    // Only the middle paragraph has a bullet.
    select(*editor, 4, 4);
    QVERIFY(click(*editor, "Btn_Puces"));
    QCOMPARE(bulleted(), (QList<bool>{false, true, false}));
    QCOMPARE(document->indentWidth(), 20.0);

    // A selection over bulleted and plain paragraphs: this press removes the bullets and leaves
    // every indent at 0.
    select(*editor, 0, 13);
    QVERIFY(click(*editor, "Btn_Puces"));
    QCOMPARE(bulleted(), (QList<bool>{false, false, false}));
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
        QCOMPARE(block.blockFormat().indent(), 0);

    // All plain now, so the same selection gets one disc list of three items at indent 1.
    QVERIFY(click(*editor, "Btn_Puces"));
    QCOMPARE(bulleted(), (QList<bool>{true, true, true}));
    QTextList *list = document->firstBlock().textList();
    QCOMPARE(list->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(list->format().indent(), 1);
    QCOMPARE(list->count(), 3);

    // A selection all bulleted, or the cursor in a bulleted paragraph, takes
    // the bullets off.
    QVERIFY(click(*editor, "Btn_Puces"));
    QCOMPARE(bulleted(), (QList<bool>{false, false, false}));
    QVERIFY(click(*editor, "Btn_Puces"));
    select(*editor, 4, 4);
    QVERIFY(click(*editor, "Btn_Puces"));
    // With the caret in the middle bulleted paragraph, only that paragraph loses its bullet.
    QCOMPARE(bulleted(), (QList<bool>{true, false, true}));
}

// One row per presentation command.
void TstEditor::formattingMarksTheTextChanged_data()
{
    QTest::addColumn<QString>("button");
    for (const char *key : {"Btn_Police", "Btn_Gauche", "Btn_Centre", "Btn_Droite", "Btn_MargeAugmente",
                            "Btn_MargeDiminue", "Btn_Puces"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

// On an empty text every command, even a font dialog that returns its values unchanged, must make
// close() ask; Annuler keeps the window open.
void TstEditor::formattingMarksTheTextChanged()
{
    QFETCH(QString, button);
    // An empty text that stays as it is, whatever the command.
    auto editor = open({folder(), QStringLiteral("conte.rtf"), {}, {}, {}});
    QVERIFY(click(*editor, button.toUtf8().constData()));
    m_services->answers = {MsgAnswer::Annuler};
    editor->close();
    QCOMPARE(m_services->messages.size(), 1);
    QCOMPARE(m_services->messages[0].style, int(MsgStyle::OuiNonAnnuler));
    QVERIFY(editor->isVisible());
}

// ---------------------------------------------------------------- validation

void TstEditor::cutAndCopyWithNothingSelected_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("inTextArea");
    QTest::newRow("copy, name box") << QStringLiteral("Btn_Copier") << false;
    QTest::newRow("copy, text area") << QStringLiteral("Btn_Copier") << true;
    QTest::newRow("cut, name box") << QStringLiteral("Btn_Couper") << false;
    QTest::newRow("cut, text area") << QStringLiteral("Btn_Couper") << true;
}

// "avant" is placed first to show that the clipboard is emptied rather than left alone. One beep
// is expected, and neither the text nor the name changes.
void TstEditor::cutAndCopyWithNothingSelected()
{
    QFETCH(QString, button);
    QFETCH(bool, inTextArea);
    auto editor = openOn(QStringLiteral("conte.rtf"), storyFile("Bonjour"));
    const QString text = textArea(*editor)->toPlainText();
    if (inTextArea)
        select(*editor, 2, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));

    QVERIFY(click(*editor, button.toUtf8().constData()));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QCOMPARE(m_services->beeps, 1);
    QCOMPARE(textArea(*editor)->toPlainText(), text);
    QCOMPARE(nameBox(*editor)->text(), QStringLiteral("conte"));
}

// "Bonjour\nle monde": 3..10 is "jour\nle", the paragraph break included.
void TstEditor::cutTakesTheSelectedText()
{
    auto editor = open({folder(), QStringLiteral("conte.rtf"), {}, {}, {}});
    typeText(*editor, QStringLiteral("Bonjour"));
    QTest::keyClick(textArea(*editor), Qt::Key_Return);
    QTest::keyClicks(textArea(*editor), QStringLiteral("le monde"));
    QCOMPARE(textArea(*editor)->toPlainText(), QStringLiteral("Bonjour\nle monde"));
    m_services->answers = {MsgAnswer::Oui};
    // Made clean here so that the question on close proves the cut marked the text changed.
    QVERIFY(editor->Fn_DemandeSauvegarde()); // clean again

    select(*editor, 3, 10);
    QVERIFY(click(*editor, "Btn_Copier"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("jour\nle"));
    QVERIFY(click(*editor, "Btn_Couper"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("jour\nle"));
    QCOMPARE(textArea(*editor)->toPlainText(), QStringLiteral("Bon monde"));
    QCOMPARE(m_services->beeps, 0);

    // Cutting changed the text: closing asks.
    m_services->answers = {MsgAnswer::Annuler};
    editor->close();
    // Two messages: the Oui question above and the close question.
    QCOMPARE(m_services->messages.size(), 2);
    QVERIFY(editor->isVisible());
}

// The name box has focus from opening; 1..2 in "conte" is "on", and cutting it leaves "cte".
void TstEditor::cutAndCopyFromTheNameBox()
{
    auto editor = openOn(QStringLiteral("conte.rtf"), storyFile("Bonjour"));
    const QString text = textArea(*editor)->toPlainText();
    QLineEdit *box = nameBox(*editor);
    QCOMPARE(editor->focusWidget(), box);
    box->setSelection(1, 2);

    QVERIFY(click(*editor, "Btn_Copier"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("on"));
    QCOMPARE(box->text(), QStringLiteral("conte"));
    QVERIFY(click(*editor, "Btn_Couper"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("on"));
    QCOMPARE(box->text(), QStringLiteral("cte"));
    QCOMPARE(textArea(*editor)->toPlainText(), text);
    QCOMPARE(m_services->beeps, 0);
}

// An empty clipboard still removes the selection, "jour", leaving "Bon"; the next paste goes in at
// the caret.
void TstEditor::pasteWithEmptyClipboardDeletesTheSelection()
{
    auto editor = open({folder(), QStringLiteral("conte.rtf"), {}, {}, {}});
    typeText(*editor, QStringLiteral("Bonjour"));
    select(*editor, 3, 7);
    QGuiApplication::clipboard()->clear();
    QVERIFY(click(*editor, "Btn_Coller"));
    QCOMPARE(textArea(*editor)->toPlainText(), QStringLiteral("Bon"));

    QGuiApplication::clipboard()->setText(QStringLiteral("soir"));
    QVERIFY(click(*editor, "Btn_Coller"));
    QCOMPARE(textArea(*editor)->toPlainText(), QStringLiteral("Bonsoir"));
}

// The focus is still in the name box, so the paste goes there; the line break becomes one space,
// giving "conte_du loup".
void TstEditor::pasteAfterOpeningGoesIntoTheNameBox()
{
    auto editor = openOn(QStringLiteral("conte.rtf"), storyFile("Bonjour"));
    const QString text = textArea(*editor)->toPlainText();
    QGuiApplication::clipboard()->setText(QStringLiteral("_du\r\nloup"));
    QVERIFY(click(*editor, "Btn_Coller"));

    QCOMPARE(nameBox(*editor)->text(), QStringLiteral("conte_du loup"));
    QCOMPARE(textArea(*editor)->toPlainText(), text);
    // Pasting marks the text changed.
    m_services->answers = {MsgAnswer::Annuler};
    editor->close();
    QCOMPARE(m_services->messages.size(), 1);
}

// Each row gives whether the text was changed, the answer to the Abandonner question and whether
// the window stays.
void TstEditor::abandon_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stillOpen");
    QTest::newRow("unchanged, No") << false << int(MsgAnswer::Non) << true;
    QTest::newRow("unchanged, Yes") << false << int(MsgAnswer::Oui) << false;
    QTest::newRow("changed, No") << true << int(MsgAnswer::Non) << true;
    QTest::newRow("changed, Yes") << true << int(MsgAnswer::Oui) << false;
}

// Abandonner asks even when nothing changed. Oui closes without writing, leaving the file as it
// was and an empty reported name.
void TstEditor::abandon()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, stillOpen);
    const QByteArray story = storyFile("Bonjour");
    auto editor = openOn(QStringLiteral("conte.rtf"), story);
    if (changed)
        typeText(*editor, QStringLiteral("!"));
    const QString text = textArea(*editor)->toPlainText();

    m_services->answers = {answer};
    QVERIFY(click(*editor, "Btn_Abandonner"));
    QCOMPARE(m_services->messages.size(), 1);
    QCOMPARE(m_services->messages[0].text, QStringLiteral("Voulez-vous abandonner les modifications de ce texte ?"));
    // Enter keeps the text.
    QCOMPARE(m_services->messages[0].style, int(MsgStyle::OuiNon | MsgStyle::DefautDeuxieme));
    QCOMPARE(m_services->messages[0].title, QStringLiteral("Conteval "));
    QCOMPARE(editor->isVisible(), stillOpen);
    QCOMPARE(textArea(*editor)->toPlainText(), text);
    QCOMPARE(read(folder() + QStringLiteral("conte.rtf")), story);
    if (!stillOpen)
        QCOMPARE(savedName(), QString());
}

// Spaces inside a name are kept: "mon conte" becomes "mon conte.rtf", with no question since no
// such file exists.
void TstEditor::validateSavesAndCloses()
{
    auto editor = openOn(QStringLiteral("conte.rtf"), storyFile("Bonjour"));
    typeText(*editor, QStringLiteral(" et au revoir"));
    setName(*editor, QStringLiteral("mon conte"));
    QVERIFY(click(*editor, "Btn_Valider"));

    QVERIFY(!editor->isVisible());
    QVERIFY(m_services->messages.isEmpty());
    QVERIFY(read(folder() + QStringLiteral("mon conte.rtf")).contains("et au revoir"));
    QCOMPARE(savedName(), QStringLiteral("mon conte.rtf"));
}

// ---------------------------------------------------------------- mends

void TstEditor::failedSaveKeepsTheWindowAndText_data()
{
    // Each row gives the destination relative to the test folder: a missing folder, or a path
    // through a plain file.
    QTest::addColumn<QString>("destination");
    QTest::newRow("folder that does not exist") << QStringLiteral("absent/");
    QTest::newRow("file where a folder is expected") << QStringLiteral("fichier.txt/");
}

// The plain file "fichier.txt" is made for the second row.
void TstEditor::failedSaveKeepsTheWindowAndText()
{
    QFETCH(QString, destination);
    QFile blocker(folder() + QStringLiteral("fichier.txt"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto editor = open({folder() + destination, QStringLiteral("conte.rtf"), {}, {}, {}});
    typeText(*editor, QStringLiteral("Mon histoire"));

    // Valider: a warning, and the window stays with its text.
    QVERIFY(click(*editor, "Btn_Valider"));
    QCOMPARE(m_services->messages.size(), 1);
    QCOMPARE(m_services->messages[0].style, int(MsgStyle::Exclamation));
    QVERIFY(m_services->messages[0].text.contains(QStringLiteral("conte.rtf")));
    QVERIFY(editor->isVisible());
    QCOMPARE(textArea(*editor)->toPlainText(), QStringLiteral("Mon histoire"));

    // Closing and answering Yes fails the same way: still open.
    m_services->answers = {MsgAnswer::Oui};
    editor->close();
    // Three messages: the first warning, the close question and a second warning.
    QCOMPARE(m_services->messages.size(), 3);
    QCOMPARE(m_services->messages[2].style, int(MsgStyle::Exclamation));
    QVERIFY(editor->isVisible());

    // No leaves.
    m_services->answers = {MsgAnswer::Non};
    editor->close();
    QVERIFY(!editor->isVisible());
    // No closes without saving, so the reported name is empty.
    QCOMPARE(savedName(), QString());
}

void TstEditor::fileThatIsNotRtfOpensEmpty_data()
{
    // Each row gives the file's bytes, the text the editor must show and the cause line the
    // message must contain.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("textShown");
    QTest::addColumn<QString>("cause");
    const QString notRtf = QStringLiteral("Ce fichier n'est pas un texte RTF.");
    QTest::newRow("plain text") << QByteArray("Liste des courses : pain, lait.") << QString() << notRtf;
    QTest::newRow("empty file") << QByteArray() << QString() << notRtf;
    QTest::newRow("damaged RTF with text") << QByteArray("{\\rtf1\\ansi Il \xe9tait une fois")
                                           << QStringLiteral("Il était une fois")
                                           << QStringLiteral("Ce fichier RTF est incomplet : son texte a été lu, "
                                                             "mais une partie de sa mise en forme a pu être perdue.");
    QTest::newRow("RTF cut before its text")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}") << QString()
        << QStringLiteral("Ce fichier RTF est incomplet : aucun texte n'a pu y être lu.");
    // Past the bound, refused whole rather than read for minutes.
    QByteArray huge("{\\rtf1\\ansi Il \xe9tait une fois ");
    // Fills with 'a' so that, with the closing brace, the file is exactly 33 × 1024 × 1024 bytes,
    // just past the 32 Mo bound.
    huge.append(qsizetype(33) * 1024 * 1024 - huge.size() - 1, 'a').append('}');
    QTest::newRow("a story far too big") << huge << QString()
                                         << QStringLiteral("Le fichier est trop gros (33 Mo, pour 32 Mo au plus).");
}

// One warning naming the file, and the name box still shows the file's name.
void TstEditor::fileThatIsNotRtfOpensEmpty()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, textShown);
    QFETCH(QString, cause);
    auto editor = openOn(QStringLiteral("courses.rtf"), content);

    QCOMPARE(m_services->messages.size(), 1);
    QCOMPARE(m_services->messages[0].style, int(MsgStyle::Exclamation));
    QCOMPARE(m_services->messages[0].title, QStringLiteral("Conteval "));
    QVERIFY(m_services->messages[0].text.contains(QStringLiteral("courses.rtf")));
    // The reader's cause, whole, on a line of its own.
    QVERIFY2(m_services->messages[0].text.split(crlf).contains(cause), qPrintable(m_services->messages[0].text));
    QCOMPARE(textArea(*editor)->toPlainText(), textShown);
    QCOMPARE(nameBox(*editor)->text(), QStringLiteral("courses"));

    // Closing at once leaves the file as it was.
    editor->close();
    QVERIFY(!editor->isVisible());
    // Closing at once asks nothing more and still reports the file's name, without writing it.
    QCOMPARE(m_services->messages.size(), 1);
    QCOMPARE(read(folder() + QStringLiteral("courses.rtf")), content);
    QCOMPARE(savedName(), QStringLiteral("courses.rtf"));
}

void TstEditor::unsafeNameStaysInItsFolder_data()
{
    // Each row gives the typed name and the file it must save as. Separators, drive colons and the
    // characters listed become "_": "../dehors" gives "___dehors.rtf" and ".cache" gives
    // "_cache.rtf".
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("parent folder") << QStringLiteral("../dehors") << QStringLiteral("___dehors.rtf");
    QTest::newRow("hidden file") << QStringLiteral(".cache") << QStringLiteral("_cache.rtf");
    QTest::newRow("sub-folder") << QStringLiteral("a/b") << QStringLiteral("a_b.rtf");
    QTest::newRow("Windows separators") << QStringLiteral("C:\\conte") << QStringLiteral("C__conte.rtf");
    QTest::newRow("characters a name cannot hold") << QStringLiteral("le *chat* <gris>|") << QStringLiteral("le _chat_ _gris__.rtf");
}

// The library box is ticked, so the rewritten name must hold for the library copy too.
void TstEditor::unsafeNameStaysInItsFolder()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QDir root(m_dir->path());
    QVERIFY(root.mkpath(QStringLiteral("classe/biblio")));
    const QString destination = folder() + QStringLiteral("classe/");
    auto editor = open({destination, QStringLiteral("conte.rtf"), {}, {}, destination + QStringLiteral("biblio/")});
    typeText(*editor, QStringLiteral("Texte"));
    setName(*editor, typed);
    QTest::mouseClick(editor->findChild<QCheckBox *>(QStringLiteral("Coche_CopieBibliothèque")), Qt::LeftButton);
    QVERIFY(click(*editor, "Btn_Valider"));

    QVERIFY(!editor->isVisible());
    QVERIFY(QFile::exists(destination + saved));
    QVERIFY(QFile::exists(destination + QStringLiteral("biblio/") + saved));
    QCOMPARE(savedName(), saved);
    // Nothing beside the destination folder.
    QCOMPARE(root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("classe")});
    // Two entries: the saved story and the biblio folder.
    QCOMPARE(QDir(destination).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 2);
}

// Formats typed text through every command, saves, then reads the file back with readRtf into a
// fresh document.
void TstEditor::savedFileKeepsItsAttributes()
{
    auto editor = open({folder(), QStringLiteral("conte.rtf"), {}, {}, {}});
    typeText(*editor, QStringLiteral("Le titre"));
    for (const char *line : {"Premier", "Second"}) {
        QTest::keyClick(textArea(*editor), Qt::Key_Return);
        QTest::keyClicks(textArea(*editor), QString::fromLatin1(line));
    }
    // "Le titre" is positions 0-8.
    select(*editor, 0, 8);
    FontChoice chosen;
    chosen.name = QStringLiteral("Liberation Serif");
    chosen.size = 16;
    chosen.bold = chosen.italic = chosen.underline = chosen.strikeOut = true;
    chosen.color = QColor(0, 128, 0);
    m_fonts.answer = chosen;
    QVERIFY(click(*editor, "Btn_Police"));
    QVERIFY(click(*editor, "Btn_Centre"));
    QVERIFY(click(*editor, "Btn_MargeAugmente"));
    QVERIFY(click(*editor, "Btn_MargeAugmente")); // left 10, right 15, from "e" to the end
    // "Premier" holds 9-16 and "Second" 17-23, so 10..20 bullets the second and third paragraphs.
    select(*editor, 10, 20);
    QVERIFY(click(*editor, "Btn_Puces"));
    QVERIFY(click(*editor, "Btn_Valider"));
    QVERIFY(!editor->isVisible());

    QTextDocument back;
    const RtfReadResult result = readRtf(read(folder() + QStringLiteral("conte.rtf")), back);
    QVERIFY(result.ok);
    QCOMPARE(back.toPlainText(), QStringLiteral("Le titre\nPremier\nSecond"));

    QTextCursor title(&back);
    title.setPosition(3);
    const QTextCharFormat format = title.charFormat();
    QCOMPARE(format.fontFamilies().toStringList().value(0), QStringLiteral("Liberation Serif"));
    QCOMPARE(format.fontPointSize(), 16.0);
    // At least bold, not exactly bold, on reading back.
    QVERIFY(format.fontWeight() >= QFont::Bold);
    QVERIFY(format.fontItalic());
    QVERIFY(format.fontUnderline());
    QVERIFY(format.fontStrikeOut());
    QCOMPARE(format.foreground().color(), QColor(0, 128, 0));

    QTextBlock block = back.firstBlock();
    // Only the first paragraph was centred, and it has no bullet.
    QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(!block.textList());
    for (block = back.firstBlock(); block.isValid(); block = block.next()) {
        QCOMPARE(block.blockFormat().leftMargin(), 10.0);
        QCOMPARE(block.blockFormat().rightMargin(), 15.0);
    }
    QVERIFY(back.firstBlock().next().textList());
    QCOMPARE(back.lastBlock().textList()->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(back.indentWidth(), 20.0);
}

// A pupil saves over a story, with and without a copy in the library, and a
// write fails midway (a full disk) or meets a folder the pupil may not write
// in. The tests run as root in CI: the failure is met in a child process.
void TstEditor::failedWriteKeepsEveryOldFile_data()
{
    // Each row gives the size limit passed to the child, whether the save comes from the close
    // question, and the cause line expected in the warning.
    QTest::addColumn<qint64>("fileSizeLimit");
    QTest::addColumn<bool>("byCloseQuestion");
    QTest::addColumn<QString>("cause");
    // 40 bytes is below the size of any file storyFile writes, so the save fails partway.
    QTest::newRow("Valider, disk full midway") << qint64(40) << false
                                               << QStringLiteral("Cause : le fichier dépasse la taille permise.");
    QTest::newRow("close question, disk full midway")
        << qint64(40) << true << QStringLiteral("Cause : le fichier dépasse la taille permise.");
}

// The story folder and the story are made writable first, so only the size limit can make the
// write fail.
void TstEditor::failedWriteKeepsEveryOldFile()
{
    QFETCH(qint64, fileSizeLimit);
    QFETCH(bool, byCloseQuestion);
    QFETCH(QString, cause);

    // The library's copy is not even tried when the story is not saved.
    const QString libraryFolder = folder() + QStringLiteral("biblio/");
    QVERIFY(QDir(folder()).mkdir(QStringLiteral("biblio")));
    const QByteArray story = storyFile("Il \xe9tait une fois un chat.");
    const QByteArray libraryCopy = storyFile("Une copie plus ancienne.");
    for (const QString &path : {folder() + QStringLiteral("conte.rtf"), libraryFolder + QStringLiteral("conte.rtf")}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(path.startsWith(libraryFolder) ? libraryCopy : story);
    }
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                          | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const auto write = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    QVERIFY(QFile::setPermissions(folder(), everyone | write));
    QVERIFY(QFile::setPermissions(folder() + QStringLiteral("conte.rtf"), everyone | write));

    auto editor = open({folder(), QStringLiteral("conte.rtf"), {}, {}, libraryFolder});
    typeText(*editor, QStringLiteral(" Il dort."));
    QTest::mouseClick(editor->findChild<QCheckBox *>(QStringLiteral("Coche_CopieBibliothèque")), Qt::LeftButton);

    // The whole gesture and the reading of its outcome happen inside the child, which returns
    // seen()'s bytes or nothing.
    const std::optional<QByteArray> bytes = runInChild({fileSizeLimit, false}, [&] {
        if (byCloseQuestion) {
            m_services->answers = {MsgAnswer::Oui};
            editor->close();
        } else {
            click(*editor, "Btn_Valider");
        }
        return seen(*editor);
    });
    QVERIFY(bytes);
    const Seen after = seenFrom(*bytes);

    // Still open with the text, and told why.
    QVERIFY(after.open);
    QCOMPARE(after.text, QStringLiteral("Il était une fois un chat. \nTexte réalisé par Classe A Il dort."));
    const QString path = folder() + QStringLiteral("conte.rtf");
    const QStringList expected{QStringLiteral("Le texte n'a pas pu être enregistré dans le fichier :"), path, cause,
                               QStringLiteral("Le texte reste ouvert : vous pouvez l'enregistrer de nouveau, "
                                              "au besoin sous un autre nom.")};
    // With the close question the warning comes second, after the question answered Oui.
    QCOMPARE(after.messages.value(byCloseQuestion ? 1 : 0), expected.join(crlf));

    // Every old file byte for byte.
    QCOMPARE(read(folder() + QStringLiteral("conte.rtf")), story);
    QCOMPARE(read(libraryFolder + QStringLiteral("conte.rtf")), libraryCopy);
    // No other file is left in the story folder, hidden ones included.
    QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("conte.rtf")});
}

// Both rows leave linkFolder empty, so the link sits in the story folder and the library must stay
// empty.
void TstEditor::nameThatIsALinkIsRefused_data()
{
    QTest::addColumn<QString>("linkFolder");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("ending");
    QTest::newRow("link in the story folder") << QString() << QStringLiteral("Btn_Valider") << QStringLiteral(".rtf");
    QTest::newRow("PDF, link in the story folder") << QString() << QStringLiteral("Btn_PDF") << QStringLiteral(".pdf");
}

// "lien" plus the ending is a symbolic link in the class folder pointing at a file outside it.
void TstEditor::nameThatIsALinkIsRefused()
{
    QFETCH(QString, linkFolder);
    QFETCH(QString, button);
    QFETCH(QString, ending);
    QDir root(folder());
    QVERIFY(root.mkpath(QStringLiteral("classe/biblio")));
    QVERIFY(root.mkpath(QStringLiteral("dehors")));
    const QString destination = folder() + QStringLiteral("classe/");
    const QString outside = folder() + QStringLiteral("dehors/cible") + ending;
    const QByteArray outsideText = "Un fichier hors de la classe.";
    {
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(outsideText);
    }
    const QString link = destination + linkFolder + QStringLiteral("lien") + ending;
    QVERIFY(QFile::link(outside, link));

    auto editor = open({destination, QStringLiteral("conte.rtf"), QStringLiteral("642"), {},
                        destination + QStringLiteral("biblio/")});
    typeText(*editor, QStringLiteral("Mon histoire"));
    setName(*editor, QStringLiteral("lien"));
    QTest::mouseClick(editor->findChild<QCheckBox *>(QStringLiteral("Coche_CopieBibliothèque")), Qt::LeftButton);
    // Width 642 keeps Btn_PDF on the toolbar.
    QVERIFY(click(*editor, qPrintable(button)));

    QCOMPARE(m_services->messages.size(), 1);
    QCOMPARE(m_services->messages[0].style, int(MsgStyle::Exclamation));
    // The message holds the link's path, then the cause on the next line.
    QVERIFY2(m_services->messages[0].text.contains(link + crlf
                                                   + QStringLiteral("Cause : ce nom est celui d'un lien vers un autre fichier.")),
             qPrintable(m_services->messages[0].text));
    QVERIFY(editor->isVisible());
    QCOMPARE(textArea(*editor)->toPlainText(), QStringLiteral("Mon histoire"));
    QCOMPARE(read(outside), outsideText);
    QVERIFY(QFileInfo(link).isSymLink());
    // Nothing written anywhere, not even in the other folder.
    const QStringList linkOnly{QStringLiteral("lien") + ending};
    QCOMPARE(QDir(destination).entryList(QDir::Files | QDir::System), linkFolder.isEmpty() ? linkOnly : QStringList());
    QCOMPARE(QDir(destination + QStringLiteral("biblio/")).entryList(QDir::Files | QDir::System),
             linkFolder.isEmpty() ? QStringList() : linkOnly);
}

// A library gone, replaced by a file, locked, or holding a link under the
// story's name: the pupil's own save (or PDF) is made first and counts, the
// copy is tried afterwards, and its failure is told; the library's old copy
// stays as it was. Read-only is met in a child process, so that it happens as
// root too.
void TstEditor::failedLibraryCopyKeepsThePupilsSave_data()
{
    QTest::addColumn<QString>("library"); // gone, file, read-only, link, unmounted
    QTest::addColumn<QString>("gesture"); // Btn_Valider, close (answered Oui), Btn_PDF
    QTest::addColumn<QString>("cause");
    const QString gone = QStringLiteral("le dossier n'existe pas");
    const QString locked = QStringLiteral("le dossier est protégé en écriture");
    const QString link = QStringLiteral("ce nom est celui d'un lien vers un autre fichier");
    QTest::newRow("Valider, library gone") << QStringLiteral("gone") << QStringLiteral("Btn_Valider") << gone;
    QTest::newRow("Valider, a file in its place") << QStringLiteral("file") << QStringLiteral("Btn_Valider") << gone;
    QTest::newRow("close question, read-only library")
        << QStringLiteral("read-only") << QStringLiteral("close") << locked;
    QTest::newRow("Valider, a link in the library") << QStringLiteral("link") << QStringLiteral("Btn_Valider") << link;
    QTest::newRow("PDF, library gone") << QStringLiteral("gone") << QStringLiteral("Btn_PDF") << gone;
    QTest::newRow("PDF, read-only library") << QStringLiteral("read-only") << QStringLiteral("Btn_PDF") << locked;
    QTest::newRow("PDF, a link in the library") << QStringLiteral("link") << QStringLiteral("Btn_PDF") << link;
    // The library was a share mounted there, and the share is gone: the
    // folder left under it is not the library.
    const QString unmounted = QStringLiteral("le dossier partagé « %1 » n'est pas relié à cet ordinateur en ce moment");
    QTest::newRow("Valider, share not mounted") << QStringLiteral("unmounted") << QStringLiteral("Btn_Valider")
                                                << unmounted;
    QTest::newRow("PDF, share not mounted") << QStringLiteral("unmounted") << QStringLiteral("Btn_PDF") << unmounted;
}

// The old copy is put in the library before opening, so the editor opens with the library in place
// and its box shown.
void TstEditor::failedLibraryCopyKeepsThePupilsSave()
{
    QFETCH(QString, library);
    QFETCH(QString, gesture);
    QFETCH(QString, cause);
    const bool pdf = gesture == u"Btn_PDF";
    const QString ending = pdf ? QStringLiteral(".pdf") : QStringLiteral(".rtf");
    const QString libraryFolder = folder() + QStringLiteral("biblio/");
    QVERIFY(QDir(folder()).mkdir(QStringLiteral("biblio")));
    const QByteArray oldCopy = "Une copie plus ancienne.";
    const QString copyPath = libraryFolder + QStringLiteral("conte") + ending;
    {
        // For the link row the old text goes to "ailleurs", and the library name becomes a link to
        // it, so reading copyPath still gives the old copy.
        QFile file(library == u"link" ? folder() + QStringLiteral("ailleurs") : copyPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(oldCopy);
    }
    if (library == u"link")
        QVERIFY(QFile::link(folder() + QStringLiteral("ailleurs"), copyPath));

    auto editor = open({folder(), QStringLiteral("conte.rtf"), QStringLiteral("642"), {}, libraryFolder});
    typeText(*editor, QStringLiteral("Le loup"));
    QTest::mouseClick(editor->findChild<QCheckBox *>(QStringLiteral("Coche_CopieBibliothèque")), Qt::LeftButton);
    // Writes a draft now, so that after a successful save the draft's removal can be checked.
    editor->ecritBrouillon();
    QVERIFY(QFile::exists(Drafts::editorPath()));

    // Removed only after opening, so the editor saw a library when it started.
    if (library == u"gone" || library == u"file")
        QVERIFY(QDir(libraryFolder).removeRecursively());
    if (library == u"file") {
        QFile file(folder() + QStringLiteral("biblio"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                          | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    if (library == u"unmounted") {
        // The system's table declares a share there; none is mounted.
        QFile fstab(folder() + QStringLiteral("fstab"));
        QFile mounted(folder() + QStringLiteral("mountinfo"));
        QVERIFY(fstab.open(QIODevice::WriteOnly) && mounted.open(QIODevice::WriteOnly));
        fstab.write("//serveur/bib " + QFile::encodeName(libraryFolder) + " cifs defaults 0 0\n");
        mounted.write("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n");
        fstab.close();
        mounted.close();
        // Points the editor's mount check at these two files; the scope guard below sets it back
        // even when a check fails.
        setMountTables(fstab.fileName(), mounted.fileName());
        // The cause names the library folder without its trailing slash.
        cause = cause.arg(libraryFolder.chopped(1));
    }
    const auto tables = qScopeGuard([] { setMountTables({}, {}); });
    const bool readOnly = library == u"read-only";
    if (readOnly) {
        const auto write = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        QVERIFY(QFile::setPermissions(folder(), everyone | write));
        // The library loses its write bits; the story folder keeps its own.
        QVERIFY(QFile::setPermissions(libraryFolder, everyone));
    }
    const auto act = [&] {
        if (gesture == u"close") {
            m_services->answers = {MsgAnswer::Oui};
            editor->close();
        } else {
            click(*editor, qPrintable(gesture));
        }
        return seen(*editor);
    };
    // Only the read-only rows need the child process; the others run the gesture here.
    const std::optional<QByteArray> bytes = readOnly ? runInChild({-1, true}, act) : std::optional(act());
    // Gives write back so the temporary folder can be removed.
    QFile::setPermissions(libraryFolder, everyone | QFileDevice::WriteOwner);
    QVERIFY(bytes);
    const Seen after = seenFrom(*bytes);

    // Saved, and told that only the copy failed.
    const QString told = QStringLiteral("sa copie n'a pas pu être mise dans la bibliothèque « %1 » : %2.")
                                 .arg(libraryFolder, cause);
    // The PDF is written, the window stays, and a single message tells of both the file and the
    // failed copy.
    if (pdf) {
        QVERIFY(after.open);
        QCOMPARE(after.messages, QStringList{QStringLiteral("Le texte est enregistré en PDF dans le fichier :") + crlf
                                             + folder() + QStringLiteral("conte.pdf") + crlf
                                             + QStringLiteral("mais ") + told});
        QVERIFY(read(folder() + QStringLiteral("conte.pdf")).startsWith("%PDF-1."));
    } else {
        // The RTF save closes the window; its last message tells of the failed copy.
        QVERIFY(!after.open);
        QVERIFY(!after.messages.isEmpty());
        QCOMPARE(after.messages.last(), QStringLiteral("Le texte est bien enregistré, mais ") + told);
        QVERIFY(read(folder() + QStringLiteral("conte.rtf")).contains("Le loup"));
        QCOMPARE(savedName(), QStringLiteral("conte.rtf"));
        // Saved: its draft goes, as after any save (the child may not remove it).
        if (!readOnly)
            QVERIFY(!QFile::exists(Drafts::editorPath()));
    }
    // Where the library or its link still exists, the old copy must be untouched.
    if (library == u"read-only" || library == u"link" || library == u"unmounted")
        QCOMPARE(read(copyPath), oldCopy);
    if (library == u"link")
        QVERIFY(QFileInfo(copyPath).isSymLink());
}

void TstEditor::replacingAnotherStoryAsks_data()
{
    // Each row gives the opened file, the typed name, whether the save comes from the close
    // question and the answer; 0 means no answer, so Enter is pressed.
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("typed"); // empty: the name box as it opened
    QTest::addColumn<bool>("byCloseQuestion");
    QTest::addColumn<int>("answer");
    QTest::newRow("classmate's name typed, No") << QStringLiteral("conte.rtf") << QStringLiteral("M") << false
                                               << int(MsgAnswer::Non);
    QTest::newRow("classmate's name typed, Yes") << QStringLiteral("M._DupontB6.rtf") << QStringLiteral("M") << false
                                                << int(MsgAnswer::Oui);
    QTest::newRow("close question, No") << QStringLiteral("conte.rtf") << QStringLiteral("M") << true
                                       << int(MsgAnswer::Non);
    QTest::newRow("close question, Yes") << QStringLiteral("conte.rtf") << QStringLiteral("M") << true
                                        << int(MsgAnswer::Oui);
    // No answer given: the stand-in presses the default button, as Enter does.
    QTest::newRow("Enter") << QStringLiteral("conte.rtf") << QStringLiteral("M") << false << 0;
}

// Every row ends with "M" in the name box while M.rtf holds a classmate's story, and the opened
// file is never written.
void TstEditor::replacingAnotherStoryAsks()
{
    QFETCH(QString, opened);
    QFETCH(QString, typed);
    QFETCH(bool, byCloseQuestion);
    QFETCH(int, answer);
    const QByteArray classmate = storyFile("L'histoire de M.");
    {
        QFile file(folder() + QStringLiteral("M.rtf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(classmate);
    }
    const QByteArray story = storyFile("Le loup");
    auto editor = openOn(opened, story);
    typeText(*editor, QStringLiteral(" et l'agneau"));
    if (!typed.isEmpty())
        setName(*editor, typed);
    QCOMPARE(nameBox(*editor)->text(), QStringLiteral("M"));

    if (byCloseQuestion) {
        // The first answer is Oui to saving on close, the second the answer to replacing M.rtf.
        m_services->answers = {MsgAnswer::Oui, answer};
        editor->close();
    } else {
        if (answer != 0)
            m_services->answers = {answer};
        QVERIFY(click(*editor, "Btn_Valider"));
    }

    const FakeServices::Message question = m_services->messages.value(byCloseQuestion ? 1 : 0);
    QCOMPARE(question.text, QStringLiteral("Le fichier « M.rtf » existe déjà.") + crlf
                                + QStringLiteral("Voulez-vous le remplacer par ce texte ?"));
    // Enter keeps the other story.
    QCOMPARE(question.style, MsgStyle::OuiNon | MsgStyle::DefautDeuxieme);
    QCOMPARE(question.title, QStringLiteral("Conteval "));
    QCOMPARE(m_services->messages.size(), byCloseQuestion ? 2 : 1);
    QCOMPARE(read(folder() + opened), story);
    // The Enter row (answer 0) takes the else branch, as Enter keeps the classmate's story.
    if (answer == MsgAnswer::Oui) {
        QVERIFY(!editor->isVisible());
        QVERIFY(read(folder() + QStringLiteral("M.rtf")).contains("et l'agneau"));
        QCOMPARE(savedName(), QStringLiteral("M.rtf"));
    } else {
        QVERIFY(editor->isVisible());
        QCOMPARE(textArea(*editor)->toPlainText(), QStringLiteral("Le loup \nTexte réalisé par Classe A et l'agneau"));
        QCOMPARE(read(folder() + QStringLiteral("M.rtf")), classmate);
    }
}

// A name box left empty, or holding only dots and spaces, would save a
// hidden file or none: every save refuses it, says why, and keeps the text.
void TstEditor::namelessSaveIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    // Five empty or dot-and-space names, each tried with three ways to save: fifteen rows.
    for (const QString &typed : {QString(), QStringLiteral("   "), QStringLiteral("."), QStringLiteral(".."),
                                 QStringLiteral(" . . ")}) {
        for (const QString &how : {QStringLiteral("Btn_Valider"), QStringLiteral("close question"),
                                   QStringLiteral("Btn_PDF")})
            QTest::addRow("\"%s\", %s", qPrintable(typed), qPrintable(how)) << typed << how;
    }
}

// Width 642 keeps Btn_PDF on the toolbar.
void TstEditor::namelessSaveIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, how);
    const QByteArray story = storyFile("Le loup");
    auto editor = openOn(QStringLiteral("conte.rtf"), story, QStringLiteral("642"));
    typeText(*editor, QStringLiteral(" et l'agneau"));
    setName(*editor, typed);
    if (how == u"close question") {
        m_services->answers = {MsgAnswer::Oui};
        editor->close();
    } else {
        QVERIFY(click(*editor, how.toUtf8().constData()));
    }
    // The last message, so the close question in that row comes first.
    const FakeServices::Message refusal = m_services->messages.constLast();
    QCOMPARE(refusal.text, QStringLiteral("Le texte n'a pas pu être enregistré : il n'a pas de nom.") + crlf
                               + QStringLiteral("Écrivez un nom dans la case en haut de la fenêtre, puis "
                                                "enregistrez de nouveau."));
    QCOMPARE(refusal.style, int(MsgStyle::Exclamation));
    QCOMPARE(refusal.title, QStringLiteral("Conteval "));
    QVERIFY(editor->isVisible());
    // The focus goes back to the name box that needs the name.
    QCOMPARE(editor->focusWidget(), nameBox(*editor));
    QVERIFY(textArea(*editor)->toPlainText().endsWith(QStringLiteral(" et l'agneau")));
    // Nothing written, not even a hidden file or a PDF.
    QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("conte.rtf")});
    QCOMPARE(read(folder() + QStringLiteral("conte.rtf")), story);
}

// The PDF of the story this editor opened or saved is replaced freely;
// another story's PDF only when the pupil says so, Enter keeping it.
void TstEditor::pdfOfAnotherStoryAsks_data()
{
    // Each row gives the typed name, the fake's answers, whether the replace question is expected
    // and whether the old PDF is replaced.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("the story's own PDF") << QStringLiteral("conte") << QList<int>{} << false << true;
    QTest::newRow("another's, Enter") << QStringLiteral("M") << QList<int>{} << true << false;
    QTest::newRow("another's, No") << QStringLiteral("M") << QList<int>{MsgAnswer::Non} << true << false;
    QTest::newRow("another's, Yes") << QStringLiteral("M") << QList<int>{MsgAnswer::Oui} << true << true;
}

// An older PDF already sits under the typed name.
void TstEditor::pdfOfAnotherStoryAsks()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, answers);
    QFETCH(bool, asked);
    QFETCH(bool, replaced);
    const QString pdf = folder() + typed + QStringLiteral(".pdf");
    const QByteArray old = "%PDF-1.4 an older PDF";
    {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    auto editor = openOn(QStringLiteral("conte.rtf"), storyFile("Le loup"), QStringLiteral("642"));
    setName(*editor, typed);
    m_services->answers = answers;
    QVERIFY(click(*editor, "Btn_PDF"));
    if (asked) {
        QCOMPARE(m_services->messages.value(0).text,
                 QStringLiteral("Le fichier « %1.pdf » existe déjà.").arg(typed) + crlf
                         + QStringLiteral("Voulez-vous le remplacer par ce texte ?"));
        QCOMPARE(m_services->messages.value(0).style, MsgStyle::OuiNon | MsgStyle::DefautDeuxieme);
    }
    // When replaced, the confirmation follows the question if one was asked; otherwise there is
    // just one message, the question or the confirmation.
    QCOMPARE(m_services->messages.size(), replaced ? (asked ? 2 : 1) : 1);
    QCOMPARE(read(pdf) != old, replaced);
    QVERIFY(editor->isVisible());
    if (!replaced)
        return;
    // Once written, it is this story's PDF: the next one asks nothing.
    m_services->messages.clear();
    QVERIFY(click(*editor, "Btn_PDF"));
    QCOMPARE(m_services->messages.size(), 1);
    QCOMPARE(m_services->messages[0].style, int(MsgStyle::Information));
}

// Calls Sauvegarde directly, so the window stays open between the two saves.
void TstEditor::savingAgainOverItsLastSaveAsksNothing()
{
    // Saved twice while the window stays open, as the close question does
    // when a save is followed by more changes.
    {
        QFile file(folder() + QStringLiteral("M.rtf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(storyFile("L'histoire de M."));
    }
    auto editor = open({folder(), QStringLiteral("conte.rtf"), {}, {}, {}});
    setName(*editor, QStringLiteral("M"));

    m_services->answers = {MsgAnswer::Oui};
    QVERIFY(editor->Sauvegarde());
    // The first save onto M.rtf asks about replacing it, and Oui lets it through.
    QCOMPARE(m_services->messages.size(), 1); // replace M.rtf?
    QVERIFY(m_services->messages[0].text.startsWith(QStringLiteral("Le fichier « M.rtf » existe déjà.")));

    typeText(*editor, QStringLiteral(" et l'agneau"));
    QVERIFY(editor->Sauvegarde());
    // The second save, onto its own last save, asks nothing.
    QCOMPARE(m_services->messages.size(), 1);
    QVERIFY(read(folder() + QStringLiteral("M.rtf")).contains("et l'agneau"));
}

// ---------------------------------------------------------------- printing

void TstEditor::printShowsThePreviewOfTheStory_data()
{
    // Each row gives the width written to the script and whether Ctrl+P is pressed instead of the
    // button.
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("button, from the main window") << QStringLiteral("642") << false;
    QTest::newRow("Ctrl+P, design size") << QString() << true;
}

// At the design size the print button may be in the overflow menu, hence Ctrl+P there.
void TstEditor::printShowsThePreviewOfTheStory()
{
    QFETCH(QString, width);
    QFETCH(bool, byKey);
    const QByteArray story = storyFile("Il \xe9tait une fois un chat.");
    QFile file(folder() + QStringLiteral("conte.rtf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(story);
    file.close();
    auto editor = open({folder(), QStringLiteral("conte.rtf"), width, {}, {}});
    typeText(*editor, QStringLiteral(" Il dort."));

    if (byKey)
        QTest::keyClick(textArea(*editor), Qt::Key_P, Qt::ControlModifier);
    else
        QVERIFY(click(*editor, "Btn_Imprimer"));

    // The editor's own document, as it is formatted.
    QVERIFY(m_preview->documents == QList<const QTextDocument *>{textArea(*editor)->document()});
    // The preview receives the editor's document with the unsaved typing, once, owned by the
    // editor window.
    QCOMPARE(m_preview->texts, QStringList{QStringLiteral("Il était une fois un chat. \nTexte réalisé par Classe A Il dort.")});
    QCOMPARE(m_preview->owners, QList<QWidget *>{editor.get()});
    QVERIFY(m_services->messages.isEmpty());
    // Printing asks nothing and leaves the file as it was.
    QCOMPARE(read(folder() + QStringLiteral("conte.rtf")), story);
}

// The name box as the pupil left it, and the PDF it gives: the RTF file's
// name with ".pdf" for ".rtf".
void TstEditor::pdfGoesBesideTheStoryUnderItsName_data()
{
    // Each row gives the name typed in the box and the PDF file it must produce.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pdf");
    QTest::newRow("bare name") << QStringLiteral("conte") << QStringLiteral("conte.pdf");
    QTest::newRow("spaces around") << QStringLiteral("  conte  ") << QStringLiteral("conte.pdf");
    QTest::newRow("RTF ending in capitals") << QStringLiteral("conte.RTF") << QStringLiteral("conte.pdf");
    QTest::newRow("other ending kept") << QStringLiteral("conte.txt") << QStringLiteral("conte.txt.pdf");
    QTest::newRow("folder typed") << QStringLiteral("../conte") << QStringLiteral("___conte.pdf");
    QTest::newRow("dots in the name") << QStringLiteral("J.-P._Martin11") << QStringLiteral("J.-P._Martin11.pdf");
}

// The body's cp1252 bytes must reach the PDF as the characters in the comparison below.
void TstEditor::pdfGoesBesideTheStoryUnderItsName()
{
    QFETCH(QString, typed);
    QFETCH(QString, pdf);
    auto editor = openOn(QStringLiteral("Classe_A3F.rtf"), storyFile("Il \xe9tait une fois un chat : 5 \x80, \xab oui \xbb, l\x92ogre."),
                         QStringLiteral("642"));
    setName(*editor, typed);
    QVERIFY(click(*editor, "Btn_PDF"));

    const QString path = folder() + pdf;
    // One Information message with the full path of the PDF; the window stays open.
    QCOMPARE(m_services->messages.size(), 1);
    QCOMPARE(m_services->messages[0].style, int(MsgStyle::Information));
    QCOMPARE(m_services->messages[0].text,
             QStringLiteral("Le texte est enregistré en PDF dans le fichier :") + crlf + path);
    QVERIFY(editor->isVisible());
    QVERIFY(read(path).startsWith("%PDF-"));
    // Checks past this point need pdftotext and pdfinfo.
    if (!PdfTools::present())
        QSKIP("poppler-utils (pdftotext, pdfinfo, pdftoppm) is not installed");
    QCOMPARE(PdfTools::pages(path), 1);
    QCOMPARE(PdfTools::text(path).simplified(),
             QStringLiteral("Il était une fois un chat : 5 €, « oui », l’ogre. Texte réalisé par Classe A"));
    // Its title is its name, whole.
    const QString info = PdfTools::run(QStringLiteral("pdfinfo"), {path}).value_or(QString());
    // Reads the Title line from pdfinfo's output.
    static const QRegularExpression title(QStringLiteral("^Title: *(.*)$"), QRegularExpression::MultilineOption);
    QCOMPARE(title.match(info).captured(1), pdf.chopped(4));
}

// A PDF is a copy for reading: the story's file, its name, its state and
// what the editor hands back when it closes stay as without it.
void TstEditor::pdfSaveLeavesTheStoryAsItWas_data()
{
    // One row changes the text before saving the PDF, the other leaves it as opened.
    QTest::addColumn<bool>("changed");
    QTest::newRow("text changed, not saved when closing") << true;
    QTest::newRow("text unchanged") << false;
}

// The PDF goes under the typed name "autre", while the story file, its name and its state stay as
// before.
void TstEditor::pdfSaveLeavesTheStoryAsItWas()
{
    QFETCH(bool, changed);
    const QByteArray story = storyFile("Il \xe9tait une fois un chat.");
    auto editor = openOn(QStringLiteral("conte.rtf"), story, QStringLiteral("642"));
    if (changed)
        typeText(*editor, QStringLiteral(" Il dort."));
    setName(*editor, QStringLiteral("autre"));
    QVERIFY(click(*editor, "Btn_PDF"));
    QVERIFY(QFileInfo::exists(folder() + QStringLiteral("autre.pdf")));
    QCOMPARE(read(folder() + QStringLiteral("conte.rtf")), story);
    QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("autre.pdf"), QStringLiteral("conte.rtf")}));

    // Closing asks about the change as before the PDF; "No" keeps the file.
    m_services->answers = {MsgAnswer::Non};
    editor->close();
    QVERIFY(!editor->isVisible());
    // Two messages if changed: the PDF confirmation, then the close question.
    QCOMPARE(m_services->messages.size(), changed ? 2 : 1);
    // After No on a changed text the reported name is empty. An unchanged one reports the opened
    // name, as a new name alone is no change.
    QCOMPARE(savedName(), changed ? QString() : QStringLiteral("conte.rtf"));
    QCOMPARE(read(folder() + QStringLiteral("conte.rtf")), story);
}

void TstEditor::pdfLibraryCopyWhenTicked_data()
{
    // One row ticks the library box, the other leaves it unticked.
    QTest::addColumn<bool>("ticked");
    QTest::newRow("ticked") << true;
    QTest::newRow("unticked") << false;
}

// Opens on a file that does not exist, so the absence of conte.rtf afterwards shows the PDF wrote
// no story.
void TstEditor::pdfLibraryCopyWhenTicked()
{
    QFETCH(bool, ticked);
    QVERIFY(QDir(folder()).mkdir(QStringLiteral("biblio")));
    const QString library = folder() + QStringLiteral("biblio/");
    auto editor = open({folder(), QStringLiteral("conte.rtf"), QStringLiteral("642"), {}, library});
    typeText(*editor, QStringLiteral("Le loup"));
    if (ticked)
        QTest::mouseClick(editor->findChild<QCheckBox *>(QStringLiteral("Coche_CopieBibliothèque")), Qt::LeftButton);
    QVERIFY(click(*editor, "Btn_PDF"));

    const QByteArray pdf = read(folder() + QStringLiteral("conte.pdf"));
    QVERIFY(pdf.startsWith("%PDF-"));
    QString told = QStringLiteral("Le texte est enregistré en PDF dans le fichier :") + crlf + folder()
                   + QStringLiteral("conte.pdf");
    if (ticked) {
        QCOMPARE(read(library + QStringLiteral("conte.pdf")), pdf);
        // A ticked copy adds the library's path to the same single message.
        told += crlf + QStringLiteral("et dans la bibliothèque :") + crlf + library + QStringLiteral("conte.pdf");
    } else {
        QVERIFY(QDir(library).isEmpty());
    }
    QCOMPARE(m_services->messages.size(), 1);
    QCOMPARE(m_services->messages[0].text, told);
    // No RTF file written by the PDF.
    QVERIFY(!QFileInfo::exists(folder() + QStringLiteral("conte.rtf")));
}

// A folder the pupil may not write in; the tests run as root in CI: the
// failure is met in a child process.
void TstEditor::failedPdfWriteKeepsEveryOldFile_data()
{
    // Ticked, with a library that could be written: not even tried.
    QTest::addColumn<bool>("library");
    // Each row says whether the library box is ticked.
    QTest::newRow("read-only story folder") << false;
    QTest::newRow("read-only story folder, library ticked") << true;
}

// Every old file and both folders are made writable first; then the story folder alone loses its
// write bits.
void TstEditor::failedPdfWriteKeepsEveryOldFile()
{
    QFETCH(bool, library);
    const QString libraryFolder = folder() + QStringLiteral("biblio/");
    QVERIFY(QDir(folder()).mkdir(QStringLiteral("biblio")));
    const QByteArray story = storyFile("Il \xe9tait une fois un chat.");
    const QByteArray oldPdf = "%PDF- an older PDF of the story";
    const QStringList paths{folder() + QStringLiteral("conte.rtf"), folder() + QStringLiteral("conte.pdf"),
                            libraryFolder + QStringLiteral("conte.pdf")};
    for (const QString &path : paths) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(path.endsWith(QLatin1String(".rtf")) ? story : oldPdf);
    }
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                          | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const auto write = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const QString readOnly = folder();
    for (const QString &path : paths + QStringList{folder(), libraryFolder})
        QVERIFY(QFile::setPermissions(path, everyone | write));
    QVERIFY(QFile::setPermissions(readOnly, everyone));

    auto editor = open({folder(), QStringLiteral("conte.rtf"), QStringLiteral("642"), {}, libraryFolder});
    typeText(*editor, QStringLiteral(" Il dort."));
    if (library)
        QTest::mouseClick(editor->findChild<QCheckBox *>(QStringLiteral("Coche_CopieBibliothèque")), Qt::LeftButton);

    // The PDF gesture runs in a child process, whose read-only failure comes back as seen()'s
    // bytes.
    const std::optional<QByteArray> bytes = runInChild({-1, true}, [&] {
        click(*editor, "Btn_PDF");
        return seen(*editor);
    });
    // Gives write back so cleanup can remove the folder.
    QFile::setPermissions(readOnly, everyone | QFileDevice::WriteOwner);
    QVERIFY(bytes);
    const Seen after = seenFrom(*bytes);

    QVERIFY(after.open);
    QCOMPARE(after.text, QStringLiteral("Il était une fois un chat. \nTexte réalisé par Classe A Il dort."));
    const QStringList expected{QStringLiteral("Le texte n'a pas pu être enregistré dans le fichier :"),
                               readOnly + QStringLiteral("conte.pdf"),
                               QStringLiteral("Cause : le dossier est protégé en écriture."),
                               QStringLiteral("Le texte reste ouvert : vous pouvez l'enregistrer de nouveau, "
                                              "au besoin sous un autre nom.")};
    QCOMPARE(after.messages, QStringList{expected.join(crlf)});

    QCOMPARE(read(folder() + QStringLiteral("conte.rtf")), story);
    // The library's old PDF is untouched: the copy is not tried when the pupil's own PDF failed.
    QCOMPARE(read(libraryFolder + QStringLiteral("conte.pdf")), oldPdf);
    QCOMPARE(read(folder() + QStringLiteral("conte.pdf")), oldPdf);
    QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("conte.pdf"), QStringLiteral("conte.rtf")}));
    QCOMPARE(QDir(libraryFolder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("conte.pdf")});
}

// Builds the test application and runs every private slot of TstEditor in order.
QTEST_MAIN(TstEditor)
#include "tst_editor.moc"
